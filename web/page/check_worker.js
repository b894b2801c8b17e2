// web/page/check_worker.js -- the makers' tools (teaser_tools.js/.wasm) in a worker of the page, so
// that a large or hostile file never freezes the page.
//
// A classic worker, beside the tools' module in the web folder. Messages from the page:
//   {type: "check", id, files: [{path: "models/x.3ds", bytes: ArrayBuffer}, ...]}: the files are
//     written under /show/ in a fresh instance of the module (one that aborted on a hostile file
//     never poisons the next check), then "check --json /show" runs;
//   {type: "inspect", id, path: "models/x.3ds"}: "inspect --json /show/<path>" in the instance of
//     the last check.
// Answers: {type: "checked", id, report, status, errors}, {type: "inspected", id, path, report,
// status}, or {type: "failed", id, message} when the module cannot load, aborts or runs out of
// memory, or the request is malformed. Requests are answered one after another, in order.
"use strict";

importScripts("teaser_tools.js");

const showRoot = "/show";
let current = null;  // {module, out, err} of the last check
let code = null;     // a promise of the module's code, compiled once

// A path of the folder as the page gives it: relative, "/" separators, no "." or ".." part.
function validPath(path) {
    if (typeof path !== "string" || path === "" || path.startsWith("/") || path.includes("\\") ||
        path.includes("\0"))
        return false;
    return path.split("/").every((part) => part !== "" && part !== "." && part !== "..");
}

// The module's code, fetched and compiled at the first check and kept: each check still gets an
// instance of its own, with memory of its own, but not a second compilation.
function compiledCode() {
    if (!code) {
        const wasm = fetch(new URL("teaser_tools.wasm", self.location.href));
        code = (WebAssembly.compileStreaming ? WebAssembly.compileStreaming(wasm)
                                             : wasm.then((response) => response.arrayBuffer()).then(WebAssembly.compile));
        code.catch(() => (code = null));  // a later check tries again
    }
    return code;
}

// A fresh instance whose standard output and error are collected line by line.
async function freshInstance() {
    const compiled = await compiledCode();
    const instance = {out: [], err: []};
    let refused;
    const failed = new Promise((resolve, reject) => (refused = reject));
    instance.module = await Promise.race([failed, createTeaserTools({
        print: (line) => instance.out.push(line),
        printErr: (line) => instance.err.push(line),
        // A module that aborts says why here; callMain then throws.
        onAbort: (what) => instance.err.push(`aborted: ${what}`),
        instantiateWasm: (imports, receive) => {
            WebAssembly.instantiate(compiled, imports).then((made) => receive(made, compiled), refused);
            return {};
        },
    })]);
    return instance;
}

// Runs a tool in `instance`: its exit status and standard output; throws when the module aborts.
function run(instance, args) {
    instance.out.length = 0;
    instance.err.length = 0;
    const status = instance.module.callMain(args);
    return {status, stdout: instance.out.join("\n"), stderr: instance.err.join("\n")};
}

function why(error, instance) {
    const text = error instanceof Error ? error.message : String(error);
    const said = instance && instance.err.length ? ` (${instance.err.join("; ")})` : "";
    if (/memory|Cannot enlarge|OOM/i.test(text + said))
        return `the checker ran out of memory: ${text}${said}`;
    return `the checker stopped: ${text}${said}`;
}

async function check(request) {
    if (!Array.isArray(request.files))
        return {type: "failed", id: request.id, message: "no files were given"};
    for (const file of request.files)
        if (!validPath(file.path) || !(file.bytes instanceof ArrayBuffer))
            return {type: "failed", id: request.id, message: `not a file of the folder: ${JSON.stringify(file.path)}`};
    current = null;
    let instance = null;
    try {
        instance = await freshInstance();
        const fs = instance.module.FS;
        fs.mkdir(showRoot);
        for (const file of request.files) {
            const parts = file.path.split("/");
            let folder = showRoot;
            for (const part of parts.slice(0, -1)) {
                folder += "/" + part;
                if (!fs.analyzePath(folder).exists)
                    fs.mkdir(folder);
            }
            fs.writeFile(`${showRoot}/${file.path}`, new Uint8Array(file.bytes));
        }
        const result = run(instance, ["check", "--json", showRoot]);
        const report = JSON.parse(result.stdout);
        current = instance;
        return {type: "checked", id: request.id, report, status: result.status, errors: result.stderr};
    } catch (error) {
        return {type: "failed", id: request.id, message: why(error, instance)};
    }
}

function inspect(request) {
    if (!current)
        return {type: "failed", id: request.id, message: "no folder has been checked"};
    if (!validPath(request.path))
        return {type: "failed", id: request.id, message: `not a file of the folder: ${JSON.stringify(request.path)}`};
    const instance = current;
    try {
        const result = run(instance, ["inspect", "--json", `${showRoot}/${request.path}`]);
        return {type: "inspected", id: request.id, path: request.path, report: JSON.parse(result.stdout),
                status: result.status};
    } catch (error) {
        current = null;  // an instance that aborted is not asked again
        return {type: "failed", id: request.id, message: why(error, instance)};
    }
}

let queue = Promise.resolve();
self.onmessage = (event) => {
    const request = event.data || {};
    queue = queue.then(async () => {
        let answer;
        if (request.type === "check")
            answer = await check(request);
        else if (request.type === "inspect")
            answer = inspect(request);
        else
            answer = {type: "failed", id: request.id, message: `unknown request ${JSON.stringify(request.type)}`};
        self.postMessage(answer);
    });
};
