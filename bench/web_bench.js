// bench/web_bench.js -- the web page's drive frames in headless Chromium, for bench/show_bench.
//
// node bench/web_bench.js <teaser|teaser_accum> <row keys> <frames>: opens the page of the web
// folder TEASER_WEB_SITE in benchmark mode (the page loads the scene, hands it to the drive, steps
// the fixed clock to the benchmark's stretch and times each frame from its drawing to a read-back
// that waits for it) and prints "load_ms <ms>" and one "frame_ms <ms>" a frame, as drive_frames
// does. It opens the page with the tests' own driver (tests/web/support.js); Chromium draws with
// SwiftShader on the processor, as Mesa does for the programs.
"use strict";
const path = require("path");
const web = require(path.join(__dirname, "..", "tests", "web", "support.js"));

async function main() {
    const [program, keys = "", frames = "300"] = process.argv.slice(2);
    if (program !== "teaser" && program !== "teaser_accum") {
        console.error("usage: web_bench.js <teaser|teaser_accum> <row keys> <frames>");
        process.exit(2);
    }
    const query = new URLSearchParams({bench: "1", benchFrames: frames, size: "800x600"});
    if (keys) query.set("benchKeys", keys);
    if (program === "teaser_accum") query.set("variant", "accum");
    const server = await web.serve(web.site);
    const browser = await web.launch();
    try {
        const {page, said} = await web.open(browser, server, query.toString());
        await page.waitForFunction("window.teaserProblem || (window.teaserBench || []).some((r) => r[0] === 'done')",
                                   {timeout: 0, polling: 500});
        const problem = await page.evaluate("window.teaserProblem || null");
        if (problem || said.errors.length) throw new Error(problem || said.errors.join("\n"));
        for (const [name, value] of await page.evaluate("window.teaserBench"))
            if (name !== "done") console.log(`${name} ${value.toFixed(3)}`);
    } finally {
        await browser.close();
        server.close();
    }
}

main().catch((error) => {
    console.error(`web_bench: ${error.message}`);
    process.exit(1);
});
