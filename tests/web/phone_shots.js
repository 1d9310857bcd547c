// Pictures of the page on a phone, to look at by hand (not part of the test run): the loading
// bar, the policy, the title, level 1 during an aim and after a hit, the result screen, and
// the page a browser without WebGL 2 gets. The level is played with the phone's own touches.
//   node tests/web/phone_shots.js SITE OUT [WIDTHxHEIGHT@SCALE[+TOP+BOTTOM]]
// SITE: the web build's site folder. The page's own files (web/) are laid over it, so a change
// to the page is seen without a rebuild. OUT: where the pictures go. The screen defaults to
// 390x844@3, a tall phone; +TOP+BOTTOM gives it a notch and a home bar (safe-area insets in
// CSS pixels, e.g. 390x844@3+47+34). Needs playwright-core (NODE_PATH) and chromium (PATH, or PIE_CHROMIUM).
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { serve, launchBrowser } = require("./web_common");

const [site, out, screen = "390x844@3"] = process.argv.slice(2);
const size = /^(\d+)x(\d+)@(\d+(?:\.\d+)?)(?:\+(\d+)\+(\d+))?$/.exec(screen);
if (!site || !out || !size) {
  console.error("usage: phone_shots.js SITE OUT [WIDTHxHEIGHT@SCALE[+TOP+BOTTOM]]");
  process.exit(2);
}
const width = Number(size[1]), height = Number(size[2]), scale = Number(size[3]);
const insets = { top: Number(size[4] || 0), bottom: Number(size[5] || 0), left: 0, right: 0 };
fs.mkdirSync(out, { recursive: true });

// The built site with this tree's page files over it (the service worker keeps its build's).
const work = fs.mkdtempSync(path.join(os.tmpdir(), "pie-phone-"));
const root = path.join(work, "site");
fs.cpSync(site, root, { recursive: true });
const pageFiles = path.join(__dirname, "..", "..", "web");
for (const name of fs.readdirSync(pageFiles))
  if (name !== "README.md" && name !== "service-worker.js") fs.copyFileSync(path.join(pageFiles, name), path.join(root, name));

// Only waits: every touch is the test's own.
fs.writeFileSync(path.join(work, "waits.txt"), "waitfor menu_open menu=Canvas_CoinResult timeout=400\nwait 150\nquit\n");

const seen = ([name, menu]) => (window.pieParty || { events: [] }).events.some(
  (r) => r.event === name && (!menu || r.menu === menu));
const count = (name) => (window.pieParty || { events: [] }).events.filter((r) => r.event === name).length;

function phone(browser) {
  return browser.newContext({ viewport: { width, height }, deviceScaleFactor: scale, hasTouch: true, isMobile: true });
}
// A page of the phone, with its notch where one was asked for.
async function phonePage(context) {
  const page = await context.newPage();
  const client = await context.newCDPSession(page);
  if (insets.top || insets.bottom) await client.send("Emulation.setSafeAreaInsetsOverride", { insets });
  return { page, client };
}

// One finger through the DevTools protocol: down, moved in steps, and (unless held) up.
async function drag(client, from, to, steps, hold) {
  const point = (t) => [{ x: from[0] + (to[0] - from[0]) * t, y: from[1] + (to[1] - from[1]) * t }];
  await client.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point(0) });
  for (let i = 1; i <= steps; ++i) {
    await client.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: point(i / steps) });
    await new Promise((r) => setTimeout(r, 30));
  }
  if (hold) await hold();
  await client.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

