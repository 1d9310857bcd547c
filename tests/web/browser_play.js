// The web build played in headless Chromium as a phone: a first visit agrees to the policy
// with a touch tap, plays level 1 with the desktop tests' script and goes through the reward
// screens back to the title one level on; a reload keeps the level, the coins and the
// consent; pictures of the title and of play are compared with the desktop program's pictures
// of the same moments; and the browser's console shows no errors.
//   node tests/web/browser_play.js SITE DESKTOP_GAME OUT
// SITE: the web build's site folder. DESKTOP_GAME: the desktop program, run headless for its
// pictures. OUT: where pictures and logs go. Needs playwright-core (NODE_PATH) and chromium
// (PATH, or PIE_CHROMIUM).
"use strict";
const fs = require("fs");
const path = require("path");
const os = require("os");
const { execFileSync } = require("child_process");
const { serve, launchBrowser, phoneContext, comparePictures } = require("./web_common");

const [site, desktopGame, out] = process.argv.slice(2);
if (!site || !desktopGame || !out) {
  console.error("usage: browser_play.js SITE DESKTOP_GAME OUT");
  process.exit(2);
}
fs.mkdirSync(out, { recursive: true });
const work = fs.mkdtempSync(path.join(os.tmpdir(), "pie-web-"));

function fail(message) {
  console.error("FAIL: " + message);
  process.exitCode = 1;
  throw new Error(message);
}

// The first visit's script: the policy waits for the test's own touch; level 1 is the desktop
// reward test's opening (three throws); then the result's way on and the first gift, to the title.
const first = `waitfor menu_open menu=Canvas_Policy timeout=60
waitfor title_ready timeout=120
wait 40
screenshot /title.png
tap Canvas_Title/Root/StartButton
waitfor level_start timeout=20
wait 90
screenshot /play.png
drag 360 900 360 600 0.3
wait 150
drag 360 900 277 600 0.3
wait 150
drag 360 900 443 600 0.3
waitfor menu_open menu=Canvas_CoinResult timeout=30
wait 150
tap Canvas_CoinResult/BackGround/Bottom/Next/Stick/Button
waitfor menu_open menu=Canvas_GiftBox timeout=20
wait 30
tap Canvas_GiftBox/BackGround/GetFirst
waitfor title_ready timeout=30
wait 20
quit
`;
const second = `waitfor title_ready timeout=60
wait 20
quit
`;
// The desktop program's run of the same moments; it agrees by script where the page is touched.
const desktop = first.replace("waitfor menu_open menu=Canvas_Policy timeout=60\n",
                              "waitfor menu_open menu=Canvas_Policy timeout=60\ntap Canvas_Policy/Root/Panel/Button_Agree\n")
                     .replace("/title.png", path.join(work, "desktop-title.png"))
                     .replace("/play.png", path.join(work, "desktop-play.png"));
fs.writeFileSync(path.join(work, "first.txt"), first);
fs.writeFileSync(path.join(work, "second.txt"), second);
fs.writeFileSync(path.join(work, "desktop.txt"), desktop);

function eventsOf(records, name) { return records.filter((r) => r.event === name); }

async function waitFor(page, test, what, seconds) {
  try {
    await page.waitForFunction(test, null, { timeout: seconds * 1000, polling: 100 });
  } catch (error) {
    const seen = await page.evaluate(() => window.pieParty && window.pieParty.events.slice(-5));
    fail(`timed out waiting for ${what}; last events: ${JSON.stringify(seen)}`);
  }
}

async function readPicture(page, file) {
  const base64 = await page.evaluate((f) => {
    const bytes = Module.FS.readFile(f);
    let text = "";
    for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    return btoa(text);
  }, file);
  return Buffer.from(base64, "base64");
}

