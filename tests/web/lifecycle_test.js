// tests/web/lifecycle_test.js -- what the browser does to a page: a hidden page (another tab in front)
// pauses the music by suspending its audio context, and the page in view again resumes it; a lost
// WebGL context pauses the show until the browser gives it back. (The pictures after a restore are
// held against the recorder's in pictures_test.js.)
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

web.test("a hidden page suspends the music and the page in view again resumes it", async () => {
    const {page, said} = await web.open(browser, server, "fixedClock=1&size=320x240");
    await web.startShow(page);
    await web.soundState(page, "running");
    const other = await browser.newPage();
    await other.bringToFront();
    await page.waitForFunction("document.visibilityState === 'hidden'", {timeout: 120000, polling: 50});
    await web.soundState(page, "suspended");
    await page.bringToFront();
    await page.waitForFunction("document.visibilityState === 'visible'", {timeout: 120000, polling: 50});
    await web.soundState(page, "running");
    assert.deepStrictEqual(said.errors, []);
    await other.close();
    await page.close();
});

// The page's own clock: the show waits while the context is lost and draws again once it is back,
// its title's background (a texture made again from gl11's copy) included.
web.test("a lost WebGL context pauses the show, the page says so, and the restored context draws the show on",
         async () => {
    const {page, said} = await web.open(browser, server, "size=320x240");
    await web.startShow(page);
    await page.waitForFunction(() => Module.ccall("teaser_frames_drawn", "number", [], []) > 10,
                               {timeout: 60000, polling: 50});
    await web.loseAndRestoreContext(page, said);
    const drawn = await web.call(page, "teaser_frames_drawn");
    await page.waitForFunction((n) => Module.ccall("teaser_frames_drawn", "number", [], []) > n + 10,
                               {timeout: 60000, polling: 50}, drawn);
    // Below the text band the title's background has many colours; a lost texture leaves it black.
    const picture = await web.picture(page);
    const colours = new Set();
    for (let p = picture.width * 3 * 60; p < picture.rgb.length; p += 3)
        colours.add((picture.rgb[p] << 16) | (picture.rgb[p + 1] << 8) | picture.rgb[p + 2]);
    assert.ok(colours.size > 100, `the picture after the restore has ${colours.size} colours`);
    assert.deepStrictEqual(said.errors, []);
    await page.close();
});
