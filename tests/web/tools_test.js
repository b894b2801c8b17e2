// tests/web/tools_test.js -- the makers' tools of the web folder (teaser_tools.js/.wasm, run through
// the page's worker check_worker.js) against the native teaser-check on the same show folders: the
// same findings, counts, summary and exit status.
//
// The worker runs in a node worker thread: node runs the same module as a browser's worker does, and
// the thread gives the worker script the two things of a worker's scope it uses (importScripts and
// postMessage). Each folder is a copy of the build's pack, changed by a case of the table.
"use strict";
const assert = require("assert");
const {execFileSync} = require("child_process");
const fs = require("fs");
const path = require("path");
const {Worker} = require("worker_threads");
const {after, before} = require("node:test");
const web = require("./support");

const buildDir = process.env.TEASER_BUILD_DIR;
const workDir = path.join(process.env.TEASER_WORK_DIR, "web_tools");

// The worker script of the web folder in a thread; answers come back by request id.
function startWorker() {
    const scope = `
        const {parentPort} = require("worker_threads");
        const fs = require("fs"), path = require("path"), url = require("url"), vm = require("vm");
        const site = ${JSON.stringify(web.site)};
        globalThis.self = globalThis;
        // The worker's address, and a fetch of the files beside it, as its host serves them.
        self.location = {href: url.pathToFileURL(path.join(site, "check_worker.js")).href};
        globalThis.fetch = async (address) => new Response(fs.readFileSync(url.fileURLToPath(address)),
                                                           {headers: {"Content-Type": "application/wasm"}});
        // A worker's importScripts runs the script in the worker's scope.
        globalThis.importScripts = (name) => {
            globalThis.createTeaserTools = require(path.join(site, name));
        };
        self.postMessage = (message) => parentPort.postMessage(message);
        vm.runInThisContext(fs.readFileSync(path.join(site, "check_worker.js"), "utf8"), {filename: "check_worker.js"});
        parentPort.on("message", (data) => self.onmessage({data}));`;
    const worker = new Worker(scope, {eval: true});
    const waiting = new Map();
    worker.on("message", (answer) => {
        waiting.get(answer.id)(answer);
        waiting.delete(answer.id);
    });
    let nextId = 1;
    worker.ask = (request) => new Promise((resolve) => {
        const id = nextId++;
        waiting.set(id, resolve);
        worker.postMessage({...request, id});
    });
    return worker;
}

// Every regular file under a folder's models/ and sound/, as the page hands them to the worker.
function folderFiles(dir) {
    const files = [];
    const walk = (relative) => {
        for (const entry of fs.readdirSync(path.join(dir, relative), {withFileTypes: true})) {
            const child = `${relative}/${entry.name}`;
            if (entry.isDirectory()) walk(child);
            else if (entry.isFile()) {
                const bytes = fs.readFileSync(path.join(dir, child));
                files.push({path: child, bytes: bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length)});
            }
        }
    };
    for (const folder of ["models", "sound"])
        if (fs.existsSync(path.join(dir, folder))) walk(folder);
    return files;
}

// The native checker's JSON and exit status on a folder.
function nativeCheck(dir) {
    try {
        return {report: JSON.parse(execFileSync(path.join(buildDir, "teaser-check"), ["--json", dir])), status: 0};
    } catch (failure) {
        if (typeof failure.status !== "number") throw failure;
        return {report: JSON.parse(failure.stdout), status: failure.status};
    }
}

// The report without the folder's own name, which differs (the worker's folder is /show).
function withoutFolder(report) {
    assert.ok(report.summary.startsWith(`${report.dir}: `), report.summary);
    return {...report, dir: undefined, summary: report.summary.slice(report.dir.length)};
}

function copyPack(name) {
    const dir = path.join(workDir, name);
    fs.rmSync(dir, {recursive: true, force: true});
    for (const folder of ["models", "sound"])
        fs.cpSync(path.join(buildDir, folder), path.join(dir, folder), {recursive: true});
    return dir;
}

function cutInHalf(file) {
    fs.truncateSync(file, Math.floor(fs.statSync(file).size / 2));
}

