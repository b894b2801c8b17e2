// tests/web/support.js -- what the page tests share: the web folder served on 127.0.0.1, headless
// Chromium with WebGL 2 (SwiftShader), the page opened with its settings, and its pictures.
//
// The web folder is TEASER_WEB_SITE; Chromium is the system's (/usr/bin/chromium), driven by
// puppeteer-core, which downloads no browser of its own.
"use strict";
const assert = require("assert");
const {execFile} = require("child_process");
const {promisify} = require("util");
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const puppeteer = require("puppeteer-core");

const site = process.env.TEASER_WEB_SITE;
if (!site || !fs.existsSync(path.join(site, "index.html")))
    throw new Error("TEASER_WEB_SITE must name the web folder (scripts/web.sh builds it)");

const types = {".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".wasm": "application/wasm",
               ".data": "application/octet-stream", ".png": "image/png", ".json": "application/json",
               ".webmanifest": "application/manifest+json", ".jpg": "image/jpeg"};

// Serves `root` on 127.0.0.1 on a port of the system's choice; `leaveOut` lists files to answer
// with 404, as a host that lacks them would, and `cut` files whose transfer breaks off after its
// first 64 KB, as a lost connection does. A test may change both lists while the server runs.
function serve(root, leaveOut = [], cut = []) {
    const server = http.createServer((request, response) => {
        const name = decodeURIComponent(new URL(request.url, "http://localhost").pathname).replace(/^\/+/, "");
        const file = path.join(root, name || "index.html");
        if (!file.startsWith(root) || leaveOut.includes(path.basename(file)) || !fs.existsSync(file) ||
            fs.statSync(file).isDirectory()) {
            response.writeHead(404);
            response.end();
            return;
        }
        const size = fs.statSync(file).size;
        response.writeHead(200, {"Content-Type": types[path.extname(file)] || "application/octet-stream",
                                 "Content-Length": size});
        if (cut.includes(path.basename(file))) {
            response.write(fs.readFileSync(file).subarray(0, Math.min(size - 1, 65536)),
                           () => setTimeout(() => response.destroy(), 100));
            return;
        }
        fs.createReadStream(file).pipe(response);
    });
    return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// Headless Chromium as the tests need it: WebGL 2 through SwiftShader, frames as fast as it draws
// them, no network traffic of its own, a fresh profile.
async function launch() {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "teaser-chromium-"));
    // Headless needs no X server; given a DISPLAY, Chromium's GPU process would use it, and with a
    // server that has gone (or lacks GL) the page would get no WebGL 2.
    const env = {...process.env};
    delete env.DISPLAY;
    const browser = await puppeteer.launch({
        executablePath: "/usr/bin/chromium",
        headless: true,
        env,
        userDataDir: profile,
        // A page on the fixed clock may take minutes to reach a frame on a busy machine.
        protocolTimeout: 1800000,
        args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-frame-rate-limit",
               "--disable-gpu-vsync", "--disable-background-networking", "--disable-component-update",
               "--disable-sync", "--no-first-run", "--disable-quic", "--autoplay-policy=no-user-gesture-required"],
    });
    const close = browser.close.bind(browser);
    browser.close = async () => {
        await close();
        fs.rmSync(profile, {recursive: true, force: true});
    };
    return browser;
}

// Opens the page with `query` and collects what it says: console lines, errors in its console and
// uncaught page errors.
async function open(browser, server, query, before) {
    const page = await browser.newPage();
    const said = {lines: [], errors: []};
    page.on("console", (message) => {
        said.lines.push(message.text());
        // WebGL's own complaints come as warnings: each is a call the page's drawing got wrong.
        if (message.type() === "error" || /WebGL|GL_INVALID/.test(message.text())) said.errors.push(message.text());
    });
    page.on("pageerror", (error) => said.errors.push(String(error)));
    if (before) await before(page);
    const port = server.address().port;
    // A busy machine may take longer than puppeteer's 30 s to load a page.
    await page.goto(`http://127.0.0.1:${port}/index.html${query ? "?" + query : ""}`, {waitUntil: "load", timeout: 180000});
    return {page, said};
}

