// sw.js -- keeps the site's files for one version of the game, so that after one visit it
// starts with no network. The build writes the version: a digest of the files.
"use strict";

const kVersion = "@JUEGO_SITE_VERSION@";
const kFiles = ["./", "index.html", "juego.js", "juego.wasm", "juego.data", "manifest.webmanifest",
                "icon-192.png", "icon-512.png"];
// Caches belong to the whole host: the site's folder is part of the name, so that two copies
// of the site in two folders keep their own.
const kPrefix = `zurpiloneros ${self.registration.scope} `;
const kCache = kPrefix + kVersion;

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(kCache);
    await cache.addAll(kFiles.map((name) => new Request(name, { cache: "reload" })));
    await self.skipWaiting();
  })());
});

// The version before this one goes once this one holds every file.
self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(kPrefix) && name !== kCache) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener("fetch", (event) => {
  const { request } = event;
  if (request.method !== "GET" || !request.url.startsWith(self.registration.scope)) return;
  event.respondWith((async () => {
    const cache = await caches.open(kCache);
    const kept = await cache.match(request, { ignoreSearch: request.mode === "navigate" });
    return kept || fetch(request);
  })());
});
