// web/page/ui.js -- what every part of the page says through: the status line, the console panel and
// the boxes over the picture (loading, a problem with its retry).
const element = (id) => document.getElementById(id);

// The status line, with the progress bar below it while `progress` is given ({value, max}; no max:
// a bar that only says something is under way).
export function say(text, progress) {
    element("status").textContent = text;
    const bar = element("progress");
    bar.hidden = !progress;
    if (!progress)
        return;
    if (progress.max > 0) {
        bar.max = progress.max;
        bar.value = progress.value;
    } else {
        bar.removeAttribute("value");
    }
}

// What the status line says now.
export function saying() {
    return element("status").textContent;
}

// A console line: to the browser's console and to the page's panel.
export function line(text, error) {
    (error ? console.error : console.log)(text);
    const panel = element("console");
    panel.textContent += text + "\n";
    panel.scrollTop = panel.scrollHeight;
}

// Shows one box over the picture (or none), hiding the others.
export function showBox(id) {
    for (const box of ["loading", "question", "ended", "problem", "maker"])
        element(box).hidden = box !== id;
}

// The box shown while the show is not ready, which a problem's retry brings back: the question until
// it is answered, then the loading box.
let waitingBox = "loading";
export function setWaitingBox(id) {
    waitingBox = id;
}

// A problem instead of the show; `retry`, when given, is offered as "Try again".
export function problem(text, retry) {
    showBox("problem");
    element("problemText").textContent = text;
    const button = element("retry");
    button.hidden = !retry;
    button.onclick = retry ? () => { button.hidden = true; retry(); } : null;
    say(retry ? "A file of the show could not be downloaded." : "The show cannot play here.");
    window.teaserProblem = text;
}

// The problem has been taken back (a retry under way).
export function clearProblem() {
    window.teaserProblem = undefined;
    showBox(waitingBox);
}

export function toggleConsole() {
    element("console").hidden = !element("console").hidden;
}

export function showConsole() {
    element("console").hidden = false;
}
