// The page's offline copy: every file of one build, cached under that build's version. The build step
// fills in the version and the file list, so a new build is a new worker: it caches the new files while
// the page keeps playing the old ones, waits, and takes over when the page asks (the page offers a
// reload). Files are answered from the cache first; anything else goes to the network.
'use strict';
var VERSION = '__VERSION__';
var FILES = __FILES__;
var CACHE = 'fistful-' + VERSION;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    // Checked with the server (the page's own download answers unchanged files, without a body).
    return cache.addAll(FILES.map(function (f) { return new Request(f, { cache: 'no-cache' }); }));
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (k) { return k.indexOf('fistful-') === 0 && k !== CACHE; })
      .map(function (k) { return caches.delete(k); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('message', function (event) {
  if (event.data === 'fistful-update') self.skipWaiting();
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    // The page's address carries its options (?autoplay=1...): any of them is the one index.html.
    var key = request.mode === 'navigate' ? './index.html' : request;
    return cache.match(key, { ignoreSearch: request.mode === 'navigate' }).then(function (hit) {
      return hit || fetch(request);
    });
  }));
});
