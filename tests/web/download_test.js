// tests/web/download_test.js -- the show's download: on a slow line the status line counts the bytes
// with a bar, and a file that fails names itself and why, with a retry that then plays the show.
"use strict";
const assert = require("assert");
const fs = require("fs");
const path = require("path");
const {after, before} = require("node:test");
const web = require("./support");

// Each test serves the folder its own way; all servers close at the end, also after a failure.
let browser;
const servers = [];
const serve = async (...how) => {
    const server = await web.serve(...how);
    servers.push(server);
    return server;
};
before(async () => {
    browser = await web.launch();
});
after(async () => {
    await browser.close();
    for (const server of servers) {
        server.closeAllConnections();
        server.close();
    }
});

// What the page downloads for teaser.
const showFiles = ["teaser.data", "teaser.data.js", "teaser.js", "teaser.wasm"];

web.test("on a slow line the status line shows the bytes so far and the total, with a bar", async () => {
    const server = await serve(web.site);
    const total = showFiles.reduce((sum, f) => sum + fs.statSync(path.join(web.site, f)).size, 0);
    // About 2 MB a second (DevTools' network emulation): the download takes a few seconds.
    const {page} = await web.open(browser, server, "", (p) => p.emulateNetworkConditions(
        {download: 2000000, upload: 2000000, latency: 40}));
    const progress = () => page.evaluate(() => {
        const m = /^Downloading the show: (\d+\.\d) of (\d+\.\d) MB$/.exec(document.getElementById("status").textContent);
        const bar = document.getElementById("progress");
        return m && !bar.hidden ? {soFar: Number(m[1]), total: Number(m[2]), value: bar.value, max: bar.max} : null;
    });
    const partway = (above) => page.waitForFunction((floor) => {
        const m = /^Downloading the show: (\d+\.\d) of (\d+\.\d) MB$/.exec(document.getElementById("status").textContent);
        const bar = document.getElementById("progress");
        return m && !bar.hidden && bar.value > floor && bar.value < bar.max;
    }, {timeout: 120000, polling: 20}, above);
    await partway(0);
    const first = await progress();
    assert.strictEqual(first.total.toFixed(1), (total / 1e6).toFixed(1), "the total is the show's files");
    assert.strictEqual(first.max, total);
    assert.ok(first.soFar <= first.total);
    await partway(first.value);
    const later = await progress();
    assert.ok(later.value > first.value, `the bar moves on: ${first.value}, then ${later.value}`);
    await page.waitForFunction("window.teaserReady === true", {timeout: 300000});
    assert.strictEqual(await page.$eval("#status", (e) => e.textContent), "Answer the question to start.");
    assert.ok(await page.$eval("#progress", (e) => e.hidden), "the bar goes once the show has come");
    await page.close();
});

// A file that fails: a host without it (404) or a connection lost during its transfer.
const failures = [
    {file: "teaser.data", how: "missing", says: /^teaser\.data could not be downloaded: the host answered 404 Not Found\.$/},
    {file: "teaser.wasm", how: "cut", says: /^teaser\.wasm could not be downloaded: the network failed after \d+\.\d MB of 0\.3 MB\.$/},
];
for (const failure of failures)
    web.test(`a download of ${failure.file} that fails (${failure.how}) names the file and why, and a retry plays the show`,
             async () => {
        const missing = failure.how === "missing" ? [failure.file] : [];
        const cut = failure.how === "cut" ? [failure.file] : [];
        const server = await serve(web.site, missing, cut);
        const {page} = await web.open(browser, server, "");
        await page.waitForFunction("window.teaserProblem", {timeout: 120000});
        assert.match(await page.$eval("#problemText", (e) => e.textContent), failure.says);
        assert.ok(await page.$eval("#problem", (e) => !e.hidden), "the message is in view over the picture");
        assert.ok(await page.$eval("#retry", (e) => !e.hidden), "with a retry");
        // The host has the file again.
        missing.length = 0;
        cut.length = 0;
        await page.click("#retry");
        await page.waitForFunction("window.teaserReady === true", {timeout: 300000});
        assert.ok(await page.$eval("#problem", (e) => e.hidden));
        await web.startShow(page);
        await page.close();
    });
