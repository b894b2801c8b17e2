// tests/web/engines.js -- the page in two more browser engines, each behind the same small driver:
// Firefox ESR (Gecko) through puppeteer-core over WebDriver BiDi, and WebKitGTK (WebKit) through
// its WebDriver (WebKitWebDriver with MiniBrowser), spoken to over HTTP as W3C WebDriver.
//
// Neither engine gets WebGL 2 headless here, so each runs in a window on an X server with GLX of
// its own: a private Xvfb on a display number it picks itself, stopped with the browser. Each has
// a private sound server too (see startSoundServer).
//
// A driver: open(url), evaluate(fn, ...args) (fn runs in the page; args and result are JSON),
// click(selector) (a real pointer click), press(key) (a real keyboard's key: "d", "Escape"),
// close(). waitFor and runTo poll the page through evaluate, so both engines wait alike.
"use strict";
const {spawn} = require("child_process");
const fs = require("fs");
const net = require("net");
const os = require("os");
const path = require("path");
const puppeteer = require("puppeteer-core");

const firefoxBinary = "/usr/bin/firefox-esr";
const webkitDriverBinary = "/usr/bin/WebKitWebDriver";
// MiniBrowser lives in the WebKitGTK library's own folder, which has the machine's triplet in it.
function miniBrowser() {
    for (const lib of ["/usr/lib", "/usr/lib64"]) {
        if (!fs.existsSync(lib)) continue;
        for (const entry of ["", ...fs.readdirSync(lib)]) {
            const file = path.join(lib, entry, "webkit2gtk-4.1", "MiniBrowser");
            if (fs.existsSync(file)) return file;
        }
    }
    throw new Error("no MiniBrowser of WebKitGTK 4.1 (package libwebkit2gtk-4.1-0)");
}

// Runs `file` and resolves once `ready(child)` does; a child that exits first rejects with what it
// said on stderr.
function startProcess(file, args, options, ready) {
    const child = spawn(file, args, options);
    let said = "";
    if (child.stderr) child.stderr.on("data", (b) => { said = (said + b).slice(-4000); });
    const exited = new Promise((resolve) => child.once("exit", (code, signal) => resolve({code, signal})));
    child.stopped = async () => {
        if (running(child)) child.kill("SIGTERM");
        await exited;
    };
    return Promise.race([
        ready(child).then((value) => ({child, value})),
        exited.then(({code, signal}) => {
            throw new Error(`${path.basename(file)} ended (${signal || code}) before it was ready: ${said}`);
        }),
    ]);
}

function running(child) {
    return child.exitCode === null && child.signalCode === null;
}

// A private Xvfb with GLX: the server picks a free display number and writes it to descriptor 3.
async function startXvfb() {
    const {child, value} = await startProcess(
        "Xvfb", ["-displayfd", "3", "-screen", "0", "1280x1024x24", "+extension", "GLX", "-nolisten", "tcp"],
        {stdio: ["ignore", "ignore", "pipe", "pipe"]},
        (c) => new Promise((resolve) => {
            let text = "";
            c.stdio[3].on("data", (b) => {
                text += b;
                if (text.includes("\n")) resolve(":" + text.trim());
            });
        }));
    return {display: value, stop: child.stopped};
}

// A private sound server with a sink that plays to nothing: without one, Firefox finds no audio
// device here and never lets an audio context run, so a test could not tell music stopped from
// music that never started. Ready once its socket is there.
async function startSoundServer(folder) {
    const socket = path.join(folder, "sound");
    const {child} = await startProcess(
        "pulseaudio", ["-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "--system=false",
                       "-L", `module-native-protocol-unix auth-anonymous=1 socket=${socket}`, "-L", "module-null-sink"],
        {env: {...process.env, HOME: folder, XDG_RUNTIME_DIR: folder}, stdio: ["ignore", "ignore", "pipe"]},
        async (c) => {
            while (!fs.existsSync(socket) && running(c)) await new Promise((resolve) => setTimeout(resolve, 50));
        });
    return {server: "unix:" + socket, stop: child.stopped};
}

