// web/page/maker.js -- a maker's own show on the page: a folder chosen or dropped (show_folder.js) or
// published beside the page (shared_show.js), its findings from the checker (checker.js), and the
// show played from it. The folder's files take the pack's place in the program's file system
// (models/ and sound/ in its working directory, the root), so the show reads them as it reads a
// show directory natively; the pack is kept aside and comes back for "Play the original show".
// The program runs one show per page: once a show has started, another needs the page afresh.
import {entriesFromInput, entriesFromDrop, pickShow, readShow, bytesText} from "./show_folder.js";
import {checkShow, showFindings} from "./checker.js";
import {say, showBox} from "./ui.js";

const element = (id) => document.getElementById(id);

let hooks = null;     // the page's: {ready(), started(), showQuestion()}
let show = null;      // the show to play: {name, files: [{path, bytes}], report, status}
let holding = false;  // the maker's box holds the question back
let installed = false;
let takenAt = 0;      // when the folder was chosen or dropped (performance.now())

// What the page's tests read: the maker's state and its last message.
function state(name, message, extra = {}) {
    window.teaserMaker = {state: name, message: message || "", ...extra};
}

function showMakerBox(title, message) {
    holding = true;
    showBox("maker");
    element("makerTitle").textContent = title;
    element("makerMessage").textContent = message;
    element("findings").textContent = "";
    for (const id of ["play", "playAnyway"])
        element(id).hidden = true;
    element("makerOriginal").hidden = false;
}

// A folder that cannot be played: the message, and the way back to the pack.
function refuse(message) {
    show = null;
    showMakerBox("Your show", message);
    say("The folder cannot be played.");
    state("refused", message);
}

// Does the maker's box keep the question back?
export function holdsQuestion() {
    return holding;
}

// Is a folder's show the one to play (or playing)?
export function playsFolder() {
    return installed;
}

function removeTree(FS, path) {
    for (const name of FS.readdir(path)) {
        if (name === "." || name === "..")
            continue;
        const child = path + "/" + name;
        if (FS.isDir(FS.stat(child).mode))
            removeTree(FS, child);
        else
            FS.unlink(child);
    }
    FS.rmdir(path);
}

const exists = (FS, path) => FS.analyzePath(path).exists;

// The program made its title ready from the files it had while the question waited: from these again.
const filesChanged = () => window.Module.ccall("teaser_show_files_changed", null, [], []);

// The folder's files in the pack's place; the pack waits in /pack-aside.
function install(files) {
    const FS = window.Module.FS;
    if (!exists(FS, "/pack-aside")) {
        FS.mkdir("/pack-aside");
        for (const folder of ["models", "sound"])
            if (exists(FS, "/" + folder))
                FS.rename("/" + folder, "/pack-aside/" + folder);
    }
    for (const folder of ["/models", "/sound"])
        if (exists(FS, folder))
            removeTree(FS, folder);
    for (const f of files) {
        const path = "/" + f.path;
        FS.mkdirTree(path.slice(0, path.lastIndexOf("/")));
        FS.writeFile(path, new Uint8Array(f.bytes));
    }
    installed = true;
    filesChanged();
}

function restorePack() {
    const FS = window.Module && window.Module.FS;
    if (!FS || !exists(FS, "/pack-aside"))
        return;
    for (const folder of ["models", "sound"]) {
        if (exists(FS, "/" + folder))
            removeTree(FS, "/" + folder);
        if (exists(FS, "/pack-aside/" + folder))
            FS.rename("/pack-aside/" + folder, "/" + folder);
    }
    FS.rmdir("/pack-aside");
    installed = false;
    filesChanged();
}

// The pack again. Before the show has started, in place; after, the page opens afresh without the
// folder (the program plays one show per page), keeping the page's other settings.
export function playOriginal() {
    const address = new URL(location.href);
    if (hooks.started() || address.searchParams.has("show")) {
        address.searchParams.delete("show");
        location.replace(address.href);
        return;
    }
    restorePack();
    show = null;
    holding = false;
    state("original", "");
    if (hooks.ready())
        hooks.showQuestion();
    else
        showBox("loading");
}

let playWhenReady = false;

