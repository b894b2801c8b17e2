// web/page/offline.js -- the show kept for play without a network: the site's service worker
// (service_worker.js, which the web build writes with the build's files) is registered once the
// show has come. It keeps every file of the build, and a new build's worker replaces it once it has
// kept its own.
import {line} from "./ui.js";

// Keeps the show for the next visit (the worker fetches the build's files in the background).
// Service workers exist in secure contexts only (https, or a page on this machine).
export function keepForOffline() {
    if (!("serviceWorker" in navigator))
        return;
    navigator.serviceWorker.register("service_worker.js").catch((e) => {
        line("The show is not kept for play without a network: " + (e && e.message ? e.message : e), false);
    });
}