// Waits until the page's program runs and answers the full-screen question with No.
async function startShow(page) {
    await page.waitForFunction("window.teaserReady === true || window.teaserProblem", {timeout: 120000});
    const problem = await page.evaluate("window.teaserProblem || null");
    if (problem) throw new Error("the page says: " + problem);
    await page.keyboard.press("n");
    await page.waitForFunction("Module.ccall('teaser_started', 'number', [], []) === 1", {timeout: 60000});
}

// Chooses the show folder `dir` in the page's folder chooser ("Play your own show"), as a viewer
// does; returns once the page has the files. The page sets window.teaserFolderChecked (ms from the
// choice to its findings) once it lists them.
async function dropFolder(page, dir) {
    const input = await page.$("#folderInput");
    await input.uploadFile(dir);
}

// A phone as the page's tests emulate it: touch only, a dense screen, held upright or sideways.
const phonePortrait = {width: 393, height: 851, deviceScaleFactor: 2.75, isMobile: true, hasTouch: true};
const phoneLandscape = {...phonePortrait, width: 851, height: 393};

// Counts the key events that came from a real keyboard (the page's own presses are not trusted).
function countTrustedKeys(page) {
    return page.evaluateOnNewDocument(() => {
        window.trustedKeys = 0;
        for (const type of ["keydown", "keypress", "keyup"])
            document.addEventListener(type, (e) => { if (e.isTrusted) ++window.trustedKeys; }, true);
    });
}

// Waits for the page's music to be in `state` ("running", "suspended"; "stopped": anything but running).
async function soundState(page, state) {
    try {
        await page.waitForFunction((s) => {
            const sound = window.Module && Module.teaserSound;
            const now = sound ? sound.context.state : "closed";
            return s === "stopped" ? now !== "running" : now === s;
        }, {timeout: 120000, polling: 100}, state);
    } catch (error) {
        // Say what the page had, and whether it was in view, rather than only that time ran out.
        const seen = await page.evaluate(() => {
            const sound = window.Module && Module.teaserSound;
            return `${sound ? sound.context.state : "closed"}, the page ${document.visibilityState}`;
        }).catch(() => "unknown");
        throw new Error(`the music's audio context should be ${state}; it is ${seen} (${error.message})`);
    }
}

function call(page, name, type = "number") {
    return page.evaluate((n, t) => Module.ccall(n, t, [], []), name, type);
}

// On the fixed clock: lets the show run up to and including frame `frame`, and waits for it.
async function runTo(page, frame) {
    await page.evaluate((f) => { Module.frameLimit = f; }, frame);
    await page.waitForFunction((f) => Module.ccall("teaser_fixed_frame", "number", [], []) > f,
                               {timeout: 1200000, polling: 100}, frame);
}

// What the browser says when a page's context is lost on purpose (WEBGL_lose_context): not a fault.
const contextLossNotice = /^WebGL: CONTEXT_LOST_WEBGL: loseContext: context lost$/;

