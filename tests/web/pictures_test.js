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
const fs = require("fs");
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
        const dir = await web.record(program, width, height, script, 60);

        const query = `fixedClock=1&script=${encodeURIComponent(script.join(";"))}&size=${width}x${height}${variant}`;
        const {page, said} = await web.open(browser, server, query);
        await web.startShow(page);
        for (const [stage, frame] of stages) {
            await web.runTo(page, frame);
            const drawn = await web.picture(page);
            const name = `frame_${String(frame).padStart(6, "0")}.ppm`;
            web.writePpm(path.join(dir, "web_" + name), drawn);
            const recorded = web.readPpm(path.join(dir, "recorded", name));
            const compared = web.compareWithRecording(recorded, drawn, `${program} ${stage} frame ${frame}`);
            console.log(compared.report);
            assert.ok(compared.sceneMatches, compared.report);
            assert.ok(compared.textMatches, compared.report);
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
