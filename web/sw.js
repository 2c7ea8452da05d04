// The page's files kept for a visit without a network. Online, every file comes from the
// server (revalidated, so a rebuilt page is what the next visit gets); without a network, from
// the copy of the last build this browser installed. tools/web_cache.py fills in the build's
// files and a name made from their contents: a new build is a new worker, whose install
// fetches the new files and whose start removes the old build's copy.
'use strict';
const BUILD = '@BUILD@';
const FILES = ['@FILES@'];
const PREFIX = 'marovane-';
const CACHE = PREFIX + BUILD;

self.addEventListener('install', (ev) => {
  ev.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (ev) => {
  ev.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith(PREFIX) && k !== CACHE)
                                    .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The kept copy of a request: the page's address with any query (?seed=5) is its index.
function kept(request) {
  return caches.open(CACHE).then((cache) => {
    const url = new URL(request.url);
    url.search = '';
    if (url.pathname.endsWith('/')) url.pathname += 'index.html';
    return cache.match(url.href);
  });
}

// The browser may reuse a file it holds in memory for the next page it shows without asking
// here; marked to be asked again, a file of the last build never outlives it.
function unkept(response) {
  if (response.type === 'opaque' || response.status === 0) return response;
  const headers = new Headers(response.headers);
  headers.set('Cache-Control', 'no-cache');
  return new Response(response.body, { status: response.status, statusText: response.statusText, headers });
}

self.addEventListener('fetch', (ev) => {
  const request = ev.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== location.origin || !url.protocol.startsWith('http')) return;
  ev.respondWith(fetch(request.url, { cache: 'no-cache', credentials: 'same-origin' })
    .catch((e) => kept(request).then((r) => r || Promise.reject(e)))
    .then(unkept));
});
