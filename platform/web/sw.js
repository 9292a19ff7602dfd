// The offline cache: everything the page needs, stored at install; served from the cache first, so the game
// plays without a network after its first load. A new build has a new version and so a fresh cache.
'use strict';
var CACHE = 'orbveil-@VERSION@';
var FILES = ['./', 'index.html', 'page.js', 'orbveil.js', 'orbveil.wasm', 'orbveil.data', 'manifest.webmanifest',
             'icon.png', 'licenses.txt'];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(FILES); })
    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.indexOf('orbveil-') === 0 && n !== CACHE; })
      .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(event.request, { ignoreSearch: true }).then(function (hit) {
      return hit || fetch(event.request);
    });
  }));
});