async function main() {
  const server = await serve(root, { "/test/": work });
  const browser = await launchBrowser();
  const shot = async (page, name) => {
    const file = path.join(out, name + ".png");
    await page.screenshot({ path: file });
    console.log(file);
  };
  try {
    // The loading bar: the packages arrive slowly enough to be seen filling.
    {
      const context = await phone(browser);
      const { page, client } = await phonePage(context);
      await client.send("Network.enable");
      await client.send("Network.emulateNetworkConditions",
                        { offline: false, latency: 40, downloadThroughput: 2 * 1048576, uploadThroughput: 1048576 });
      await page.goto(server.url + "/");
      await page.waitForFunction(() => /MB/.test(document.getElementById("loading-text").textContent), null,
                                 { timeout: 60000, polling: 50 });
      await page.waitForTimeout(1500);
      await shot(page, "loading");
      await context.close();
    }

    // A first visit played by touch.
    {
      const context = await phone(browser);
      const { page, client } = await phonePage(context);
      page.on("pageerror", (e) => console.log("page error: " + e));
      page.on("console", (m) => { if (m.type() === "error") console.log("console error: " + m.text()); });
      await page.goto(`${server.url}/?events=1&seed=7&ads=instant&script=/test/waits.txt`);
      await page.waitForFunction(seen, ["menu_open", "Canvas_Policy"], { timeout: 90000 });
      await page.waitForTimeout(1500);
      await shot(page, "policy");
      const layout = await page.evaluate(() => {
        const c = document.getElementById("canvas"), box = c.getBoundingClientRect();
        return { css: [box.left, box.top, box.width, box.height], backing: [c.width, c.height],
                 scroll: [document.documentElement.scrollWidth, document.documentElement.scrollHeight],
                 inner: [innerWidth, innerHeight] };
      });
      console.log("layout: " + JSON.stringify(layout));
      // "Agree", in the middle of its button (the canvas's share of the screen).
      const [left, top, w, h] = layout.css;
      const at = (x, y) => [left + x * w, top + y * h];
      await page.touchscreen.tap(...at(0.5, 0.72));
      await page.waitForFunction(seen, ["title_ready"], { timeout: 60000 }).catch(async () => {
        await shot(page, "policy-after-tap");
        throw new Error("the title did not open after the tap on Agree");
      });
      await page.waitForTimeout(1500);
      await shot(page, "title");
      // The start button: the title's big strawberry button in its lower part.
      await page.touchscreen.tap(...at(0.5, 0.55));
      await page.waitForFunction(seen, ["level_start"], { timeout: 30000 }).catch(async () => {
        await shot(page, "title-after-tap");
        throw new Error("level 1 did not start after the tap on the title");
      });
      await page.waitForTimeout(3000);
      // The desktop tests' three throws, in the canvas's share of the screen; the first one held mid-aim.
      const throws = [[0.5, 0.7, 0.5, 0.47], [0.5, 0.7, 0.385, 0.47], [0.5, 0.7, 0.615, 0.47]];
      for (let i = 0; i < throws.length; ++i) {
        const [x1, y1, x2, y2] = throws[i];
        const hits = await page.evaluate(count, "pie_hit");
        await drag(client, at(x1, y1), at(x2, y2), 10, i === 0 ? () => shot(page, "aim") : null);
        // The game's frames follow the script's clock, so a slow run is waited for by its events.
        await page.waitForFunction((n) => window.pieParty.events.filter((r) => r.event === "pie_hit").length > n ||
                                          window.pieParty.events.some((r) => r.menu === "Canvas_CoinResult"), hits,
                                   { timeout: 30000 }).catch(() => console.log(`no hit seen for throw ${i + 1}`));
        if (i === 0) {
          await page.waitForTimeout(700);
          await shot(page, "hit");
        }
        await page.waitForTimeout(4000);
        if (await page.evaluate(seen, ["menu_open", "Canvas_CoinResult"])) break;
      }
      await page.waitForFunction(seen, ["menu_open", "Canvas_CoinResult"], { timeout: 60000 });
      await page.waitForTimeout(2500);
      await shot(page, "result");
      await context.close();
    }

    // A browser without WebGL 2.
    {
      const context = await phone(browser);
      await context.addInitScript(() => {
        const getContext = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
          return kind === "webgl2" ? null : getContext.call(this, kind, ...rest);
        };
      });
      const { page } = await phonePage(context);
      await page.goto(server.url + "/");
      await page.waitForFunction(() => !document.getElementById("failure").hidden, null, { timeout: 20000 });
      await shot(page, "no-webgl2");
      await context.close();
    }

    // The failure panel with its retry: the packages never arrive.
    {
      const context = await phone(browser);
      await context.route("**/pie-party.data", (route) => route.abort());
      const { page } = await phonePage(context);
      await page.goto(server.url + "/");
      await page.waitForFunction(() => !document.getElementById("failure").hidden, null, { timeout: 60000 });
      await shot(page, "failure");
      await context.close();
    }
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