// Bytes that are no kind of file, the same each run.
function noise(size) {
    const bytes = Buffer.alloc(size);
    let state = 12345;
    for (let i = 0; i < size; ++i) {
        state = (state * 1103515245 + 12345) >>> 0;
        bytes[i] = state >>> 24;
    }
    return bytes;
}

const cases = [
    {name: "the pack", change: () => {}, expect: {status: 0, errors: 0}},
    {name: "a broken copy", expect: {status: 1},
     // A text model as a rider, the wheel's picture named in another case, a scenery picture
     // missing, the terrain cut in half.
     change: (dir) => {
         fs.copyFileSync(path.join(dir, "models/schrift/it.3ds"), path.join(dir, "models/plux_red.3DS"));
         fs.renameSync(path.join(dir, "models/plux_wheel.bmp"), path.join(dir, "models/PLUX_WHEEL.BMP"));
         fs.rmSync(path.join(dir, "models/roof.bmp"));
         cutInHalf(path.join(dir, "models/terrain.3DS"));
     }},
    {name: "the music cut in half", change: (dir) => cutInHalf(path.join(dir, "sound/rage.mp3")),
     expect: {status: 0, warnings: 1}},
    {name: "the music of random bytes after an MP3 frame header", expect: {status: 1},
     change: (dir) => fs.writeFileSync(path.join(dir, "sound/rage.mp3"),
                                       Buffer.concat([Buffer.from([0xff, 0xfb, 0x90, 0x64]), noise(5000)]))},
    {name: "no models folder", change: (dir) => fs.rmSync(path.join(dir, "models"), {recursive: true}),
     expect: {status: 1}},
];

let worker;
before(() => {
    worker = startWorker();
});
after(() => worker.terminate());

web.test("the checker in the worker says what the native teaser-check says, on the pack and on broken copies", async () => {
    for (const c of cases) {
        const dir = copyPack(c.name.replace(/[^a-z0-9]+/gi, "_"));
        c.change(dir);
        const native = nativeCheck(dir);
        const answer = await worker.ask({type: "check", files: folderFiles(dir)});
        assert.strictEqual(answer.type, "checked", `${c.name}: ${answer.message}`);
        assert.strictEqual(answer.report.dir, "/show");
        assert.deepStrictEqual(withoutFolder(answer.report), withoutFolder(native.report), c.name);
        assert.strictEqual(answer.status, native.status, c.name);
        for (const [key, value] of Object.entries(c.expect))
            assert.strictEqual(key === "status" ? native.status : native.report[key], value, `${c.name}: ${key}`);
        if (c.name === "a broken copy") {
            const severities = new Set(native.report.findings.map((f) => f.severity));
            assert.deepStrictEqual([...severities].sort(), ["error", "note", "warning"], "every grade is compared");
        }
        fs.rmSync(dir, {recursive: true, force: true});
    }
});

web.test("the worker inspects a file of the folder it checked, and refuses a path outside it", async () => {
    const dir = copyPack("inspect");
    const native = JSON.parse(execFileSync(path.join(buildDir, "teaser-inspect"),
                                           ["--json", path.join(dir, "models/plux.3DS")]));
    const checked = await worker.ask({type: "check", files: folderFiles(dir)});
    assert.strictEqual(checked.type, "checked", checked.message);
    const inspected = await worker.ask({type: "inspect", path: "models/plux.3DS"});
    assert.strictEqual(inspected.type, "inspected", inspected.message);
    assert.strictEqual(inspected.status, 0);
    assert.strictEqual(inspected.report[0].file, "/show/models/plux.3DS");
    assert.deepStrictEqual(inspected.report.map((r) => ({...r, file: undefined})),
                           native.map((r) => ({...r, file: undefined})));
    for (const bad of ["../models/plux.3DS", "/models/plux.3DS", "models/./plux.3DS"]) {
        const answer = await worker.ask({type: "inspect", path: bad});
        assert.strictEqual(answer.type, "failed", bad);
        assert.match(answer.message, /not a file of the folder/);
        const check = await worker.ask({type: "check", files: [{path: bad, bytes: new ArrayBuffer(4)}]});
        assert.strictEqual(check.type, "failed", bad);
    }
    fs.rmSync(dir, {recursive: true, force: true});
});