function play() {
    if (!show)
        return;
    if (!hooks.ready()) {
        playWhenReady = true;
        return;
    }
    if (hooks.started()) {
        refuse("A show has already started on this page, and the program plays one show per page. " +
               "Open the page afresh (reload it) and choose your folder again.");
        return;
    }
    install(show.files);
    holding = false;
    state("playing", "", {name: show.name});
    hooks.showQuestion();
    say(`Your show (${show.name}): answer the question to start.`);
}

// The check's answer on the page: the findings, the summary, and Play or Play anyway.
function showChecked(answer, readText) {
    if (answer.type !== "checked") {
        const message = `The checker could not check this show: ${answer.message || "no answer"}. The show may ` +
                        "fail where the checker did; it can still be played.";
        showMakerBox("Your show: not checked", readText + " " + message);
        element("playAnyway").hidden = false;
        state("unchecked", message);
        return;
    }
    const report = answer.report;
    show.report = report;
    const errors = report.errors || 0;
    const verdict = errors ? "The show will fail on this folder where the error says (see below). You can play it " +
                             "anyway and see it fail as the program would."
                           : (report.findings || []).length ? "Nothing stops the show; see the findings below."
                                                            : "No findings: the show can play.";
    showMakerBox("Your show: its findings", readText + " " + verdict);
    showFindings(element("findings"), report, show.name);
    const button = element(errors ? "playAnyway" : "play");
    button.hidden = false;
    say(element("findings").querySelector(".summary").textContent || "Checked.");
    // How long the page took from the folder to its findings (the benchmark's row reads it).
    if (takenAt)
        window.teaserFolderChecked = performance.now() - takenAt;
    state("checked", verdict, {report, read: readText});
}

// The page's program became ready: a show waiting for it may be played now.
export function programReady() {
    if (playWhenReady) {
        playWhenReady = false;
        play();
    }
}

// Checks a show's files and shows what the checker found; `readText` says what was read.
export async function checkFiles(name, files, readText) {
    show = {name, files};
    showMakerBox("Your show: checking", readText + " Checking it...");
    say("Checking the show...");
    state("checking", readText);
    const answer = await checkShow(files);
    if (show && show.files === files)
        showChecked(answer, readText);
}

async function takeFolder(entriesPromise) {
    takenAt = performance.now();
    holding = true;
    showMakerBox("Your show", "Reading the folder...");
    state("reading", "");
    let entries;
    try {
        entries = await entriesPromise;
    } catch (e) {
        refuse("The folder could not be read: " + (e && e.message ? e.message : e));
        return;
    }
    const picked = pickShow(entries);
    if (picked.why) {
        refuse(picked.why);
        return;
    }
    if (picked.files.length === 0) {
        refuse("The show's models/ folder is empty.");
        return;
    }
    let files;
    try {
        files = await readShow(picked);
    } catch (e) {
        refuse("The folder could not be read: " + (e && e.message ? e.message : e));
        return;
    }
    const from = picked.root ? ` from ${picked.root}` : "";
    const readText = `Read ${files.length} files${from}: ${bytesText(picked.bytes)}.`;
    await checkFiles(picked.root.replace(/\/$/, "") || "your folder", files, readText);
}

// The folder chooser, the drop on the page and the maker's box's buttons. `page` gives the page's
// state: {ready(), started(), showQuestion()}.
export function setUpMaker(page) {
    hooks = page;
    const input = element("folderInput");
    element("ownButton").addEventListener("click", () => input.click());
    input.addEventListener("change", () => {
        if (input.files)
            takeFolder(Promise.resolve(entriesFromInput(input.files)));
        input.value = "";
    });
    document.addEventListener("dragover", (event) => {
        event.preventDefault();
        document.body.classList.add("dropping");
    });
    document.addEventListener("dragleave", () => document.body.classList.remove("dropping"));
    document.addEventListener("drop", (event) => {
        event.preventDefault();
        document.body.classList.remove("dropping");
        if (event.dataTransfer)
            takeFolder(entriesFromDrop(event.dataTransfer));
    });
    element("play").addEventListener("click", play);
    element("playAnyway").addEventListener("click", play);
    element("makerOriginal").addEventListener("click", playOriginal);
    element("problemOriginal").addEventListener("click", playOriginal);
}
