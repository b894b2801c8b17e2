// service_worker.js -- keeps the show for play without a network: every file of the site in one
// cache per build, filled and checked before the build takes over, and the page's requests for
// them answered from it. The web build writes the build's id and its files with their SHA-256
// into this file (web/service_worker.cmake), so a new build is a new worker: it fetches its own
// files, takes over once it has them all, and deletes the build before's cache. Each file it
// serves names its build (X-Teaser-Build), so that a page whose downloads straddle a change of
// build loads again rather than play an old pack with a new program (page/loader.js).
"use strict";

const build = "@TEASER_BUILD_ID@";
const files = {
@TEASER_SITE_FILES@};
const cacheName = "teaser-" + build;
const cachePrefix = "teaser-";

const types = {html: "text/html", js: "text/javascript", css: "text/css", wasm: "application/wasm",
               json: "application/json", webmanifest: "application/manifest+json", png: "image/png",
               jpg: "image/jpeg"};
const typeOf = (name) => types[name.split(".").pop()] || "application/octet-stream";

const hex = (buffer) => [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, "0")).join("");

// One file into the cache, once its bytes are this build's. Stored with its length, so that the
// page counts its progress from the cache as from the network.
async function keep(cache, name) {
    if (await cache.match(name))
        return;  // an install tried before kept it
    // Past the browser's own cache, which may still hold the build before.
    const response = await fetch(name, {cache: "no-cache"});
    if (!response.ok)
        throw new Error(`${name}: the host answered ${response.status}`);
    const bytes = await response.arrayBuffer();
    if (hex(await crypto.subtle.digest("SHA-256", bytes)) !== files[name])
        throw new Error(`${name} on the host is not the one of build ${build}`);
    await cache.put(name, new Response(bytes, {headers: {"Content-Type": typeOf(name),
                                                         "Content-Length": String(bytes.byteLength),
                                                         "X-Teaser-Build": build}}));
}

// Fails, and the build before stays in charge, unless every file has come; then takes over at once
// (the next page of the site is of this build).
self.addEventListener("install", (event) => {
    event.waitUntil(caches.open(cacheName)
                        .then((cache) => Promise.all(Object.keys(files).map((n) => keep(cache, n))))
                        .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
    event.waitUntil(caches.keys().then((names) => Promise.all(
        names.filter((n) => n.startsWith(cachePrefix) && n !== cacheName).map((n) => caches.delete(n)))));
});

// The site's files come from the cache (the page's address with its settings is index.html);
// anything else, and a file the cache lacks, from the network as usual.
self.addEventListener("fetch", (event) => {
    const request = event.request;
    if (request.method !== "GET")
        return;
    const url = new URL(request.url);
    const scope = new URL(self.registration.scope);
    if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname))
        return;
    const name = decodeURIComponent(url.pathname.slice(scope.pathname.length)) || "index.html";
    if (!Object.hasOwn(files, name))
        return;
    event.respondWith(caches.open(cacheName).then((cache) => cache.match(name)).then((kept) => kept || fetch(request)));
});
