// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// Opening an existing page on the web: dropped onto the page or picked with
// Ctrl+O, its values fill the fields and Done gives its lines; a failed read
// keeps the fields. And the reader held against the browser's own parser:
// for each page of a table, the browser's META elements (decoded and parsed
// by the engine itself: its encoding sniffing, its DOMParser) against what
// the compiled reader finds.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, truncateSync, utimesSync, writeFileSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { engine, keptOnce, lacks, launch, openPage, phone, sendText, serve, site, stored, until, wasmDir } from './browser.mjs';

let server;
let browser;
before(async () => {
  server = await serve();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  server?.close();
});

// An older Bulgarian page, saved as windows-1251.
const cp1251 = (text) => Buffer.from([...text].map((c) => {
  const code = c.codePointAt(0);
  return code < 0x80 ? code : 0xC0 + 'АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя'.indexOf(c);
}));
const oldPage = cp1251('<html><head><meta http-equiv="Content-Type" content="text/html; charset=windows-1251">'
  + '<meta name="robots" content="noindex"><meta name="revisit-after" content="14 days">'
  + '<meta name="description" content="Първи ред\nВтори ред"><meta name="Author" content="Иван"></head></html>');

// Drops a file of these bytes onto the page, as a file manager's drag does.
const drop = (page, bytes, name) => page.evaluate((data, fileName) => {
  const transfer = new DataTransfer();
  transfer.items.add(new File([new Uint8Array(data)], fileName, { type: 'text/html' }));
  const target = document.getElementById('Form1');
  for (const type of ['dragenter', 'dragover', 'drop']) {
    target.dispatchEvent(new DragEvent(type, { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }
}, [...bytes], name);

// What a drag of these items over the middle of a control leaves: whether
// the page took the drop from the browser, and the effect it offers.
const dragOnto = (page, id, items) => page.evaluate((controlId, list) => {
  const transfer = new DataTransfer();
  for (const [kind, value, name] of list) {
    if (kind === 'file') transfer.items.add(new File([new Uint8Array(value)], name, { type: 'text/html' }));
    else transfer.items.add(value, kind);
  }
  const control = document.getElementById(controlId);
  const box = control.getBoundingClientRect();
  const at = { clientX: box.x + box.width / 2, clientY: box.y + box.height / 2 };
  const target = document.elementFromPoint(at.clientX, at.clientY);
  const seen = {};
  for (const type of ['dragenter', 'dragover', 'drop']) {
    const event = new DragEvent(type, { dataTransfer: transfer, bubbles: true, cancelable: true, ...at });
    target.dispatchEvent(event);
    seen[type] = { taken: event.defaultPrevented, effect: transfer.dropEffect };
  }
  return seen;
}, id, items);

// A browser whose own file picker is not there (Firefox's, WebKit's): Ctrl+O
// opens the file input's, which the driver answers.
const noPicker = () => { window.showOpenFilePicker = undefined; };

const fields = (page) => page.evaluate(() => Object.fromEntries(
  [...document.querySelectorAll('#Form1 [data-field]')].map((c) => [c.id, c.value])));
// Where the status line is not seen, on the screen and uncovered: '' when
// it is.
const unseenLine = (page) => page.$eval('#reading', (line) => {
  const r = line.getBoundingClientRect();
  const style = getComputedStyle(line);
  const at = document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2);
  if (line.hidden || style.visibility !== 'visible' || Number(style.opacity) === 0) return 'it is hidden';
  if (!(r.width > 0 && r.height > 0)) return `it is ${r.width} x ${r.height} px`;
  if (r.top < 0 || r.left < 0 || r.bottom > innerHeight || r.right > innerWidth) {
    return `it stands at ${r.left},${r.top}..${r.right},${r.bottom} of a ${innerWidth} x ${innerHeight} screen`;
  }
  return line.contains(at) ? '' : `it is covered by ${at?.id || at?.tagName}`;
});
// A read's outcome, once the status line says it where the user sees it.
const read = async (page, outcome) => {
  await until(page, `the page is ${outcome}`, (want) => document.documentElement.dataset.reading === want, outcome);
  assert.equal(await unseenLine(page), '', `the status line is not seen once the page is ${outcome}`);
};

describe('opening a page', () => {
  test('a page dropped onto the page fills the fields, says so, and Done gives its lines', async () => {
    const page = await openPage(browser, server.url);
    await drop(page, oldPage, 'стара.html');
    await read(page, 'read');
    const said = await page.$eval('#reading span', (s) => s.textContent);
    assert.match(said, /„стара\.html“: Прочетени са 5 от осемте стойности \(кодиране windows-1251\)/);
    assert.equal(await page.$eval('#reading', (p) => p.getAttribute('role')), 'status');
    await page.click('#Image2');
    await until(page, 'the output window is shown', () => !document.getElementById('Form2').hidden);
    assert.equal(await page.$eval('#Form2-Memo1', (box) => box.value),
      '<META http-equiv="Content-Type" content="text/html; charset=windows-1251">\n'
      + '<META name="description" content="Първи ред\nВтори ред">\n'
      + '<META name="revisit-after" content="14 days">\n<META name="robots" content="noindex">\n'
      + '<META name="Author" content="Иван">\n');
    assert.equal(await page.$eval('#Label13', (l) => l.textContent), '14');
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  // Decoded by the browser's own TextDecoder, in the reader's worker.
  test('a page in shift_jis, as Корвена composes it, reads back with its Japanese and Bulgarian', async () => {
    const page = await openPage(browser, server.url);
    const composed = Buffer.concat([
      Buffer.from('<META http-equiv="Content-Type" content="text/html; charset=shift_jis">\n<META name="Author" content="'),
      Buffer.from('8e52936320844984728470847e', 'hex'), Buffer.from('">\n')]);
    await drop(page, composed, 'яп.html');
    await read(page, 'read');
    assert.match(await page.$eval('#reading span', (s) => s.textContent), /\(кодиране shift_jis\)/);
    assert.equal((await fields(page)).Edit1, '山田 Иван');
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  // A module's memory only grows: a reader kept after a big page's read
  // holds the tab's memory to the page's close; a small page's is kept.
  test('a reader that a big page left big is ended with its answer, and the next page is read afresh',
    { skip: engine !== 'chromium' && 'Chromium tells of its workers' }, async () => {
      const page = await openPage(browser, server.url);
      const readers = () => page.workers().filter((w) => w.url().includes('reader-worker.js'));
      await drop(page, oldPage, 'малка.html');
      await read(page, 'read');
      assert.equal(readers().length, 1, 'the reader of a small page is kept');
      for (const name of ['първа.html', 'втора.html']) {
        const ended = new Promise((resolve, reject) => {
          const timer = setTimeout(() => reject(new Error(`${name}: the reader still runs after 20 s`)), 20000);
          page.on('workerdestroyed', function gone(worker) {
            if (!worker.url().includes('reader-worker.js')) return;
            clearTimeout(timer);
            page.off('workerdestroyed', gone);
            resolve();
          });
        });
        // 8 MiB of markup, made in the page.
        await page.evaluate((head, fileName) => {
          delete document.documentElement.dataset.reading;
          const file = new File([new Uint8Array(head), '<p>x<b>y</b></p>'.repeat(1 << 19)], fileName);
          const transfer = new DataTransfer();
          transfer.items.add(file);
          for (const type of ['dragenter', 'dragover', 'drop']) {
            document.getElementById('Form1').dispatchEvent(
              new DragEvent(type, { dataTransfer: transfer, bubbles: true, cancelable: true }));
          }
        }, [...oldPage], name);
        await read(page, 'read');
        assert.match(await page.$eval('#reading span', (s) => s.textContent), new RegExp(`„${name}“`));
        await ended;
        assert.equal(readers().length, 0, name);
      }
      await page.close();
    });

  test('a picture, an empty file or a page without META lines is refused and the fields stay', async () => {
    const page = await openPage(browser, server.url);
    await page.focus('#Edit1');
    await page.keyboard.type('Моят автор');
    const before = await fields(page);
    for (const [bytes, said] of [
      [Buffer.from('89504e470d0a1a0a0000000d49484452', 'hex'), 'картина (PNG)'],
      [Buffer.alloc(0), 'празен'],
      [Buffer.from('<p>no meta here'), 'няма META'],
    ]) {
      await drop(page, bytes, 'x.html');
      await read(page, 'refused');
      const text = await page.$eval('#reading span', (s) => s.textContent);
      assert.ok(text.includes(said), text);
      assert.deepEqual(await fields(page), before);
      await page.evaluate(() => { delete document.documentElement.dataset.reading; });
    }
    await page.close();
  });

  test('a file past the reader\'s limit is refused unread, in the reader\'s own words', async () => {
    const page = await openPage(browser, server.url);
    await page.evaluate(() => {
      const transfer = new DataTransfer();
      // One byte past the limit; the blob's parts are one block held many times.
      const block = new Uint8Array(1 << 20);
      const parts = [...Array(128).fill(block), new Uint8Array(1)];
      transfer.items.add(new File(parts, 'голяма.html', { type: 'text/html' }));
      for (const type of ['dragenter', 'dragover', 'drop']) {
        document.body.dispatchEvent(new DragEvent(type, { dataTransfer: transfer, bubbles: true, cancelable: true }));
      }
    });
    await read(page, 'refused');
    assert.match(await page.$eval('#reading span', (s) => s.textContent), /^Файлът „голяма\.html“ е по-голям от 128 MiB: за толкова голяма страница паметта/);
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test('a page dropped on any field is read there, and a web link is taken nowhere', async () => {
    const page = await openPage(browser, server.url);
    for (const id of ['ComboBox2', 'Edit3', 'Memo1', 'ComboBox1', 'ComboBox3', 'Edit4', 'Edit1', 'Image1']) {
      const link = await dragOnto(page, id, [['text/uri-list', 'https://example.org/'],
        ['text/plain', 'https://example.org/']]);
      assert.deepEqual([link.dragover.taken, link.dragover.effect], [true, 'none'], `a link over ${id}`);
      await page.evaluate(() => { delete document.documentElement.dataset.reading; });
      const seen = await dragOnto(page, id, [['file', [...oldPage], 'стара.html']]);
      assert.ok(seen.drop.taken, `the browser kept a file dropped on ${id}`);
      await read(page, 'read');
      const now = await fields(page);
      assert.equal(now.Edit1, 'Иван', id);
      assert.ok(!Object.values(now).some((v) => v.includes('стара.html')), `${id}: ${JSON.stringify(now)}`);
    }
    await page.close();
  });

  test('of several files dropped the first is read, and the message says the others were not', async () => {
    const page = await openPage(browser, server.url);
    const seen = await dragOnto(page, 'Edit3', [['file', [...oldPage], 'стара.html'],
      ['file', [...oldPage], 'втора.html'], ['file', [...oldPage], 'трета.html']]);
    assert.ok(seen.drop.taken);
    await read(page, 'read');
    const said = await page.$eval('#reading span', (s) => s.textContent);
    assert.match(said, /„стара\.html“/);
    assert.ok(said.includes('Другите 2 пуснати файла не бяха прочетени'), said);
    assert.equal((await fields(page)).Edit1, 'Иван');
    await page.close();
  });

  test('Ctrl+O opens the file picker; the page picked fills the fields', { skip: lacks('cdp') }, async () => {
    const page = await openPage(browser, server.url, undefined, noPicker);
    const file = path.join(process.env.TMPDIR || '/tmp', `korvena-old-${process.pid}.html`);
    await (await import('node:fs/promises')).writeFile(file, oldPage);
    const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 20000 }), (async () => {
      await page.focus('#Edit1');
      await page.keyboard.down('Control');
      await page.keyboard.press('o');
      await page.keyboard.up('Control');
    })()]);
    await chooser.accept([file]);
    await read(page, 'read');
    assert.equal((await fields(page)).Edit1, 'Иван');
    await page.close();
  });
});

const pressCtrl = async (page, key) => {
  await page.keyboard.down('Control');
  await page.keyboard.press(key);
  await page.keyboard.up('Control');
};

test('a read empties what the page does not say, the author typed before it too, and Ctrl+Z brings it back', async () => {
  const page = await openPage(browser, server.url);
  await page.focus('#Edit1');
  await sendText(page, 'Моят автор');
  await page.focus('#Memo1');
  await sendText(page, 'Моето описание');
  await page.select('#ComboBox1', '2');
  const before = await fields(page);
  await drop(page, Buffer.from("<meta name=keywords content='само,думи'>"), 'без-автор.html');
  await read(page, 'read');
  assert.deepEqual(await fields(page), {
    ...before, Edit1: '', Edit3: 'само,думи', Memo1: '', ComboBox1: '-1',
  });
  await page.click('#Image2');
  await until(page, 'the output window is shown', () => !document.getElementById('Form2').hidden);
  assert.equal(await page.$eval('#Form2-Memo1', (box) => box.value), '<META name="keywords" content="само,думи">\n');
  await page.click('#Form2 .close');
  await page.focus('#Edit3');
  await pressCtrl(page, 'z');
  await read(page, 'undone');
  assert.deepEqual(await fields(page), before);
  await page.close();
});

// A drag from the desktop, through the browser's own drag handling (CDP's
// Input.dispatchDragEvent), where a page that does not take the drop has
// the browser open the file in its place, or type a link into a field.
test('a file dragged from the desktop is read wherever it is let go; a link gets no drop pointer and goes nowhere', { skip: lacks('cdp') }, async () => {
  const folder = mkdtempSync(path.join(os.tmpdir(), 'korvena-drag-'));
  const file = path.join(folder, 'стара.html');
  writeFileSync(file, oldPage);
  const page = await openPage(browser, server.url);
  const start = page.url();
  const cdp = await page.createCDPSession();
  const middle = async (selector) => {
    const box = await (await page.$(selector)).boundingBox();
    return [box.x + box.width / 2, box.y + box.height / 2];
  };
  const window1 = await (await page.$('#Form1')).boundingBox();
  const places = [['a field', await middle('#Edit3')], ['the banner', await middle('#Image1')],
    ['the page beside the window', [window1.x / 2, window1.y + window1.height / 2]]];
  const letGo = async ([x, y], data) => {
    for (const type of ['dragEnter', 'dragOver', 'drop']) {
      await cdp.send('Input.dispatchDragEvent', { type, x, y, data: { dragOperationsMask: 1, ...data } });
    }
  };
  for (const [where, at] of places) {
    await page.$eval('#Edit1', (e) => { e.value = 'Моят автор'; });
    await page.evaluate(() => { delete document.documentElement.dataset.reading; });
    await letGo(at, { items: [], files: [file] });
    await read(page, 'read');
    assert.equal(page.url(), start, `a file let go on ${where} opened in place of the page`);
    assert.equal((await fields(page)).Edit1, 'Иван', where);
  }
  const before = await fields(page);
  // The effect the page last offered (the pointer the user sees), and
  // whether the browser let the link go onto the page at all.
  await page.evaluate(() => {
    window.linkDrag = {};
    window.addEventListener('dragover', (event) => { window.linkDrag.effect = event.dataTransfer.dropEffect; });
    window.addEventListener('drop', () => { window.linkDrag.dropped = true; }, true);
  });
  for (const [where, at] of places) {
    await letGo(at, { items: [{ mimeType: 'text/uri-list', data: 'https://example.org/' },
      { mimeType: 'text/plain', data: 'https://example.org/' }] });
    // A key typed after it arrives after the drop is handled.
    await page.focus('#Edit4');
    await sendText(page, 'x');
    await until(page, 'the key typed after the drag arrives', () => document.getElementById('Edit4').value.endsWith('x'));
    assert.deepEqual(await page.evaluate(() => window.linkDrag), { effect: 'none' }, `a link over ${where}`);
    assert.equal(page.url(), start, `a link let go on ${where} was followed`);
    assert.deepEqual(await fields(page), { ...before, Edit4: before.Edit4 + 'x' }, `a link let go on ${where}`);
    await page.$eval('#Edit4', (e) => { e.value = e.value.slice(0, -1); });
  }
  await page.close();
  rmSync(folder, { recursive: true, force: true });
});

describe('while and after a read', () => {
  test('what is typed during a read stays, and the first Ctrl+Z after it takes the read back whole', async () => {
    // A slow line: the reader's compiled part arrives when the test says.
    const own = await serve(site, { hold: 'reader.wasm' });
    const page = await openPage(browser, own.url);
    await page.focus('#Edit1');
    await sendText(page, 'Моят автор');
    await page.select('#ComboBox1', '2');
    const before = await fields(page);
    await drop(page, oldPage, 'стара.html');
    await page.focus('#Edit3');
    await sendText(page, 'набрано, докато се чете');
    own.release();
    await read(page, 'read');
    const afterRead = await fields(page);
    assert.equal(afterRead.Edit1, 'Иван');
    assert.equal(afterRead.Edit3, 'набрано, докато се чете', 'what was typed during the read was overwritten');

    // In the very field typed into: the eight fields as they were before
    // the read, the typing kept.
    await pressCtrl(page, 'z');
    await read(page, 'undone');
    assert.deepEqual(await fields(page), { ...before, Edit3: 'набрано, докато се чете' });
    assert.equal(await page.$eval('#Label13', (l) => l.textContent), before.TrackBar1);

    // A field changed after a read has its own undo: Ctrl+Z there leaves
    // the read's other values alone.
    await drop(page, oldPage, 'стара.html');
    await read(page, 'read');
    await page.focus('#Edit4');
    await sendText(page, 'x');
    await pressCtrl(page, 'z');
    assert.equal((await fields(page)).Edit1, 'Иван');
    assert.notEqual(await page.evaluate(() => document.documentElement.dataset.reading), 'undone');
    await page.close();
    await own.close();
  });

  test('a page saved again after it was picked, before it is read, is refused and the fields stay', { skip: lacks('cdp') }, async () => {
    // The reader arrives when the test says: the file is read only then.
    const own = await serve(site, { hold: 'reader.wasm' });
    const folder = mkdtempSync(path.join(os.tmpdir(), 'korvena-changed-'));
    const file = path.join(folder, 'стара.html');
    writeFileSync(file, oldPage);
    const page = await openPage(browser, own.url, undefined, noPicker);
    await page.focus('#Edit1');
    await sendText(page, 'Моят автор');
    const before = await fields(page);
    const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 20000 }), pressCtrl(page, 'o')]);
    await chooser.accept([file]);
    await until(page, 'the page says it is reading', () => document.documentElement.dataset.reading === 'reading');
    writeFileSync(file, Buffer.concat([oldPage, Buffer.from('<meta name=copyright content=later>')]));
    const later = new Date(Date.now() + 60000);
    utimesSync(file, later, later);
    own.release();
    await read(page, 'refused');
    const said = await page.$eval('#reading span', (s) => s.textContent);
    assert.ok(said.includes('„стара.html“ се промени, докато се четеше'), said);
    assert.deepEqual(await fields(page), before);
    await page.close();
    await own.close();
    rmSync(folder, { recursive: true, force: true });
  });

  test('the status line\'s button takes a read back too, as a phone without Ctrl+Z needs', async () => {
    const page = await openPage(browser, server.url, phone(360, 740, 1));
    await page.focus('#Edit1');
    await sendText(page, 'Моят автор');
    const before = await fields(page);
    await drop(page, oldPage, 'стара.html');
    await read(page, 'read');
    await page.click('#undo-read');
    await read(page, 'undone');
    assert.deepEqual(await fields(page), before);
    assert.equal(await page.$eval('#undo-read', (b) => b.hidden), true, 'a read taken back is offered again');
    await page.close();
  });

  test('on first use the page says at once that the reader is loading', async () => {
    const own = await serve(site, { hold: 'reader.wasm' });
    const page = await openPage(browser, own.url);
    await drop(page, oldPage, 'стара.html');
    await until(page, 'the page says the reader is loading', () => {
      const line = document.getElementById('reading');
      return !line.hidden && line.getAttribute('role') === 'status' && /Зарежда се четецът/.test(line.textContent);
    });
    own.release();
    await read(page, 'read');
    await page.close();
    await own.close();
  });

  test('on a phone, scrolled down to the link that opens a page, what the read gave is on the screen', async () => {
    const page = await openPage(browser, server.url, phone(360, 740, 1));
    await page.$eval('#open-link', (link) => link.scrollIntoView({ block: 'end' }));
    assert.ok(await page.evaluate(() => window.scrollY > 0), 'the page does not scroll on this screen');
    await drop(page, oldPage, 'стара.html');
    await read(page, 'read');
    const [top, bottom, height] = await page.$eval('#reading', (line) => {
      const r = line.getBoundingClientRect();
      return [r.top, r.bottom, window.innerHeight];
    });
    assert.ok(top >= 0 && bottom <= height, `the line is at ${top}..${bottom} px of a ${height} px screen`);
    await page.close();
  });
});

