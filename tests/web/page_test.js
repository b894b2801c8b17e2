// tests/web/page_test.js -- the show's page in headless Chromium: it loads and plays, the keys act
// as in the programs, the music runs after the answer, and a page that cannot play says why.
"use strict";
const assert = require("assert");
const {execFileSync} = require("child_process");
const path = require("path");
const {after, before} = require("node:test");
const web = require("./support");

let browser, server;
before(async () => {
    browser = await web.launch();
    server = await web.serve(web.site);
});
after(async () => {
    await browser.close();
    server.close();
});

web.test("the page loads the pack and reaches the titles without an error", async () => {
    const {page, said} = await web.open(browser, server, "");
    await web.startShow(page);
    await page.waitForFunction("Module.ccall('teaser_frames_drawn', 'number', [], []) > 30", {timeout: 120000});
    assert.match(await web.call(page, "teaser_stage", "string"), /^(TitlesFlying|WaitingForD)$/);
    assert.deepStrictEqual(said.errors, []);
    assert.ok(said.lines.includes("Loading the song..."), "the music player's line reaches the console");
    assert.ok(said.lines.some((l) => /^Current Frames Per Second: \d+$/.test(l)), "the frames-per-second line");
    const panel = await page.$eval("#console", (e) => e.textContent);
    assert.match(panel, /Current Frames Per Second/, "and the page's panel");
    await page.close();
});

web.test("the music is decoded in full and plays once the question is answered", async () => {
    const {page} = await web.open(browser, server, "");
    await web.startShow(page);
    await page.waitForFunction(
        "Module.teaserSound && Object.values(Module.teaserSound.samples).some((s) => s.state === 1)",
        {timeout: 120000});
    const sound = await page.evaluate(() => {
        const s = Module.teaserSound;
        const sample = Object.values(s.samples)[0];
        return {state: s.context.state, seconds: sample.buffer.duration,
                playing: s.channels.some((c) => c && c.source)};
    });
    assert.strictEqual(sound.state, "running");
    assert.ok(sound.playing, "a channel plays the music");
    // As long as the native decoder makes it (the inspector reads the file with the show's decoder).
    const inspected = JSON.parse(execFileSync(path.join(process.env.TEASER_BUILD_DIR, "teaser-inspect"),
                                              ["--json", path.join(process.env.TEASER_BUILD_DIR, "sound/rage.mp3")],
                                              {env: {...process.env, SDL_AUDIODRIVER: "dummy"}}).toString());
    const fact = inspected[0].facts.find((f) => f.name === "duration");
    assert.ok(fact, "the inspector gives the music's duration");
    const native = parseFloat(fact.value);
    assert.ok(Math.abs(sound.seconds - native) < 0.1, `decoded ${sound.seconds} s, natively ${native} s`);
    await page.close();
});

// On the fixed clock, the test presses the keys itself: d when the titles are in, as the
// whole-show script does, then, where a rider's shadow lies in view, s, p, h and t, each against
// the picture of the frame before, and Escape.
web.test("s, p, h and t change the picture as in the programs, and Escape leads to the end screen", async () => {
    const {page, said} = await web.open(browser, server, "fixedClock=1&size=320x240");
    await web.startShow(page);
    const at = async (f) => {
        await web.runTo(page, f);
        return web.picture(page);
    };
    await web.runTo(page, 449);
    assert.strictEqual(await web.call(page, "teaser_stage", "string"), "WaitingForD");
    await page.keyboard.press("d");
    let frame = 959;
    const lit = await at(frame);
    assert.strictEqual(await web.call(page, "teaser_stage", "string"), "FreeLoop");
    await page.keyboard.press("s");
    const unshadowed = await at(++frame);
    let lightened = 0;
    for (let y = 0; y < lit.height; ++y)
        for (let x = 0; x < lit.width; ++x)
            if (web.luma(unshadowed, x, y) >= 40 && web.luma(lit, x, y) * 3 <= web.luma(unshadowed, x, y)) ++lightened;
    assert.ok(lightened > 100, `s: ${lightened} shadowed pixels lit`);
    await page.keyboard.press("s");

    // Ticks come every third frame: with the blur off a frame without a tick repeats the one before.
    const repeats = async () => {
        let equal = 0, previous = await at(++frame);
        for (let i = 0; i < 5; ++i) {
            const next = await at(++frame);
            if (Buffer.compare(Buffer.from(previous.rgb), Buffer.from(next.rgb)) === 0) ++equal;
            previous = next;
        }
        return equal;
    };
    // (The texture blur captures on every second frame; only frames without either repeat.)
    assert.ok((await repeats()) <= 1, "p: the blur keeps changing the picture");
    await page.keyboard.press("p");
    assert.ok((await repeats()) >= 3, "p: without the blur, frames without a tick repeat");
    await page.keyboard.press("p");

    const black = (before, after, top, bottom) => {
        let n = 0;
        for (let y = top; y < bottom; ++y)
            for (let x = 0; x < before.width; ++x)
                if (web.luma(before, x, y) > 30 && web.luma(after, x, y) < 8) ++n;
        return n / (before.width * (bottom - top));
    };
    const withSky = await at(++frame);
    await page.keyboard.press("h");
    frame += 60;
    const withoutSky = await at(frame);
    assert.ok(black(withSky, withoutSky, 0, withSky.height / 2) > 0.2, "h: the sky goes");
    await page.keyboard.press("h");
    frame += 60;
    const withTerrain = await at(frame);
    await page.keyboard.press("t");
    frame += 60;
    const withoutTerrain = await at(frame);
    assert.ok(black(withTerrain, withoutTerrain, withTerrain.height / 2, withTerrain.height) > 0.2, "t: the terrain goes");
    await page.keyboard.press("t");

    await page.keyboard.press("Escape");
    await at(++frame);
    assert.strictEqual(await web.call(page, "teaser_stage", "string"), "EndScreen");
    await page.evaluate(() => { Module.frameLimit = undefined; });
    await page.waitForFunction("window.teaserEnded", {timeout: 120000});
    assert.strictEqual(await page.evaluate("window.teaserEnded.status"), 0);
    assert.ok(await page.$eval("#ended", (e) => !e.hidden), "the page says the show has ended");
    assert.deepStrictEqual(said.errors, []);
    await page.close();
});

web.test("a browser without WebGL 2 gets a message, not a blank canvas", async () => {
    const {page} = await web.open(browser, server, "", (p) => p.evaluateOnNewDocument(() => {
        const original = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
            return kind === "webgl2" ? null : original.call(this, kind, ...rest);
        };
    }));
    await page.waitForFunction("window.teaserProblem", {timeout: 60000});
    assert.match(await page.$eval("#problemText", (e) => e.textContent), /no WebGL 2/);
    assert.ok(await page.$eval("#problem", (e) => !e.hidden));
    await page.close();
});

web.test("a host without the asset pack gets a message, not a blank canvas", async () => {
    const bare = await web.serve(web.site, ["teaser.data"]);
    const {page} = await web.open(browser, bare, "");
    await page.waitForFunction("window.teaserProblem", {timeout: 60000});
    assert.match(await page.$eval("#problemText", (e) => e.textContent), /could not/);
    await page.close();
    bare.close();
});