// Loses the page's WebGL context and gets it back (WEBGL_lose_context). While it is lost the status
// line must say so and the show must wait: animation frames go by, and no frame is drawn (on the
// fixed clock, stopped after a frame by runTo, the show is let go on and its next frame stays the
// same; it is stopped where it was again before the restore). Resolves once the page says the picture
// is back. Takes the browser's notice of the loss out of `said.errors`.
async function loseAndRestoreContext(page, said) {
    const fixedClock = await page.evaluate(() => !!Module.settings.fixedClock);
    const counter = fixedClock ? "teaser_fixed_frame" : "teaser_frames_drawn";
    await page.evaluate(() => {
        window.teaserLoseContext = Module.canvas.getContext("webgl2").getExtension("WEBGL_lose_context");
        window.teaserLoseContext.loseContext();
    });
    await page.waitForFunction(() => window.teaserPictureLost === true, {timeout: 60000, polling: 50});
    assert.strictEqual(await page.$eval("#status", (e) => e.textContent), "The picture is being restored...");
    const before = await call(page, counter);
    const limit = await page.evaluate(() => {
        const stoppedAt = Module.frameLimit;
        Module.frameLimit = undefined;
        return stoppedAt;
    });
    await page.evaluate(async () => {
        for (let i = 0; i < 30; ++i) await new Promise((resolve) => requestAnimationFrame(resolve));
    });
    assert.strictEqual(await call(page, counter), before, "the show went on with its context lost");
    await page.evaluate((stoppedAt) => { Module.frameLimit = stoppedAt; }, limit);
    await page.evaluate(() => window.teaserLoseContext.restoreContext());
    await page.waitForFunction(() => window.teaserPictureLost === false, {timeout: 60000, polling: 50});
    assert.notStrictEqual(await page.$eval("#status", (e) => e.textContent), "The picture is being restored...");
    for (let i = said.errors.length - 1; i >= 0; --i)
        if (contextLossNotice.test(said.errors[i])) said.errors.splice(i, 1);
}

// The window's last picture as {width, height, rgb}, top row first (as PPM files hold it).
async function picture(page) {
    const data = await page.evaluate(() => {
        const pointer = Module.ccall("teaser_read_window", "number", [], []);
        const width = Module.ccall("teaser_window_width", "number", [], []);
        const height = Module.ccall("teaser_window_height", "number", [], []);
        const rgba = Module.HEAPU8.subarray(pointer, pointer + width * height * 4);
        const rgb = new Array(width * height * 3);
        for (let y = 0; y < height; ++y)
            for (let x = 0; x < width; ++x)
                for (let k = 0; k < 3; ++k)
                    rgb[((height - 1 - y) * width + x) * 3 + k] = rgba[(y * width + x) * 4 + k];
        return {width, height, rgb};
    });
    return {width: data.width, height: data.height, rgb: Uint8Array.from(data.rgb)};
}

function readPpm(file) {
    const bytes = fs.readFileSync(file);
    const header = /^P6\s+(\d+)\s+(\d+)\s+255\s/.exec(bytes.subarray(0, 64).toString("latin1"));
    if (!header) throw new Error(file + " is not a PPM file");
    const width = Number(header[1]), height = Number(header[2]);
    return {width, height, rgb: bytes.subarray(header[0].length, header[0].length + width * height * 3)};
}

function writePpm(file, p) {
    fs.writeFileSync(file, Buffer.concat([Buffer.from(`P6\n${p.width} ${p.height}\n255\n`), Buffer.from(p.rgb)]));
}

// How far two pictures lie apart in rows top to bottom: the mean difference of a channel, the
// largest, the share of pixels with a channel off by more than 32, and the share of those whose
// four neighbours are off too. Two rasterisers differ on single pixels along edges and the
// horizon; a shadow, a rider or a text missing differs in patches, which that last share keeps.
function difference(a, b, top = 0, bottom = a.height) {
    let sum = 0, largest = 0, off = 0, patch = 0;
    const offAt = new Uint8Array(a.width * a.height);
    for (let y = top; y < bottom; ++y)
        for (let x = 0; x < a.width; ++x) {
            const p = (y * a.width + x) * 3;
            let most = 0;
            for (let k = 0; k < 3; ++k) {
                const d = Math.abs(a.rgb[p + k] - b.rgb[p + k]);
                sum += d;
                most = Math.max(most, d);
            }
            largest = Math.max(largest, most);
            if (most > 32) {
                ++off;
                offAt[y * a.width + x] = 1;
            }
        }
    for (let y = top + 1; y < bottom - 1; ++y)
        for (let x = 1; x < a.width - 1; ++x) {
            const i = y * a.width + x;
            if (offAt[i] && offAt[i - 1] && offAt[i + 1] && offAt[i - a.width] && offAt[i + a.width]) ++patch;
        }
    const pixels = a.width * (bottom - top);
    return {mean: sum / (pixels * 3), largest, share: off / pixels, patches: patch / pixels};
}

