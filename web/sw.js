// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// Keeps the page working offline with what this visit really used: the
// page and its composer when the worker installs, the pictures as the page
// names them (those of its screen's density), the rest of the site (the help
// page, say) as it is first fetched. A picture of another density (a zoom, a
// denser screen) is answered offline with one that is kept.
//
// The build names the cache after what the folder holds, so a new build is
// a new worker with a cache of its own, which waits until the user takes
// the new version (an open page never gets a file of another build); the folder the site is served from
// is part of the name, so that this site leaves alone the caches of any
// other on the same origin. Files are stored revalidated with the server
// (a 304 when the browser's HTTP cache holds them): never last month's copy,
// and never the same bytes downloaded twice: where the browser keeps no copy
// of what the page loaded (WebKit's private browsing), the page says so, and
// the shell is kept as the page next fetches it, not downloaded again.
const CACHE = `${'@CACHE@'} ${self.registration.scope}`;
const OWN = (key) => key.startsWith('korvena-') && key.endsWith(` ${self.registration.scope}`);
const SHELL = ['@SHELL@'];
// The page's word that the browser kept no copy of what it loaded (deleted
// as the worker takes over, with the caches of earlier builds).
const UNKEPT = `korvena-unkept ${self.registration.scope}`;
// Each picture's files, one for each density.
const PICTURES = ['@PICTURES@'];
// The help page and its pictures: kept on a later visit, or as the page is
// installed, so that its links work offline without the first visit
// downloading them.
const HELP = ['@HELP@'];

const revalidated = (request) => new Request(request, { cache: 'no-cache' });
const here = (url) => new URL(url, self.registration.scope).href;
// Only the site's own folder: another site of the same origin keeps its own.
const ours = (url) => url.startsWith(self.registration.scope);

async function store(cache, urls) {
  await Promise.all(urls.map(async (url) => {
    const response = await fetch(revalidated(url));
    if (response.ok) await cache.put(url, response);
  }));
}

// What an earlier build of this site kept beyond the shell (the pictures of
// this screen, a help page read once) is kept again, as the new build has it.
async function keptBefore() {
  const urls = new Set();
  for (const key of (await caches.keys()).filter((k) => OWN(k) && k !== CACHE)) {
    for (const request of await (await caches.open(key)).keys()) urls.add(request.url);
  }
  const shell = new Set(SHELL.map(here));
  return [...urls].filter((url) => !shell.has(url));
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    if (await caches.has(UNKEPT)) return;
    await cache.addAll(SHELL.map(revalidated));
    await store(cache, await keptBefore()).catch(() => {});
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((keys) => Promise.all(keys.filter((key) => OWN(key) && key !== CACHE).map((key) => caches.delete(key))))
      .then(() => self.clients.claim()),
  );
});

// The page names the pictures it shows: stored, if they are not yet. Its
// user takes the new version: this build's worker takes over.
self.addEventListener('message', (event) => {
  if (event.data?.take) {
    event.waitUntil(self.skipWaiting());
    return;
  }
  const urls = [...(event.data?.keep ?? []), ...(event.data?.help ? HELP : [])]
    .filter((url) => typeof url === 'string' && ours(here(url)));
  event.waitUntil(caches.open(CACHE).then(async (cache) => {
    // A shell kept as it is fetched: so are the pictures, on the next load.
    if (!(await cache.match(here('./')))) return;
    const missing = [];
    for (const url of urls) if (!(await cache.match(url, { ignoreSearch: true }))) missing.push(url);
    await store(cache, missing);
  }).catch(() => {}));
});

// A page kept without its scripts and composer would open without them: it
// comes from the server until they are kept too. (Not every browser fetches
// the manifest or the icon.)
const SCRIPTS = SHELL.filter((url) => /\.(js|wasm)$/.test(url));
const whole = async (cache) => (await Promise.all(SCRIPTS.map((url) => cache.match(here(url))))).every(Boolean);

// Another density of the same picture, from what is kept.
async function otherDensity(cache, url) {
  const path = new URL(url).pathname;
  const files = PICTURES.find((group) => group.some((file) => new URL(here(file)).pathname === path));
  for (const file of files ?? []) {
    const kept = await cache.match(here(file));
    if (kept) return kept;
  }
  return undefined;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || !ours(request.url)) return;
  event.respondWith(
    caches.open(CACHE).then(async (cache) => {
      const stored = await cache.match(request, { ignoreSearch: true });
      if (stored && (request.mode !== 'navigate' || (await whole(cache)))) return stored;
      try {
        // Revalidated: what the browser's HTTP cache holds may be days old.
        const response = await fetch(revalidated(request));
        if (response.ok && response.type === 'basic') event.waitUntil(cache.put(request, response.clone()));
        return response;
      } catch (offline) {
        const stand = await otherDensity(cache, request.url);
        if (stand) return stand;
        throw offline;
      }
    }),
  );
});
