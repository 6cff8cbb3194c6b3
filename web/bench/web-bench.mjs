// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// The web page's weight and speed, in headless chromium (make web-bench):
//  1. every byte a first visit downloads from a plain server, as sent and
//     gzipped, pictures included, at density 1 and 2;
//  2. first paint and the time until the page takes input, beside a static
//     page showing the same two pictures, measured in the same run;
//  3. Lighthouse's scores on the served folder;
//  4. a 1 MiB description: Done to the lines painted, and the longest task;
//  5. reading a 15 MiB page dropped on the page: the time, and the memory of
//     the tab's processes before, at most during, and once the read is shown.
// Figures, not verdicts: each line says the goal it is held against.
import { mkdirSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync, copyFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import lighthouse, { desktopConfig } from 'lighthouse';
import { engine, launch, serve, site } from '../test/browser.mjs';

const runs = Number(process.env.KORVENA_WEB_RUNS || 21);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const say = (text) => console.log(text);
const verdict = (ok) => (ok ? 'within the goal' : 'OVER THE GOAL');

// 1. A first visit in a fresh profile, from a plain static server (no gzip,
// no Cache-Control), at density 1 and 2, until the service worker has
// stored what it keeps; the server's log names every file sent, and each
// time a file is sent counts, as the browser transfers it.
// With KORVENA_WEB_PRIVATE=1, in the engine's private mode, which keeps no
// HTTP cache for the worker to share: Chromium's incognito context,
// Firefox's private browsing; WebKit's driven browser is ephemeral always.
const privately = process.env.KORVENA_WEB_PRIVATE === '1';
async function firstVisitWeight() {
  say(`1. First visit from a plain server in ${engine}${privately ? ', private' : ''} (every file as often as it is sent):`);
  say('   density  files  bytes sent  gzip -9');
  const rows = [];
  for (const density of [1, 2]) {
    const log = path.join(os.tmpdir(), `korvena-web-bench-${process.pid}.log`);
    rmSync(log, { force: true });
    const server = await serve(site, { log, plain: true });
    const browser = await launch({ density, privately });
    const page = privately && engine === 'chromium'
      ? await (await browser.createBrowserContext()).newPage()
      : await browser.newPage();
    await page.setViewport({ width: 412, height: 915, deviceScaleFactor: density, isMobile: true, hasTouch: true });
    await page.goto(server.url, { waitUntil: 'load' });
    await page.waitForFunction(async () => {
      if (document.documentElement.dataset.composer !== 'ready') return false;
      await navigator.serviceWorker.ready;
      const name = (await caches.keys()).find((key) => key.startsWith('korvena-'));
      const cache = name && (await caches.open(name));
      if (!cache) return false;
      // A browser that kept no copies: the worker stores the shell as it is next fetched.
      if (!(await cache.match('./'))) return true;
      return (await Promise.all([...document.images].map((i) => cache.match(i.currentSrc)))).every(Boolean);
    }, { timeout: 60000 });
    // (The server first: the browser is what keeps Node waiting for it.)
    await server.close();
    await browser.close();
    const files = [];
    for (const line of readFileSync(log, 'utf8').split('\n')) {
      const match = /"GET ([^ ?]+)[^"]*" 200/.exec(line);
      if (!match) continue;
      // Paths as the site's own, below the folder it is served under.
      const served = match[1].slice(new URL(server.url).pathname.length - 1);
      const file = served.endsWith('/') ? `${served}index.html` : served;
      const bytes = readFileSync(path.join(site, decodeURIComponent(file)));
      files.push({ file, raw: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length });
    }
    rmSync(log, { force: true });
    const raw = files.reduce((a, f) => a + f.raw, 0);
    const gzip = files.reduce((a, f) => a + f.gzip, 0);
    rows.push({ density, files, raw, gzip });
    say(`   ${String(density).padStart(7)}  ${String(files.length).padStart(5)}  ${(raw / 1000).toFixed(1).padStart(7)} KB  ${(gzip / 1000).toFixed(1).padStart(5)} KB`);
  }
  for (const { density, files } of rows) {
    say(`   density ${density}: ${files.map((f) => `${f.file.slice(1)} ${f.raw}`).join(', ')}`);
  }
  const worst = Math.max(...rows.map((r) => r.gzip));
  say(`   gzipped at density 2: ${(rows[1].gzip / 1000).toFixed(1)} KB (goal ≤ 100 KB: ${verdict(worst <= 100000)})`);
}