// A copy of the site with one of the reader's files as a failed upload
// leaves it.
function brokenSite(file, breakIt) {
  const folder = mkdtempSync(path.join(os.tmpdir(), 'korvena-broken-'));
  cpSync(site, folder, { recursive: true });
  breakIt(path.join(folder, file));
  return folder;
}

describe('a reader that fails', () => {
  // (A broken file the server sends whole is kept offline like any other:
  // mending the server mends only the one the browser never kept.)
  for (const [what, file, breakIt, mended] of [
    ['its compiled part cut short', 'reader.wasm', (f) => truncateSync(f, 100), false],
    ['its script missing from the server', 'reader.js', (f) => rmSync(f), true],
  ]) {
    test(`${what}: the file is named, the fields stay, every later open is answered`, async () => {
      const folder = brokenSite(file, breakIt);
      const own = await serve(folder);
      const page = await openPage(browser, own.url);
      await page.focus('#Edit1');
      await sendText(page, 'Моят автор');
      const before = await fields(page);
      for (const name of ['стара.html', 'друга.html']) {
        await drop(page, oldPage, name);
        await read(page, 'refused');
        const said = await page.$eval('#reading span', (s) => s.textContent);
        assert.ok(said.includes(`„${name}“ не беше прочетен`), said);
        assert.deepEqual(await fields(page), before);
        await page.evaluate(() => { delete document.documentElement.dataset.reading; });
      }
      if (mended) {
        cpSync(path.join(site, file), path.join(folder, file));
        await drop(page, oldPage, 'стара.html');
        await read(page, 'read');
        assert.equal((await fields(page)).Edit1, 'Иван');
      }
      await page.close();
      await own.close();
      rmSync(folder, { recursive: true, force: true });
    });
  }
});