// A port nobody listens on now, for a driver that must be told its port.
function freePort() {
    return new Promise((resolve, reject) => {
        const server = net.createServer();
        server.once("error", reject);
        server.listen(0, "127.0.0.1", () => {
            const port = server.address().port;
            server.close(() => resolve(port));
        });
    });
}

// Firefox ESR in a window: WebGL 2 on llvmpipe needs the two prefs (without them Firefox refuses a
// software renderer). puppeteer-core drives the system's Firefox and downloads none of its own.
async function startFirefox(env, profile) {
    const browser = await puppeteer.launch({
        browser: "firefox",
        executablePath: firefoxBinary,
        headless: false,
        env,
        userDataDir: profile,
        protocolTimeout: 1800000,
        defaultViewport: {width: 1024, height: 700},
        extraPrefsFirefox: {"webgl.force-enabled": true, "webgl.disable-fail-if-major-performance-caveat": true},
    });
    const page = await browser.newPage();
    const errors = [];
    page.on("console", (message) => {
        if (message.type() === "error") errors.push(message.text());
    });
    page.on("pageerror", (error) => errors.push(String(error)));
    return {
        errors,
        open: (url) => page.goto(url, {waitUntil: "load"}),
        evaluate: (fn, ...args) => page.evaluate(fn, ...args),
        click: (selector) => page.click(selector),
        press: (key) => page.keyboard.press(key),
        close: () => browser.close(),
    };
}

// The processes `pid` has started and not yet reaped (Linux's /proc).
function childrenOf(pid) {
    try {
        return fs.readFileSync(`/proc/${pid}/task/${pid}/children`, "latin1").trim().split(/\s+/).filter(Boolean);
    } catch (error) {
        return [];
    }
}

// W3C WebDriver's code points for keys that have no character of their own.
const webdriverKeys = {Escape: "\uE00C"};
const elementKey = "element-6066-11e4-a52e-4f735466cecf";

// WebKitGTK's MiniBrowser under WebKitWebDriver, as a W3C WebDriver session over HTTP. Classic
// WebDriver gives no console, so errors stay empty here: the page's own problem line covers
// what stops the show.
async function startWebKit(env) {
    const port = await freePort();
    const base = `http://127.0.0.1:${port}`;
    const {child: driver} = await startProcess(webkitDriverBinary, [`--port=${port}`], {env, stdio: ["ignore", "ignore", "pipe"]},
        async (c) => {
            while (running(c)) {
                try {
                    if ((await (await fetch(base + "/status")).json()).value.ready) return;
                } catch (error) {
                    // not listening yet
                }
                await new Promise((resolve) => setTimeout(resolve, 50));
            }
        });
    const command = async (method, where, body) => {
        const response = await fetch(base + where, {method, headers: {"Content-Type": "application/json"},
                                                    body: body === undefined ? undefined : JSON.stringify(body)});
        const answer = await response.json();
        if (!response.ok) throw new Error(`WebDriver ${method} ${where}: ${answer.value.error}: ${answer.value.message}`);
        return answer.value;
    };
    let session;
    try {
        session = (await command("POST", "/session", {capabilities: {alwaysMatch: {
            "webkitgtk:browserOptions": {binary: miniBrowser(), args: ["--automation"]}}}})).sessionId;
        await command("POST", `/session/${session}/timeouts`, {script: 1800000, pageLoad: 120000});
        await command("POST", `/session/${session}/window/rect`, {width: 1024, height: 768});
    } catch (error) {
        await driver.stopped();
        throw error;
    }
    const at = (where) => `/session/${session}${where}`;
    return {
        errors: [],
        open: (url) => command("POST", at("/url"), {url}),
        evaluate: (fn, ...args) => command("POST", at("/execute/sync"), {script: `return (${fn}).apply(null, arguments);`, args}),
        click: async (selector) => {
            const element = await command("POST", at("/element"), {using: "css selector", value: selector});
            await command("POST", at(`/element/${element[elementKey]}/click`), {});
        },
        press: async (key) => {
            const value = webdriverKeys[key] || key;
            await command("POST", at("/actions"), {actions: [{type: "key", id: "keyboard",
                actions: [{type: "keyDown", value}, {type: "keyUp", value}]}]});
            await command("DELETE", at("/actions"));
        },
        close: async () => {
            try {
                await command("DELETE", at(""));
                // The driver ends MiniBrowser with the session; stopped before it has, the driver
                // would leave it to be reaped by nobody.
                const end = Date.now() + 10000;
                while (childrenOf(driver.pid).length > 0 && Date.now() < end)
                    await new Promise((resolve) => setTimeout(resolve, 50));
            } finally {
                await driver.stopped();
            }
        },
    };
}

