// web/page/main.js -- the page's start: its settings from the address, the full-screen question, the
// program's Module with the page's answers to what the program tells it, and the page's parts: the
// picture's fit (fit.js), the show's window size (window_size.js), the key controls (controls.js),
// the downloads (loader.js), the show kept for play without a network (offline.js), the music
// through the page's life (lifecycle.js), and a maker's own show (maker.js), chosen, dropped or
// published beside the page (?show=<folder>).
import {fitPicture} from "./fit.js";
import {wantFullScreen, watchWindowSize} from "./window_size.js";
import {keepForOffline} from "./offline.js";
import {setUpControls, enableControls} from "./controls.js";
import {downloadFiles, runScript} from "./loader.js";
import {resumeSound, soundOpened, soundWanted, stopSound, watchVisibility} from "./lifecycle.js";
import {say, saying, line, showBox, setWaitingBox, problem, toggleConsole, showConsole} from "./ui.js";
import {setUpMaker, holdsQuestion, playsFolder, programReady, checkFiles} from "./maker.js";
import {showFolder, indexName, readIndex, verify, fileUrl} from "./shared_show.js";
import {bytesText} from "./show_folder.js";

const params = new URLSearchParams(location.search);
const program = params.get("variant") === "accum" ? "teaser_accum" : "teaser";
const canvas = document.getElementById("canvas");
let answered = false;
let lastError = "";  // the program's last error line: why a show stopped
let saidBeforeLoss = "";  // what the status line said before the WebGL context was lost

// teaser_accum's page wears its own name and icon.
if (program !== "teaser") {
    document.title = document.title.replace(/^teaser/, program);
    for (const link of document.querySelectorAll("link[rel~='icon'], link[rel='apple-touch-icon']"))
        link.href = link.getAttribute("href").replace("teaser-", program + "-");
    const manifest = document.querySelector("link[rel='manifest']");
    manifest.href = manifest.getAttribute("href").replace("teaser.", program + ".");
}

document.getElementById("consoleButton").addEventListener("click", toggleConsole);
window.addEventListener("error", (event) => {
    problem("The show could not be loaded: " + (event.message || "an error in the page"));
});
fitPicture();
watchWindowSize();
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

// Full screen takes the whole page, so that the key controls stay in view with the picture, and the
// show's window takes the screen's room (window_size.js). Browsers keep Escape for leaving it;
// where the Keyboard Lock API exists, Escape goes to the show instead (the browser then leaves full
// screen when Escape is held down).
function enterFullScreen() {
    wantFullScreen();
    const page = document.documentElement;
    if (!page.requestFullscreen)
        return;
    page.requestFullscreen().then(() => {
        if (navigator.keyboard && navigator.keyboard.lock)
            return navigator.keyboard.lock(["Escape"]);
    }).catch(() => {});
}

// The full-screen question; its answer is the gesture that lets the page play sound. It is asked at
// once, while the show downloads and starts: an answer before the show is ready waits for it.
function answer(fullScreen) {
    if (answered || holdsQuestion())
        return;
    answered = true;
    setWaitingBox("loading");
    showBox(window.teaserReady ? null : "loading");
    if (fullScreen)
        enterFullScreen();
    window.Module.answered = true;
    soundWanted();
    if (window.teaserReady)
        play();
}

// Answered and ready: the show plays.
function play() {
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
        const why = lastError ? `The show stopped: ${lastError}` : `The show stopped with status ${code}.`;
        problem(why + " The console (below) has all it said.");
        document.getElementById("problemOriginal").hidden = !playsFolder();
        showConsole();
    }
}

function showQuestion() {
    showBox("question");
    say("Answer the question to start.");
}

