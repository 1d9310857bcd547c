// Figures of the web build in headless Chromium on this machine (not a timed test):
//   NODE_PATH=build-web/node/node_modules node bench/web_figures.js build-web/site [build/pie-party]
// - first visit's download, compressed as served (gzip), of the program, its script and packages;
// - page load to an interactive title (a returning player: the consent is kept), with the logo
//   left to run its course and with the logo tapped away;
// - the game's frames per second through level 1's three throws, and, given the desktop program
//   (which writes the save), through level 98, whose stages stand the most characters (mean and
//   slowest second, and the page thread's time per frame), beside a bare WebGL 2 page that only
//   clears and presents, in the same browser run.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { execFileSync } = require("child_process");
const { serve, launchBrowser, phoneContext } = require("../tests/web/web_common");

const site = process.argv[2] || "build-web/site";
const desktopGame = process.argv[3];
const work = fs.mkdtempSync(path.join(os.tmpdir(), "pie-figures-"));
const agree = "waitfor menu_open menu=Canvas_Policy timeout=60\n" +
  "tap Canvas_Policy/Root/Panel/Button_Agree\nwaitfor title_ready timeout=60\nquit\n";
fs.writeFileSync(path.join(work, "agree.txt"), agree);
// Level 1's three throws, as the browser test plays them: pies in flight, ragdolls, cream.
fs.writeFileSync(path.join(work, "play.txt"), "waitfor title_ready timeout=60\ntap Canvas_Title/Root/StartButton\n" +
  "waitfor level_start timeout=20\nwait 60\ndrag 360 900 360 600 0.3\nwait 150\ndrag 360 900 277 600 0.3\n" +
  "wait 150\ndrag 360 900 443 600 0.3\nwaitfor menu_open menu=Canvas_CoinResult timeout=30\nquit\n");
fs.writeFileSync(path.join(work, "bare.html"), `<!doctype html><canvas id=c width=720 height=1280></canvas><script>
const gl = document.getElementById("c").getContext("webgl2"); let frames = 0, start = 0;
function frame(t) { if (!start) start = t; gl.clearColor(0.5, 0.8, 1, 1); gl.clear(gl.COLOR_BUFFER_BIT); frames++;
  window.fps = frames * 1000 / (t - start); requestAnimationFrame(frame); }
requestAnimationFrame(frame);</script>`);

// A save on the given level with the pies a player has by then, written by the desktop program
// (the same files as the page's).
function saveOnLevel(level) {
  const dir = path.join(work, "save");
  execFileSync(desktopGame, ["--headless", "--save-dir", dir, "--script", path.join(work, "agree.txt")],
               { stdio: "ignore" });
  execFileSync("python3", [path.join(__dirname, "../tests/play/save_record.py"), desktopGame, dir,
                           `level=${level}`, "stage=1", `bonusPlayedLevel=${level}`, "pie_count_level=5"]);
  const files = {};
  const walk = (sub) => {
    for (const entry of fs.readdirSync(path.join(dir, sub), { withFileTypes: true })) {
      const name = path.join(sub, entry.name);
      if (entry.isDirectory()) walk(name);
      else if (entry.name !== "game.lock") files[name] = [...fs.readFileSync(path.join(dir, name))];
    }
  };
  walk("");
  return files;
}

// The game's frames per second, second by second until the run ends or `done` holds, and the
// page thread's time per game frame.
async function frameRate(page, done) {
  const seconds = [];
  for (;;) {
    const sample = () => page.evaluate(() => [performance.now(), window.pieParty.gameFrames, window.pieParty.frameMs,
                                              window.pieParty.ended]);
    const before = await sample();
    await page.waitForTimeout(1000);
    const after = await sample();
    const frames = after[1] - before[1];
    seconds.push({ fps: (frames * 1000) / (after[0] - before[0]), busy: frames ? (after[2] - before[2]) / frames : 0 });
    if (after[3] || (await page.evaluate(done)) || seconds.length > 300) break;
  }
  const played = seconds.slice(0, -1);  // the last second ends with the run
  const mean = played.reduce((sum, x) => sum + x.fps, 0) / played.length;
  const worst = played.reduce((w, x) => (x.fps < w.fps ? x : w), played[0]);
  const busy = played.reduce((sum, x) => sum + x.busy, 0) / played.length;
  return `(${played.length} s): ${mean.toFixed(1)} game frames per second, the slowest second ` +
         `${worst.fps.toFixed(1)}; ${busy.toFixed(1)} ms of the page's thread per game frame`;
}

const seen = (name) => window.pieParty.events.some((r) => r.event === name);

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
  // A returning player's visit without a script: the game on the page's own clock, as played;
  // once watching the logos to their end, once tapping them away as soon as the canvas is there.
  for (const tapping of [false, true]) {
    await page.goto(`${server.url}/?events=1`);
    if (tapping) {
      await page.waitForFunction(() => window.pieParty.firstAt.part_enter !== undefined, null, { timeout: 60000 });
      while (!(await page.evaluate(() => window.pieParty.titleReadyAt !== null))) {
        await page.touchscreen.tap(180, 320);
        await page.waitForTimeout(100);
      }
    }
    await page.waitForFunction(() => window.pieParty.titleReadyAt !== null, null, { timeout: 60000 });
    const at = await page.evaluate(() => window.pieParty.firstAt);
    const s = (name) => (at[name] === undefined ? "-" : (at[name] / 1000).toFixed(2));
    console.log(`page load to the title, ${tapping ? "the logo tapped away" : "the logo seen to its end"}: ` +
                `${s("title_ready")} s (program loaded ${s("runtime")} s, logo ${s("part_enter")} s)`);
  }
  // Level 1's play, scripted, so on the headless run's clock.
  await page.goto(`${server.url}/?events=1&script=/bench/play.txt`);
  await page.waitForFunction(seen, "level_start", { timeout: 60000 });
  console.log(`level 1 in play ${await frameRate(page, () => false)}`);
  if (desktopGame) {
    // Level 98 played by the autoplay from a save on it, written into the page's storage.
    const files = saveOnLevel(98);
    await page.evaluate((files) => new Promise((resolve, reject) => {
      for (const [name, bytes] of Object.entries(files)) {
        const parts = name.split("/");
        for (let i = 1; i < parts.length; ++i) {
          const dir = "/save/" + parts.slice(0, i).join("/");
          if (!Module.FS.analyzePath(dir).exists) Module.FS.mkdir(dir);
        }
        Module.FS.writeFile("/save/" + name, new Uint8Array(bytes));
      }
      Module.FS.syncfs(false, (error) => (error ? reject(error) : resolve()));
    }), files);
    await page.goto(`${server.url}/?events=1&autoplay=`);
    await page.waitForFunction(seen, "level_start", { timeout: 60000 });
    const level = await page.evaluate(() => window.pieParty.events.find((r) => r.event === "level_start").level);
    console.log(`level ${level} in play ${await frameRate(page, () => window.pieParty.events.some((r) => r.event === "autoplay_done"))}`);
  }
  const bare = await context.newPage();
  await bare.goto(`${server.url}/bench/bare.html`);
  await bare.waitForTimeout(3000);
  console.log(`bare WebGL 2 page: ${(await bare.evaluate(() => window.fps)).toFixed(1)} frames per second`);
  await browser.close();
  server.close();
})().catch((error) => { console.error(error); process.exitCode = 1; });
