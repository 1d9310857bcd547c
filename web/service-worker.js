// Keeps the game's files so that a second visit starts without the network. Each build has
// its own cache (the version is put in by the build); an older build's cache is dropped once
// the new one is complete.
const VERSION = "@BUILD_VERSION@";
const CACHE = "pie-party-" + VERSION;
const FILES = ["./", "index.html", "page.css", "page.js", "manifest.webmanifest", "icon.svg", "icon-maskable.svg",
               "pie-party.js", "pie-party.wasm", "pie-party.data"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith("pie-party-") && n !== CACHE)
                                      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The game's own files come from the cache; anything else (a test's script) from the network.
self.addEventListener("fetch", (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== "GET" || url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  const name = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length) : null;
  const key = name === "" ? "./" : name;
  if (!FILES.includes(key)) return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(key === "./" ? "./" : key).then((hit) => hit || fetch(event.request))));
});
