// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// Serves the built site on a free loopback port and drives one of Debian's
// browsers for the tests and the benchmark: chromium (the default) or
// firefox-esr, headless, through puppeteer-core, or WebKitGTK through its
// WebDriver (KORVENA_BROWSER=chromium|firefox|webkit). No browser is
// downloaded: the tests only talk to the system's.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { launchWebKit } from './webdriver.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '../..');
export const site = process.env.KORVENA_WEB_SITE || path.join(root, 'build/web/site');
export const wasmDir = process.env.KORVENA_WASM_DIR || path.join(root, 'build/web/web');

// Serves `folder` with the project's own server, in a sub-folder as hosts
// often do (so nothing may resolve against the server's root); resolves to
// its address and a close() that resolves once the server has ended. With
// `hold`, files of that name are sent only once release() is called.
export function serve(folder = site, { log, prefix = '/korvena/', plain = false, hold } = {}) {
  const args = [path.join(root, 'web/serve.py'), folder, '--port', '0', '--prefix', prefix];
  if (log) args.push('--log', log);
  if (plain) args.push('--plain');
  if (hold) args.push('--hold', hold);
  const server = spawn('python3', args, { stdio: [hold ? 'pipe' : 'ignore', 'pipe', 'inherit'] });
  process.on('exit', () => server.kill());
  return new Promise((resolve, reject) => {
    let seen = '';
    server.stdout.on('data', (chunk) => {
      seen += chunk;
      const match = /http:\/\/127\.0\.0\.1:\d+\/\S*/.exec(seen);
      if (!match) return;
      // A test that fails before closing it must not keep Node waiting.
      server.stdout.unref();
      server.stdin?.unref();
      server.unref();
      const close = () => new Promise((ended) => {
        if (server.exitCode !== null || server.signalCode !== null) return ended();
        server.once('exit', ended);
        server.kill();
      });
      const release = () => server.stdin?.end('\n');
      resolve({ url: match[0], close, release });
    });
    server.on('exit', (code) => reject(new Error(`the server ended (${code}) before it listened`)));
  });
}

// Flags that keep chromium from reaching out on its own (this machine's
// network is closed) and let it run as root in a container.
export const chromiumFlags = [
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--disable-dev-shm-usage',
  '--font-render-hinting=none',
];

export const engine = process.env.KORVENA_BROWSER || 'chromium';
if (!['chromium', 'firefox', 'webkit'].includes(engine)) throw new Error(`KORVENA_BROWSER: no engine '${engine}'`);

// What an engine's driver cannot do of what some test asks; such a test, or
// such a step of one, is skipped in that engine, saying why.
const missing = {
  chromium: {},
  firefox: {
    cdp: 'puppeteer does this over CDP only, and Firefox speaks WebDriver BiDi',
    touch: 'headless Firefox takes no touch input over WebDriver BiDi',
    'accessibility tree': 'puppeteer reads the accessibility tree over CDP only',
  },
  webkit: {
    cdp: 'puppeteer does this over CDP only; WebKitGTK speaks W3C WebDriver',
    descriptions: 'WebDriver tells a control\'s role and name, not its description',
    'scripts first': 'WebDriver runs no script before the page\'s own',
    touch: 'WebKitGTK\'s driver gives a finger\'s touch as a mouse\'s',
  },
};
// `false` where the engine can do all of `needs`, else the reason it cannot.
export const lacks = (...needs) => needs.map((need) => missing[engine][need]).find(Boolean) || false;

// A phone's screen (in a browser at its density: see browserAt).
export const phone = (width, height, density) => ({
  width, height, isMobile: true, hasTouch: true, deviceScaleFactor: density,
});

// A browser whose pages may have `density` pixels a point: the one given,
// where the driver sets the density page by page, else one started at that
// scale (WebKit), closed by close().
export async function browserAt(browser, density) {
  if (engine !== 'webkit' || density === 1) return { browser, close: async () => {} };
  const dense = await launch({ density });
  return { browser: dense, close: () => dense.close() };
}

// Text as a paste or an input method puts it in, a character at a time
// (WebDriver BiDi takes no more at once).
export async function sendText(page, text) {
  for (const character of text) await page.keyboard.sendCharacter(character);
}