// A static page with the same two pictures where the window shows them.
function makeStaticTwin() {
  const folder = path.join(os.tmpdir(), `korvena-static-${process.pid}`);
  mkdirSync(path.join(folder, 'res'), { recursive: true });
  mkdirSync(path.join(folder, 'help'), { recursive: true });
  for (const file of ['help/banner.jpg', 'res/done.jpg']) copyFileSync(path.join(site, file), path.join(folder, file));
  writeFileSync(path.join(folder, 'index.html'), `<!DOCTYPE html>
<html lang="bg"><head><meta charset="utf-8"><title>Корвена</title>
<meta name="viewport" content="width=device-width, initial-scale=1"></head>
<body style="margin:0;background:#3a4a5c"><div style="position:absolute;left:478px;top:36px;width:408px;height:449px;background:#000">
<img src="help/banner.jpg" width="290" height="40" alt="Корвена" style="position:absolute;left:56px;top:0">
<img src="res/done.jpg" width="120" height="35" alt="ГОТОВО" style="position:absolute;left:0;top:408px">
</div></body></html>
`);
  return folder;
}

// 2. Each run in a fresh browser context (no cache, no service worker),
// the two pages taking turns.
async function paintAndInput() {
  const twin = makeStaticTwin();
  const ours = await serve(site);
  const theirs = await serve(twin);
  const browser = await launch();
  const times = { ours: { paint: [], input: [] }, static: { paint: [], input: [] }, ready: [] };
  const measure = async (url, which) => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 1366, height: 768 });
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForFunction(() => performance.getEntriesByName('first-paint').length);
    if (which === 'ours') await page.waitForFunction(() => performance.getEntriesByName('korvena-ready').length);
    // Long tasks so far; the page is quiet after a second of none.
    await new Promise((resolve) => setTimeout(resolve, 1000));
    const [paint, input] = await page.evaluate(() => new Promise((resolve) => {
      new PerformanceObserver((list) => {
        const fp = performance.getEntriesByName('first-paint')[0].startTime;
        const nav = performance.getEntriesByType('navigation')[0];
        const busy = list.getEntries().map((t) => t.startTime + t.duration);
        // Takes input: its handlers are in place (the document is parsed
        // and its scripts have run) and no long task holds the main thread
        // any more; a Done pressed before the composer is ready waits for it.
        resolve([fp, Math.max(nav.domContentLoadedEventEnd, fp, ...busy)]);
      }).observe({ type: 'longtask', buffered: true });
      setTimeout(() => resolve([performance.getEntriesByName('first-paint')[0].startTime,
        Math.max(performance.getEntriesByType('navigation')[0].domContentLoadedEventEnd,
          performance.getEntriesByName('first-paint')[0].startTime)]), 200);
    }));
    if (which === 'ours') times.ready.push(await page.evaluate(() => performance.getEntriesByName('korvena-ready')[0].startTime));
    times[which].paint.push(paint);
    times[which].input.push(input);
    await context.close();
  };
  for (let i = 0; i < runs; ++i) {
    await measure(theirs.url, 'static');
    await measure(ours.url, 'ours');
  }
  await browser.close();
  ours.close();
  theirs.close();
  rmSync(twin, { recursive: true, force: true });
  say(`2. First paint and input, median of ${runs} cold visits each, 1366 x 768:`);
  for (const metric of ['paint', 'input']) {
    const a = median(times.ours[metric]);
    const b = median(times.static[metric]);
    const name = metric === 'paint' ? 'first paint' : 'takes input';
    say(`   ${name.padEnd(12)} Корвена ${a.toFixed(1)} ms, static page ${b.toFixed(1)} ms: ${(a / b).toFixed(2)}x (goal ≤ 1.2x: ${verdict(a / b <= 1.2)})`);
  }
  say(`   (the composer itself stands ready at ${median(times.ready).toFixed(1)} ms)`);
}

