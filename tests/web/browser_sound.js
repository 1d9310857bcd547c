// Sound on a returning player's visit, in a Chromium that lets a page sound only after a touch
// (as phones' browsers do): the consent is already in the profile, so the title and its music
// come up with no touch. Until the first touch the page's sound contexts stay suspended and
// their clocks stand still, yet the title's music is asked for and its source is playing; one
// tap beside the game's picture then starts the contexts, and the same music source plays on
// from its beginning (the cue is kept, not dropped while nothing could be heard). The browser's
// console shows no errors.
//   node tests/web/browser_sound.js SITE OUT
// SITE: the web build's site folder. OUT: where the console log goes. Needs playwright-core
// (NODE_PATH) and chromium (PATH, or PIE_CHROMIUM).
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { serve, launchBrowser, phoneContext } = require("./web_common");

const [site, out] = process.argv.slice(2);
if (!site || !out) {
  console.error("usage: browser_sound.js SITE OUT");
  process.exit(2);
}
fs.mkdirSync(out, { recursive: true });

function fail(message) {
  console.error("FAIL: " + message);
  process.exitCode = 1;
  throw new Error(message);
}

// The page's sound contexts and the program's OpenAL sources (Emscripten's `AL`, a global of
// the program's script): each source's state, whether it loops, its clip's length and where
// it is in the clip and its context's clock, all in seconds.
const listen = () => {
  const PLAYING = 0x1012;
  const sources = [];
  for (const context of Object.values(AL.contexts)) {
    for (const src of Object.values(context.sources)) {
      const clip = src.bufQueue.reduce((sum, buffer) => sum + (buffer.audioBuf ? buffer.audioBuf.duration : 0), 0);
      sources.push({ id: src.id, playing: src.state === PLAYING, loop: src.looping, clip, at: AL.sourceTell(src),
                     clock: context.audioCtx.currentTime, gain: src.gain.gain.value });
    }
  }
  return { contexts: window.pieParty.audio(), sources };
};
// The home bar's height in CSS pixels, as a tall phone has it.
const HOME_BAR = 34;
// The title's music: the one looping source that plays.
function musicOf(heard) {
  const loops = heard.sources.filter((s) => s.playing && s.loop);
  return loops.length === 1 ? loops[0] : null;
}

// Everything the test reads of the page goes through the browser's own protocol without a
// gesture: Playwright's page.evaluate and waitForFunction run as if the user had touched the
// page, which would let it sound from then on.
async function look(cdp, fn, arg) {
  const answer = await cdp.send("Runtime.evaluate", { expression: `(${fn})(${JSON.stringify(arg)})`, returnByValue: true,
                                                      awaitPromise: true, userGesture: false });
  if (answer.exceptionDetails) return undefined;  // the page or the program not there yet
  return answer.result.value;
}
async function waitUntil(cdp, fn, what, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (await look(cdp, fn)) return;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  const seen = await look(cdp, () => window.pieParty && window.pieParty.events.slice(-5));
  fail(`timed out waiting for ${what}; last events: ${JSON.stringify(seen)}`);
}

