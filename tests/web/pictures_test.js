// tests/web/pictures_test.js -- the page gives the picture of the programs: frames of the whole
// show in headless Chromium (WebGL 2 through SwiftShader) against the native recorder's, stage by
// stage, for both programs.
//
// Both play the recorder's whole-show script on its fixed clock at 60 frames a second, with the
// loading screen held for one second, so frame n is the same moment of the show in both. Below the
// band of the overlay's text the pictures must be all but equal; in the band (the top eighth) the
// page draws the glyphs of another font, so only their place is held loosely.
"use strict";
const assert = require("assert");
const {execFileSync} = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const {after, before, test} = require("node:test");
const web = require("./support");

const width = 320, height = 240;
const stages = [["Titles", 300], ["Loading", 480], ["FreeLoop", 600], ["Synchronising", 1020], ["CameraRun", 2700],
                ["Waiting", 4500], ["NoShadows", 5160], ["NoBlur", 5280], ["EndScreen", 5640]];
// Measured on this machine (see the README's web section): below the text band a mean difference of a
// channel of at most 0.3 and no more than 0.2% of the pixels off by more than 32; a frame of the same
// view a few seconds apart is off by about 0.65 and 1%.
const sceneMean = 0.5, sceneShare = 0.003, textMean = 20, textShare = 0.15;

let browser, server;
before(async () => {
    browser = await web.launch();
    server = await web.serve(web.site);
});
after(async () => {
    await browser.close();
    server.close();
});

for (const [program, variant] of [["teaser", ""], ["teaser_accum", "&variant=accum"]]) {
    test(`${program}: every stage of the page's show matches the recording`, async () => {
        const dir = fs.mkdtempSync(path.join(process.env.TEASER_WORK_DIR || os.tmpdir(), `web_pictures_${program}_`));
        for (const folder of ["models", "sound"])
            fs.symlinkSync(path.join(process.env.TEASER_BUILD_DIR, folder), path.join(dir, folder));
        execFileSync(path.join(process.env.TEASER_BUILD_DIR, `${program}_record`),
                     ["--size", `${width}x${height}`, "--out", "show.mp4", "--dump-changes", "recorded", "--dump-every", "60"],
                     {cwd: dir, stdio: "ignore", env: {...process.env, SDL_AUDIODRIVER: "dummy"}});

        const {page, said} = await web.open(browser, server, `fixedClock=1&script=whole&size=${width}x${height}${variant}`);
        await web.startShow(page);
        const report = [];
        for (const [stage, frame] of stages) {
            await web.runTo(page, frame);
            const drawn = await web.picture(page);
            const name = `frame_${String(frame).padStart(6, "0")}.ppm`;
            web.writePpm(path.join(dir, "web_" + name), drawn);
            const recorded = web.readPpm(path.join(dir, "recorded", name));
            const band = height / 8;
            const scene = web.difference(recorded, drawn, band, height);
            const text = web.difference(recorded, drawn, 0, band);
            report.push(`${program} ${stage} frame ${frame}: below the text mean ${scene.mean.toFixed(3)}, largest ` +
                        `${scene.largest}, ${(100 * scene.share).toFixed(3)}% off; text band mean ` +
                        `${text.mean.toFixed(2)}, ${(100 * text.share).toFixed(1)}% off`);
            console.log(report[report.length - 1]);
            assert.ok(scene.mean < sceneMean && scene.share < sceneShare, report[report.length - 1]);
            assert.ok(text.mean < textMean && text.share < textShare, report[report.length - 1]);
        }
        assert.deepStrictEqual(said.errors, []);
        await page.close();
        fs.rmSync(dir, {recursive: true, force: true});
    });
}
