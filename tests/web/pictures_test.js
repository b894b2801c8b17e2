// tests/web/pictures_test.js -- the page gives the picture of the programs: frames of the whole
// show in headless Chromium (WebGL 2 through SwiftShader) against the native recorder's, stage by
// stage, for both programs, with the WebGL context lost and restored on the way.
//
// Both play one script on the recorder's fixed clock at 60 frames a second, with the loading screen
// held for one second, so frame n is the same moment of the show in both. The script is the whole
// show's in short: d for the loading, d for the synchronisation, Escape during the camera's follow. Below the
// band of the overlay's text the pictures must be all but equal; in the band (the top eighth) the
// page draws the glyphs of another font, so only their place is held loosely.
//
// The context is lost and restored (WEBGL_lose_context) after the titles' frame and after the free
// loop's, so the frames compared next are drawn by what gl11 made again: the textures from its
// copies, teaser's blur texture (empty until its next capture) and teaser_accum's accumulation
// buffer (cleared). The blur fades what the restore lost long before the next frame compared.
"use strict";
const assert = require("assert");
const {execFileSync} = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const {after, before} = require("node:test");
const web = require("./support");

const script = ["7.5 d", "13 d", "36 Escape"];
// Frames the recorder dumps (multiples of 60): titles flying, a loading text, the free loop with
// shadows and the blur, the synchronisation, the camera's follow, the end screen's texts flying.
const stages = [["Titles", 300], ["Loading", 480], ["FreeLoop", 600], ["Synchronising", 1020], ["CameraRun", 2040],
                ["EndScreen", 2220]];
// The stages after which the context is lost and restored: at the title and in the drive.
const losses = ["Titles", "FreeLoop"];
// Measured on this machine: below the text band a mean difference of a channel of at most 0.35 and
// no patch of differing pixels; in the band a mean of at most 9.2 with 7.4% of its pixels off. A
// blur of 0.8 times its strength gives 25 and 27% in patches below the band.
const sceneMean = 1.0, scenePatches = 0.001, textMean = 20, textShare = 0.15;

let browser, server;
before(async () => {
    browser = await web.launch();
    server = await web.serve(web.site);
});
after(async () => {
    await browser.close();
    server.close();
});

// teaser's blur captures a square of 512 x 512 pixels from the frame: in a smaller window part of it
// lies outside, where what the copy reads is left open (WebGL reads zeros, Mesa what it had), so
// teaser is compared in a window that holds the square.
for (const [program, variant, width, height] of [["teaser", "", 512, 512], ["teaser_accum", "&variant=accum", 320, 240]]) {
    web.test(`${program}: every stage of the page's show matches the recording, the WebGL context lost and ` +
             `restored at the title and in the drive`, async () => {
        const dir = fs.mkdtempSync(path.join(process.env.TEASER_WORK_DIR || os.tmpdir(), `web_pictures_${program}_`));
        for (const folder of ["models", "sound"])
            fs.symlinkSync(path.join(process.env.TEASER_BUILD_DIR, folder), path.join(dir, folder));
        fs.writeFileSync(path.join(dir, "script.txt"), script.join("\n") + "\n");
        execFileSync(path.join(process.env.TEASER_BUILD_DIR, `${program}_record`),
                     ["--size", `${width}x${height}`, "--script", "script.txt", "--out", "show.mp4", "--dump-changes",
                      "recorded", "--dump-every", "60"],
                     {cwd: dir, stdio: "ignore", env: {...process.env, SDL_AUDIODRIVER: "dummy"}});

        const query = `fixedClock=1&script=${encodeURIComponent(script.join(";"))}&size=${width}x${height}${variant}`;
        const {page, said} = await web.open(browser, server, query);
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
                        `${scene.largest}, ${(100 * scene.share).toFixed(3)}% off, ` +
                        `${(100 * scene.patches).toFixed(3)}% in patches; text band mean ` +
                        `${text.mean.toFixed(2)}, ${(100 * text.share).toFixed(1)}% off`);
            console.log(report[report.length - 1]);
            assert.ok(scene.mean < sceneMean && scene.patches < scenePatches, report[report.length - 1]);
            assert.ok(text.mean < textMean && text.share < textShare, report[report.length - 1]);
            if (losses.includes(stage)) await web.loseAndRestoreContext(page, said);
        }
        // What gl11 keeps for the restore, at its most over the show.
        console.log(`${program} kept for a lost context: ${await web.call(page, "teaser_kept_texture_bytes")} bytes ` +
                    `of texture pixels, ${await web.call(page, "teaser_kept_vertex_bytes")} bytes of vertices`);
        assert.deepStrictEqual(said.errors, []);
        await page.close();
        fs.rmSync(dir, {recursive: true, force: true});
    });
}