// The native recorder's frames to hold a page's against: `program`_record plays `script` (lines of
// "seconds key") at `width` x `height` on the fixed clock, dumping every `every`th frame into
// DIR/recorded/frame_NNNNNN.ppm. Resolves to DIR, a fresh folder.
async function record(program, width, height, script, every) {
    const dir = fs.mkdtempSync(path.join(process.env.TEASER_WORK_DIR || os.tmpdir(), `web_${program}_`));
    for (const folder of ["models", "sound"])
        fs.symlinkSync(path.join(process.env.TEASER_BUILD_DIR, folder), path.join(dir, folder));
    fs.writeFileSync(path.join(dir, "script.txt"), script.join("\n") + "\n");
    await promisify(execFile)(path.join(process.env.TEASER_BUILD_DIR, `${program}_record`),
                              ["--size", `${width}x${height}`, "--script", "script.txt", "--out", "show.mp4",
                               "--dump-changes", "recorded", "--dump-every", String(every)],
                              {cwd: dir, env: {...process.env, SDL_AUDIODRIVER: "dummy"}, maxBuffer: 64 << 20});
    return dir;
}

// A page's picture against the recorder's. Below the band of the overlay's text (the top eighth) the
// pictures must be all but equal; in the band the page draws the glyphs of another font, so only
// their place is held loosely. Measured in headless Chromium: below the text band a mean difference
// of a channel of at most 0.35 and no patch of differing pixels; in the band a mean of at most 9.2
// with 7.4% of its pixels off. A blur of 0.8 times its strength gives 25 and 27% in patches below
// the band.
const sceneMean = 1.0, scenePatches = 0.001, textMean = 20, textShare = 0.15;
function compareWithRecording(recorded, drawn, what) {
    const band = recorded.height / 8;
    const scene = difference(recorded, drawn, band, recorded.height);
    const text = difference(recorded, drawn, 0, band);
    const report = `${what}: below the text mean ${scene.mean.toFixed(3)}, largest ${scene.largest}, ` +
                   `${(100 * scene.share).toFixed(3)}% off, ${(100 * scene.patches).toFixed(3)}% in patches; ` +
                   `text band mean ${text.mean.toFixed(2)}, ${(100 * text.share).toFixed(1)}% off`;
    return {report, sceneMatches: scene.mean < sceneMean && scene.patches < scenePatches,
            textMatches: text.mean < textMean && text.share < textShare};
}

function luma(p, x, y) {
    const i = (y * p.width + x) * 3;
    return (p.rgb[i] * 299 + p.rgb[i + 1] * 587 + p.rgb[i + 2] * 114) / 1000;
}

// A test of the page: TEASER_WEB_TEST, when set, picks one test by its name (one ctest each), and a
// name that matches none fails the run rather than passing it with nothing run.
const nodeTest = require("node:test");
const selected = process.env.TEASER_WEB_TEST;
let matched = false;
function test(name, body) {
    if (selected && selected !== name) return;
    matched = true;
    nodeTest.test(name, body);
}
process.on("exit", () => {
    if (selected && !matched) {
        console.error(`no page test is named "${selected}"`);
        process.exitCode = 1;
    }
});

module.exports = {test, site, serve, launch, open, startShow, dropFolder, call, runTo, loseAndRestoreContext, picture,
                  readPpm, writePpm, difference, luma, record, compareWithRecording,
                  phonePortrait, phoneLandscape, countTrustedKeys, soundState};
