// The page's own SHA-256 (web/sha256.js, for pages over plain http) against Node's, at every
// length around the padding's block edges and on a buffer of several blocks' worth of bytes.
//   node tests/web/sha256_test.js
"use strict";
const crypto = require("crypto");
const sha256Hex = require("../../web/sha256.js");

let failed = 0;
const check = (what, bytes) => {
  const want = crypto.createHash("sha256").update(bytes).digest("hex"), got = sha256Hex(bytes);
  if (got !== want) {
    failed += 1;
    console.error(`FAIL: ${what}: ${got}, not ${want}`);
  }
};
check("abc", new TextEncoder().encode("abc"));
for (let length = 0; length <= 200; ++length) check(`${length} bytes`, new Uint8Array(crypto.randomBytes(length)));
check("3 MB and 5 bytes", new Uint8Array(crypto.randomBytes(3 * 1048576 + 5)));
// A view into a larger buffer, as the page hands a part of what arrived.
check("a view", new Uint8Array(crypto.randomBytes(300).buffer, 7, 150));
console.log(failed ? `sha256: ${failed} failed` : "sha256: ok");
process.exitCode = failed ? 1 : 0;
