// The game's service worker: it keeps the build's files in the browser's cache, so the game
// plays offline once it has been played, and from the home screen. The build writes its version
// (a hash of every file below) and its file list in place of the two marks, so a new build is a
// new worker: the browser installs it on the next visit, it fetches the new files into a cache
// of that version, and the caches of older builds go.
//
// Each file is asked of the network first (the server answers "not modified" when nothing
// changed, which costs little) so a reload takes a new build at once, and comes from the cache
// when the network does not answer.
'use strict';

const version = '@SP_BUILD_VERSION@';
const files = [@SP_BUILD_FILES@];
const cacheName = 'slingparty-' + version;
const cachePrefix = 'slingparty-';

// The files' addresses, and the page's own: an address with parameters (?language=japanese) is
// the same page.
const scope = new URL(self.registration.scope);
const paths = new Set(files.map((f) => new URL(f, scope).pathname));
const pageUrl = new URL('index.html', scope).href;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith(cachePrefix) && n !== cacheName)
                                      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== scope.origin) return;
  const navigation = request.mode === 'navigate' && url.pathname === scope.pathname;
  if (!navigation && !paths.has(url.pathname)) return;
  const key = navigation ? pageUrl : new URL(url.pathname, scope).href;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      event.waitUntil(caches.open(cacheName).then((cache) => cache.put(key, copy)));
    }
    return response;
  }, () => caches.open(cacheName).then((cache) => cache.match(key)).then((cached) => {
    if (cached) return cached;
    return caches.match(key).then((older) => older || Response.error());
  })));
});
