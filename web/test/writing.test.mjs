// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// Writing the fields back into the page that was opened, as a user does it:
// Chromium writes into the file itself (File System Access), Firefox and
// WebKit download the new page under its own name. The new bytes are held
// against the old ones, and against the browser's own DOMParser.
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { engine, launch, openPage, sendText, serve, until } from './browser.mjs';

const downloads = mkdtempSync(path.join(os.tmpdir(), 'korvena-downloads-'));
let server;
let browser;
before(async () => {
  server = await serve();
  browser = await launch({ downloads });
});
after(async () => {
  await browser?.close();
  server?.close();
  rmSync(downloads, { recursive: true, force: true });
});

// A draft as a new user has it: lines no field holds (robots "noindex,
// nofollow", Cache-Control, charset utf-8), a viewport and og: lines, CR LF,
// and its own spelling of the author's element.
const draft = Buffer.from([
  '<!DOCTYPE html>', '<html>', '<head>', '  <meta charset="utf-8">',
  "  <meta name='viewport' content='width=device-width'>",
  '  <meta name="robots" content="noindex, nofollow">',
  '  <META HTTP-EQUIV="Cache-Control" CONTENT="no-cache, no-store, must-revalidate">',
  '  <meta content="Стар Автор" name=author>', '  <meta property="og:title" content="Чернова">',
  '  <title>Чернова</title>', '</head>', '<body><p>Текст &amp; още</p></body>', '</html>', ''].join('\r\n'));
// The same page with the author changed: that element is replaced whole, as
// the composer writes it, and nothing else moves.
const withAuthor = (name) => Buffer.from(draft.toString().replace('<meta content="Стар Автор" name=author>',
  `<META name="Author" content="${name}">`));

