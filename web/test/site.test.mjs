// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// The site as a whole: it works offline after one visit, asks nothing of
// any other origin, breaks no rule of its own policy, and passes axe-core
// and the Nu Html Checker.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import { createRequire } from 'node:module';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { gzipSync } from 'node:zlib';
import { browserAt, composerReady, covered, engine, keptOnce, lacks, launch, openPage, phone, root, sendText, serve, site, stored, until } from './browser.mjs';

const require = createRequire(import.meta.url);
// axe-core, run in the page by the driver (the page's own policy lets no
// script of another's in).
const axe = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
const runAxe = async (page) => {
  await page.evaluate(axe);
  return page.evaluate(async () => (await window.axe.run(document)).violations
    .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`));
};
// Tests with no browser in them run once, with the default engine.
const once = { skip: engine !== 'chromium' && 'no browser in it: it runs with chromium' };
let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

test('after one visit the page works with the server gone, and no request leaves its origin', { timeout: 60000 }, async () => {
  const server = await serve();
  const origin = new URL(server.url).origin;
  const requests = [];
  const violations = [];
  // The service worker's own fetches count too.
  if (!lacks('cdp')) {
    browser.on('targetcreated', async (target) => {
      if (target.type() === 'service_worker') {
        const worker = await target.worker();
        worker?.client.on('Network.requestWillBeSent', (e) => requests.push(e.request.url));
      }
    });
  }
  const page = await browser.newPage();
  page.on('request', (r) => requests.push(r.url()));
  if (!lacks('scripts first')) {
    await page.evaluateOnNewDocument(() => {
      document.addEventListener('securitypolicyviolation', (e) => {
        window.__violations = [...(window.__violations || []), `${e.violatedDirective} ${e.blockedURI}`];
      });
    });
  }
  await page.goto(server.url, { waitUntil: 'load' });
  await until(page, 'the service worker controls the page', async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller) {
      await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve));
    }
    return true;
  });
  await keptOnce(page);
  // The pictures are stored as the page names them, once the worker runs.
  await stored(page, 'the worker keeps the pictures the page shows', ['help/banner.jpg', 'res/done.jpg']);
  violations.push(...(await page.evaluate(() => window.__violations || [])));
  // The browser would offer to install it as an app.
  if (!lacks('cdp')) {
    const cdp = await page.createCDPSession();
    assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, []);
  }
  await server.close();

  await page.reload({ waitUntil: 'load' });
  await page.focus('#Edit1');
  await sendText(page, 'Без мрежа');
  await page.keyboard.down('Control');
  await page.keyboard.press('Enter');
  await page.keyboard.up('Control');
  await until(page, 'the output window is shown', () => !document.getElementById('Form2').hidden);
  assert.equal(await page.$eval('#Form2-Memo1', (b) => b.value), '<META name="Author" content="Без мрежа">\n');
  assert.equal(await page.$eval('#Image1 img', (i) => i.naturalWidth), 290, 'the banner came from the cache');
  violations.push(...(await page.evaluate(() => window.__violations || [])));

  assert.deepEqual(requests.filter((url) => !url.startsWith(origin) && !url.startsWith('data:')), []);
  assert.deepEqual(violations, []);
  await page.close();
});

test('after one visit on a dense screen, the server gone: its pictures, the help page and its picture', { timeout: 60000 }, async () => {
  const server = await serve();
  const dense = await browserAt(browser, 2);
  try {
    const page = await dense.browser.newPage();
    await page.setViewport({ width: 1366, height: 768, deviceScaleFactor: 2 });
    await page.goto(server.url, { waitUntil: 'load' });
    await keptOnce(page);
    await stored(page, 'the worker keeps the pictures drawn at density 2', ['res/banner@2x.jpg', 'res/done@2x.jpg']);
    // The help page, read once, is kept as it is fetched.
    const read = await dense.browser.newPage();
    await read.goto(new URL('help/index.html', server.url).href, { waitUntil: 'load' });
    await read.close();
    await stored(page, 'the worker keeps the help page read once', ['help/index.html', 'help/form1.png']);
    await server.close();
    await page.reload({ waitUntil: 'load' });
    const pictures = await page.$$eval('img', (images) => images.map((i) => [i.currentSrc.replace(/^.*\//, ''), i.naturalWidth > 0]));
    assert.ok(pictures.some(([file]) => file === 'banner@2x.jpg') && pictures.some(([file]) => file === 'done@2x.jpg'), JSON.stringify(pictures));
    assert.deepEqual(pictures.filter(([, shown]) => !shown), [], 'every picture is shown offline');
    const help = await dense.browser.newPage();
    await help.goto(new URL('help/index.html', server.url).href, { waitUntil: 'load' });
    assert.match(await help.title(), /помощ/);
    assert.deepEqual(await help.$$eval('img', (images) => images.filter((i) => !i.naturalWidth).map((i) => i.src)), []);
    await help.close();
    await page.close();
  } finally {
    await dense.close();
  }
});

test('a later visit keeps the help page unread, so that its link works with the server gone', { timeout: 60000 }, async () => {
  const server = await serve();
  const page = await browser.newPage();
  await page.goto(server.url, { waitUntil: 'load' });
  await keptOnce(page);
  await stored(page, 'the worker keeps what the first visit used', ['./', 'composer.wasm', 'help/banner.jpg']);
  await page.reload({ waitUntil: 'load' });
  await stored(page, 'the worker keeps the help page on a later visit', ['help/index.html', 'help/form1.png']);
  await server.close();
  const help = await browser.newPage();
  await help.goto(await page.$eval('#Label11', (link) => link.href), { waitUntil: 'load' });
  assert.match(await help.title(), /помощ/);
  await until(help, 'the help page\'s pictures have loaded', () => [...document.images].every((i) => i.complete));
  assert.deepEqual(await help.$$eval('img', (images) => images.filter((i) => !i.naturalWidth).map((i) => i.src)), []);
  await help.close();
  await page.close();
});

// A copy of the site as a plain host has it after a month: files a month old,
// served with no Cache-Control (heuristically fresh for days).
function monthOldCopy() {
  const folder = mkdtempSync(path.join(os.tmpdir(), 'korvena-site-'));
  cpSync(site, folder, { recursive: true });
  const monthAgo = new Date(Date.now() - 30 * 24 * 3600 * 1000);
  const age = (dir) => readdirSync(dir, { withFileTypes: true }).forEach((e) => {
    const file = path.join(dir, e.name);
    if (e.isDirectory()) age(file);
    utimesSync(file, monthAgo, monthAgo);
  });
  age(folder);
  return folder;
}

test('a rebuilt site reaches a returning visitor within two loads, from a server with no cache headers', { timeout: 60000 }, async () => {
  // The site as a plain host has it: files a month old, no Cache-Control.
  const folder = monthOldCopy();
  const server = await serve(folder, { plain: true });
  const page = await browser.newPage();
  await page.goto(server.url, { waitUntil: 'load' });
  await keptOnce(page);
  await stored(page, 'the first visit is kept', ['./']);
  await page.reload({ waitUntil: 'load' }); // from the worker, with the browser's HTTP cache warm
  // The rebuild: a changed page, and the worker named after the new contents.
  const index = path.join(folder, 'index.html');
  writeFileSync(index, readFileSync(index, 'utf8').replace('</head>', '<meta name="build" content="2">\n</head>'));
  const worker = path.join(folder, 'sw.js');
  writeFileSync(worker, readFileSync(worker, 'utf8').replace(/"korvena-[0-9a-f]+"/, '"korvena-rebuilt"'));
  // Other apps of the same origin, and this one served from another folder,
  // keep their offline stores.
  const others = ['другое-приложение', `korvena-0123456789abcdef ${new URL('../other/', server.url).href}`];
  await page.evaluate((names) => Promise.all(names.map((n) => caches.open(n))), others);
  await page.reload({ waitUntil: 'load' });
  await until(page, 'the page says a new version is ready', () => !document.getElementById('update').hidden);
  assert.match(await page.$eval('#update', (p) => p.textContent), /нова версия/);
  // The offer stands above the windows and covers none of them.
  assert.deepEqual(await covered(page, 'update'), []);
  await page.focus('#Edit1');
  await sendText(page, 'Набрано');
  await page.click('#update button');
  await until(page, 'the rebuilt page is shown', () => document.querySelector('meta[name="build"]')?.content === '2');
  assert.equal(await page.$eval('#Edit1', (e) => e.value), 'Набрано', 'what was typed is kept');
  const left = await page.evaluate(() => caches.keys());
  assert.deepEqual(others.filter((n) => !left.includes(n)), [], 'another app\'s cache deleted');
  await page.close();
  await server.close();
  rmSync(folder, { recursive: true, force: true });
});

test('what the worker keeps as it is first fetched is the server\'s copy, not an older one of the browser\'s cache', { timeout: 60000 }, async () => {
  const folder = monthOldCopy();
  const server = await serve(folder, { plain: true });
  const help = new URL('help/index.html', server.url).href;
  // The help page read before the worker was there: its picture is in the
  // browser's cache, fresh for days by its month-old date.
  const early = await browser.newPage();
  await early.goto(help, { waitUntil: 'load' });
  await early.close();
  const page = await browser.newPage();
  await page.goto(server.url, { waitUntil: 'load' });
  // The picture changes on the server (another size tells it apart), before
  // a second load (WebKit's) keeps the help page.
  cpSync(path.join(site, 'res/icon-192.png'), path.join(folder, 'help/form1.png'));
  await keptOnce(page);
  await stored(page, 'the first visit is kept', ['./']);
  const later = await browser.newPage();
  await later.goto(help, { waitUntil: 'load' });
  await until(later, 'the help page\'s picture has loaded', () => [...document.images].every((i) => i.complete));
  assert.equal(await later.$eval('img[src$="form1.png"]', (i) => i.naturalWidth), 192, 'the worker gave the browser\'s old copy');
  await stored(page, 'the worker keeps the help page', ['help/index.html', 'help/form1.png']);
  assert.equal(await page.evaluate(async () => {
    const name = (await caches.keys()).find((key) => key.startsWith('korvena-'));
    const kept = await (await caches.open(name)).match('help/form1.png');
    return (await createImageBitmap(await kept.blob())).width;
  }), 192, 'the worker kept the browser\'s old copy');
  await later.close();
  await page.close();
  await server.close();
  rmSync(folder, { recursive: true, force: true });
});

test('axe-core finds nothing to mend, with the output window closed and open', async () => {
  const server = await serve();
  const page = await openPage(browser, server.url);
  assert.deepEqual(await runAxe(page), []);
  await page.click('#Image2');
  await until(page, 'the output window is shown', () => !document.getElementById('Form2').hidden);
  assert.deepEqual(await runAxe(page), []);
  await page.close();
  server.close();
});

// The page's strict policy draws warnings that misread it (its own styles
// and scripts are files of the same origin); the help page has no policy and
// gets no warning either.
test('the Nu Html Checker finds no error in the page, nor error or warning in the help page', once, () => {
  const jar = path.join(path.dirname(require.resolve('vnu-jar/package.json')), 'build/dist/vnu.jar');
  const check = (page, ...flags) => {
    try {
      execFileSync('java', ['-jar', jar, ...flags, '--format', 'text', path.join(site, page)], { stdio: 'pipe' });
      return '';
    } catch (error) {
      return `${error.stdout}${error.stderr}`;
    }
  };
  assert.equal(check('index.html', '--errors-only'), '');
  assert.equal(check('help/index.html'), '');
});

test('the help page reads on a 320 px phone and passes axe-core', async () => {
  const server = await serve();
  const dense = await browserAt(browser, 2);
  try {
    const page = await dense.browser.newPage();
    await page.setViewport(phone(320, 640, 2));
    await page.goto(new URL('help/index.html', server.url).href, { waitUntil: 'load' });
    const layout = await page.evaluate(() => ({
      width: document.documentElement.scrollWidth,
      viewport: document.querySelector('meta[name="viewport"]')?.content,
      wider: [...document.body.querySelectorAll('*')]
        .filter((e) => e.getBoundingClientRect().right > window.innerWidth + 0.5)
        .map((e) => e.tagName),
    }));
    assert.match(layout.viewport ?? '', /width=device-width/);
    assert.deepEqual(layout.wider, [], 'nothing reaches past the screen\'s edge');
    assert.ok(layout.width <= 320, `the page is ${layout.width} px wide on a 320 px screen`);
    assert.deepEqual(await runAxe(page), []);
    await page.close();
  } finally {
    await dense.close();
    await server.close();
  }
});

test('the server says so when its port is taken, and ends without a traceback', once, async () => {
  const first = await serve();
  const { port } = new URL(first.url);
  try {
    const second = spawnSync('python3', [path.join(root, 'web/serve.py'), site, '--port', port], { encoding: 'utf8', timeout: 20000 });
    assert.equal(second.status, 1);
    assert.match(second.stderr, new RegExp(`port ${port} is taken.*make web-run PORT=`));
    assert.doesNotMatch(second.stderr, /Traceback/);
  } finally {
    await first.close();
  }
});

// Every file of the site, by its path in the site.
const siteFiles = (dir = site, top = dir) => readdirSync(dir, { withFileTypes: true }).flatMap((e) => (e.isDirectory()
  ? siteFiles(path.join(dir, e.name), top) : [path.relative(top, path.join(dir, e.name))]));

test('the licence notes name every file the folder holds, and no other', once, () => {
  const readme = readFileSync(path.join(site, 'LICENSES/README.txt'), 'utf8');
  const files = siteFiles();
  const named = readme.split(/[\s,]+/).filter((word) => /^[\w@.-]+(\/[\w@.-]+)*\.[a-z]+$/.test(word));
  assert.deepEqual(files.filter((f) => !f.startsWith('LICENSES/')).sort(), [...new Set(named)].sort());
});

test('the zip holds the folder, file for file', once, () => {
  const zip = path.join(site, '../dist', readdirSync(path.join(site, '../dist')).find((f) => f.endsWith('-web.zip')));
  const listing = execFileSync('python3', ['-c', `
import hashlib, sys, zipfile
for info in zipfile.ZipFile(sys.argv[1]).infolist():
    if info.is_dir(): continue
    data = zipfile.ZipFile(sys.argv[1]).read(info)
    print(info.filename.split('/', 1)[1], hashlib.sha256(data).hexdigest())`, zip]).toString().trim().split('\n').sort();
  const files = siteFiles().map((f) => `${f} ${createHash('sha256').update(readFileSync(path.join(site, f))).digest('hex')}`);
  assert.deepEqual(listing, files.sort());
});

test('offline, a screen of another density still gets its pictures from what one visit kept', { skip: engine === 'webkit' && 'a WebKit started at another density has a profile of its own' }, async () => {
  const server = await serve();
  const page = await openPage(browser, server.url);
  await stored(page, 'the worker keeps the pictures of density 1', ['help/banner.jpg', 'res/done.jpg']);
  await server.close();
  for (const density of [2, 1.5]) {
    const dense = await browser.newPage();
    await dense.setViewport({ width: 1366, height: 768, deviceScaleFactor: density });
    await dense.goto(server.url, { waitUntil: 'load' });
    await until(dense, `every picture has loaded at density ${density}`, () => [...document.images].every((i) => i.complete));
    const broken = await dense.$$eval('img', (images) => images.filter((i) => !i.naturalWidth).map((i) => i.currentSrc));
    assert.deepEqual(broken, [], `density ${density}`);
    // Drawn at the designed size, whichever file stood in.
    assert.deepEqual(await dense.$eval('#Image2 img', (i) => [i.width, i.height]), [120, 35]);
    await dense.close();
  }
  await page.close();
});

test('a first visit from a plain server fetches each file once, within 100 KB gzipped at density 2', { skip: lacks('cdp') }, async () => {
  const log = path.join(os.tmpdir(), `korvena-first-visit-${process.pid}.log`);
  rmSync(log, { force: true });
  const server = await serve(site, { log, plain: true });
  const dense = await browser.newPage();
  await dense.setViewport(phone(412, 915, 2));
  await dense.goto(server.url, { waitUntil: 'load' });
  await composerReady(dense);
  await stored(dense, 'the worker keeps what the page used', ['./', 'composer.wasm', 'res/banner@2x.jpg', 'res/done@2x.jpg']);
  await server.close();
  const sent = readFileSync(log, 'utf8').split('\n').map((line) => /"GET ([^ ?]+)[^"]*" 200/.exec(line)?.[1]).filter(Boolean);
  rmSync(log, { force: true });
  const twice = sent.filter((file, i) => sent.indexOf(file) !== i);
  assert.deepEqual(twice, [], 'sent more than once');
  const prefix = new URL(server.url).pathname;
  const gzipped = sent.map((file) => {
    const rel = decodeURIComponent(file.slice(prefix.length)) || 'index.html';
    return gzipSync(readFileSync(path.join(site, rel.endsWith('/') ? `${rel}index.html` : rel)), { level: 9 }).length;
  }).reduce((a, b) => a + b, 0);
  assert.ok(gzipped <= 100000, `${gzipped} B gzipped in ${sent.length} files: ${sent.join(' ')}`);
  assert.ok(!sent.some((f) => /banner\.jpg|done\.jpg|@1\.5x/.test(f)), `pictures of another density: ${sent.join(' ')}`);
  assert.ok(!sent.some((f) => /help\/index\.html|form1\.png/.test(f)), `the help page, unread: ${sent.join(' ')}`);
  await dense.close();
});

test('a first visit sends the page\'s script and its composer once, in a browser that keeps no copies too, and a load after it works offline', { timeout: 60000 }, async () => {
  const log = path.join(os.tmpdir(), `korvena-no-copies-${process.pid}.log`);
  rmSync(log, { force: true });
  const server = await serve(site, { log, plain: true });
  const prefix = new URL(server.url).pathname;
  const sent = () => readFileSync(log, 'utf8').split('\n')
    .map((line) => /"GET ([^ ?]+)[^"]*" 200/.exec(line)?.[1]).filter(Boolean)
    .map((file) => decodeURIComponent(file.slice(prefix.length)) || 'index.html');
  const page = await browser.newPage();
  await page.goto(server.url, { waitUntil: 'load' });
  await composerReady(page);
  // The worker has installed once it controls the page.
  await until(page, 'the service worker controls the page', () => Boolean(navigator.serviceWorker.controller));
  const first = sent();
  const again = first.filter((file, i) => first.indexOf(file) !== i && ['page.js', 'composer.js', 'composer.wasm'].includes(file));
  assert.deepEqual(again, [], `sent again: ${first.join(' ')}`);
  const gzipped = first.reduce((sum, file) => sum + gzipSync(readFileSync(path.join(site, file)), { level: 9 }).length, 0);
  assert.ok(gzipped <= 100000, `${gzipped} B gzipped in ${first.length} files: ${first.join(' ')}`);
  await page.reload({ waitUntil: 'load' });
  await stored(page, 'the worker keeps the page and its pictures',
    ['./', 'page.js', 'composer.js', 'composer.wasm', 'help/banner.jpg', 'res/done.jpg']);
  await server.close();
  await page.reload({ waitUntil: 'load' });
  await composerReady(page);
  assert.deepEqual(await page.$$eval('img', (images) => images.filter((i) => !i.naturalWidth).map((i) => i.src)), [],
    'a picture is missing offline');
  await page.close();
  rmSync(log, { force: true });
});

// The generator as the build runs it, into a folder of the test's own;
// what its page gives as the build.
function generate(out, author) {
  const build = path.join(site, '..');
  const cache = readFileSync(path.join(build, 'CMakeCache.txt'), 'utf8');
  const cached = (name) => new RegExp(`^${name}:FILEPATH=(.*)$`, 'm').exec(cache)[1];
  execFileSync('python3', [path.join(root, 'web/generate.py'), '--wasm-dir', path.join(build, 'web'),
    '--lists', path.join(build, 'web/lists.json'), `--author=${author}`, '--about-section', 'licence',
    '--identity', path.join(build, 'identity.json'), '--out', out, '--zip', `${out}.zip`,
    '--runtime-notice', cached('KORVENA_EMSCRIPTEN_COPYRIGHT'), '--gumbo-notice', cached('KORVENA_GUMBO_NOTICE')],
  { stdio: 'pipe' });
  return /<meta name="korvena-build" content="([^"]*)"/.exec(readFileSync(path.join(out, 'index.html'), 'utf8'))[1];
}

test('a change of the page alone is a new build, also for a visitor without a worker', once, () => {
  const folder = mkdtempSync(path.join(os.tmpdir(), 'korvena-builds-'));
  try {
    const outs = ['a', 'b'].map((name) => path.join(folder, name));
    const builds = outs.map((out, i) => generate(out, `https://${['a', 'b'][i]}.example/`));
    const bytes = (out, f) => readFileSync(path.join(out, f)).toString('base64');
    const changed = siteFiles(outs[0]).filter((f) => bytes(outs[0], f) !== bytes(outs[1], f));
    assert.deepEqual(changed.sort(), ['index.html', 'sw.js'], 'the two builds differ in more than the page');
    assert.notEqual(builds[0], builds[1]);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});

