// tests/web/phone_test.js -- the page on an emulated phone, by touch alone: the whole show played
// with taps on the key controls (the titles, the drive, its shadows, the synchronisation, the
// camera run and the end), the picture fitted upright and sideways with every control in
// view, and on a desktop the key controls behind their Keys button, next to a working keyboard.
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

// Where the page's parts lie, in CSS pixels of the viewport.
function layout(page) {
    return page.evaluate(() => {
        const box = (e) => {
            const r = e.getBoundingClientRect();
            return {name: e.dataset.key || e.id || e.textContent, left: r.left, top: r.top, right: r.right,
                    bottom: r.bottom, width: r.width, height: r.height};
        };
        const shown = (e) => e.getClientRects().length > 0;
        const controls = [...document.querySelectorAll("button")].filter(shown).map(box);
        return {width: innerWidth, height: innerHeight, scrollWidth: document.documentElement.scrollWidth,
                canvas: box(document.getElementById("canvas")), stage: box(document.getElementById("stage")),
                keysShown: shown(document.getElementById("keys")), controls};
    });
}

// The picture at 4:3 within the screen, filling its room one way; no sideways scroll; every shown
// control inside the screen and clear of the picture.
function assertFits(l, what) {
    assert.ok(l.scrollWidth <= l.width, `${what}: the page is ${l.scrollWidth} wide in a ${l.width} screen`);
    const c = l.canvas;
    assert.ok(c.left >= 0 && c.top >= 0 && c.right <= l.width && c.bottom <= l.height,
              `${what}: the picture ${JSON.stringify(c)} lies within ${l.width} x ${l.height}`);
    assert.ok(Math.abs(c.width * 3 - c.height * 4) <= 4, `${what}: the picture is ${c.width} x ${c.height}`);
    assert.ok(Math.abs(c.width - l.stage.width) <= 1 || Math.abs(c.height - l.stage.height) <= 1,
              `${what}: the picture ${c.width} x ${c.height} fills its room ${l.stage.width} x ${l.stage.height}`);
    for (const b of l.controls) {
        assert.ok(b.left >= 0 && b.top >= 0 && b.right <= l.width && b.bottom <= l.height,
                  `${what}: the control ${b.name} ${JSON.stringify(b)} is in view`);
        const overPicture = b.left < c.right && b.right > c.left && b.top < c.bottom && b.bottom > c.top;
        assert.ok(!overPicture || ["yes", "no"].includes(b.name), `${what}: the control ${b.name} leaves the picture free`);
    }
}

const everyKey = ["d", "Escape", "0", "b", "c", "h", "l", "m", "o", "p", "s", "t"];

web.test("on a phone, by touch alone: the question, d, the drive, s, d, the camera run, Escape and the end with the music stopped",
         async () => {
    const {page, said} = await web.open(browser, server, "fixedClock=1&size=320x240", async (p) => {
        await p.setViewport(web.phonePortrait);
        await web.countTrustedKeys(p);
    });
    await page.waitForFunction("window.teaserReady === true || window.teaserProblem", {timeout: 120000});
    assert.strictEqual(await page.evaluate("window.teaserProblem || null"), null);
    const answers = await page.$$eval("#question button", (bs) => bs.map((b) => {
        const r = b.getBoundingClientRect();
        return {text: b.textContent, width: r.width, height: r.height};
    }));
    assert.deepStrictEqual(answers.map((a) => a.text.split(" ")[0]), ["Yes", "No"]);
    for (const a of answers)
        assert.ok(a.width >= 44 && a.height >= 44, `"${a.text}" is ${a.width} x ${a.height}, large enough for a finger`);
    const keys = await page.$$eval("#keys button", (bs) => bs.map((b) => b.dataset.key));
    assert.deepStrictEqual(keys, everyKey, "a control for every key the show reads");

    await page.tap("#no");
    await page.waitForFunction("Module.ccall('teaser_started', 'number', [], []) === 1", {timeout: 60000});
    await web.soundState(page, "running");
    await web.runTo(page, 449);
    assert.strictEqual(await web.call(page, "teaser_stage", "string"), "WaitingForD");

    // d, held for a moment: lit while the finger is down, pressed once when it lifts.
    const d = await (await page.$('#keys button[data-key="d"]')).boundingBox();
    await page.touchscreen.touchStart(d.x + d.width / 2, d.y + d.height / 2);
    await page.waitForFunction("document.querySelector('#keys button[data-key=\"d\"]').classList.contains('pressed')",
                               {timeout: 10000, polling: 50});
    const lit = await page.$eval('#keys button[data-key="d"]', (b) => getComputedStyle(b).backgroundColor);
    await page.touchscreen.touchEnd();
    await page.waitForFunction("!document.querySelector('#keys button[data-key=\"d\"]').classList.contains('pressed')",
                               {timeout: 10000, polling: 50});
    const unlit = await page.$eval('#keys button[data-key="d"]', (b) => getComputedStyle(b).backgroundColor);
    assert.notStrictEqual(lit, unlit, "the control is highlighted while pressed");

    let frame = 959;
    await web.runTo(page, frame);
    assert.strictEqual(await web.call(page, "teaser_stage", "string"), "FreeLoop", "one tap on d: the drive");
    const shadowed = await web.picture(page);
    await page.tap('#keys button[data-key="s"]');
    await web.runTo(page, ++frame);
    const unshadowed = await web.picture(page);
    await page.tap('#keys button[data-key="s"]');
    await web.runTo(page, ++frame);
    const shadowedAgain = await web.picture(page);
    // Pixels a shadow darkens to a third or less of their light.
    const darker = (dark, light) => {
        let n = 0;
        for (let y = 0; y < dark.height; ++y)
            for (let x = 0; x < dark.width; ++x)
                if (web.luma(light, x, y) >= 40 && web.luma(dark, x, y) * 3 <= web.luma(light, x, y)) ++n;
        return n;
    };
    assert.ok(darker(shadowed, unshadowed) > 100, `a tap on s: ${darker(shadowed, unshadowed)} shadowed pixels lit`);
    assert.ok(darker(shadowedAgain, unshadowed) > 100, `another: ${darker(shadowedAgain, unshadowed)} in shadow again`);

    // d again: the riders are taken off the street and restarted together, and the camera's run
    // follows (on this clock it pans in at frame 1842: the recorder's states for d at frame 962).
    await page.tap('#keys button[data-key="d"]');
    await web.runTo(page, ++frame);
    assert.strictEqual(await web.call(page, "teaser_stage", "string"), "Synchronising", "a second tap on d");
    frame = 1860;
    await web.runTo(page, frame);
    assert.strictEqual(await web.call(page, "teaser_stage", "string"), "CameraRun", "then the camera run");

    await page.tap('#keys button[data-key="Escape"]');
    await web.runTo(page, ++frame);
    assert.strictEqual(await web.call(page, "teaser_stage", "string"), "EndScreen");
    await page.evaluate(() => { Module.frameLimit = undefined; });
    await page.waitForFunction("window.teaserEnded", {timeout: 300000});
    assert.strictEqual(await page.evaluate("window.teaserEnded.status"), 0);
    assert.match(await page.$eval("#ended", (e) => (e.hidden ? "" : e.textContent)), /The show has ended\./);
    await web.soundState(page, "stopped");
    assert.ok(await page.$$eval("#keys button", (bs) => bs.every((b) => b.disabled)), "the controls rest at the end");
    assert.strictEqual(await page.evaluate("window.trustedKeys"), 0, "no key came from a keyboard");
    assert.deepStrictEqual(said.errors, []);

    // Play again: the page starts over, at its question.
    await Promise.all([page.waitForNavigation({timeout: 120000}), page.tap("#again")]);
    await page.waitForFunction("window.teaserReady === true && !document.getElementById('question').hidden",
                               {timeout: 120000});
    await page.close();
});