// A show folder published beside the page: its index, then its files with the program's, each
// checked against the index, then the checker's findings behind the Findings button.
function sharedShow(value, programFiles, done) {
    const folder = showFolder(value);
    const refuse = (why) => {
        problem(why);
        document.getElementById("problemOriginal").hidden = false;
        window.teaserMaker = {state: "refused", message: why};
    };
    if (folder.why) {
        refuse(folder.why);
        return;
    }
    const indexFile = {name: folder.name + indexName, url: fileUrl(folder.url, indexName)};
    downloadFiles([indexFile], (got) => {
        const index = readIndex(got[indexFile.name], folder.url);
        if (index.why) {
            refuse(`The show ${folder.name}: ${index.why}`);
            return;
        }
        const showFiles = index.files.map((f) => ({name: folder.name + f.path, url: fileUrl(folder.url, f.path)}));
        downloadFiles([...programFiles, ...showFiles], async (files) => {
            const byPath = {};
            for (const f of index.files)
                byPath[f.path] = files[folder.name + f.path];
            const mismatch = await verify(index.files, byPath);
            if (mismatch) {
                refuse(`The show ${folder.name}: ${mismatch}`);
                return;
            }
            const read = index.files.map((f) => ({path: f.path, bytes: byPath[f.path]}));
            const bytes = index.files.reduce((sum, f) => sum + f.size, 0);
            const readText = `Downloaded ${read.length} files of ${folder.name}: ${bytesText(bytes)}, each as its index says.`;
            done(files);
            const findings = document.getElementById("findingsButton");
            await checkFiles(folder.name.replace(/\/$/, ""), read, readText);
            // No error: the show plays at once, its findings behind the button.
            findings.hidden = false;
            findings.onclick = () => { if (!answered) showBox("maker"); };
            const report = window.teaserMaker.report;
            if (report && !report.errors)
                document.getElementById("play").click();
        });
    });
}

function start() {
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

    // A published show's files and findings come before its question.
    if (!settings.bench && !params.has("show")) {
        setWaitingBox("question");
        showBox("question");
    }
    window.teaserEnded = null;
    window.teaserBench = [];
    window.Module = {
        canvas,
        settings,
        answered: !!settings.bench,
        // The show reports its errors on its console as "Error in <where>: <what>".
        print: (text) => {
            if (/^Error in /.test(text))
                lastError = text;
            line(text, false);
        },
        printErr: (text) => {
            lastError = text;
            line(text, true);
        },
        onRuntimeInitialized: () => {
            window.teaserReady = true;
            setWaitingBox(null);
            programReady();
            if (settings.bench) {
                showBox(null);
                say("Measuring...");
            } else if (answered) {
                showBox(null);
                play();
            } else {
                if (!holdsQuestion())
                    showQuestion();
                // While the viewer reads the question (a measurement is left alone).
                keepForOffline();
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

    setUpMaker({ready: () => !!window.teaserReady,
                started: () => answered || (!!window.teaserReady && Module.ccall("teaser_started", "number", [], []) === 1),
                showQuestion});

    // The pack's loader takes the pack from memory, and the program its WebAssembly. The pack's
    // font serves a maker's show too.
    const pack = "teaser.data", wasm = program + ".wasm";
    const programFiles = [pack, "teaser.data.js", program + ".js", wasm];
    const load = params.has("show") ? (done) => sharedShow(params.get("show"), programFiles, done)
                                    : (done) => downloadFiles(programFiles, done);
    const begin = () => load((files) => {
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

    // The page's first WebGL context starts the browser's drawing side, which may take a second or
    // more: the question is painted first, and the check and the downloads follow.
    // A page opened behind another tab gets no animation frame: it goes on after a moment anyway.
    let checked = false;
    const check = () => {
        if (checked)
            return;
        checked = true;
        // Without WebGL 2 the show cannot draw: say so instead of showing a blank canvas.
        if (!document.createElement("canvas").getContext("webgl2")) {
            problem("This browser has no WebGL 2, which the show draws with. Try a current Chrome, Firefox or Safari.");
            return;
        }
        begin();
    };
    requestAnimationFrame(() => setTimeout(check));
    setTimeout(check, 200);
}

start();
