// web/page/offline.js -- the show kept for play without a network. The site's service worker
// (service_worker.js, which the web build writes with the build's files) is registered once the
// show has come; it keeps every file of the build. A newer build that a worker has kept since this
// page's build was takes over before the page downloads anything, and the page loads again as that
// build, so that a page, its program and its pack are always of one build.
import {line} from "./ui.js";

// Service workers exist in secure contexts only (https, or a page on this machine).
const supported = () => "serviceWorker" in navigator;

// Resolves to true when the page is being loaded again for a newer build (the caller stops).
export async function takeNewerBuild() {
    if (!supported())
        return false;
    let registration;
    try {
        registration = await navigator.serviceWorker.getRegistration();
    } catch (e) {
        return false;
    }
    const waiting = registration && registration.waiting;
    if (!waiting)
        return false;
    if (!navigator.serviceWorker.controller) {
        // This page came from the network, not from the build before: nothing of it to replace.
        waiting.postMessage("take over");
        return false;
    }
    const changed = new Promise((resolve) => {
        navigator.serviceWorker.addEventListener("controllerchange", () => resolve(true), {once: true});
        waiting.addEventListener("statechange", () => {
            if (waiting.state === "redundant")
                resolve(false);
        });
        // A worker that never takes over leaves the page with the build it has, which is whole.
        setTimeout(() => resolve(false), 5000);
    });
    waiting.postMessage("take over");
    if (!(await changed))
        return false;
    location.reload();
    return true;
}

// Keeps the show for the next visit (the worker fetches the build's files in the background).
export function keepForOffline() {
    if (!supported())
        return;
    navigator.serviceWorker.register("service_worker.js").catch((e) => {
        line("The show is not kept for play without a network: " + (e && e.message ? e.message : e), false);
    });
}
