// The offline cache: everything the page needs, stored at install; served from the cache first, so the game
// plays without a network after its first load. A new build has a new version and so a fresh cache.
// The page registers this worker once the game runs, so the browser's own cache holds the big files by then:
// they are named by their content, and taken from there ('force-cache') instead of downloaded again.
'use strict';
var CACHE = 'orbveil-@VERSION@';
var NAMED = /*@FILES@*/null || {};
var SMALL = ['./', 'index.html', 'page.js', 'manifest.webmanifest', 'icon.png', 'icon-192.png', 'icon-512.png',
             'icon-maskable-512.png', 'licenses.txt'];

self.addEventListener('install', function (event) {
  var big = Object.keys(NAMED).map(function (k) { return NAMED[k]; });
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return Promise.all([
      cache.addAll(SMALL),
      Promise.all(big.map(function (name) {
        return fetch(new Request(name, { cache: 'force-cache' })).then(function (response) {
          if (!response.ok) throw new Error(name + ': ' + response.status);
          return cache.put(name, response);
        });
      })),
    ]);
  }).then(function () { return self.skipWaiting(); }));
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
