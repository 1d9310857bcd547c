// Starts the game on this page: checks for WebGL 2, shows the loading bar while the program
// and its packages arrive, checks the packages against the build's hash, keeps the saves in the
// browser's storage, turns the browser's back gesture into the game's back key, and passes URL
// parameters to the program as the desktop program's options, so that tests drive the page as
// they drive the program:
//   ?script=URL   --script (the file at URL)     ?events=1   --events - (console lines)
//   ?seed=N       --seed N                       ?ads=MODE   --ads MODE
//   ?autoplay=N   --autoplay N                   ?frames=N   --frames N
// Hooks for tests: window.pieParty.events (every event record), .titleReadyAt (ms after the
// page began loading), .ended, .storage ("persistent", "temporary" or "refused"), .persisted
// (passes that wrote the saves to IndexedDB), .persistIdle(), .frames (the frame callbacks so far),
// .frameMs (the time the page's thread spent in them), .gameFrames (the frames the game ran: a
// callback before the game's next frame is due runs none) and .firstAt (ms after the page began
// loading when each kind of event first came; "runtime" when the program had loaded).
// .audio() gives each sound context the program made as { state, time } (its clock, seconds).
"use strict";
(function () {
  const SAVE_DIR = "/save";
  const params = new URLSearchParams(location.search);
  const hooks = (window.pieParty = { events: [], titleReadyAt: null, ended: false, storage: null, persisted: 0,
                                     firstAt: {}, frames: 0, frameMs: 0, gameFrames: 0, persistIdle: () => !persistRunning && !persistAgain });
  const $ = (id) => document.getElementById(id);

  function showFailure(title, text, retry) {
    $("loading").hidden = true;
    $("failure-title").textContent = title;
    $("failure-text").textContent = text;
    $("failure-retry").hidden = !retry;
    $("failure").hidden = false;
  }
  $("failure-retry").addEventListener("click", () => location.reload());

  let toastTimer = 0;
  function toast(text) {
    const box = $("toast");
    box.textContent = text;
    box.hidden = false;
    clearTimeout(toastTimer);
    toastTimer = setTimeout(() => (box.hidden = true), 6000);
  }

  // A browser without WebGL 2 gets a page that says so, never a blank canvas.
  if (!document.createElement("canvas").getContext("webgl2")) {
    showFailure("This browser cannot show Pie Party",
                "The game draws with WebGL 2, which this browser does not offer or has turned off. " +
                "A recent Chrome, Firefox, Safari or Edge can play it.", false);
    return;
  }

  // The program's options from the URL.
  const args = ["--save-dir", SAVE_DIR];
  for (const [param, option] of [["seed", "--seed"], ["ads", "--ads"], ["frames", "--frames"]])
    if (params.has(param)) args.push(option, params.get(param));
  if (params.has("autoplay")) args.push("--autoplay", ...(params.get("autoplay") ? [params.get("autoplay")] : []));
  if (params.get("events") === "1") args.push("--events", "-");
  const scriptUrl = params.get("script");

  // Progress: the program's file, then (the largest part of it) the packages as they arrive.
  function progress(fraction, text) {
    $("loading-fill").style.width = Math.round(Math.max(0, Math.min(1, fraction)) * 100) + "%";
    if (text) $("loading-text").textContent = text;
  }

  // Saves: the save folder lives in IndexedDB. It is read before the game starts and written
  // back after every file the game closes, renames or removes there.
  let persistRunning = false, persistAgain = false, storageReported = false;
  function reportStorage(text) {
    if (storageReported) return;
    storageReported = true;
    toast(text);
    console.warn("storage: " + text);
  }
  // Runs once the frame that changed the saves is over, so a file written and renamed in it is
  // seen as it ends. IndexedDB is written asynchronously: a save in the middle of that may make
  // one pass fail on a file already renamed, so a failed pass is tried again before it counts.
  let persistFailures = 0;
  function persist() {
    if (hooks.storage === "refused") return;
    if (persistRunning) { persistAgain = true; return; }
    persistRunning = true;
    setTimeout(() => Module.FS.syncfs(false, (error) => {
      persistRunning = false;
      if (error) {
        persistFailures += 1;
        if (persistFailures < 3) persistAgain = true;
        else reportStorage("This browser's storage is full or refused: progress since now will not be kept.");
      } else {
        persistFailures = 0;
        hooks.persisted += 1;
      }
      if (persistAgain) { persistAgain = false; persist(); }
    }), 0);
  }
  function watchSaves(FS) {
    const inSaves = (path) => typeof path === "string" && (path === SAVE_DIR || path.startsWith(SAVE_DIR + "/"));
    const close = FS.close, rename = FS.rename, unlink = FS.unlink;
    FS.close = function (stream) {
      const written = stream && stream.path && inSaves(stream.path) && (stream.flags & 3) !== 0;
      const result = close.apply(this, arguments);
      if (written) persist();
      return result;
    };
    FS.rename = function (from, to) {
      const result = rename.apply(this, arguments);
      if (inSaves(to) || inSaves(from)) persist();
      return result;
    };
    FS.unlink = function (path) {
      const result = unlink.apply(this, arguments);
      if (inSaves(path)) persist();
      return result;
    };
  }
  function mountSaves() {
    const FS = Module.FS;
    FS.mkdir(SAVE_DIR);
    let mounted = false;
    try {
      if (typeof indexedDB === "undefined") throw new Error("no IndexedDB");
      FS.mount(Module.IDBFS, {}, SAVE_DIR);
      mounted = true;
    } catch (error) {
      console.warn("storage: " + error);
    }
    if (!mounted) {
      hooks.storage = "refused";
      reportStorage("This browser keeps no storage for this page: you can play, but progress will not be kept.");
      return;
    }
    Module.addRunDependency("saves");
    FS.syncfs(true, (error) => {
      if (error) {
        hooks.storage = "refused";
        reportStorage("This browser keeps no storage for this page: you can play, but progress will not be kept.");
      } else {
        hooks.storage = "temporary";
        watchSaves(FS);
      }
      Module.removeRunDependency("saves");
    });
    // Ask that the saves outlive storage pressure; the game plays on either way.
    if (navigator.storage && navigator.storage.persist)
      navigator.storage.persist().then((kept) => { if (kept && hooks.storage !== "refused") hooks.storage = "persistent"; },
                                       () => {});
  }

  function onLine(text) {
    console.log(text);
    if (text.startsWith("{") && text.includes('"event"')) {
      try {
        const record = JSON.parse(text);
        hooks.events.push(record);
        if (!(record.event in hooks.firstAt)) hooks.firstAt[record.event] = performance.now();
        if (record.event === "title_ready" && hooks.titleReadyAt === null) hooks.titleReadyAt = performance.now();
      } catch (error) { /* not an event record */ }
    }
  }

  // The packages (all the assets, in one file) are fetched by the page rather than by the
  // program's loader, so that a damaged download is caught before the game reads it: their size
  // and SHA-256 are written in by the build. Their bytes go straight into the buffer the loader
  // is handed, which it reads only once the check has let the program run.
  const PACKAGES = { name: "pie-party.data", size: Number("@PACKAGES_SIZE@"), sha256: "@PACKAGES_SHA256@",
                     bytes: null, checked: false, holding: false };
  PACKAGES.bytes = new Uint8Array(PACKAGES.size);
  const hex = (buffer) => Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, "0")).join("");
  function sha256Hex(bytes) {
    if (window.crypto && crypto.subtle) return crypto.subtle.digest("SHA-256", bytes).then(hex);
    // Browsers offer crypto.subtle only to secure pages; a phone on the local network opens the
    // game over plain http, and the page works the hash out itself there.
    return new Promise((resolve, reject) => {
      const script = document.createElement("script");
      script.src = "sha256.js";
      script.onload = () => resolve(window.pieSha256Hex(bytes));
      script.onerror = () => reject(new Error("sha256.js did not arrive"));
      document.head.appendChild(script);
    });
  }
  // A damaged copy kept by the service worker would come back on every retry: it is dropped,
  // so that the retry asks the network.
  function dropKeptCopies(name) {
    if (!window.caches) return Promise.resolve();
    const url = new URL(name, location.href).href;
    return caches.keys().then((names) => Promise.all(names.filter((n) => n.startsWith("pie-party-"))
      .map((n) => caches.open(n).then((cache) => cache.delete(url))))).catch(() => {});
  }
  async function fetchPackages() {
    const { name, size, bytes } = PACKAGES;
    let loaded = 0;
    try {
      const response = await fetch(name);
      if (!response.ok) throw new Error(response.status);
      const reader = response.body.getReader();
      for (let part = await reader.read(); !part.done; part = await reader.read()) {
        // More bytes than the build's are a damaged file too; they are counted, not kept.
        if (loaded + part.value.length <= size) bytes.set(part.value, loaded);
        loaded += part.value.length;
        progress(0.2 + 0.8 * Math.min(1, loaded / size), "Loading… " + Math.round(loaded / 1048576) + " of " +
                 Math.round(size / 1048576) + " MB");
      }
    } catch (error) {
      console.error(name + ": " + error);
      fail(name + " did not arrive");
      return;
    }
    const digest = loaded === size ? await sha256Hex(bytes) : "none (" + loaded + " bytes, not " + size + ")";
    if (digest !== PACKAGES.sha256) {
      console.error(name + " does not match its hash: SHA-256 " + digest + ", the build's " + PACKAGES.sha256);
      await dropKeptCopies(name);
      fail(name + " arrived damaged");
      return;
    }
    PACKAGES.checked = true;
    if (PACKAGES.holding) Module.removeRunDependency("checked packages");
  }

  let failed = false;
  function fail(what) {
    if (failed) return;
    failed = true;
    console.error("the game stopped: " + what);
    // The player is told what did not arrive, not how the browser's loader threw it.
    showFailure("The game could not load", String(what).replace(/^Uncaught \w*Error: /, "").slice(0, 200) +
                " — check the connection and try again.", true);
  }

  window.Module = {
    canvas: $("canvas"),
    arguments: [],
    print: onLine,
    // The program's log: its errors are the console's errors.
    printErr: (text) => (text.startsWith("[error]") ? console.error(text) : console.warn(text)),
    preRun: [mountSaves],
    // The program's loader takes the packages from the page (below) instead of fetching them.
    getPreloadedPackage: (name) => (name === PACKAGES.name ? PACKAGES.bytes.buffer : null),
    // The program starts only once they are checked: until then its run waits on them.
    preInit: () => { if (!PACKAGES.checked) { PACKAGES.holding = true; Module.addRunDependency("checked packages"); } },
    onRuntimeInitialized: () => {
      hooks.firstAt.runtime = performance.now();
      progress(1, "Starting…");
      $("loading").hidden = true;
      $("canvas").focus();
      try {
        Module.callMain(args);
      } catch (error) {
        if (error !== "unwind" && !(error && error.name === "ExitStatus")) fail(error);
      }
      // The game runs on from the browser's frame callback; its objects stay on the stack.
      if (Module.keepGameStack) Module.keepGameStack();
      // Each frame callback is counted and timed, for the figures.
      const beforeFrame = Module.preMainLoop;
      let frameStart = 0;
      Module.preMainLoop = () => { if (beforeFrame) beforeFrame(); frameStart = performance.now(); };
      Module.postMainLoop = () => { hooks.frames += 1; hooks.frameMs += performance.now() - frameStart; };
    },
    onAbort: (what) => fail(what),
    onGameEnd: () => { hooks.ended = true; persist(); },
    onGameFrame: () => { hooks.gameFrames += 1; },
    onContextLost: () => showFailure("The picture was lost", "The browser took the graphics away from the page.", true),
  };
  window.addEventListener("error", (event) => {
    // A script or package that fails to arrive stops the load; say so, with a retry.
    if (!Module.calledRun) fail(event.message || "a file did not arrive");
  });
  window.addEventListener("unhandledrejection", (event) => { if (!Module.calledRun) fail(event.reason); });

  // The browser's back gesture is the game's back key, and the page stays where it is.
  history.pushState({ game: true }, "");
  window.addEventListener("popstate", () => {
    history.pushState({ game: true }, "");
    window.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", code: "Escape", keyCode: 27, bubbles: true }));
  });

  // Music may start only after the player's first touch (a touch's end or a key counts as one
  // for browsers), so every sound context the program makes is resumed then.
  const audioContexts = [];
  const BaseAudioContext = window.AudioContext || window.webkitAudioContext;
  if (BaseAudioContext) {
    window.AudioContext = class extends BaseAudioContext {
      constructor(...options) { super(...options); audioContexts.push(this); }
    };
  }
  hooks.audio = () => audioContexts.map((context) => ({ state: context.state, time: context.currentTime }));
  for (const type of ["touchend", "pointerup", "mouseup", "keydown", "click"])
    document.addEventListener(type, () => {
      for (const context of audioContexts) if (context.state === "suspended") context.resume();
    }, { capture: true, passive: true });

  if ("serviceWorker" in navigator && (location.protocol === "https:" || location.hostname === "localhost" ||
                                       location.hostname === "127.0.0.1"))
    navigator.serviceWorker.register("service-worker.js").catch((error) => console.warn("offline copy: " + error));

  function start() {
    progress(0.05, "Loading…");
    fetchPackages().catch((error) => fail(error.message));
    const program = document.createElement("script");
    program.src = "pie-party.js";
    program.onerror = () => fail("pie-party.js did not arrive");
    document.body.appendChild(program);
  }
  if (scriptUrl) {
    // A test's input script, written where the program reads it.
    fetch(scriptUrl).then((r) => { if (!r.ok) throw new Error("script " + scriptUrl + ": " + r.status); return r.text(); })
      .then((text) => {
        Module.preRun.push(() => Module.FS.writeFile("/input-script.txt", text));
        args.push("--script", "/input-script.txt");
        start();
      }).catch((error) => fail(error));
  } else {
    start();
  }
})();
