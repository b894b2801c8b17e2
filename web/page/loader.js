// web/page/loader.js -- the show's files downloaded with their progress: the asset pack (teaser.data,
// with its loader teaser.data.js) and the program (<program>.js and .wasm). The status line counts
// the bytes of all of them; a file that fails names itself and why, and a retry fetches it again
// (the files that came stay); files from the offline copy (page/offline.js) must all be of one
// build. Once all have come, the pack's loader gets the pack from memory and the
// program its WebAssembly, so nothing is downloaded twice.
import {say, problem, clearProblem} from "./ui.js";

const megabytes = (bytes) => (bytes / 1e6).toFixed(1);

// Fetches one file, counting its bytes into `file` and calling `changed` as they come; resolves to
// {bytes} or {why}.
async function fetchCounted(file, changed) {
    let response;
    try {
        response = await fetch(file.url);
    } catch (e) {
        return {why: "the network failed (no answer from the host)"};
    }
    if (!response.ok)
        return {why: `the host answered ${response.status}${response.statusText ? " " + response.statusText : ""}`};
    // A compressed transfer's length is not the length of what the body gives.
    const length = Number(response.headers.get("Content-Length"));
    file.total = !response.headers.get("Content-Encoding") && length > 0 ? length : 0;
    const chunks = [];
    const reader = response.body.getReader();
    for (;;) {
        let part;
        try {
            part = await reader.read();
        } catch (e) {
            const of = file.total ? ` of ${megabytes(file.total)} MB` : "";
            return {why: `the network failed after ${megabytes(file.loaded)} MB${of}`};
        }
        if (part.done)
            break;
        chunks.push(part.value);
        file.loaded += part.value.length;
        changed();
    }
    const bytes = new Uint8Array(file.loaded);
    let at = 0;
    for (const chunk of chunks) {
        bytes.set(chunk, at);
        at += chunk.length;
    }
    file.total = file.loaded;
    return {bytes: bytes.buffer, build: response.headers.get("X-Teaser-Build") || ""};
}

// Downloads `names` (each a file beside the page, or {name, url}); `done(files)` gets them by name
// ({name: ArrayBuffer}) once all have come.
export function downloadFiles(names, done) {
    const files = names.map((n) => ({name: n.name || n, url: n.url || n, loaded: 0, total: 0, bytes: null, why: null}));
    let finished = false;

    function report() {
        if (files.some((f) => f.why))
            return;  // the status line says what failed until a retry
        const loaded = files.reduce((sum, f) => sum + f.loaded, 0);
        const known = files.every((f) => f.total > 0);
        const total = files.reduce((sum, f) => sum + f.total, 0);
        if (known)
            say(`Downloading the show: ${megabytes(loaded)} of ${megabytes(total)} MB`, {value: loaded, max: total});
        else
            say(`Downloading the show: ${megabytes(loaded)} MB so far`, {});
        window.teaserDownload = {loaded, total: known ? total : 0};
    }

    function failed() {
        const failures = files.filter((f) => f.why);
        const text = failures.map((f) => `${f.name} could not be downloaded: ${f.why}.`).join(" ");
        problem(text, retry);
    }

    function fetchFile(file) {
        file.loaded = 0;
        file.total = 0;
        file.why = null;
        fetchCounted(file, report).then((result) => {
            if (result.why) {
                file.loaded = 0;
                file.why = result.why;
                failed();
                return;
            }
            file.bytes = result.bytes;
            file.build = result.build;
            report();
            if (!finished && files.every((f) => f.bytes)) {
                finished = true;
                // Files kept offline name their build: a new build that took over during the
                // downloads must not give a program another build's pack. The page loads again,
                // all of it from the new build.
                if (new Set(files.map((f) => f.build).filter((b) => b)).size > 1) {
                    location.reload();
                    return;
                }
                const byName = {};
                for (const f of files) {
                    byName[f.name] = f.bytes;
                    f.bytes = null;
                }
                done(byName);
            }
        });
    }

    function retry() {
        clearProblem();
        for (const file of files)
            if (file.why)
                fetchFile(file);
        report();
    }

    report();
    for (const file of files)
        fetchFile(file);
}

// Runs a downloaded script as the page would run it from its own <script> tag.
export function runScript(name, bytes) {
    const script = document.createElement("script");
    script.textContent = new TextDecoder().decode(bytes) + `\n//# sourceURL=${name}\n`;
    document.head.appendChild(script);
}
