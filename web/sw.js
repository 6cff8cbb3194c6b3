// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// Keeps the page working offline: what it needs is stored when the worker
// installs, the pictures the page draws at its screen's density as soon as
// the page names them, everything else of this site as it is first fetched.
// The build names the cache after what the folder holds, so a new build is
// a new worker with a cache of its own; it fetches past the browser's HTTP
// cache, so a server that sends no cache headers cannot hand it last
// month's files under the new name.
const CACHE = '@CACHE@';
const SHELL = ['@SHELL@'];

const fresh = (url) => new Request(url, { cache: 'reload' });

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(SHELL.map(fresh))));
  self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((keys) => Promise.all(keys.filter((key) => key !== CACHE).map((key) => caches.delete(key))))
      .then(() => self.clients.claim()),
  );
});

// The page names the files it shows (the pictures for its screen's density):
// stored, if they are not yet, and answered when they are.
self.addEventListener('message', (event) => {
  const urls = (event.data?.keep ?? []).filter((url) => new URL(url).origin === self.location.origin);
  event.waitUntil(
    caches
      .open(CACHE)
      .then((cache) => Promise.all(urls.map(async (url) => {
        if (await cache.match(url, { ignoreSearch: true })) return;
        const response = await fetch(fresh(url));
        if (response.ok) await cache.put(url, response);
      })))
      .then(() => event.source?.postMessage({ kept: urls }), () => {}),
  );
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(CACHE).then(async (cache) => {
      const stored = await cache.match(request, { ignoreSearch: true });
      if (stored) return stored;
      const response = await fetch(request);
      if (response.ok && response.type === 'basic') cache.put(request, response.clone());
      return response;
    }),
  );
});
