// tests/web/makers_test.js -- a maker's own show on the page: a folder chosen on the page is checked
// as teaser-check checks it and plays as the program plays it; a folder published beside the page
// (?show=) plays when its files match its index; every bad folder or address gets a message.
//
// The folders are copies of the build's pack with files changed by the pack's own writers
// (tests/web_show_fixtures); the native teaser-check, its index and the recorder run beside the page.
"use strict";
const assert = require("assert");
const {spawnSync} = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const {after, before} = require("node:test");
const web = require("./support");

const buildDir = process.env.TEASER_BUILD_DIR;
const workRoot = process.env.TEASER_WORK_DIR || os.tmpdir();
fs.mkdirSync(workRoot, {recursive: true});
const work = fs.mkdtempSync(path.join(workRoot, "makers-"));
const fixtures = path.join(buildDir, "tests", "web_show_fixtures");

let browser;
const servers = [];
before(async () => {
    browser = await web.launch();
});
// A failed test leaves its server: every one is closed here, so that the run ends either way.
after(async () => {
    await browser.close();
    for (const server of servers) {
        server.close();
        server.closeAllConnections();
    }
    fs.rmSync(work, {recursive: true, force: true});
});

async function serve(...args) {
    const server = await web.serve(...args);
    servers.push(server);
    return server;
}

function run(program, args, options = {}) {
    const result = spawnSync(program, args, {env: {...process.env, SDL_AUDIODRIVER: "dummy"}, ...options});
    if (result.error) throw result.error;
    return result;
}

const names = JSON.parse(run(fixtures, ["names"]).stdout.toString());

// A show folder: a copy of the build's models/ and sound/ under `name`, then `change` on it.
function packCopy(name, change = () => {}) {
    const dir = path.join(work, name);
    for (const folder of ["models", "sound"])
        fs.cpSync(path.join(buildDir, folder), path.join(dir, folder), {recursive: true});
    change(dir);
    return dir;
}

function fixture(what, file) {
    const result = run(fixtures, [what, file]);
    assert.strictEqual(result.status, 0, result.stderr.toString());
}

function nativeCheck(dir) {
    const result = run(path.join(buildDir, "teaser-check"), ["--json", dir]);
    return JSON.parse(result.stdout.toString());
}

// A root to serve: the web folder's files, and the show folders beside them.
function siteWith(shows) {
    const root = fs.mkdtempSync(path.join(work, "site-"));
    for (const entry of fs.readdirSync(web.site))
        fs.symlinkSync(path.join(web.site, entry), path.join(root, entry));
    for (const [name, dir] of Object.entries(shows)) {
        fs.mkdirSync(path.dirname(path.join(root, name)), {recursive: true});
        fs.symlinkSync(dir, path.join(root, name));
    }
    return root;
}

function writeIndex(dir) {
    const result = run(path.join(buildDir, "teaser-check"), ["--index", dir]);
    assert.strictEqual(result.status, 0, result.stderr.toString());
    assert.ok(fs.existsSync(path.join(dir, "show.json")), "teaser-check --index writes show.json");
}

const chooseFolder = web.dropFolder;

function makerState(page, states, timeout = 120000) {
    return page.waitForFunction((s) => window.teaserMaker && s.includes(window.teaserMaker.state),
                                {timeout, polling: 100}, states);
}

// The findings as the page lists them, and its summary line.
function pageFindings(page) {
    return page.evaluate(() => ({
        findings: Array.from(document.querySelectorAll("#findings tr.finding"), (row) => ({
            severity: row.querySelector(".severity").textContent, file: row.querySelector(".file").textContent,
            what: row.querySelector(".what").textContent, where: row.querySelector(".where").textContent})),
        summary: (document.querySelector("#findings .summary") || {}).textContent,
        colours: Array.from(document.querySelectorAll("#findings tr.finding .severity"),
                            (cell) => getComputedStyle(cell).color),
    }));
}