web.test("on a phone upright and sideways the picture fits, the page never scrolls sideways, every control is in view",
         async () => {
    const {page} = await web.open(browser, server, "", (p) => p.setViewport(web.phonePortrait));
    await page.waitForFunction("window.teaserReady === true", {timeout: 120000});
    // Turned sideways and back: each time the page refits (it waits for the fit, then checks it).
    for (const [name, view] of [["upright", web.phonePortrait], ["sideways", web.phoneLandscape],
                                ["upright again", web.phonePortrait]]) {
        await page.setViewport(view);
        // The new screen is in place, and the page has refitted the picture to its room.
        await page.waitForFunction((w) => {
            const c = document.getElementById("canvas").getBoundingClientRect();
            const room = document.getElementById("stage").getBoundingClientRect();
            return screen.width === w && (Math.abs(c.width - room.width) <= 1 || Math.abs(c.height - room.height) <= 1);
        }, {timeout: 30000, polling: 50}, view.width);
        const l = await layout(page);
        // Laid out at the phone's own width, not a desktop's width shrunk to fit (the viewport tag).
        assert.strictEqual(l.width, view.width, `${name}: the page's width in CSS pixels`);
        assert.ok(l.keysShown, `${name}: the key controls are shown on a touch screen`);
        assertFits(l, name);
        assert.strictEqual(l.controls.filter((b) => everyKey.includes(b.name)).length, everyKey.length);
        if (view.height > view.width)
            assert.strictEqual(l.canvas.width, view.width, `${name}: the picture is as wide as the phone`);
    }
    await page.close();
});

web.test("on a desktop the Keys button shows the key controls, and a click on d and the keyboard's Escape both act",
         async () => {
    const {page} = await web.open(browser, server, "fixedClock=1&size=320x240",
                                  (p) => p.setViewport({width: 1024, height: 700}));
    await web.startShow(page);
    assert.ok(!(await layout(page)).keysShown, "hidden behind the Keys button");
    await page.click("#keysButton");
    await page.waitForFunction("document.getElementById('keys').getClientRects().length > 0", {timeout: 10000});
    assertFits(await layout(page), "the key bar shown");
    await web.runTo(page, 449);
    assert.strictEqual(await web.call(page, "teaser_stage", "string"), "WaitingForD");
    await page.click('#keys button[data-key="d"]');
    await web.runTo(page, 450);
    assert.notStrictEqual(await web.call(page, "teaser_stage", "string"), "WaitingForD", "a click on d: the loading");
    await page.keyboard.press("Escape");
    await web.runTo(page, 451);
    assert.strictEqual(await web.call(page, "teaser_stage", "string"), "EndScreen", "the keyboard's Escape");
    await page.click("#keysButton");
    await page.waitForFunction("document.getElementById('keys').getClientRects().length === 0", {timeout: 10000});
    await page.close();
});
