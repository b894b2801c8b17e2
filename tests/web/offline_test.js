// tests/web/offline_test.js -- the show kept by its service worker: after one visit it plays with no
// network at all (the host gone, the browser offline), and a new build replaces the kept one.
"use strict";
const assert = require("assert");
const {execFileSync} = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const {after, before} = require("node:test");
const web = require("./support");

let browser;
before(async () => {
    browser = await web.launch();
});
after(async () => {
    await browser.close();
});

// Waits until the site's worker is active, which it becomes only once it has kept every file, and
// gives the page's caches.
function keptBuild(page) {
    return page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        return caches.keys();
    });
}

web.test("after one visit the show plays with no network: the question, the titles, d, the loading and the drive",
         async () => {
    const server = await web.serve(web.site);
    const {page, said} = await web.open(browser, server, "fixedClock=1&size=320x240");
    await web.startShow(page);
    await web.runTo(page, 449);
    assert.strictEqual(await web.call(page, "teaser_stage", "string"), "WaitingForD");
    const titles = await web.picture(page);
    assert.strictEqual((await keptBuild(page)).length, 1, "one build kept");

    // No network: the host is gone and the browser is offline.
    server.closeAllConnections();
    await new Promise((resolve) => server.close(resolve));
    await page.setOfflineMode(true);
    const fromNetwork = [];
    page.on("response", (r) => { if (!r.fromServiceWorker()) fromNetwork.push(r.url()); });
    page.on("requestfailed", (r) => fromNetwork.push(r.url() + " (failed)"));
    await page.reload({waitUntil: "load", timeout: 120000});
    await web.startShow(page);
    // The download's progress, counted from the kept files as from the network: all of them.
    const total = ["teaser.data", "teaser.data.js", "teaser.js", "teaser.wasm"].reduce(
        (sum, f) => sum + fs.statSync(path.join(web.site, f)).size, 0);
    assert.deepStrictEqual(await page.evaluate("window.teaserDownload"), {loaded: total, total});
    await web.runTo(page, 449);
    assert.strictEqual(await web.call(page, "teaser_stage", "string"), "WaitingForD");
    const again = await web.picture(page);
    assert.ok(Buffer.compare(Buffer.from(titles.rgb), Buffer.from(again.rgb)) === 0,
              "the title screen is drawn as on the first visit");
    await page.keyboard.press("d");
    await web.runTo(page, 450);
    assert.strictEqual(await web.call(page, "teaser_stage", "string"), "Loading");
    await web.runTo(page, 600);
    assert.strictEqual(await web.call(page, "teaser_stage", "string"), "FreeLoop", "the drive, from the kept pack");
    assert.deepStrictEqual(fromNetwork, [], "everything came from the kept build");
    assert.deepStrictEqual(said.errors, []);
    await page.close();
});

web.test("a new build replaces the kept one: its worker keeps the new files and takes over, the old cache goes",
         async () => {
    // A copy of the site that the test changes as a new build would.
    const dir = fs.mkdtempSync(path.join(process.env.TEASER_WORK_DIR || os.tmpdir(), "web_new_build_"));
    fs.cpSync(web.site, dir, {recursive: true});
    const server = await web.serve(dir);
    try {
        const {page, said} = await web.open(browser, server, "");
        await page.waitForFunction("window.teaserReady === true", {timeout: 120000});
        const old = await keptBuild(page);
        assert.strictEqual(old.length, 1);

        // The next build: a page script changed, and the worker written again by the build's own step.
        fs.appendFileSync(path.join(dir, "page", "ui.js"), "\nwindow.teaserNextBuild = true;\n");
        execFileSync("cmake", [`-DSITE=${dir}`, `-DTEMPLATE=${path.join(__dirname, "../../web/service_worker.js")}`,
                               "-P", path.join(__dirname, "../../web/service_worker.cmake")], {stdio: "ignore"});
        // On the next visit the browser finds the new worker, which keeps the new build's files and
        // takes over once it has them all, deleting the old build's cache.
        await page.reload({waitUntil: "load", timeout: 120000});
        await page.waitForFunction(async (gone) => {
            const names = await caches.keys();
            return names.length === 1 && names[0] !== gone;
        }, {timeout: 120000, polling: 100}, old[0]);
        // The visit after is the new build's.
        await page.reload({waitUntil: "load", timeout: 120000});
        await page.waitForFunction("window.teaserNextBuild === true && window.teaserReady === true", {timeout: 120000});
        const now = await keptBuild(page);
        assert.strictEqual(now.length, 1, `one build kept: ${now}`);
        assert.notStrictEqual(now[0], old[0], "the new build's cache, the old one gone");
        await web.startShow(page);
        assert.deepStrictEqual(said.errors, []);
        await page.close();
    } finally {
        server.closeAllConnections();
        server.close();
        fs.rmSync(dir, {recursive: true, force: true});
    }
});