// The engine's browser (or, with `as`, another engine's); with `scripts:
// false`, one that runs no script; with `workers: false` (Firefox's), one
// with service workers off; with `downloads`, a folder, one that saves what a
// page downloads there, asking nothing. (`density` is WebKit's: see browserAt.)
export async function launch({ scripts = true, density = 1, workers = true, privately = false, downloads, as = engine } = {}) {
  if (as === 'webkit') return launchWebKit({ scripts, density, downloads });
  if (as === 'firefox') {
    return puppeteer.launch({
      browser: 'firefox',
      executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr',
      headless: true,
      extraPrefsFirefox: {
        ...(scripts ? {} : { 'javascript.enabled': false }),
        ...(workers ? {} : { 'dom.serviceWorkers.enabled': false }),
        ...(privately ? { 'browser.privatebrowsing.autostart': true } : {}),
        ...(downloads ? {
          'browser.download.dir': downloads,
          'browser.download.folderList': 2,
          'browser.download.useDownloadDir': true,
          'browser.download.always_ask_before_handling_new_types': false,
          'browser.download.start_downloads_in_tmp_dir': false,
        } : {}),
      },
    });
  }
  const profile = mkdtempSync(path.join(os.tmpdir(), 'korvena-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: scripts ? chromiumFlags : [...chromiumFlags, '--blink-settings=scriptEnabled=false'],
  });
  if (downloads) {
    const cdp = await browser.target().createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  }
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// A page of the site at the given viewport, loaded, with the composer ready;
// `setup`, a function, runs in it before the page's own scripts.
export async function openPage(browser, url, viewport = { width: 1366, height: 768 }, setup = null) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  if (setup) await page.evaluateOnNewDocument(setup);
  const problems = [];
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warn') {
      problems.push(`console ${message.type()}: ${message.text()}`);
    }
  });
  await page.goto(url, { waitUntil: 'load' });
  page.problems = problems;
  await composerReady(page);
  return page;
}

// The composer's own mark that it takes requests (the page's `load` comes
// before it).
export const composerReady = (page) => until(page, 'the composer is ready',
  () => document.documentElement.dataset.composer === 'ready');

// Waits until `fn` holds in the page (with no page, here in the tests: a
// file the browser saves); a wait that runs out says what never happened
// instead of only how long it waited. Every test waits through it.
export async function until(page, what, fn, ...args) {
  if (!page) {
    for (const end = Date.now() + 20000; Date.now() < end;) {
      const held = await fn(...args);
      if (held) return held;
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    throw new Error(`${what}: not so after 20 s`);
  }
  try {
    return await page.waitForFunction(fn, { timeout: 20000 }, ...args);
  } catch (error) {
    if (error.name !== 'TimeoutError') throw error;
    throw new Error(`${what}: not so after 20 s`);
  }
}

// Waits until the service worker controls the page and its cache holds
// every one of `files` (relative to the page).
export const stored = (page, what, files) => until(page, what, async (names) => {
  await navigator.serviceWorker.ready;
  if (!navigator.serviceWorker.controller) return false;
  const name = (await caches.keys()).find((key) => key.startsWith('korvena-'));
  const cache = name && (await caches.open(name));
  return Boolean(cache) && (await Promise.all(names.map((n) => cache.match(n)))).every(Boolean);
}, files);

// WebKit's driven browser is private: it keeps no copy of what a visit
// loaded, so rather than download the page again its worker keeps each file
// as the page next fetches it, here on a second load.
export async function keptOnce(page) {
  if (engine !== 'webkit') return;
  await until(page, 'the service worker controls the page', () => Boolean(navigator.serviceWorker.controller));
  await page.reload({ waitUntil: 'load' });
  await stored(page, 'the worker keeps the page as it is fetched',
    ['./', 'page.js', 'composer-api.js', 'composer.js', 'composer.wasm']);
}

// The input window's controls, and the line below it on opening a page and
// its link, that the element `id` lies over (itself aside).
export const covered = (page, id) => page.evaluate((which) => {
  const o = document.getElementById(which).getBoundingClientRect();
  return [...document.querySelectorAll('#Form1 .client > *, #opener, #open-link')].filter((e) => {
    const r = e.getBoundingClientRect();
    return e.id !== which && r.width && o.left < r.right && r.left < o.right && o.top < r.bottom && r.top < o.bottom;
  }).map((e) => e.id);
}, id);