// What is in view over the picture: the box shown and its text.
function shownMessage(page) {
    return page.evaluate(() => {
        const box = Array.from(document.querySelectorAll("#frame .box")).find((b) => !b.hidden);
        return box ? {id: box.id, text: box.innerText} : {id: null, text: ""};
    });
}

web.test("a pack with a four-object rider and a wheel picture in another case: the page finds what teaser-check " +
         "finds, and Play anyway plays as the program does", async () => {
    const dir = packCopy("four-objects", (d) => {
        fixture("four-objects", path.join(d, names.secondRider));
        const wheel = path.join(d, names.wheelPicture);
        fs.renameSync(wheel, path.join(path.dirname(wheel), path.basename(wheel).toUpperCase()));
    });
    const native = nativeCheck(dir);
    assert.ok(native.errors > 0 && native.notes > 0, "the folder has an error and a note natively");

    const server = await serve(web.site);
    const {page} = await web.open(browser, server, "fixedClock=1&size=160x120&script=whole");
    await chooseFolder(page, dir);
    await makerState(page, ["checked"]);
    const shown = await pageFindings(page);
    assert.deepStrictEqual(shown.findings, native.findings.map((f) => ({severity: f.severity, file: f.file,
                                                                          what: f.what, where: f.where})));
    assert.strictEqual(shown.summary, "four-objects" + native.summary.slice(native.dir.length));
    assert.strictEqual(new Set(shown.colours).size, new Set(native.findings.map((f) => f.severity)).size,
                       "each grade in its own colour");
    const told = await page.evaluate(() => window.teaserMaker.read);
    const onDisk = ["models", "sound"].flatMap((f) => fs.readdirSync(path.join(dir, f), {recursive: true})
        .map((name) => path.join(dir, f, name)).filter((name) => fs.statSync(name).isFile()));
    const bytes = onDisk.reduce((sum, name) => sum + fs.statSync(name).size, 0);
    assert.ok(told.startsWith(`Read ${onDisk.length} files from four-objects/: ${(bytes / 1e6).toFixed(1)} MB ` +
                              `(${bytes.toLocaleString("en")} bytes).`), told);
    // The model's finding opens the inspector's description.
    await page.click("#findings tr.finding.error button.describe");
    await page.waitForSelector("#findings tr.description dl", {timeout: 60000});
    assert.match(await page.$eval("#findings tr.description", (e) => e.textContent), /objects/);
    assert.ok(await page.$eval("#play", (e) => e.hidden), "no plain Play with an error");

    await page.click("#playAnyway");
    await web.startShow(page);
    const frames = 1020;  // into the drive, the riders drawn
    await web.runTo(page, frames - 1);
    const pageLines = (await page.$eval("#console", (e) => e.textContent)).split("\n").slice(0, -1);
    await page.close();
    server.close();

    const recorded = path.join(work, "four-objects.mp4");
    const result = run(path.join(buildDir, "teaser_record"), ["--size", "160x120", "--out", recorded,
                                                             "--length", String(frames / 60)], {cwd: dir});
    assert.strictEqual(result.status, 0, result.stderr.toString());
    const nativeLines = fs.readFileSync(path.join(work, "four-objects.console.txt"), "utf8").split("\n").slice(0, -1);
    assert.ok(nativeLines.length > 3, "the program said something");
    assert.deepStrictEqual(pageLines, nativeLines);
});