// 3. Lighthouse, with its default (mobile, throttled) and desktop settings.
async function lighthouseScores() {
  const server = await serve(site);
  say('3. Lighthouse 12 (goals: performance ≥ 95, accessibility 100, best practices 100):');
  for (const [label, config] of [['mobile', undefined], ['desktop', desktopConfig]]) {
    const browser = await launch();
    const page = await browser.newPage();
    const result = await lighthouse(server.url, {
      logLevel: 'error',
      onlyCategories: ['performance', 'accessibility', 'best-practices'],
    }, config, page);
    const scores = Object.values(result.lhr.categories).map((c) => `${c.title} ${Math.round(c.score * 100)}`);
    const lcp = result.lhr.audits['largest-contentful-paint'].displayValue;
    say(`   ${label.padEnd(8)} ${scores.join(', ')} (largest contentful paint ${lcp})`);
    for (const id of ['accessibility', 'best-practices']) {
      for (const ref of result.lhr.categories[id].auditRefs) {
        const audit = result.lhr.audits[ref.id];
        if (ref.weight > 0 && audit.score !== null && audit.score < 1) say(`            failed: ${audit.id}: ${audit.title}`);
      }
    }
    await browser.close();
  }
  server.close();
}

// 4. A description of 1 MiB: from the click on Done to the frame that
// shows the lines, and the longest task on the way.
async function largeDescription() {
  const server = await serve(site);
  const browser = await launch();
  const page = await browser.newPage();
  await page.setViewport({ width: 1366, height: 768 });
  await page.goto(server.url, { waitUntil: 'load' });
  await page.waitForFunction(() => performance.getEntriesByName('korvena-ready').length);
  const samples = [];
  for (let i = 0; i < 5; ++i) {
    samples.push(await page.evaluate(async () => {
      const frame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));
      // The description is pasted first, and shown in its box.
      const memo = document.getElementById('Memo1');
      memo.value = 'Описание на сайта с кирилица, "кавички" & <знаци>. '.repeat(20000).slice(0, 1 << 20);
      await frame();
      await frame();
      performance.clearMeasures('korvena-compose');
      const tasks = [];
      const observer = new PerformanceObserver((list) => tasks.push(...list.getEntries().map((e) => e.duration)));
      observer.observe({ type: 'longtask' });
      const start = performance.now();
      document.getElementById('Image2').click();
      await new Promise((resolve) => {
        const check = () => (document.getElementById('Form2-Memo1').value.length > 1 << 20
          ? frame().then(resolve) : setTimeout(check));
        check();
      });
      const shown = performance.now() - start;
      // A key typed right after is handled at once.
      const keyStart = performance.now();
      await new Promise((resolve) => {
        const edit = document.getElementById('Edit1');
        edit.addEventListener('input', resolve, { once: true });
        edit.focus();
        edit.setRangeText('x');
        edit.dispatchEvent(new Event('input'));
      });
      const keyDelay = performance.now() - keyStart;
      await new Promise((resolve) => setTimeout(resolve, 100));
      observer.disconnect();
      const compose = performance.getEntriesByName('korvena-compose')[0].duration;
      document.getElementById('Form2').hidden = true;
      return { compose, shown, longest: Math.max(0, ...tasks), keyDelay };
    }));
  }
  await browser.close();
  server.close();
  const shown = median(samples.map((s) => s.shown));
  const compose = median(samples.map((s) => s.compose));
  say(`4. 1 MiB description, median of ${samples.length}: its lines given in ${compose.toFixed(0)} ms `
    + `(goal ≤ 250 ms: ${verdict(compose <= 250)}); Done to the lines painted ${shown.toFixed(0)} ms, `
    + `longest task ${median(samples.map((s) => s.longest)).toFixed(0)} ms (the browser laying out the text box); `
    + `a key after it handled in ${median(samples.map((s) => s.keyDelay)).toFixed(1)} ms`);
}