// Firefox with service workers off (as some private modes have it) keeps a
// page a plain server sent a month-old date for days. Chromium revalidates
// a page it opens again, so it never shows the old one, and its workers can
// only be bypassed; WebDriver cannot turn WebKit's off.
const workersOff = {
  skip: engine !== 'firefox' && `only Firefox can be started with its service workers off and keeps the old page (${engine})`,
};
test('without a service worker a returning visitor is offered a rebuilt site, and keeps what was typed', workersOff, async () => {
  const folder = monthOldCopy();
  const server = await serve(folder, { plain: true });
  const noWorkers = await launch({ workers: false });
  // A visit in a tab of its own, as a returning visitor comes (the same
  // address again in the same tab is a reload, which asks the server).
  const visit = async () => {
    const tab = await noWorkers.newPage();
    await tab.goto(server.url, { waitUntil: 'load' });
    await composerReady(tab);
    await until(tab, 'the page has asked the server for its build',
      () => performance.getEntriesByName('korvena-build-checked').length > 0);
    return tab;
  };
  await (await visit()).close();
  const index = path.join(folder, 'index.html');
  writeFileSync(index, readFileSync(index, 'utf8').replace(/(name="korvena-build" content=")[^"]*/, '$1rebuilt')
    .replace('</head>', '<meta name="build" content="2">\n</head>'));
  const page = await visit();
  assert.equal(await page.evaluate(() => document.querySelector('meta[name="build"]')), null,
    'the browser\'s cache gave the old page (else there is nothing to offer)');
  await until(page, 'the page offers the new version', () => !document.getElementById('update').hidden);
  await page.focus('#Edit1');
  await sendText(page, 'Набрано');
  await page.select('#ComboBox1', '2');
  await page.click('#update button');
  await until(page, 'the new version is shown', () => document.querySelector('meta[name="build"]')?.content === '2');
  await composerReady(page);
  assert.deepEqual(await page.$$eval('#Edit1, #ComboBox1', (cs) => cs.map((c) => c.value)), ['Набрано', '2']);
  await page.close();
  await noWorkers.close();
  await server.close();
  rmSync(folder, { recursive: true, force: true });
});
