// Keeps the game's files so that a second visit starts without the network. Each build has
// its own cache (the version is put in by the build); an older build's cache is dropped once
// the new one is complete.
const VERSION = "@BUILD_VERSION@";
const CACHE = "pie-party-" + VERSION;
const FILES = ["./", "index.html", "page.css", "page.js", "manifest.webmanifest", "icon.svg", "icon-maskable.svg",
               "pie-party.js", "pie-party.wasm", "pie-party.data"];
const PACKAGES = "pie-party.data", PACKAGES_SHA256 = "@PACKAGES_SHA256@";

// The packages are kept only as the build made them: a copy damaged on the way would start
// every later visit broken. Gives the response, or throws.
async function whole(file, response) {
  if (!response.ok) throw new Error(file + ": " + response.status);
  if (file === PACKAGES) {
    const digest = await crypto.subtle.digest("SHA-256", await response.clone().arrayBuffer());
    const hex = Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, "0")).join("");
    if (hex !== PACKAGES_SHA256) throw new Error(file + " does not match its hash");
  }
  return response;
}

// Every file or none: a build's copy is complete before it is used.
self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => Promise.all(FILES.map((file) => fetch(file).then((response) => whole(file, response))))
      .then((responses) => Promise.all(responses.map((response, i) => cache.put(FILES[i], response)))))
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith("pie-party-") && n !== CACHE)
                                      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The game's own files come from the cache; anything else (a test's script) from the network.
// A file missing there (the page drops a copy it found damaged) is fetched and kept again.
self.addEventListener("fetch", (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== "GET" || url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  const name = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length) : null;
  const key = name === "" ? "./" : name;
  if (!FILES.includes(key)) return;
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(key).then((hit) => hit || fetch(event.request)
    .then((response) => {
      event.waitUntil(whole(key, response.clone()).then((good) => cache.put(key, good)).catch(() => {}));
      return response;
    }))));
});
