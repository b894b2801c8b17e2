// bench/web_bench.js -- the web page's drive frames in headless Chromium, for bench/show_bench.
//
// node bench/web_bench.js <teaser|teaser_accum> <row keys> <frames>: opens the page of the web
// folder TEASER_WEB_SITE in benchmark mode (the page loads the scene, hands it to the drive, steps
// the fixed clock to the benchmark's stretch and times each frame from its drawing to a read-back
// that waits for it) and prints "load_ms <ms>" and one "frame_ms <ms>" a frame, as drive_frames
// does. It opens the page with the tests' own driver (tests/web/support.js); Chromium draws with
// SwiftShader on the processor, as Mesa does for the programs.
//
// node bench/web_bench.js startup <teaser|teaser_accum>: opens the page as a viewer does, in a new
// browser (nothing cached), and prints "question_ms <ms>" (from the opening to the full-screen
// question in view), "title_ms <ms>" (from the answer to the title's first picture) and, after d on
// the title screen, "loading_frame_ms <ms>" (the longest frame while the scene loads in steps). The
// answer comes as a viewer's does: a second after the question shows (the time to read it), and
// not before the show is ready, so that title_ms is the page's own delay, not the download's.
"use strict";
const path = require("path");
const web = require(path.join(__dirname, "..", "tests", "web", "support.js"));

// The page's own clock (from the opening) once `condition` holds, checked at every animation frame.
async function when(page, condition) {
    const handle = await page.waitForFunction(`(${condition}) ? performance.now() : 0`, {timeout: 120000, polling: "raf"});
    return handle.jsonValue();
}

async function startup(program) {
    const query = program === "teaser_accum" ? "variant=accum" : "";
    const server = await web.serve(web.site);
    const browser = await web.launch();
    try {
        // The question's showing as it happens, from the page's first moment.
        const {page, said} = await web.open(browser, server, query, (p) => p.evaluateOnNewDocument(() => {
            const look = () => {
                const box = document.getElementById("question");
                if (box && !box.hidden && !window.questionAt)
                    window.questionAt = performance.now();
            };
            new MutationObserver(look).observe(document, {subtree: true, childList: true, attributes: true,
                                                          attributeFilter: ["hidden"]});
        }));
        const question = await (await page.waitForFunction("window.questionAt || 0", {timeout: 120000})).jsonValue();
        console.log(`question_ms ${question.toFixed(3)}`);
        await new Promise((resolve) => setTimeout(resolve, 1000));
        await page.waitForFunction("window.teaserReady === true", {timeout: 120000, polling: 50});
        // The answer as a key press; the page's clock at the press, then at the first picture.
        await page.evaluate(() => {
            document.addEventListener("keydown", () => { window.answeredAt = performance.now(); }, {capture: true, once: true});
        });
        await page.keyboard.press("n");
        const picture = await when(page, "Module.ccall('teaser_frames_drawn', 'number', [], []) > 0");
        const answered = await page.evaluate("window.answeredAt");
        console.log(`title_ms ${(picture - answered).toFixed(3)}`);
        // The frames while the scene loads (d on the title screen, flying titles or not): from one
        // animation frame to the next.
        await page.evaluate(() => {
            window.loadingFrames = [];
            let last = 0;
            const watch = (now) => {
                const stage = Module.ccall("teaser_stage", "string", [], []);
                if (stage === "Loading" && last)
                    window.loadingFrames.push(now - last);
                last = now;
                if (["TitlesFlying", "WaitingForD", "Loading"].includes(stage))
                    requestAnimationFrame(watch);
                else
                    window.loadingDone = true;
            };
            requestAnimationFrame(watch);
        });
        await page.keyboard.press("d");
        await page.waitForFunction("window.loadingDone === true", {timeout: 300000, polling: 100});
        const frames = await page.evaluate("window.loadingFrames");
        if (!frames.length) throw new Error("no frame seen while the scene loaded");
        console.log(`loading_frame_ms ${Math.max(...frames).toFixed(3)}`);
        if (said.errors.length) throw new Error(said.errors.join("\n"));
    } finally {
        await browser.close();
        server.close();
    }
}

async function main() {
    if (process.argv[2] === "startup") {
        const program = process.argv[3];
        if (program !== "teaser" && program !== "teaser_accum") {
            console.error("usage: web_bench.js startup <teaser|teaser_accum>");
            process.exit(2);
        }
        return startup(program);
    }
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