test('the reader is fetched only when a page is first opened, and works offline after, the writer with it', { timeout: 60000 }, async () => {
  const own = await serve();
  const page = await browser.newPage();
  const fetched = [];
  page.on('request', (r) => fetched.push(new URL(r.url()).pathname.replace(/^.*\//, '')));
  await page.goto(own.url, { waitUntil: 'load' });
  await until(page, 'the composer is ready', () => document.documentElement.dataset.composer === 'ready');
  await keptOnce(page);
  await stored(page, 'the worker keeps the page', ['page.js']);
  // (What the service worker fetches counts in site.test.mjs's first-visit weight.)
  assert.deepEqual(fetched.filter((f) => f.startsWith('reader')), [], 'the page fetched the reader before it was needed');
  await drop(page, oldPage, 'стара.html');
  await read(page, 'read');
  await stored(page, 'the worker keeps the reader once used', ['reader-worker.js', 'reader.js', 'reader.wasm']);
  await own.close();
  await page.reload({ waitUntil: 'load' });
  await until(page, 'the composer is ready offline', () => document.documentElement.dataset.composer === 'ready');
  await drop(page, oldPage, 'стара.html');
  await read(page, 'read');
  assert.equal(await page.$eval('#Edit1', (e) => e.value), 'Иван');
  // The writer is the reader's module: the fields, unchanged, write nothing.
  await page.click('#save-link');
  await until(page, 'the page is written offline', () => document.documentElement.dataset.reading === 'saved');
  assert.match(await page.$eval('#reading span', (s) => s.textContent), /„стара\.html“: Нищо за записване/);
  await page.close();
});

test('an open page reads with its own build\'s reader until the user takes the new version', { timeout: 60000 }, async () => {
  const folder = mkdtempSync(path.join(os.tmpdir(), 'korvena-site-'));
  cpSync(site, folder, { recursive: true });
  const file = (name) => path.join(folder, name);
  // A build of an hour ago: the server dates its files to the second, and
  // answers a check of one no newer than the browser's copy with a 304.
  const hourAgo = new Date(Date.now() - 3600 * 1000);
  for (const name of ['index.html', 'sw.js', 'reader-worker.js']) utimesSync(file(name), hourAgo, hourAgo);
  const own = await serve(folder);
  // The reader used once, and a page of the site open since.
  const first = await openPage(browser, own.url);
  await keptOnce(first);
  await stored(first, 'the first visit is kept', ['./']);
  await drop(first, oldPage, 'стара.html');
  await read(first, 'read');
  await stored(first, 'the worker keeps the reader once used', ['reader-worker.js', 'reader.js', 'reader.wasm']);
  const page = await openPage(browser, own.url);
  await stored(page, 'the worker controls the open page', ['./']);
  // The rebuild: a page, a worker and a reader of their own, the reader
  // one that tells itself apart.
  writeFileSync(file('index.html'), readFileSync(file('index.html'), 'utf8').replace('</head>', '<meta name="build" content="2">\n</head>'));
  writeFileSync(file('sw.js'), readFileSync(file('sw.js'), 'utf8').replace(/"korvena-[0-9a-f]+"/, '"korvena-rebuilt"'));
  writeFileSync(file('reader-worker.js'),
    "self.addEventListener('message', () => self.postMessage({ read: false, message: 'четецът на новата версия' }));\n");
  // The check a browser makes by itself on its next visit to the site
  // (twice: the first may join the one the page's own load began before
  // the rebuild).
  await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update();
    await registration.update();
  });
  await until(page, 'the page says a new version is ready', () => !document.getElementById('update').hidden);
  await drop(page, oldPage, 'стара.html');
  await until(page, 'the page has read', () => ['read', 'refused'].includes(document.documentElement.dataset.reading));
  assert.doesNotMatch(await page.$eval('#reading span', (s) => s.textContent), /новата версия/,
    'the old page got the new build\'s reader');
  assert.equal((await fields(page)).Edit1, 'Иван');
  await page.focus('#Edit4');
  await sendText(page, 'набрано преди новата версия');
  const typed = await fields(page);
  await page.click('#update button');
  await until(page, 'the rebuilt page is shown', () => document.querySelector('meta[name="build"]')?.content === '2');
  // What the fields held comes back in the new page.
  assert.deepEqual(await fields(page), typed);
  await first.close();
  await page.close();
  await own.close();
  rmSync(folder, { recursive: true, force: true });
});

// The compiled reader, as Node loads it.
async function loadReader() {
  const factory = createRequire(import.meta.url)(path.resolve(wasmDir, 'reader_node.cjs'));
  return factory({ wasmBinary: await readFile(path.resolve(wasmDir, 'reader_node.wasm')) });
}

const utf16le = (text) => Buffer.concat([Buffer.from([0xFF, 0xFE]), Buffer.from(text, 'utf16le')]);
// The pages the team wrote, each a trap for a reader of its own.
const PAGES = {
  'odd quoting': "<meta name=author content='it\"s'><meta name = 'robots' content = \"index\"><meta name=keywords content=a,b/>",
  'upper-case tags': '<HTML><HEAD><META NAME="Author" CONTENT="X"><Meta Http-Equiv="CACHE-CONTROL" Content="no-cache"></HEAD>',
  'META in the body': '<body><p>text<meta name=author content=body></p><div><meta name=copyright content=c></div>',
  'comments and scripts holding fake META': '<!-- <meta name=author content=comment> --><script>var s = "<meta name=robots content=none>";</script>'
    + '<style>/* <meta name=keywords content=style> */</style><textarea><meta name=copyright content=textarea></textarea>'
    + '<meta name=author content=real>',
  entities: '<meta name=author content="&amp; &quot; &copy; &#8222;x&#x201C; &notanentity; &amp &lt;b&gt;">',
  '<plaintext>': '<meta name=author content=before><plaintext><meta name=author content=after>',
  template: '<template><meta name=author content=template></template><meta name=author content=outside>',
  'META in SVG': '<svg><meta name=author content=svg></svg><math><meta name=robots content=all></math>',
  'a BOM against a contrary declaration': Buffer.concat([Buffer.from([0xEF, 0xBB, 0xBF]),
    Buffer.from('<meta charset=windows-1251><meta name=author content="Иван">')]),
  'UTF-16 with a BOM': utf16le('<meta name=author content="Иван"><meta name=keywords content="ключ">'),
  'windows-1251, declared': cp1251('<meta charset=windows-1251><meta name=author content="Иван Петров">'),
  // Pages Корвена composed in its Japanese charsets, Bulgarian and Japanese in them.
  'shift_jis, declared': Buffer.concat([Buffer.from('<meta charset=shift_jis><meta name=author content="'),
    Buffer.from('8e52936320844984728470847e', 'hex'), Buffer.from('"><meta name=keywords content="a\\b~">')]),
  'iso-2022-jp, declared in Content-Type': Buffer.concat([
    Buffer.from('<meta http-equiv=Content-Type content="text/html; charset=iso-2022-jp"><meta name=author content="'),
    Buffer.from('\x1B$BF|K\\8l\x1B(B \x1B$B\'*\'S\x1B(B', 'latin1'), Buffer.from('">')]),
  'euc-kr, declared': Buffer.concat([Buffer.from('<meta charset=euc-kr><meta name=author content="'),
    Buffer.from('c7d1b1b9beee20acaaacd3', 'hex'), Buffer.from('">')]),
  'koi8-r, declared in Content-Type': Buffer.concat([
    Buffer.from('<meta http-equiv=Content-Type content="text/html; charset=koi8-r"><meta name=author content="'),
    Buffer.from([0xF4, 0xC5, 0xD3, 0xD4]), Buffer.from('">')]),
  // Too late for either to decode by; what each falls back to differs (the
  // browser's is its locale's, the reader's UTF-8 or windows-1251).
  'a declaration after byte 1024, below the start of the body':
    `<p>${'x'.repeat(1100)}</p><meta charset=koi8-r><meta name=author content="late">`,
  '<noscript> in the head': '<head><noscript><meta name=robots content=noindex></noscript><meta name=author content=a>',
  'a character reference past the last character': '<meta name=author content="a&#999999999999;b">',
};
// The pages whose encoding is stated (a BOM or a declaration): read in the
// same encoding by both.
const STATED = ['a BOM against a contrary declaration', 'UTF-16 with a BOM', 'windows-1251, declared',
  'koi8-r, declared in Content-Type', 'shift_jis, declared', 'iso-2022-jp, declared in Content-Type',
  'euc-kr, declared'];

describe('the reader against the browser', { skip: engine !== 'chromium' && 'Chromium is the reference' }, () => {
  test('every page of the table gives the browser\'s META elements', async () => {
    const reader = await loadReader();
    const page = await browser.newPage();
    const differences = [];
    for (const [name, raw] of Object.entries(PAGES)) {
      const bytes = Buffer.isBuffer(raw) ? raw : Buffer.from(raw);
      // The engine finds the encoding itself, loading the bytes as a page;
      // its DOMParser then parses the text it decoded (as the reader does,
      // with scripts off: a <noscript>'s content is markup).
      await page.goto(`data:text/html;base64,${bytes.toString('base64')}`);
      const [browserSees, characterSet] = await page.evaluate((data) => {
        const text = new TextDecoder(document.characterSet).decode(new Uint8Array(data));
        const parsed = new DOMParser().parseFromString(text, 'text/html');
        return [[...parsed.querySelectorAll('meta')].map((m) => ({
          name: m.getAttribute('name') ?? '', httpEquiv: m.getAttribute('http-equiv') ?? '',
          content: m.getAttribute('content'), charset: m.getAttribute('charset'),
        })), document.characterSet.toLowerCase()];
      }, [...bytes]);
      const ours = reader.ReadMetas(new Uint8Array(bytes));
      if (JSON.stringify(ours.metas) !== JSON.stringify(browserSees)) {
        differences.push(`${name}:\n  browser ${JSON.stringify(browserSees)}\n  reader  ${JSON.stringify(ours.metas)}`);
      }
      if (STATED.includes(name) && ours.encoding !== characterSet) {
        differences.push(`${name}: the browser read ${characterSet}, the reader ${ours.encoding}`);
      }
      if (ours.encoding === 'koi8-r' && !STATED.includes(name)) differences.push(`${name}: read as koi8-r`);
    }
    assert.deepEqual(differences, []);
    await page.close();
  });
});

// Every upper byte of every single-byte table the reader has, decoded by the
// browser's own TextDecoder and by the reader: the same character, U+FFFD
// where the browser gives it, and each of those counted as broken.
test('each single-byte table decodes as the browser\'s TextDecoder does', async (t) => {
  const reader = await loadReader();
  const names = reader.SingleByteEncodings();
  const upper = [...Array(128).keys()].map((i) => 0x80 + i);
  const page = await browser.newPage();
  const theirs = await page.evaluate((list, bytes) => Object.fromEntries(list.map((name) => {
    try {
      return [name, [...new TextDecoder(name).decode(new Uint8Array(bytes))].map((c) => c.codePointAt(0))];
    } catch {
      return [name, null];
    }
  })), names, upper);
  await page.close();
  const hex = (n, width) => n.toString(16).toUpperCase().padStart(width, '0');
  const differences = [];
  for (const name of names) {
    const ours = reader.Decode(name, new Uint8Array(upper));
    const points = [...ours.text].map((c) => c.codePointAt(0));
    if (theirs[name]?.length !== upper.length) {
      // Chromium is the reference; WebKit decodes iso-8859-16 to nothing.
      const lack = `${engine} ${theirs[name] ? `gives ${theirs[name].length} characters` : 'has no decoder'} for ${name}`;
      if (engine === 'chromium') differences.push(lack);
      else t.diagnostic(lack);
      continue;
    }
    const point = (p) => (p === undefined ? 'nothing' : `U+${hex(p, 4)}`);
    upper.forEach((byte, i) => {
      if (points[i] !== theirs[name][i]) {
        differences.push(`${name} 0x${hex(byte, 2)}: browser ${point(theirs[name][i])}, reader ${point(points[i])}`);
      }
    });
    const broken = theirs[name].filter((p) => p === 0xFFFD).length;
    if (ours.replaced !== broken) differences.push(`${name}: ${broken} broken in the browser, ${ours.replaced} counted`);
  }
  assert.ok(names.includes('koi8-u') && names.includes('windows-1251'), names.join(' '));
  assert.deepEqual(differences, []);
});