// The resident memory, in MiB, of the browser's renderer processes (the
// page and its workers run there), as Linux counts it.
function rendererMiB(browserPid) {
  const parents = new Map();
  const renderers = [];
  for (const pid of readdirSync('/proc').filter((name) => /^[0-9]+$/.test(name))) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      parents.set(pid, stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=renderer')) renderers.push(pid);
    } catch {
      // gone meanwhile
    }
  }
  const ours = (pid) => {
    for (let at = pid; at && at !== '1'; at = parents.get(at)) if (at === String(browserPid)) return true;
    return false;
  };
  let kib = 0;
  for (const pid of renderers.filter(ours)) {
    try {
      kib += Number(/VmRSS:\s+([0-9]+)/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'))?.[1] ?? 0);
    } catch {
      // gone meanwhile
    }
  }
  return kib / 1024;
}

// 5. A 15 MiB page (the desktop benchmark's: META lines, then paragraphs and
// links), made in the page once, dropped on it twice: the renderer
// processes' memory sampled throughout, and once more after the read with
// the page's garbage collected, when it has stopped falling.
async function readerMemory() {
  const server = await serve(site);
  const browser = await launch();
  const browserPid = browser.process().pid;
  const page = await browser.newPage();
  await page.goto(server.url, { waitUntil: 'load' });
  await page.waitForFunction(() => document.documentElement.dataset.composer === 'ready', { timeout: 60000 });
  await page.evaluate(() => {
    const parts = ['<!DOCTYPE html><html><head><meta charset=utf-8><meta name=author content="Иван"></head><body>\n'];
    for (let i = 0, size = parts[0].length; size < 15 << 20; i += 1) {
      parts.push(`<div class="row"><p>Параграф ${i} с <a href="/страница/${i}">връзка</a> и <b>удебелен</b> текст.</p></div>\n`);
      size += parts.at(-1).length;
    }
    parts.push('</body></html>\n');
    window.bigPage = new File(parts, 'голяма.html', { type: 'text/html' });
  });
  const session = await page.target().createCDPSession();
  const settled = async () => {
    let now = rendererMiB(browserPid);
    for (let tries = 0; tries < 40; tries += 1) {
      await session.send('HeapProfiler.collectGarbage');
      await new Promise((resolve) => setTimeout(resolve, 250));
      const next = rendererMiB(browserPid);
      if (next > now - 1) return next;
      now = next;
    }
    return now;
  };
  const before = await settled();
  const rows = [];
  for (let read = 1; read <= 2; read += 1) {
    let peak = 0;
    const sampler = setInterval(() => { peak = Math.max(peak, rendererMiB(browserPid)); }, 50);
    const ms = await page.evaluate(async () => {
      delete document.documentElement.dataset.reading;
      const start = performance.now();
      const transfer = new DataTransfer();
      transfer.items.add(window.bigPage);
      const target = document.getElementById('Form1');
      for (const type of ['dragenter', 'dragover', 'drop']) {
        target.dispatchEvent(new DragEvent(type, { dataTransfer: transfer, bubbles: true, cancelable: true }));
      }
      await new Promise((resolve) => {
        const check = () => (['read', 'refused'].includes(document.documentElement.dataset.reading)
          ? resolve() : setTimeout(check, 10));
        check();
      });
      return performance.now() - start;
    });
    clearInterval(sampler);
    rows.push({ read, ms, peak, after: await settled() });
  }
  await browser.close();
  server.close();
  say(`5. A 15 MiB page read in the tab: renderer processes ${before.toFixed(0)} MiB before, the page made`);
  for (const { read, ms, peak, after } of rows) {
    say(`   read ${read}: shown in ${ms.toFixed(0)} ms, at most ${peak.toFixed(0)} MiB, ${after.toFixed(0)} MiB after `
      + `(goal: back near ${before.toFixed(0)} MiB: ${verdict(after <= before + 30)})`);
  }
}

statSync(path.join(site, 'index.html'));
say(`Корвена web page benchmark, ${new Date().toISOString()}, ${os.cpus().length} cores, chromium ${process.env.CHROMIUM || '/usr/bin/chromium'}`);
const only = process.env.KORVENA_WEB_BENCH_ONLY;
if (!only || only === '1') await firstVisitWeight();
if (engine !== 'chromium') process.exit(0); // the rest is Chromium's alone
if (!only || only === '2') await paintAndInput();
if (!only || only === '3') await lighthouseScores();
if (!only || only === '4') await largeDescription();
if (!only || only === '5') await readerMemory();
