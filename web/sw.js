// Keeps the build in the browser's cache so the game starts without a network after one visit.
// The cache is named after the build, so a new build's files replace the old ones.
"use strict";
var CACHE = "lanefire-@BUILD@";
var FILES = ["./", "index.html", "shell.js", "lanefire.js", "lanefire.wasm", "lanefire.data",
             "manifest.webmanifest", "icon.svg", "icon-192.png", "icon-512.png"];

self.addEventListener("install", function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(FILES); })
    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener("activate", function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.indexOf("lanefire-") === 0 && n !== CACHE; })
      .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener("fetch", function (event) {
  var request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  var url = new URL(request.url);
  // Automation scripts are always read fresh.
  if (url.searchParams.has("script") === false && /\.txt$/.test(url.pathname)) {
    return;
  }
  event.respondWith(caches.open(CACHE).then(function (cache) {
    // The page itself is looked up without its query (?script=...).
    return cache.match(request, { ignoreSearch: url.pathname.endsWith("/") || url.pathname.endsWith(".html") })
      .then(function (hit) {
        return hit || fetch(request);
      });
  }));
});
