// tests/web/lifecycle_test.js -- what the browser does to a page: a hidden page (another tab in front)
// pauses the music by suspending its audio context, and the page in view again resumes it.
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
    await page.waitForFunction("document.visibilityState === 'hidden'", {timeout: 30000, polling: 50});
    await web.soundState(page, "suspended");
    await page.bringToFront();
    await page.waitForFunction("document.visibilityState === 'visible'", {timeout: 30000, polling: 50});
    await web.soundState(page, "running");
    assert.deepStrictEqual(said.errors, []);
    await other.close();
    await page.close();
});
