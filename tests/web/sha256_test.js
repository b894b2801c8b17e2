// tests/web/sha256_test.js -- the page's own SHA-256 (web/page/sha256.js, for pages that the browser
// gives no crypto.subtle) against the published test vectors and against node's on lengths around
// the block edges.
"use strict";
const assert = require("assert");
const crypto = require("crypto");
const fs = require("fs");
const path = require("path");
const web = require("./support");

web.test("the page's own SHA-256 gives the published digests and node's on every length around a block", async () => {
    // The page's scripts are browser modules; node takes this one as a module from its text.
    const source = fs.readFileSync(path.join(__dirname, "..", "..", "web", "page", "sha256.js"), "utf8");
    const {sha256Hex} = await import("data:text/javascript," + encodeURIComponent(source));
    const vectors = [
        ["", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"],
        ["abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"],
        ["abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"],
        ["a".repeat(1000000), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"],
    ];
    for (const [text, digest] of vectors)
        assert.strictEqual(sha256Hex(Buffer.from(text, "latin1")), digest, `"${text.slice(0, 20)}"`);
    // Lengths where the padding spills into another block, from an ArrayBuffer and from a view into one.
    const bytes = crypto.randomBytes(200);
    for (let length = 0; length <= 200; ++length) {
        const expected = crypto.createHash("sha256").update(bytes.subarray(0, length)).digest("hex");
        const copy = new Uint8Array(bytes.subarray(0, length)).buffer;
        assert.strictEqual(sha256Hex(copy), expected, `${length} bytes as an ArrayBuffer`);
        assert.strictEqual(sha256Hex(new Uint8Array(bytes.buffer, bytes.byteOffset + 3, length > 3 ? length - 3 : 0)),
                           crypto.createHash("sha256").update(bytes.subarray(3, Math.max(3, length))).digest("hex"),
                           `${length} bytes as a view`);
    }
});
