// Figures of the web build in headless Chromium on this machine (not a timed test):
//   NODE_PATH=build-web/node/node_modules node bench/web_figures.js build-web/site
// - first visit's download, compressed as served (gzip), of the program, its script and packages;
// - page load to an interactive title (a returning player: the consent is kept);
// - frames per second of level 1's play, beside a bare WebGL 2 page that only clears and
//   presents, in the same browser run.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { serve, launchBrowser, phoneContext } = require("../tests/web/web_common");

const site = process.argv[2] || "build-web/site";
const work = fs.mkdtempSync(path.join(os.tmpdir(), "pie-figures-"));
fs.writeFileSync(path.join(work, "agree.txt"), "waitfor menu_open menu=Canvas_Policy timeout=60\n" +
  "tap Canvas_Policy/Root/Panel/Button_Agree\nwaitfor title_ready timeout=60\nquit\n");
fs.writeFileSync(path.join(work, "play.txt"), "waitfor title_ready timeout=60\ntap Canvas_Title/Root/StartButton\n" +
  "waitfor level_start timeout=20\nwait 60\ndrag 360 900 360 600 0.3\nwait 240\nquit\n");
fs.writeFileSync(path.join(work, "bare.html"), `<!doctype html><canvas id=c width=720 height=1280></canvas><script>
const gl = document.getElementById("c").getContext("webgl2"); let frames = 0, start = 0;
function frame(t) { if (!start) start = t; gl.clearColor(0.5, 0.8, 1, 1); gl.clear(gl.COLOR_BUFFER_BIT); frames++;
  window.fps = frames * 1000 / (t - start); requestAnimationFrame(frame); }
requestAnimationFrame(frame);</script>`);

(async () => {
  const server = await serve(site, { "/bench/": work });
  const browser = await launchBrowser();
  const context = await phoneContext(browser);
  const page = await context.newPage();
  await page.goto(`${server.url}/?script=/bench/agree.txt&events=1`);
  await page.waitForFunction(() => window.pieParty.ended, null, { timeout: 120000 });
  const downloaded = ["/", "/page.js", "/page.css", "/pie-party.js", "/pie-party.wasm", "/pie-party.data"]
    .reduce((sum, f) => sum + (server.sent.files[f] || 0), 0);
  console.log(`first visit's download (gzip): ${(downloaded / 1048576).toFixed(2)} MB`);
  await page.goto(`${server.url}/?events=1&script=/bench/play.txt`);
  await page.waitForFunction(() => window.pieParty.titleReadyAt !== null, null, { timeout: 60000 });
  console.log(`page load to the title: ${(await page.evaluate(() => window.pieParty.titleReadyAt) / 1000).toFixed(2)} s`);
  await page.waitForFunction(() => window.pieParty.events.some((r) => r.event === "level_start"), null, { timeout: 60000 });
  const t0 = Date.now(), f0 = await page.evaluate(() => window.pieParty.events.slice(-1)[0].frame);
  await page.waitForTimeout(5000);
  const f1 = await page.evaluate(() => window.pieParty.events.slice(-1)[0].frame);
  const frames = await page.evaluate(() => new Promise((resolve) => { let n = 0; const s = performance.now();
    (function tick() { n++; if (performance.now() - s < 3000) requestAnimationFrame(tick); else resolve(n / 3); })(); }));
  console.log(`level 1 in play: ${frames.toFixed(1)} display frames per second (game frame ${f0}..${f1} in ${(Date.now() - t0) / 1000} s)`);
  const bare = await context.newPage();
  await bare.goto(`${server.url}/bench/bare.html`);
  await bare.waitForTimeout(3000);
  console.log(`bare WebGL 2 page: ${(await bare.evaluate(() => window.fps)).toFixed(1)} frames per second`);
  await browser.close();
  server.close();
})().catch((error) => { console.error(error); process.exitCode = 1; });
