// What the browser tests and the web figures share: a static server for the site, Debian's
// Chromium started headless, a phone's screen, and PNG pictures compared with a tolerance.
"use strict";
const fs = require("fs");
const http = require("http");
const path = require("path");
const zlib = require("zlib");
const { execFileSync } = require("child_process");
const { chromium } = require("playwright-core");

const TYPES = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".wasm": "application/wasm",
                ".svg": "image/svg+xml", ".webmanifest": "application/manifest+json", ".data": "application/octet-stream",
                ".txt": "text/plain", ".png": "image/png" };

// Serves `root` on a free local port, gzip-compressed where the browser asks for it, as a
// plain static host would; `mounts` maps URL prefixes to other folders. Counts what it sent and
// keeps every path asked for.
function serve(root, mounts = {}) {
  const sent = { bytes: 0, files: {}, requests: [] };
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, "http://localhost");
    sent.requests.push(url.pathname);
    let folder = root, rest = url.pathname;
    for (const [prefix, dir] of Object.entries(mounts))
      if (rest.startsWith(prefix)) { folder = dir; rest = rest.slice(prefix.length - 1); }
    if (rest.endsWith("/")) rest += "index.html";
    const file = path.join(folder, path.normalize(decodeURIComponent(rest)).replace(/^(\.\.[/\\])+/, ""));
    if (!file.startsWith(folder) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    let body = fs.readFileSync(file);
    const headers = { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream", "Cache-Control": "no-cache" };
    if (/\bgzip\b/.test(request.headers["accept-encoding"] || "")) {
      body = zlib.gzipSync(body, { level: 9 });
      headers["Content-Encoding"] = "gzip";
    }
    sent.bytes += body.length;
    sent.files[url.pathname] = body.length;
    response.writeHead(200, headers);
    response.end(body);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => {
    resolve({ url: `http://127.0.0.1:${server.address().port}`, sent, close: () => server.close() });
  }));
}

function findChromium() {
  if (process.env.PIE_CHROMIUM) return process.env.PIE_CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
    } catch (error) { /* try the next name */ }
  }
  throw new Error("no chromium on PATH (tools/deps.sh --web installs Debian's); or set PIE_CHROMIUM");
}

// Headless, away from the network (the machine's closed network refuses Chromium's own
// connections), WebGL on the software rasteriser, and any switches a test adds.
// Shared memory goes to a temporary file: a container's /dev/shm is often too small for it.
function launchBrowser(extraArgs = []) {
  return chromium.launch({
    executablePath: findChromium(),
    headless: true,
    args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync", "--disable-dev-shm-usage", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
           ...extraArgs],
  });
}

// A phone in portrait: 360x640 CSS pixels at twice the density, touch and a mobile browser.
function phoneContext(browser) {
  return browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, hasTouch: true,
                              isMobile: true });
}

// RGBA pixels of an 8-bit, non-interlaced PNG (what the game and Chromium write).
function decodePng(buffer) {
  let offset = 8, width = 0, height = 0, type = 0;
  const data = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const kind = buffer.toString("ascii", offset + 4, offset + 8);
    const chunk = buffer.subarray(offset + 8, offset + 8 + length);
    if (kind === "IHDR") {
      width = chunk.readUInt32BE(0);
      height = chunk.readUInt32BE(4);
      type = chunk[9];
      if (chunk[8] !== 8 || chunk[12] !== 0) throw new Error("only 8-bit, non-interlaced PNG");
    } else if (kind === "IDAT") {
      data.push(chunk);
    }
    offset += 12 + length;
  }
  const channels = { 2: 3, 6: 4 }[type];
  if (!channels) throw new Error("only RGB or RGBA PNG");
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(width * height * 4);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0, b = previous[i], c = i >= channels ? previous[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = a;
      else if (filter === 2) add = b;
      else if (filter === 3) add = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (line[i] + add) & 255;
    }
    for (let x = 0; x < width; ++x)
      for (let k = 0; k < 4; ++k)
        pixels[(y * width + x) * 4 + k] = k < channels ? line[x * channels + k] : 255;
    previous = line;
  }
  return { width, height, pixels };
}

// Mean difference per colour channel (of 255) and the share of pixels off by more than 64 in
// some channel. Pictures of different sizes are compared after scaling the second's grid.
function comparePictures(first, second) {
  const a = decodePng(first), b = decodePng(second);
  let total = 0, far = 0;
  for (let y = 0; y < a.height; ++y) {
    const by = Math.min(b.height - 1, Math.floor((y * b.height) / a.height));
    for (let x = 0; x < a.width; ++x) {
      const bx = Math.min(b.width - 1, Math.floor((x * b.width) / a.width));
      let worst = 0;
      for (let k = 0; k < 3; ++k) {
        const d = Math.abs(a.pixels[(y * a.width + x) * 4 + k] - b.pixels[(by * b.width + bx) * 4 + k]);
        total += d;
        worst = Math.max(worst, d);
      }
      if (worst > 64) far += 1;
    }
  }
  const count = a.width * a.height;
  return { mean: total / (count * 3), far: far / count };
}

module.exports = { serve, launchBrowser, phoneContext, decodePng, comparePictures, findChromium };