async function main() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "pie-web-sound-"));
  // The first visit agrees to the policy by script (no touch), so the profile holds the consent.
  fs.writeFileSync(path.join(work, "agree.txt"), "waitfor menu_open menu=Canvas_Policy timeout=60\n" +
    "tap Canvas_Policy/Root/Panel/Button_Agree\nwaitfor title_ready timeout=60\nwait 30\nquit\n");
  const server = await serve(site, { "/test/": work });
  // Sound only after a touch on the page itself, as phones' browsers have it (and Chromium's default).
  const browser = await launchBrowser(["--autoplay-policy=document-user-activation-required"]);
  const problems = [];
  try {
    const context = await phoneContext(browser);
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    // A phone with a home bar: the page's strip below the game's picture is where nothing of the
    // game lies.
    await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: { top: 0, bottom: HOME_BAR, left: 0, right: 0 } });
    page.on("console", (m) => {
      fs.appendFileSync(path.join(out, "sound-console.log"), `${m.type()}: ${m.text()}\n`);
      if (m.type() === "error") problems.push(m.text());
    });
    page.on("pageerror", (e) => problems.push(String(e)));

    await page.goto(`${server.url}/?events=1&script=/test/agree.txt`);
    await waitUntil(cdp, () => window.pieParty.ended, "the first visit's agreement", 120);
    await waitUntil(cdp, () => window.pieParty.persisted > 0 && window.pieParty.persistIdle(), "the saves in storage", 30);

    // The returning visit, on the real clock and with nobody touching the page yet.
    await page.goto(`${server.url}/?events=1`);
    await waitUntil(cdp, () => window.pieParty.titleReadyAt !== null, "the title", 120);
    if (await look(cdp, () => window.pieParty.events.some((r) => r.event === "menu_open" && r.menu === "Canvas_Policy")))
      fail("the returning visit asked for the consent again");
    if (await look(cdp, () => navigator.userActivation.hasBeenActive)) fail("the page counts as touched before the touch");
    await waitUntil(cdp, () => window.pieParty.events.some((r) => r.event === "bgm" && r.loop), "the title's music", 60);
    // The music's file is decoded and handed to the output after the game asked for it.
    await waitUntil(cdp, `() => (${listen})().sources.some((s) => s.playing && s.loop)`, "the music's source to play", 30);
    const before = await look(cdp, listen);
    await page.waitForTimeout(1000);
    const stillBefore = await look(cdp, listen);
    const music = musicOf(stillBefore);
    console.log(`before the touch: contexts ${JSON.stringify(stillBefore.contexts)}, music ${JSON.stringify(music)}`);
    if (!stillBefore.contexts.length) fail("the program made no sound context");
    if (stillBefore.contexts.some((c) => c.state !== "suspended")) fail("a sound context ran before any touch");
    if (stillBefore.contexts.some((c, i) => c.time !== 0 || c.time !== before.contexts[i].time))
      fail("a sound context's clock moved before any touch: " + JSON.stringify([before.contexts, stillBefore.contexts]));
    if (!music) fail("not one looping source plays the title's music: " + JSON.stringify(stillBefore.sources));

    // One tap where no button of the title lies and no sound of the game answers: the title's
    // whole picture is its way into play, whose touch sound would start the output by itself
    // (Chromium starts a suspended context when a sound starts after a touch), so the tap is on
    // the home bar's strip. Only resuming the contexts can start the music then.
    const played = await look(cdp, () => window.pieParty.events.length);
    await page.touchscreen.tap(180, 640 - HOME_BAR / 2);
    await waitUntil(cdp, () => window.pieParty.audio().every((c) => c.state === "running"), "the sound contexts to run", 10);
    const after = await look(cdp, listen);
    await page.waitForTimeout(1000);
    const later = await look(cdp, listen);
    const kept = later.sources.find((s) => s.id === music.id);
    console.log(`after the tap: contexts ${JSON.stringify(later.contexts)}, music ${JSON.stringify(kept)}`);
    const since = await look(cdp, (n) => window.pieParty.events.slice(n).map((r) => r.event), played);
    console.log("events after the tap: " + ([...new Set(since)].join(" ") || "none"));
    if (since.some((e) => e === "se_play" || e === "level_start")) fail("the tap reached the game: " + since.join(" "));
    if (later.contexts.some((c, i) => !(c.time > after.contexts[i].time))) fail("a sound context's clock stands still after the tap");
    if (!kept || !kept.playing) fail("the title's music stopped by the time it could be heard");
    if (!(kept.at > after.sources.find((s) => s.id === music.id).at)) fail("the title's music does not move on");
    if (!(kept.gain > 0)) fail("the title's music plays silent");
    // Its clock stood at 0 until the touch, so the music is heard from its beginning.
    if (Math.abs(kept.at - (kept.clock % kept.clip)) > 0.1) fail("the title's music was not heard from its beginning");
    await context.close();
  } finally {
    await browser.close();
    server.close();
  }
  fs.rmSync(work, { recursive: true, force: true });
  if (problems.length) fail("the browser's console shows errors:\n  " + problems.join("\n  "));
  console.log("ok");
}

main().catch((error) => {
  if (!process.exitCode) console.error(error);
  process.exitCode = 1;
});
