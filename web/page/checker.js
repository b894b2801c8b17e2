// web/page/checker.js -- the show checker on the page: teaser-check and teaser-inspect, built for
// the web, run in a worker (check_worker.js, at the site's top), so that a large or hostile file never holds up the
// page. The worker answers each question by its id; one that does not answer in time is ended and
// a fresh one takes the next question.

const answerWithinMs = 120000;

let worker = null;
let nextId = 1;
const waiting = new Map();  // id -> {resolve, timer}

function settle(id, answer) {
    const asked = waiting.get(id);
    if (!asked)
        return;
    waiting.delete(id);
    clearTimeout(asked.timer);
    asked.resolve(answer);
}

// Ends the worker, answering every open question with `message`.
function dropWorker(message) {
    if (worker)
        worker.terminate();
    worker = null;
    for (const id of Array.from(waiting.keys()))
        settle(id, {type: "failed", id, message});
}

function start() {
    if (worker)
        return worker;
    worker = new Worker(new URL("../check_worker.js", import.meta.url));
    worker.onmessage = (event) => settle(event.data.id, event.data);
    worker.onerror = (event) => {
        event.preventDefault();
        dropWorker("the checker could not run" + (event.message ? ": " + event.message : ""));
    };
    return worker;
}

// Asks the worker; resolves to its answer, or to {type: "failed", message} when it breaks or is late.
function ask(message) {
    const id = nextId++;
    return new Promise((resolve) => {
        const timer = setTimeout(() => dropWorker(`the checker gave no answer within ${answerWithinMs / 1000} s`),
                                 answerWithinMs);
        waiting.set(id, {resolve, timer});
        try {
            start().postMessage({...message, id});
        } catch (e) {
            dropWorker("the checker could not be started: " + e.message);
        }
    });
}

// Checks a show's files ([{path, bytes}]); the bytes are copied, the page keeps its own.
export function checkShow(files) {
    return ask({type: "check", files});
}

// The inspector's report on one file of the last check.
export function inspectFile(path) {
    return ask({type: "inspect", path});
}

const element = (tag, className, text) => {
    const e = document.createElement(tag);
    if (className)
        e.className = className;
    if (text !== undefined)
        e.textContent = text;
    return e;
};

// The inspector's description of a file, as a list of its facts and findings.
function describe(report) {
    const box = element("div", "described");
    for (const file of Array.isArray(report) ? report : []) {
        box.appendChild(element("p", "kind", `${file.file}: ${file.kind}`));
        const facts = element("dl");
        for (const fact of file.facts || []) {
            facts.appendChild(element("dt", "", fact.name));
            facts.appendChild(element("dd", "", fact.value));
        }
        box.appendChild(facts);
        for (const finding of file.findings || [])
            box.appendChild(element("p", "finding " + finding.severity,
                                    `${finding.severity}: ${finding.what}${finding.where ? " (" + finding.where + ")" : ""}`));
    }
    return box;
}

// Fills `list` with the check's findings as the native tool prints them: grade, file, what, where,
// then the summary line. A finding on a model can be opened for the inspector's description.
// The summary names the show as the page knows it (the checker saw it as its own folder).
export function showFindings(list, report, name) {
    list.textContent = "";
    const table = element("table", "findings");
    for (const finding of report.findings || []) {
        const row = element("tr", "finding " + finding.severity);
        row.appendChild(element("td", "severity", finding.severity));
        row.appendChild(element("td", "file", finding.file));
        row.appendChild(element("td", "what", finding.what));
        row.appendChild(element("td", "where", finding.where));
        const more = element("td", "more");
        if (/\.3ds$/i.test(finding.file)) {
            const button = element("button", "describe", "Describe");
            button.title = "What the show's readers see in this file";
            button.addEventListener("click", async () => {
                button.disabled = true;
                const answer = await inspectFile(finding.file);
                const cell = element("td");
                cell.colSpan = 5;
                if (answer.type === "inspected")
                    cell.appendChild(describe(answer.report));
                else
                    cell.appendChild(element("p", "finding error", "The inspector could not describe it: " +
                                                                     (answer.message || "no answer")));
                const shown = element("tr", "description");
                shown.appendChild(cell);
                row.after(shown);
            });
            more.appendChild(button);
        }
        row.appendChild(more);
        table.appendChild(row);
    }
    list.appendChild(table);
    const summary = report.summary || "";
    list.appendChild(element("p", "summary", report.dir && summary.startsWith(report.dir + ":")
                                                 ? name + summary.slice(report.dir.length) : summary));
}
