// What the page does when the browser or the network lets it down, each case in a fresh
// browser profile of a phone:
// - no WebGL 2: a page that says so, no retry, the program never fetched;
// - the packages fail to arrive: the failure panel with a retry, and the retry starts the game;
// - the packages arrive damaged: the same, the game never started on them, and the offline
//   copy made on the retry holds them whole;
// - no storage (IndexedDB refused) and a full storage (every write refused): one notice, and
//   the game still reaches its title;
// - a second visit without the network: the service worker's copy starts the game.
//   node tests/web/browser_failures.js SITE OUT
"use strict";
const fs = require("fs");
const path = require("path");
const { serve, launchBrowser, phoneContext } = require("./web_common");

const [site, out] = process.argv.slice(2);
if (!site || !out) {
  console.error("usage: browser_failures.js SITE OUT");
  process.exit(2);
}
fs.mkdirSync(out, { recursive: true });

const titleShown = () => window.pieParty && window.pieParty.titleReadyAt !== null;
const panel = () => {
  const box = document.getElementById("failure");
  return box.hidden ? null : { title: document.getElementById("failure-title").textContent,
                               retry: !document.getElementById("failure-retry").hidden };
};
const toast = () => (document.getElementById("toast").hidden ? "" : document.getElementById("toast").textContent);

// Each case: a name, what is done to the fresh context before the visit, and what is checked.
const cases = [
  {
    name: "no WebGL 2",
    prepare: (context) => context.addInitScript(() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === "webgl2" ? null : getContext.call(this, kind, ...rest);
      };
    }),
    check: async (page, server) => {
      await page.waitForFunction(panel, null, { timeout: 20000 });
      const shown = await page.evaluate(panel);
      if (!/cannot show Pie Party/.test(shown.title) || shown.retry) throw new Error("the panel: " + JSON.stringify(shown));
      await page.waitForTimeout(1000);
      if (server.sent.files["/pie-party.wasm"] || server.sent.files["/pie-party.data"])
        throw new Error("the program was fetched all the same");
    },
  },
  {
    name: "packages not arriving",
    // Refused until the panel is up: the page's request and the service worker's copy alike.
    prepare: async (context) => {
      context.refusing = true;
      await context.route("**/pie-party.data", (route) => (context.refusing ? route.abort() : route.continue()));
    },
    check: async (page, server, context) => {
      await page.waitForFunction(panel, null, { timeout: 60000 });
      const shown = await page.evaluate(panel);
      if (!/could not load/.test(shown.title) || !shown.retry) throw new Error("the panel: " + JSON.stringify(shown));
      await page.screenshot({ path: path.join(out, "failure-retry.png") });
      context.refusing = false;
      await page.tap("#failure-retry");
      await page.waitForFunction(titleShown, null, { timeout: 120000 });
    },
    url: "?events=1&script=/test/agree.txt",
  },
  // The packages arrive whole in size but with a few bytes changed, until the panel is up: to
  // the page's request and to the service worker's copy alike. Once with the browser's hash and
  // once as a page over plain http has it (no crypto.subtle: the page's own SHA-256).
  ...[["packages damaged", false], ["packages damaged, no crypto.subtle", true]].map(([name, plainHttp]) => ({
    name,
    prepare: async (context) => {
      if (plainHttp)
        await context.addInitScript(() => Object.defineProperty(Crypto.prototype, "subtle", { get: () => undefined }));
      const damaged = fs.readFileSync(path.join(site, "pie-party.data"));
      context.damagedAt = [17, damaged.length >> 1, damaged.length - 3];
      for (const at of context.damagedAt) damaged[at] ^= 0x5a;
      context.damaging = true;
      await context.route("**/pie-party.data", (route) => (context.damaging
        ? route.fulfill({ status: 200, contentType: "application/octet-stream", body: damaged }) : route.continue()));
    },
    check: async (page, server, context, said) => {
      await page.waitForFunction(panel, null, { timeout: 60000 });
      const shown = await page.evaluate(panel);
      if (!/could not load/.test(shown.title) || !shown.retry) throw new Error("the panel: " + JSON.stringify(shown));
      if (!said.some((line) => /pie-party\.data does not match its hash/.test(line)))
        throw new Error("no console line names the damaged file");
      if (await page.evaluate(() => window.pieParty.frames > 0)) throw new Error("the game ran on the damaged packages");
      if (plainHttp !== Boolean(server.sent.files["/sha256.js"]))
        throw new Error("the page's own SHA-256 " + (plainHttp ? "was not" : "was") + " fetched");
      context.damaging = false;
      await page.tap("#failure-retry");
      await page.waitForFunction(titleShown, null, { timeout: 120000 });
      // The offline copy, once complete, holds the packages as the build made them.
      await page.evaluate(() => navigator.serviceWorker.ready);
      const good = fs.readFileSync(path.join(site, "pie-party.data"));
      const kept = await page.evaluate(async (at) => {
        const copy = await caches.match("pie-party.data");
        if (!copy) return null;
        const bytes = new Uint8Array(await copy.arrayBuffer());
        return { size: bytes.length, bytes: at.map((i) => bytes[i]) };
      }, context.damagedAt);
      const expected = { size: good.length, bytes: context.damagedAt.map((i) => good[i]) };
      if (JSON.stringify(kept) !== JSON.stringify(expected))
        throw new Error("the offline copy: " + JSON.stringify(kept) + ", not " + JSON.stringify(expected));
    },
    url: "?events=1&script=/test/agree.txt",
  })),
  {
    name: "no storage",
    prepare: (context) => context.addInitScript(() => {
      Object.defineProperty(window, "indexedDB", { get: () => undefined });
    }),
    check: async (page, server, context, said) => {
      await page.waitForFunction(titleShown, null, { timeout: 120000 });
      const notices = said.filter((line) => /progress will not be kept/.test(line));
      if (notices.length !== 1) throw new Error("the notice came " + notices.length + " times");
      if ((await page.evaluate(() => window.pieParty.storage)) !== "refused") throw new Error("storage not refused");
    },
    url: "?events=1&script=/test/agree.txt",
  },
  {
    name: "storage full",
    prepare: (context) => context.addInitScript(() => {
      const quota = () => { throw new DOMException("the quota is used up", "QuotaExceededError"); };
      IDBObjectStore.prototype.put = quota;
      IDBObjectStore.prototype.add = quota;
    }),
    check: async (page) => {
      await page.waitForFunction(titleShown, null, { timeout: 120000 });
      await page.waitForFunction(() => !document.getElementById("toast").hidden, null, { timeout: 30000 });
      const said = await page.evaluate(toast);
      if (!/storage is full or refused/.test(said)) throw new Error("the notice: " + JSON.stringify(said));
    },
    url: "?events=1&script=/test/agree.txt",
  },
  {
    name: "second visit offline",
    prepare: () => {},
    check: async (page, server, context) => {
      await page.waitForFunction(titleShown, null, { timeout: 120000 });
      // The copy is complete once the worker is active and controls the page.
      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
      await context.setOffline(true);
      const before = server.sent.requests.length;
      await page.goto(`${server.url}/?events=1`);
      await page.waitForFunction(titleShown, null, { timeout: 120000 });
      // The browser's own check for a newer worker goes around the page's offline state.
      const asked = server.sent.requests.slice(before).filter((f) => f !== "/service-worker.js");
      if (asked.length) throw new Error("the second visit asked the server for " + asked.join(", "));
    },
    url: "?events=1&script=/test/agree.txt",
  },
];