web.test("the unchanged pack as a folder: no finding, its title frame is the built-in pack's, and it plays into the drive",
         async () => {
    const dir = packCopy("unchanged");
    const server = await serve(web.site);
    const query = "fixedClock=1&size=160x120";
    const builtIn = await web.open(browser, server, query);
    await web.startShow(builtIn.page);
    await web.runTo(builtIn.page, 449);
    const expected = await web.picture(builtIn.page);
    await builtIn.page.close();

    const {page, said} = await web.open(browser, server, query);
    await chooseFolder(page, dir);
    await makerState(page, ["checked"]);
    const shown = await pageFindings(page);
    assert.deepStrictEqual(shown.findings, []);
    const native = nativeCheck(dir);
    assert.strictEqual(native.findings.length, 0);
    assert.strictEqual(shown.summary, "unchanged" + native.summary.slice(native.dir.length));
    await page.click("#play");
    await web.startShow(page);
    assert.ok(await page.evaluate(() => Module.FS.analyzePath("/pack-aside/models").exists),
              "the pack is aside, the folder in its place");
    await web.runTo(page, 449);
    assert.strictEqual(await web.call(page, "teaser_stage", "string"), "WaitingForD");
    const title = await web.picture(page);
    assert.deepStrictEqual(web.difference(title, expected), {mean: 0, largest: 0, share: 0, patches: 0});
    await page.keyboard.press("d");
    await web.runTo(page, 959);
    assert.strictEqual(await web.call(page, "teaser_stage", "string"), "FreeLoop");
    assert.deepStrictEqual(said.errors, []);
    await page.close();
    server.close();
});