const engines = {
    firefox: {title: "Firefox ESR (Gecko)", start: startFirefox},
    webkit: {title: "WebKitGTK (WebKit)", start: startWebKit},
};
const titles = Object.fromEntries(Object.entries(engines).map(([name, e]) => [name, e.title]));

// Starts `name`'s browser on a private X server, with a private sound server; close() ends all
// three and removes the browser's profile and home.
async function startEngine(name) {
    const home = fs.mkdtempSync(path.join(os.tmpdir(), `teaser-${name}-`));
    const profile = path.join(home, "profile");
    fs.mkdirSync(profile);
    const stops = [];
    const stop = async () => {
        for (const s of stops.reverse()) await s();
        fs.rmSync(home, {recursive: true, force: true});
    };
    let driver;
    try {
        const sound = await startSoundServer(home);
        stops.push(sound.stop);
        const x = await startXvfb();
        stops.push(x.stop);
        const env = {...process.env, DISPLAY: x.display, HOME: home, XDG_RUNTIME_DIR: home, PULSE_SERVER: sound.server};
        driver = await engines[name].start(env, profile);
    } catch (error) {
        await stop();
        throw error;
    }
    const close = driver.close;
    driver.close = async () => {
        try {
            await close();
        } finally {
            await stop();
        }
    };
    driver.title = engines[name].title;
    return driver;
}

// Polls `fn` in the page until it returns something true, and returns that; `what` names the wait
// in the error if `timeoutMs` passes first.
async function waitFor(driver, what, timeoutMs, fn, ...args) {
    const end = Date.now() + timeoutMs;
    for (;;) {
        const value = await driver.evaluate(fn, ...args);
        if (value) return value;
        if (Date.now() > end) throw new Error(`${driver.title}: waited ${timeoutMs / 1000} s for ${what}`);
        await new Promise((resolve) => setTimeout(resolve, 100));
    }
}

function call(driver, name, type = "number") {
    return driver.evaluate((n, t) => Module.ccall(n, t, [], []), name, type);
}

// On the fixed clock: lets the show run up to and including frame `frame`, and waits for it.
async function runTo(driver, frame) {
    await driver.evaluate((f) => { Module.frameLimit = f; }, frame);
    await waitFor(driver, `frame ${frame}`, 1200000,
                  (f) => Module.ccall("teaser_fixed_frame", "number", [], []) > f, frame);
}

// The window's last picture as {width, height, rgb}, top row first (as PPM files hold it). The
// pixels cross as base64 text, which both protocols carry well.
async function picture(driver) {
    const data = await driver.evaluate(() => {
        const pointer = Module.ccall("teaser_read_window", "number", [], []);
        const width = Module.ccall("teaser_window_width", "number", [], []);
        const height = Module.ccall("teaser_window_height", "number", [], []);
        const rgba = Module.HEAPU8.subarray(pointer, pointer + width * height * 4);
        let text = "";
        for (let i = 0; i < rgba.length; i += 8192)
            text += String.fromCharCode.apply(null, rgba.subarray(i, i + 8192));
        return {width, height, rgba: btoa(text)};
    });
    const {width, height} = data;
    const rgba = Buffer.from(data.rgba, "base64");
    const rgb = new Uint8Array(width * height * 3);
    for (let y = 0; y < height; ++y)
        for (let x = 0; x < width; ++x)
            for (let k = 0; k < 3; ++k)
                rgb[((height - 1 - y) * width + x) * 3 + k] = rgba[(y * width + x) * 4 + k];
    return {width, height, rgb};
}

module.exports = {titles, startEngine, waitFor, call, runTo, picture};