async function main() {
  const work = fs.mkdtempSync(path.join(require("os").tmpdir(), "pie-web-failures-"));
  // The policy is agreed by script; the title is where each visit is judged.
  fs.writeFileSync(path.join(work, "agree.txt"), "waitfor menu_open menu=Canvas_Policy timeout=60\n" +
    "tap Canvas_Policy/Root/Panel/Button_Agree\nwaitfor title_ready timeout=60\nwait 600\n");
  const browser = await launchBrowser();
  let failed = 0;
  try {
    for (const c of cases) {
      const server = await serve(site, { "/test/": work });
      const context = await phoneContext(browser);
      const page = await context.newPage();
      const errors = [], said = [];
      page.on("pageerror", (e) => errors.push(String(e)));
      page.on("console", (m) => {
        said.push(m.text());
        fs.appendFileSync(path.join(out, "failures-console.log"), `${c.name}: ${m.type()}: ${m.text()}\n`);
      });
      try {
        await c.prepare(context);
        await page.goto(`${server.url}/${c.url || ""}`);
        await c.check(page, server, context, said);
        if (errors.length) throw new Error("the page threw: " + errors.join("; "));
        console.log(`${c.name}: ok`);
      } catch (error) {
        failed += 1;
        console.error(`FAIL: ${c.name}: ${error.message}`);
        await page.screenshot({ path: path.join(out, `failed-${c.name.replace(/\W+/g, "-")}.png`) }).catch(() => {});
      } finally {
        await context.close();
        server.close();
      }
    }
  } finally {
    await browser.close();
  }
  fs.rmSync(work, { recursive: true, force: true });
  if (failed) process.exitCode = 1;
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