async function main() {
  const server = await serve(site, { "/test/": work });
  const browser = await launchBrowser();
  const problems = [];
  try {
    const context = await phoneContext(browser);
    const page = await context.newPage();
    page.on("console", (m) => {
      fs.appendFileSync(path.join(out, "console.log"), `${m.type()}: ${m.text()}\n`);
      if (m.type() === "error") problems.push(m.text());
    });
    page.on("pageerror", (e) => problems.push(String(e)));
    const base = `${server.url}/?events=1&seed=7&ads=instant`;

    // First visit.
    await page.goto(`${base}&script=/test/first.txt`);
    await waitFor(page, () => window.pieParty.events.some((r) => r.event === "menu_open" && r.menu === "Canvas_Policy"),
                  "the policy", 60);
    await page.waitForTimeout(1500);  // the panel's opening animation
    await page.screenshot({ path: path.join(out, "policy.png") });
    // "Agree", in the middle of its button on the phone's screen (CSS pixels of a 360x640 screen).
    await page.touchscreen.tap(180, 492);
    await waitFor(page, () => window.pieParty.events.some((r) => r.event === "title_ready"), "the title", 60);
    await page.waitForTimeout(1000);
    await page.screenshot({ path: path.join(out, "title.png") });
    await waitFor(page, () => window.pieParty.events.some((r) => r.event === "level_start"), "level 1", 60);
    await page.waitForTimeout(2500);
    await page.screenshot({ path: path.join(out, "play.png") });
    await waitFor(page, () => window.pieParty.ended, "the end of the first visit's script", 240);
    fs.writeFileSync(path.join(out, "web-title.png"), await readPicture(page, "/title.png"));
    fs.writeFileSync(path.join(out, "web-play.png"), await readPicture(page, "/play.png"));
    await waitFor(page, () => window.pieParty.persisted > 0 && window.pieParty.persistIdle(), "the saves in storage", 30);
    const visit = await page.evaluate(() => window.pieParty.events);
    const order = visit.filter((r) => r.event === "menu_open" && /^Canvas_(Policy|Title|CoinResult|Spin|Chest|GiftBox)$/.test(r.menu))
                       .map((r) => r.menu).join(" ");
    console.log("first visit: " + order);
    if (!order.startsWith("Canvas_Policy Canvas_Title") || !order.includes("Canvas_CoinResult") ||
        !order.endsWith("Canvas_Title"))
      fail("the first visit's screens came as: " + order);
    const titles = eventsOf(visit, "title_ready");
    if (titles.length < 2 || titles[0].level !== 1 || titles[titles.length - 1].level !== 2)
      fail("the title did not come back one level on: " + JSON.stringify(titles));
    const advance = eventsOf(visit, "level_advance");
    if (!advance.some((r) => r.level === 2 && r.cleared)) fail("level 1 was not cleared: " + JSON.stringify(advance));
    const afterLevel = titles[titles.length - 1];

    // A reload: the level, the coins and the consent are kept.
    await page.goto(`${base}&script=/test/second.txt`);
    await waitFor(page, () => window.pieParty.ended, "the title after the reload", 90);
    const again = await page.evaluate(() => window.pieParty.events);
    if (again.some((r) => r.event === "menu_open" && r.menu === "Canvas_Policy")) fail("the policy was asked again");
    const title = eventsOf(again, "title_ready")[0];
    if (!title || title.level !== afterLevel.level || title.coins !== afterLevel.coins)
      fail(`after the reload the title shows ${JSON.stringify(title)}, not ${JSON.stringify(afterLevel)}`);
    console.log(`reload: level ${title.level}, ${title.coins} coins, consent kept`);
    await context.close();
  } finally {
    await browser.close();
    server.close();
  }
  if (problems.length) fail("the browser's console shows errors:\n  " + problems.join("\n  "));

  // The desktop program's pictures of the same moments, drawn by its OpenGL renderer in a
  // window of the same size (the headless renderer's pictures are simpler).
  execFileSync("xvfb-run", ["-a", "-s", "-screen 0 800x1400x24", desktopGame, "--ads", "instant", "--seed", "7",
                            "--save-dir", path.join(work, "save"), "--script", path.join(work, "desktop.txt")],
               { stdio: ["ignore", "ignore", "inherit"] });
  for (const moment of ["title", "play"]) {
    const d = comparePictures(fs.readFileSync(path.join(out, `web-${moment}.png`)),
                              fs.readFileSync(path.join(work, `desktop-${moment}.png`)));
    fs.copyFileSync(path.join(work, `desktop-${moment}.png`), path.join(out, `desktop-${moment}.png`));
    console.log(`${moment}: mean difference ${d.mean.toFixed(2)} of 255, ${(d.far * 100).toFixed(2)} % of pixels far off`);
    // Tolerant: the two renderers smooth edges and text differently, the pictures are the same.
    if (d.mean > 12 || d.far > 0.06) fail(`the ${moment} picture differs from the desktop's`);
  }
  fs.rmSync(work, { recursive: true, force: true });
  console.log("ok");
}

main().catch((error) => {
  if (!process.exitCode) console.error(error);
  process.exitCode = 1;
});