const state = (page) => page.evaluate(() => document.documentElement.dataset.reading);
const said = (page) => page.$eval('#reading span', (s) => s.textContent);
const outcome = async (page, ...wanted) => {
  await until(page, `the page says ${wanted.join(' or ')}`,
    (w) => w.includes(document.documentElement.dataset.reading), wanted);
  return said(page);
};
const pressCtrl = async (page, key) => {
  await page.keyboard.down('Control');
  await page.keyboard.press(key);
  await page.keyboard.up('Control');
};
// Ctrl+S with the line's state put away first, so that the outcome waited
// for is this save's and not the one before.
const save = async (page) => {
  await page.evaluate(() => { delete document.documentElement.dataset.reading; });
  await pressCtrl(page, 's');
};
const retype = async (page, id, text) => {
  await page.$eval(`#${id}`, (e) => { e.select(); });
  await sendText(page, text);
};
// Every META as the browser's own parser reads these bytes (in `label`).
const browserMetas = (page, bytes, label = 'utf-8') => page.evaluate(([data, encoding]) => {
  const text = new TextDecoder(encoding).decode(new Uint8Array(data));
  return [...new DOMParser().parseFromString(text, 'text/html').querySelectorAll('meta')]
    .map((m) => [...m.attributes].map((a) => `${a.name.toLowerCase()}=${a.value}`).sort().join(' '));
}, [[...bytes], label]);
const dropFile = (page, bytes, name) => page.evaluate(([data, fileName]) => {
  const transfer = new DataTransfer();
  transfer.items.add(new File([new Uint8Array(data)], fileName, { type: 'text/html' }));
  for (const type of ['dragenter', 'dragover', 'drop']) {
    document.getElementById('Form1').dispatchEvent(new DragEvent(type, { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }
}, [[...bytes], name]);
const downloaded = async (name) => {
  const file = path.join(downloads, name);
  // Firefox writes beside the name until the download is whole.
  await until(null, 'the new page is downloaded', () => existsSync(file)
    && !readdirSync(downloads).some((f) => f.endsWith('.part')) && readFileSync(file).length > 0);
  return readFileSync(file);
};

test('with no page opened, Ctrl+S says how to open one; a page dropped is downloaded changed, in its own encoding', async () => {
  const page = await openPage(browser, server.url);
  await page.focus('#Edit1');
  await pressCtrl(page, 's');
  assert.match(await outcome(page, 'unsaved'), /Няма отворена страница.*Отворете я първо/);
  // A windows-1251 page, dropped as a file with no way back to it.
  const cp1251 = (text) => Buffer.from([...text].map((c) => (c < '\x80' ? c.charCodeAt(0)
    : 0xC0 + 'АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя'.indexOf(c))));
  const old = cp1251('<html><head>\n<meta http-equiv="Content-Type" content="text/html; charset=windows-1251">\n'
    + '<meta name="robots" content="noindex, nofollow">\n<meta name=author content=Иван>\n</head></html>\n');
  await page.evaluate((data) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array(data)], 'стара.html', { type: 'text/html' }));
    for (const type of ['dragenter', 'dragover', 'drop']) {
      document.getElementById('Form1').dispatchEvent(new DragEvent(type, { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }
  }, [...old]);
  assert.match(await outcome(page, 'read'), /Ctrl\+S записва промените в страницата/);
  // Ł has no byte in windows-1251: a reference the browser reads as Ł.
  await retype(page, 'Edit1', 'Иван Łуков');
  await page.click('#save-link');
  const downloaded = await outcome(page, 'saved', 'unsaved');
  assert.match(downloaded, /В новата страница: променен ред Author.*се изтегля като „стара\.html“/);
  assert.doesNotMatch(downloaded, /Записано/);
  const file = path.join(downloads, 'стара.html');
  // Firefox writes beside the name until the download is whole.
  await until(null, 'the new page is downloaded', () => existsSync(file)
    && !readdirSync(downloads).some((f) => f.endsWith('.part')) && readFileSync(file).length > 0);
  assert.deepEqual(readFileSync(file), Buffer.concat([
    old.subarray(0, old.indexOf('<meta name=author')), cp1251('<META name="Author" content="Иван &#321;уков">'),
    old.subarray(old.indexOf('\n</head>'))]));
  assert.deepEqual(page.problems, []);
  await page.close();
});

// A page in shift_jis, as Корвена composes one: the browser has no encoder
// for it, so the new line is ASCII with references, which the browser's own
// parser reads back as the Japanese and Bulgarian typed.
test('a shift_jis page dropped is downloaded with its author changed, every other byte as it was', async () => {
  const page = await openPage(browser, server.url);
  const nihongo = Buffer.from([0x93, 0xFA, 0x96, 0x7B, 0x8C, 0xEA]);
  const yamada = Buffer.from([0x8E, 0x52, 0x93, 0x63]);
  const head = Buffer.concat([Buffer.from('<html><head>\r\n<meta charset=shift_jis>\r\n<title>'), nihongo,
    Buffer.from('</title>\r\n<meta name=viewport content="width=device-width">\r\n')]);
  const tail = Buffer.concat([Buffer.from('\r\n<meta property="og:title" content="'), nihongo,
    Buffer.from('">\r\n</head><body>'), nihongo, Buffer.from('</body></html>\r\n')]);
  const old = Buffer.concat([head, Buffer.from('<meta name=author content='), yamada, Buffer.from('>'), tail]);
  await dropFile(page, old, 'яп.html');
  assert.match(await outcome(page, 'read'), /кодиране shift_jis/);
  assert.equal(await page.$eval('#Edit1', (e) => e.value), '山田');
  await retype(page, 'Edit1', 'Мария 山田');
  await page.click('#save-link');
  assert.match(await outcome(page, 'saved', 'unsaved'), /променен ред Author.*7 знака извън ASCII.*се изтегля като „яп\.html“/);
  const written = await downloaded('яп.html');
  assert.deepEqual(written, Buffer.concat([head,
    Buffer.from('<META name="Author" content="&#1052;&#1072;&#1088;&#1080;&#1103; &#23665;&#30000;">'), tail]));
  const [was, is] = [await browserMetas(page, old, 'shift_jis'), await browserMetas(page, written, 'shift_jis')];
  assert.deepEqual(is, was.map((m) => (m === 'content=山田 name=author' ? 'content=Мария 山田 name=Author' : m)));
  assert.deepEqual(page.problems, []);
  await page.close();
});

// The picker cannot be driven in a test, and the permission prompt of a
// file from the desktop cannot be answered: the picker hands over a file of
// the origin's private folder, a real handle the test controls.
const pickerOfOwnFile = () => {
  window.showOpenFilePicker = async () => [await (await navigator.storage.getDirectory()).getFileHandle('чернова.html')];
};
const putFile = (page, bytes) => page.evaluate(async (data) => {
  const handle = await (await navigator.storage.getDirectory()).getFileHandle('чернова.html', { create: true });
  const stream = await handle.createWritable();
  await stream.write(new Uint8Array(data));
  await stream.close();
}, [...bytes]);
const fileBytes = async (page) => Buffer.from(await page.evaluate(async () => {
  const handle = await (await navigator.storage.getDirectory()).getFileHandle('чернова.html');
  return [...new Uint8Array(await (await handle.getFile()).arrayBuffer())];
}));

test('Chromium writes the page opened with Ctrl+O back in place, only the author, and never over a file changed since', { skip: engine !== 'chromium' && 'only Chromium lets a page write into a file the user opened' }, async () => {
  const page = await openPage(browser, server.url, undefined, pickerOfOwnFile);
  await putFile(page, draft);
  await page.focus('#Edit1');
  await pressCtrl(page, 'o');
  await outcome(page, 'read');
  assert.equal(await page.$eval('#Edit1', (e) => e.value), 'Стар Автор');
  await retype(page, 'Edit1', 'Нов Автор');
  await pressCtrl(page, 's');
  assert.match(await outcome(page, 'saved', 'unsaved', 'changed'), /„чернова\.html“: Записано в страницата: променен ред Author\./);
  const written = await fileBytes(page);
  assert.deepEqual(written, withAuthor('Нов Автор'));
  const [was, is] = [await browserMetas(page, draft), await browserMetas(page, written)];
  assert.deepEqual(is, was.map((m) => (m === 'content=Стар Автор name=author' ? 'content=Нов Автор name=Author' : m)));
  assert.equal(readdirSync(downloads).filter((f) => f.startsWith('чернова')).length, 0, 'the page was downloaded too');

  // Saved again in another program meanwhile: left as it is, and said.
  const elsewhere = Buffer.from(draft.toString().replace('Чернова</title>', 'Друга</title>'));
  await putFile(page, elsewhere);
  await retype(page, 'Edit1', 'Трети');
  await save(page);
  assert.match(await outcome(page, 'saved', 'unsaved', 'changed'), /се е променил, след като беше прочетен/);
  assert.deepEqual(await fileBytes(page), elsewhere);
  await page.click('#read-again');
  await outcome(page, 'read');
  assert.equal(await page.$eval('#Edit1', (e) => e.value), 'Стар Автор');
  assert.deepEqual(page.problems, []);
  await page.close();
});
