// web/page/show_folder.js -- a show folder from the viewer's disk, chosen (a folder input) or dropped
// on the page. A show folder holds models/ and sound/, at its top or one level down, as a show
// directory does natively; only those two folders are read, each file under its exact name. The
// size is known before any byte is read, so a folder too large for the page is refused at once.

export const folderLimit = 256 * 1024 * 1024;

export const megabytes = (bytes) => (bytes / 1e6).toFixed(1);
export const bytesText = (bytes) => `${megabytes(bytes)} MB (${bytes.toLocaleString("en")} bytes)`;

// A chosen folder's files: each names its path from the chosen folder down.
export function entriesFromInput(list) {
    return Array.from(list, (file) => ({path: file.webkitRelativePath || file.name, size: file.size, file}));
}

function fileOf(entry) {
    return new Promise((resolve, reject) => entry.file(resolve, reject));
}

// A directory's reader answers in batches until it gives an empty one.
function readBatch(reader) {
    return new Promise((resolve, reject) => reader.readEntries(resolve, reject));
}

async function walk(entry, into) {
    if (entry.isFile) {
        const file = await fileOf(entry);
        into.push({path: entry.fullPath.replace(/^\/+/, ""), size: file.size, file});
        return;
    }
    const reader = entry.createReader();
    for (;;) {
        const batch = await readBatch(reader);
        if (batch.length === 0)
            break;
        for (const child of batch)
            await walk(child, into);
    }
}

// A drop's files, folders walked all the way down. The drop's items live only during its event, so
// their entries are taken at once; the walk comes after.
export function entriesFromDrop(dataTransfer) {
    const entries = [];
    for (const item of Array.from(dataTransfer.items || []))
        if (item.kind === "file") {
            const entry = item.webkitGetAsEntry ? item.webkitGetAsEntry() : null;
            if (entry)
                entries.push(entry);
        }
    const loose = entries.length ? [] : entriesFromInput(dataTransfer.files || []);
    return (async () => {
        const found = [...loose];
        for (const entry of entries)
            await walk(entry, found);
        return found;
    })();
}

// Where the show's models/ lies among `paths`: "" (the top of what was given), the chosen folder
// ("mine/") or one level below it ("mine/show/"). Returns {root} or {why}.
function findRoot(paths) {
    const candidates = new Set();
    for (const path of paths) {
        const parts = path.split("/");
        for (let depth = 0; depth <= 2 && depth < parts.length - 1; ++depth)
            if (parts[depth] === "models")
                candidates.add(parts.slice(0, depth).map((p) => p + "/").join(""));
    }
    if (candidates.size === 0) {
        const other = paths.find((p) => p.split("/").slice(0, 3).some((part, i, all) =>
            i < all.length - 1 && part.toLowerCase() === "models"));
        const hint = other ? ` (it has ${other.split("/").find((p) => p.toLowerCase() === "models")}/, ` +
                             "but the show reads models/ under that exact name)" : "";
        return {why: `This folder holds no models/ folder${hint}: a show folder has models/ and sound/, at its ` +
                     "top or one level down."};
    }
    const shallowest = Math.min(...Array.from(candidates, (c) => c.split("/").length));
    const roots = Array.from(candidates).filter((c) => c.split("/").length === shallowest).sort();
    if (roots.length > 1)
        return {why: `This folder holds more than one show (${roots.join(", ")}): choose one of them.`};
    return {root: roots[0]};
}

// Picks the show out of what was chosen or dropped, before reading it: {root, files: [{path (from
// the show's folder), size, file}], bytes} or {why}.
export function pickShow(entries) {
    if (entries.length === 0)
        return {why: "This folder is empty: a show folder has models/ and sound/."};
    const total = entries.reduce((sum, e) => sum + e.size, 0);
    if (total > folderLimit)
        return {why: `This folder holds ${bytesText(total)}: more than the ${megabytes(folderLimit)} MB the page ` +
                     "can read. Nothing was read."};
    const found = findRoot(entries.map((e) => e.path));
    if (found.why)
        return found;
    const files = [];
    for (const entry of entries) {
        if (!entry.path.startsWith(found.root))
            continue;
        const path = entry.path.slice(found.root.length);
        if (path.startsWith("models/") || path.startsWith("sound/"))
            files.push({path, size: entry.size, file: entry.file});
    }
    files.sort((a, b) => (a.path < b.path ? -1 : a.path > b.path ? 1 : 0));
    return {root: found.root, files, bytes: files.reduce((sum, f) => sum + f.size, 0)};
}

// Reads the picked show's files: [{path, bytes: ArrayBuffer}].
export async function readShow(show) {
    const read = [];
    for (const f of show.files)
        read.push({path: f.path, bytes: await f.file.arrayBuffer()});
    return read;
}
