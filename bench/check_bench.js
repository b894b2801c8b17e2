// bench/check_bench.js -- the makers' checker on the web, timed in headless Chromium, for bench/show_bench.
//
// node bench/check_bench.js <show folder> <runs>: the web folder TEASER_WEB_SITE served on
// 127.0.0.1; in a page of it, the page's worker (check_worker.js) is handed every file of the
// folder's models/ and sound/, already in the page's memory, and checks them in a fresh module as
// it does for a dropped folder. Prints one "check_ms <ms>" a run: from the request to the answer
// (the module's start, the files written into its file system, the check). Where the page side
// offers a folder drop to the tests (tests/web/support.js dropFolder, and the page's
// window.teaserFolderChecked, the milliseconds from the drop to its findings listed), also one
// "drop_ms <ms>" a run: the page reading and checking the dropped folder.
"use strict";
const fs = require("fs");
const path = require("path");
const web = require(path.join(__dirname, "..", "tests", "web", "support.js"));

function folderFiles(dir) {
    const files = [];
    const walk = (relative) => {
        for (const entry of fs.readdirSync(path.join(dir, relative), {withFileTypes: true})) {
            const child = `${relative}/${entry.name}`;
            if (entry.isDirectory()) walk(child);
            else if (entry.isFile()) files.push({path: child, base64: fs.readFileSync(path.join(dir, child)).toString("base64")});
        }
    };
    for (const folder of ["models", "sound"]) walk(folder);
    return files;
}

async function workerRuns(browser, server, files, runs) {
    const page = await browser.newPage();
    // Any document of the site will do: the worker must come from the page's own origin.
    await page.goto(`http://127.0.0.1:${server.address().port}/check_worker.js`);
    const times = await page.evaluate(async (given, count) => {
        const files = given.map((f) => ({path: f.path, bytes: Uint8Array.from(atob(f.base64), (c) => c.charCodeAt(0)).buffer}));
        const worker = new Worker("check_worker.js");
        const ask = (message) => new Promise((resolve) => {
            worker.onmessage = (event) => resolve(event.data);
            worker.postMessage(message);
        });
        const times = [];
        for (let run = 0; run < count; ++run) {
            const start = performance.now();
            const answer = await ask({type: "check", id: run, files});
            const ms = performance.now() - start;
            if (answer.type !== "checked") throw new Error(`the worker failed: ${answer.message}`);
            if (answer.report.errors !== 0) throw new Error(`the folder has errors: ${answer.report.summary}`);
            times.push(ms);
        }
        worker.terminate();
        return times;
    }, files, runs);
    await page.close();
    return times;
}

async function dropRuns(browser, server, dir, runs) {
    const times = [];
    for (let run = 0; run < runs; ++run) {
        const {page, said} = await web.open(browser, server, "");
        await web.dropFolder(page, dir);
        await page.waitForFunction("typeof window.teaserFolderChecked === 'number' || window.teaserProblem",
                                   {timeout: 120000, polling: 50});
        const problem = await page.evaluate("window.teaserProblem || null");
        if (problem || said.errors.length) throw new Error(problem || said.errors.join("\n"));
        times.push(await page.evaluate("window.teaserFolderChecked"));
        await page.close();
    }
    return times;
}

async function main() {
    const [dir, runs = "3"] = process.argv.slice(2);
    if (!dir || !fs.existsSync(path.join(dir, "models"))) {
        console.error("usage: check_bench.js <show folder with models/ and sound/> [runs]");
        process.exit(2);
    }
    const server = await web.serve(web.site);
    const browser = await web.launch();
    try {
        for (const ms of await workerRuns(browser, server, folderFiles(dir), Number(runs)))
            console.log(`check_ms ${ms.toFixed(1)}`);
        // The drop's row is the page's, on top of the worker's: a page that does not finish it leaves
        // the row out and says why, and the worker's rows stand.
        if (typeof web.dropFolder === "function") {
            try {
                for (const ms of await dropRuns(browser, server, path.resolve(dir), Number(runs)))
                    console.log(`drop_ms ${ms.toFixed(1)}`);
            } catch (error) {
                console.error(`check_bench: the page's folder drop was not measured: ${error.message}`);
            }
        }
    } finally {
        await browser.close();
        server.close();
    }
}

main().catch((error) => {
    console.error(`check_bench: ${error.message}`);
    process.exit(1);
});
