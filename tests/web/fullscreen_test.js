// tests/web/fullscreen_test.js -- Yes to the question: the page goes full screen and the show's
// window takes the screen's size, in device pixels up to the page's cap, with the show reshaped to
// it (its picture reaches the window's far corner); leaving full screen gives the window back.
"use strict";
const assert = require("assert");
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

// The window's size as the program has it, and the canvas's drawing buffer.
const sizes = (page) => page.evaluate(() => ({
    window: [Module.ccall("teaser_window_width", "number", [], []), Module.ccall("teaser_window_height", "number", [], [])],
    canvas: [document.getElementById("canvas").width, document.getElementById("canvas").height],
}));

// The share of a picture's pixels in a corner box (a tenth of each side) that are not black.
function litShare(p, right, top) {
    const w = Math.floor(p.width / 10), h = Math.floor(p.height / 10);
    let lit = 0;
    for (let y = top ? 0 : p.height - h; y < (top ? h : p.height); ++y)
        for (let x = right ? p.width - w : 0; x < (right ? p.width : w); ++x)
            if (web.luma(p, x, y) > 4) ++lit;
    return lit / (w * h);
}

// A dense screen (3 device pixels to the CSS pixel) above the cap of 2.
const screen = {width: 480, height: 300, deviceScaleFactor: 3};
const cap = 2;

web.test("Yes to the question: full screen, the show's window at the screen's size, and back to 800 x 600 on leaving",
         async () => {
    const {page, said} = await web.open(browser, server, "fixedClock=1", (p) => p.setViewport(screen));
    await page.waitForFunction("window.teaserReady === true || window.teaserProblem", {timeout: 120000});
    assert.strictEqual(await page.evaluate("window.teaserProblem || null"), null);
    await page.click("#yes");
    await page.waitForFunction("document.fullscreenElement === document.documentElement", {timeout: 30000});
    const want = [screen.width * cap, screen.height * cap];
    await page.waitForFunction((w, h) => Module.ccall("teaser_window_width", "number", [], []) === w &&
                               Module.ccall("teaser_window_height", "number", [], []) === h,
                               {timeout: 60000, polling: 50}, ...want);
    await web.runTo(page, 30);
    assert.strictEqual(await web.call(page, "teaser_stage", "string"), "TitlesFlying");
    assert.deepStrictEqual(await sizes(page), {window: want, canvas: want});
    // The show drew to the window's size: its title picture reaches all four corners (the window is
    // wider than 800, so a show still at 800 x 600 would leave the right ones black).
    const full = await web.picture(page);
    for (const [right, top] of [[false, false], [true, false], [false, true], [true, true]])
        assert.ok(litShare(full, right, top) > 0.5,
                  `the ${top ? "top" : "bottom"} ${right ? "right" : "left"} corner is drawn (${litShare(full, right, top)})`);
    // The picture fills the screen.
    const shown = await page.$eval("#canvas", (c) => c.getBoundingClientRect().toJSON());
    assert.deepStrictEqual([shown.left, shown.top, shown.width, shown.height], [0, 0, screen.width, screen.height]);

    await page.evaluate(() => document.exitFullscreen());
    await page.waitForFunction("document.fullscreenElement === null", {timeout: 30000});
    await web.runTo(page, 32);
    assert.deepStrictEqual(await sizes(page), {window: [800, 600], canvas: [800, 600]}, "the window's size again");
    assert.deepStrictEqual(said.errors, []);
    await page.close();
});
