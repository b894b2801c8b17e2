// web/page/shared_show.js -- a show folder beside the page on its own host: index.html?show=<folder>.
// The folder is named relative to the page and must lie in the page's folder or below it, on the
// page's own host: the page fetches for its viewer only what its own site publishes. The folder's
// index (show.json, written by teaser-check --index) lists every file with its size and SHA-256; a
// downloaded file that does not match is refused by name.
import {folderLimit, megabytes, bytesText} from "./show_folder.js";
import {sha256Hex} from "./sha256.js";

export const indexName = "show.json";

// The folder's address from the page's setting: {url (ending in "/"), name} or {why}.
export function showFolder(value, page = location.href) {
    const refused = (what) => ({why: `The show "${value}" is ${what}: the page plays a show folder from its own ` +
                                     "site, named relative to the page (for example ?show=shows/mine/). " +
                                     "It does not fetch other addresses for you."});
    if (!value)
        return refused("empty");
    if (/^[a-z][a-z0-9+.-]*:/i.test(value))
        return refused("an absolute address");
    if (/^[\\/]{2}/.test(value))
        return refused("on another host");
    if (value.startsWith("/") || value.includes("\\"))
        return refused("not a relative folder");
    // The address's own ".." parts: one that climbs above the page's folder is refused, even where
    // the host's root would stop it (the page at the root).
    let depth = 0;
    for (const part of value.split("/")) {
        let name = part;
        try {
            name = decodeURIComponent(part);
        } catch (e) {
            return refused("not an address");
        }
        if (name === "..")
            --depth;
        else if (name !== "." && name !== "")
            ++depth;
        if (depth < 0)
            return refused("above the page's folder");
    }
    const base = new URL(".", page);
    let url;
    try {
        url = new URL(value.endsWith("/") ? value : value + "/", page);
    } catch (e) {
        return refused("not an address");
    }
    if (url.origin !== base.origin)
        return refused("on another host");
    if (!url.pathname.startsWith(base.pathname))
        return refused("above the page's folder");
    url.search = "";
    url.hash = "";
    return {url: url.href, name: decodeURIComponent(url.pathname.slice(base.pathname.length))};
}

const hexOf = (buffer) => Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, "0")).join("");

// The index's files: [{path, size, sha256}] or {why}. Every path must name a file in the folder's
// models/ or sound/, and the whole must fit the page's limit.
export function readIndex(bytes, folderUrl) {
    let index;
    try {
        index = JSON.parse(new TextDecoder().decode(bytes));
    } catch (e) {
        return {why: `${indexName} is not JSON: ${e.message}.`};
    }
    if (!index || index.format !== "teaser-show-index" || index.version !== 1 || !Array.isArray(index.files))
        return {why: `${indexName} is not a show index (format teaser-show-index, version 1, with its files).`};
    const files = [];
    for (const f of index.files) {
        const path = f && typeof f.path === "string" ? f.path : "";
        const good = /^(models|sound)\/[^\\]+$/.test(path) && !path.split("/").some((p) => p === "" || p === "." ||
            p === "..") && Number.isSafeInteger(f.size) && f.size >= 0 && /^[0-9a-f]{64}$/.test(f.sha256 || "");
        if (!good || !new URL(path.split("/").map(encodeURIComponent).join("/"), folderUrl).href.startsWith(folderUrl))
            return {why: `${indexName} lists a file the page cannot take: ${JSON.stringify(f)} (a path under ` +
                         "models/ or sound/, its size and its SHA-256 in lower-case hex)."};
        files.push({path, size: f.size, sha256: f.sha256});
    }
    if (files.length === 0)
        return {why: `${indexName} lists no files.`};
    const total = files.reduce((sum, f) => sum + f.size, 0);
    if (total > folderLimit)
        return {why: `The show holds ${bytesText(total)}: more than the ${megabytes(folderLimit)} MB the page ` +
                     "can read. Nothing was downloaded."};
    return {files};
}

// The first file whose bytes do not match the index, with why; null when all match.
export async function verify(files, byPath) {
    // Browsers offer their own SHA-256 to pages served over https or from this computer only.
    const subtle = typeof crypto !== "undefined" && crypto.subtle;
    const digest = async (bytes) => subtle ? hexOf(await subtle.digest("SHA-256", bytes)) : sha256Hex(bytes);
    for (const f of files) {
        const bytes = byPath[f.path];
        if (bytes.byteLength !== f.size)
            return `${f.path} does not match the show's index: ${bytes.byteLength} bytes, the index says ${f.size}. ` +
                   "The page refuses it.";
        const sum = await digest(bytes);
        if (sum !== f.sha256)
            return `${f.path} does not match the show's index: its SHA-256 is ${sum}, the index says ${f.sha256}. ` +
                   "The page refuses it.";
    }
    return null;
}

// A file's address in the folder, each part of its path escaped.
export function fileUrl(folderUrl, path) {
    return new URL(path.split("/").map(encodeURIComponent).join("/"), folderUrl).href;
}
