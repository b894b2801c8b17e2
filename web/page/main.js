// web/page/main.js -- the page's start: its settings from the address, the full-screen question, the
// program's Module with the page's answers to what the program tells it, and the page's parts: the
// picture's fit (fit.js), the key controls (controls.js), the downloads (loader.js) and the music
// through the page's life (lifecycle.js).
import {fitPicture} from "./fit.js";
import {setUpControls, enableControls} from "./controls.js";
import {downloadFiles, runScript} from "./loader.js";
import {resumeSound, soundOpened, soundWanted, stopSound, watchVisibility} from "./lifecycle.js";
import {say, saying, line, showBox, problem, toggleConsole, showConsole} from "./ui.js";

const params = new URLSearchParams(location.search);
const program = params.get("variant") === "accum" ? "teaser_accum" : "teaser";
const canvas = document.getElementById("canvas");
let answered = false;
let saidBeforeLoss = "";  // what the status line said before the WebGL context was lost

// teaser_accum's page wears its own name and icon.
if (program !== "teaser") {
    document.title = document.title.replace(/^teaser/, program);
    for (const link of document.querySelectorAll("link[rel~='icon'], link[rel='apple-touch-icon']"))
        link.href = link.getAttribute("href").replace("teaser-", program + "-");
}

document.getElementById("consoleButton").addEventListener("click", toggleConsole);
window.addEventListener("error", (event) => {
    problem("The show could not be loaded: " + (event.message || "an error in the page"));
});
fitPicture();
setUpControls(resumeSound);
watchVisibility();

function readSettings() {
    const settings = {};
    for (const name of ["fixedClock", "holdLoading", "bench", "benchFrom", "benchWarmup", "benchFrames"])
        if (params.has(name))
            settings[name] = Number(params.get(name));
    if (params.has("benchKeys"))
        settings.benchKeys = params.get("benchKeys");
    const size = /^(\d+)x(\d+)$/.exec(params.get("size") || "");
    if (size) {
        settings.width = Number(size[1]);
        settings.height = Number(size[2]);
        // The picture's shape from the start, before the program sets it.
        canvas.width = settings.width;
        canvas.height = settings.height;
    }
    if (params.has("script"))
        settings.script = params.get("script");
    return settings;
}

// Full screen takes the whole page, so that the key controls stay in view with the picture. Browsers
// keep Escape for leaving it; where the Keyboard Lock API exists, Escape goes to the show instead
// (the browser then leaves full screen when Escape is held down).
function enterFullScreen() {
    const page = document.documentElement;
    if (!page.requestFullscreen)
        return;
    page.requestFullscreen().then(() => {
        if (navigator.keyboard && navigator.keyboard.lock)
            return navigator.keyboard.lock(["Escape"]);
    }).catch(() => {});
}

// The full-screen question; its answer is the gesture that lets the page play sound.
function answer(fullScreen) {
    if (answered || !window.teaserReady)
        return;
    answered = true;
    showBox(null);
    if (fullScreen)
        enterFullScreen();
    window.Module.answered = true;
    soundWanted();
    enableControls(true);
    canvas.focus({preventScroll: true});
    say(program);
}

function ended(code) {
    stopSound();
    enableControls(false);
    window.teaserEnded = {status: code};
    if (code === 0) {
        showBox("ended");
        say("The show has ended.");
    } else {
        problem("The show stopped with status " + code + ". The console (below) says why.");
        showConsole();
    }
}

function start() {
    // Without WebGL 2 the show cannot draw: say so instead of showing a blank canvas.
    if (!document.createElement("canvas").getContext("webgl2")) {
        problem("This browser has no WebGL 2, which the show draws with. Try a current Chrome, Firefox or Safari.");
        return;
    }
    const settings = readSettings();
    document.getElementById("yes").addEventListener("click", () => answer(true));
    document.getElementById("no").addEventListener("click", () => answer(false));
    document.getElementById("again").addEventListener("click", () => location.reload());
    document.addEventListener("keydown", (event) => {
        if (answered) {
            resumeSound();
            return;
        }
        if (event.key === "y" || event.key === "Y")
            answer(true);
        else if (event.key === "n" || event.key === "N")
            answer(false);
    });

    window.teaserEnded = null;
    window.teaserBench = [];
    window.Module = {
        canvas,
        settings,
        answered: !!settings.bench,
        print: (text) => line(text, false),
        printErr: (text) => line(text, true),
        onRuntimeInitialized: () => {
            window.teaserReady = true;
            if (settings.bench) {
                showBox(null);
                say("Measuring...");
            } else {
                showBox("question");
                say("Answer the question to start.");
            }
        },
        onSoundOpened: soundOpened,
        // The end screen's last picture stays for its hold, as in the programs.
        onShowEnded: (code, holdMs) => setTimeout(() => ended(code), holdMs),
        onShowFailed: (text) => problem(text),
        // The browser took the WebGL context away; the program has asked for it back and waits.
        onContextLost: () => {
            saidBeforeLoss = saying();
            window.teaserPictureLost = true;
            say("The picture is being restored...");
        },
        onContextRestored: () => {
            window.teaserPictureLost = false;
            say(saidBeforeLoss);
        },
        onBench: (name, value) => window.teaserBench.push([name, value]),
        onAbort: (what) => problem("The show could not start: " + what),
    };

    // The pack's loader takes the pack from memory, and the program its WebAssembly.
    const pack = "teaser.data", wasm = program + ".wasm";
    downloadFiles([pack, "teaser.data.js", program + ".js", wasm], (files) => {
        say("Starting the show...");
        window.Module.getPreloadedPackage = (name) => {
            const bytes = name === pack ? files[pack] : null;
            files[pack] = null;
            return bytes;
        };
        window.Module.wasmBinary = files[wasm];
        runScript("teaser.data.js", files["teaser.data.js"]);
        runScript(program + ".js", files[program + ".js"]);
    });
}

start();