web.test("?show= with an index plays, a changed byte is refused by name, and an absolute address or ../../ is refused",
         async () => {
    const mine = packCopy("published");
    writeIndex(mine);
    const changed = packCopy("changed");
    writeIndex(changed);
    const model = path.join(changed, names.secondRider);
    const bytes = fs.readFileSync(model);
    bytes[100] ^= 1;
    fs.writeFileSync(model, bytes);
    const server = await serve(siteWith({"shows/mine": mine, "shows/changed": changed}));

    const {page, said} = await web.open(browser, server, "show=shows/mine/");
    await makerState(page, ["playing"]);
    await web.startShow(page);
    assert.ok(await page.evaluate(() => Module.FS.analyzePath("/pack-aside/models").exists), "the folder plays");
    assert.ok(!(await page.$eval("#findingsButton", (e) => e.hidden)), "its findings behind a button");
    assert.deepStrictEqual(said.errors, []);
    await page.close();

    const refusals = [["shows/changed/", new RegExp(`${names.secondRider} does not match the show's index`)],
                      ["https://example.com/shows/mine/", /absolute address/],
                      ["//example.com/shows/mine/", /another host/],
                      ["../../", /above the page's folder/]];
    for (const [value, why] of refusals) {
        const requests = [];
        const opened = await web.open(browser, server, "show=" + encodeURIComponent(value),
                                      (p) => p.on("request", (r) => requests.push(r.url())));
        await opened.page.waitForFunction("window.teaserProblem", {timeout: 60000});
        const message = await shownMessage(opened.page);
        assert.strictEqual(message.id, "problem", value);
        assert.match(message.text, why, value);
        assert.deepStrictEqual(requests.filter((u) => !u.startsWith(`http://127.0.0.1:${server.address().port}/`)), [],
                               "no request leaves the page's host");
        await opened.page.close();
    }
    server.close();
});

// Each case: a folder to choose (dir) or an address (query, with the server's cut files), and what
// the page must say.
const badInputs = [
    {name: "a folder without models/", dir: () => {
        const d = path.join(work, "no-models");
        fs.cpSync(path.join(buildDir, "sound"), path.join(d, "sound"), {recursive: true});
        return d;
    }, state: "refused", says: /holds no models\/ folder/},
    {name: "loose files dropped on the page, no folder", drop: ["plux.3DS", "rage.mp3"], state: "refused",
     says: /holds no models\/ folder/},
    {name: "an empty folder", dir: () => {
        const d = path.join(work, "empty");
        fs.mkdirSync(d);
        return d;
    }, state: "refused", says: /empty/},
    {name: "a file that is not what its name says", dir: () => packCopy("misnamed", (d) => {
        fs.copyFileSync(path.join(d, "models", "grass.bmp"), path.join(d, names.terrain));
    }), state: "checked", finding: names.terrain},
    {name: "random bytes", dir: () => packCopy("random", (d) => {
        let seed = 7;
        const bytes = Buffer.alloc(4096, 0).map(() => (seed = (seed * 1103515245 + 12345) >>> 0) >>> 24);
        fs.writeFileSync(path.join(d, names.secondRider), bytes);
    }), state: "checked", finding: names.secondRider},
    {name: "a 3DS file of 65,535 faces", dir: () => packCopy("many-faces", (d) => {
        fixture("many-faces", path.join(d, names.terrain));
    }), state: "checked", says: /files checked/},
    {name: "a folder of more than 256 MB", dir: () => {
        const d = path.join(work, "large");
        fs.mkdirSync(path.join(d, "models"), {recursive: true});
        fs.closeSync(fs.openSync(path.join(d, "models", "huge.bmp"), "w"));
        fs.truncateSync(path.join(d, "models", "huge.bmp"), 300e6);  // sparse: nothing to write
        return d;
    }, state: "refused", says: /300\.0 MB \(300,000,000 bytes\): more than the 268\.4 MB/},
    {name: "an index whose hashes do not match", query: () => {
        const d = packCopy("index-mismatch");
        writeIndex(d);
        fs.appendFileSync(path.join(d, "sound", "rage.mp3"), "x");
        return {shows: {"shows/mismatch": d}, query: "show=shows/mismatch/"};
    }, says: /sound\/rage\.mp3 does not match the show's index: \d+ bytes/},
    {name: "a download that fails midway", query: () => {
        const d = packCopy("cut");
        writeIndex(d);
        return {shows: {"shows/cut": d}, query: "show=shows/cut/", cut: [path.basename(names.terrain)]};
    }, says: new RegExp(`shows/cut/${names.terrain} could not be downloaded: the network failed after`)},
    {name: "an unreadable picture, played anyway", dir: () => packCopy("unreadable", (d) => {
        fs.writeFileSync(path.join(d, "models", "grass.bmp"), "BM but no picture follows");
    }), state: "checked", play: true, says: /^The show stopped: Error in loadTexture: Unable to read the picture: models\/grass\.bmp!/},
];

web.test("each bad input gets a message on the page, not a blank canvas", async (t) => {
    for (const c of badInputs)
        await t.test(c.name, async () => {
            let server, page;
            if (c.dir || c.drop) {
                server = await serve(web.site);
                ({page} = await web.open(browser, server, "fixedClock=1&size=160x120&holdLoading=1"));
                if (c.dir)
                    await chooseFolder(page, c.dir());
                else
                    await page.evaluate((names) => {
                        const dropped = new DataTransfer();
                        for (const name of names) dropped.items.add(new File(["not a show"], name));
                        document.dispatchEvent(new DragEvent("drop", {dataTransfer: dropped, bubbles: true,
                                                                      cancelable: true}));
                    }, c.drop);
                await makerState(page, [c.state]);
                if (c.finding) {
                    const shown = await pageFindings(page);
                    assert.ok(shown.findings.some((f) => f.file === c.finding && f.severity === "error"),
                              JSON.stringify(shown.findings));
                }
                if (c.play) {
                    await page.click("#playAnyway");
                    await web.startShow(page);
                    await web.runTo(page, 449);
                    await page.keyboard.press("d");
                    await page.evaluate(() => { Module.frameLimit = undefined; });
                    await page.waitForFunction("window.teaserProblem", {timeout: 300000});
                }
            } else {
                const made = c.query();
                server = await serve(siteWith(made.shows), [], made.cut || []);
                ({page} = await web.open(browser, server, made.query));
                await page.waitForFunction("window.teaserProblem", {timeout: 120000});
            }
            const message = await shownMessage(page);
            assert.ok(message.id === "maker" || message.id === "problem", `a message is in view: ${message.id}`);
            if (c.says) assert.match(message.text.split("\n").find((l) => c.says.test(l)) || message.text, c.says);
            // The page still answers.
            assert.strictEqual(await page.evaluate(() => 1 + 1), 2);
            await page.close();
            server.close();
        });
});
