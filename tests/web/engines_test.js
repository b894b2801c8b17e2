// tests/web/engines_test.js -- the page in two more browser engines, Firefox ESR (Gecko) and
// WebKitGTK (WebKit), each in a window on an X server of its own, by a real pointer and keyboard:
// the loading, the question, d by a click on its control and by a key, the drive's picture against
// the native recorder's, Escape, and the end with the music stopped. One test body for both.
//
// On the fixed clock, as in the pictures test. The recorder plays d at 7.5 s, where the test clicks
// the page's d control after frame 449 (7.483 s): the show reads the clock at its next frame, so
// both take d at frame 450, and the drive's frames agree.
"use strict";
const assert = require("assert");
const fs = require("fs");
const path = require("path");
const engines = require("./engines");
const web = require("./support");

// teaser_accum at a small window: teaser's blur captures a 512 x 512 square, which only a window
// that large holds (see the pictures test), and that would draw every frame at three times the cost.
const program = "teaser_accum", variant = "&variant=accum", width = 320, height = 240;
const recordedScript = ["7.5 d", "10.1 Escape"];  // Escape early: the recording is over sooner
const lastTitleFrame = 449;  // the titles are in, waiting for d
const driveFrame = 600;      // the free loop: the riders with their shadows, the blur, the town

const title = engines.titles;
for (const name of Object.keys(title)) {
    web.test(`${title[name]}: the page loads, the question, d by its control and by a key, the drive's picture, ` +
             "Escape, and the end with the music stopped", async () => {
        const began = Date.now();
        const took = (what) => console.log(`${title[name]}: ${what} after ${((Date.now() - began) / 1000).toFixed(1)} s`);
        // The recorder draws while the browser starts.
        const recording = web.record(program, width, height, recordedScript, driveFrame);
        const server = await web.serve(web.site);
        const browser = await engines.startEngine(name).catch(async (error) => {
            server.close();
            await recording.catch(() => {});
            throw error;
        });
        took("the browser's start");
        let dir;
        const stage = () => engines.call(browser, "teaser_stage", "string");
        try {
            await browser.open(`http://127.0.0.1:${server.address().port}/index.html?fixedClock=1&size=${width}x${height}${variant}`);
            await engines.waitFor(browser, "the program to load", 180000,
                                  () => window.teaserReady === true || !!window.teaserProblem);
            assert.strictEqual(await browser.evaluate(() => window.teaserProblem || null), null);
            took("the loading");

            // The question: shown with its two answers, answered by a click on No.
            const answers = await browser.evaluate(() => {
                const box = document.getElementById("question");
                return box.hidden ? null : [...box.querySelectorAll("button")].map((b) => b.textContent.split(" ")[0]);
            });
            assert.deepStrictEqual(answers, ["Yes", "No"], "the question and its answers");
            await browser.click("#no");
            await engines.waitFor(browser, "the show's start", 60000,
                                  () => Module.ccall("teaser_started", "number", [], []) === 1);
            await engines.waitFor(browser, "the music", 60000,
                                  () => window.Module.teaserSound && Module.teaserSound.context.state === "running");

            // On a desktop the key controls wait behind the Keys button.
            const shown = () => browser.evaluate(() => document.getElementById("keys").getClientRects().length > 0);
            assert.strictEqual(await shown(), false, "the key controls are behind the Keys button");
            await browser.click("#keysButton");
            await engines.waitFor(browser, "the key controls", 10000,
                                  () => document.getElementById("keys").getClientRects().length > 0);

            await engines.runTo(browser, lastTitleFrame);
            assert.strictEqual(await stage(), "WaitingForD");
            took("the titles");
            await browser.click('#keys button[data-key="d"]');
            await engines.runTo(browser, lastTitleFrame + 1);
            assert.strictEqual(await stage(), "Loading", "a click on the d control starts the loading");

            dir = await recording;
            took("the native recording");
            await engines.runTo(browser, driveFrame);
            assert.strictEqual(await stage(), "FreeLoop");
            const drawn = await engines.picture(browser);
            const frameName = `frame_${String(driveFrame).padStart(6, "0")}.ppm`;
            web.writePpm(path.join(dir, `${name}_${frameName}`), drawn);
            const compared = web.compareWithRecording(web.readPpm(path.join(dir, "recorded", frameName)), drawn,
                                                      `${title[name]} ${program} frame ${driveFrame}`);
            console.log(compared.report);
            took("the drive's picture");
            assert.ok(compared.sceneMatches, compared.report);
            assert.ok(compared.textMatches, compared.report);

            await browser.press("d");
            await engines.runTo(browser, driveFrame + 1);
            assert.strictEqual(await stage(), "Synchronising", "the key d starts the synchronised run");
            await browser.press("Escape");
            await engines.runTo(browser, driveFrame + 2);
            assert.strictEqual(await stage(), "EndScreen", "the key Escape leads to the end screen");

            await browser.evaluate(() => { Module.frameLimit = undefined; });
            await engines.waitFor(browser, "the show's end", 600000, () => !!window.teaserEnded);
            assert.strictEqual(await browser.evaluate(() => window.teaserEnded.status), 0);
            assert.strictEqual(await browser.evaluate(() => {
                const box = document.getElementById("ended");
                return box.hidden ? "" : box.textContent.trim().split("\n")[0];
            }), "The show has ended.");
            await engines.waitFor(browser, "the music to stop", 30000,
                                  () => !window.Module.teaserSound || Module.teaserSound.context.state !== "running");
            took("the end");
            assert.strictEqual(await browser.evaluate(() => window.teaserProblem || null), null);
            assert.deepStrictEqual(browser.errors, []);
        } finally {
            await browser.close();
            server.close();
            await recording.catch(() => {});
        }
        fs.rmSync(dir, {recursive: true, force: true});
    });
}
