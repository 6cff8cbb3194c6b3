// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// Several pages at once where the browser can write back into each
// (Chromium's File System Access): the fields show what the pages state
// alike and say where they differ, Ctrl+S writes what the user changed into
// every page and nothing else, and each answer to the browser's permission
// prompt is met. (Where there are no handles, one page is read: see
// reader.test.mjs.) The files are the origin's private folder's, real handles
// the test controls; the prompt, which no driver can answer, is a stand-in's.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { engine, launch, openPage, sendText, serve, until } from './browser.mjs';

const skip = engine !== 'chromium' && 'only Chromium lets a page write into files the user opened';
let server;
let browser;
before(async () => {
  if (skip) return;
  server = await serve();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  server?.close();
});

const cp1251 = (text) => Buffer.from([...text].map((c) => (c < '\x80' ? c.charCodeAt(0)
  : 0xC0 + 'АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя'.indexOf(c))));
// A small site: alike in keywords, each spelling that element its own way;
// different in author, robots, revisit-after and encoding (utf-8, which no
// entry of the box holds, and windows-1251); CR LF and LF.
const site = [
  { name: 'начало.html', encoding: 'utf-8', keywords: '<meta name="keywords" content="сайт, страници">',
    text: ['<!DOCTYPE html>', '<html><head>', '<meta charset="utf-8">',
      '<meta name="keywords" content="сайт, страници">', '<meta name=author content="Иван Петров">',
      '<meta name="robots" content="noindex">', '<meta name="revisit-after" content="7 days">',
      '<meta property="og:title" content="Начало">', '</head><body>а &amp; б</body></html>', ''].join('\r\n') },
  { name: 'за-нас.html', encoding: 'windows-1251', keywords: "<META NAME='keywords' CONTENT='сайт, страници'>",
    text: ['<html><head>', '<meta http-equiv="Content-Type" content="text/html; charset=windows-1251">',
      "<META NAME='keywords' CONTENT='сайт, страници'>", '<meta name="Author" content="Мария">',
      '<meta name="robots" content="index">', '</head></html>', ''].join('\n') },
  { name: 'контакти.html', encoding: 'utf-8', keywords: '<meta content="сайт, страници" name="keywords">',
    text: ['<!doctype html><html><head>', '<meta charset=utf-8>', '<meta name="viewport" content="width=device-width">',
      '<meta content="сайт, страници" name="keywords">', '<meta name="author" content="Иван Петров">',
      '<title>Контакти</title>', '</head></html>', ''].join('\n') },
].map((page) => ({ ...page, bytes: page.encoding === 'utf-8' ? Buffer.from(page.text) : cp1251(page.text) }));
const encode = (page, text) => (page.encoding === 'utf-8' ? Buffer.from(text) : cp1251(text));

// The browser's side: the picker hands over the private folder's files of
// these names; a dropped file comes with its handle there; each handle asks
// for leave to write as window.answers says for its file ([what
// queryPermission gives, what the prompt's answer is]; granted when none),
// and window.asked lists the files a prompt was shown for.
const standIns = () => {
  window.answers = {};
  window.asked = [];
  const standIn = async (name) => {
    const handle = await (await navigator.storage.getDirectory()).getFileHandle(name);
    return {
      kind: 'file',
      name,
      getFile: () => handle.getFile(),
      createWritable: (options) => handle.createWritable(options),
      queryPermission: async () => (window.answers[name] ?? ['granted'])[0],
      requestPermission: async () => {
        window.asked.push(name);
        return (window.answers[name] ?? ['granted', 'granted'])[1];
      },
    };
  };
  window.showOpenFilePicker = async () => Promise.all(window.picked.map(standIn));
  DataTransferItem.prototype.getAsFileSystemHandle = function handle() { return standIn(this.getAsFile().name); };
};
const putFiles = (page, pages) => page.evaluate(async (files) => {
  const folder = await navigator.storage.getDirectory();
  for (const [name, data] of files) {
    const stream = await (await folder.getFileHandle(name, { create: true })).createWritable();
    await stream.write(new Uint8Array(data));
    await stream.close();
  }
  window.picked = files.map(([name]) => name);
}, pages.map((p) => [p.name, [...p.bytes]]));
const fileBytes = async (page, name) => Buffer.from(await page.evaluate(async (file) => {
  const handle = await (await navigator.storage.getDirectory()).getFileHandle(file);
  return [...new Uint8Array(await (await handle.getFile()).arrayBuffer())];
}, name));
// Dropped as a file manager drops them: the files themselves.
const drop = (page, pages) => page.evaluate(async (names) => {
  const folder = await navigator.storage.getDirectory();
  const transfer = new DataTransfer();
  for (const name of names) transfer.items.add(await (await folder.getFileHandle(name)).getFile());
  for (const type of ['dragenter', 'dragover', 'drop']) {
    document.getElementById('Form1').dispatchEvent(new DragEvent(type, { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }
}, pages.map((p) => p.name));
const said = (page) => page.$eval('#reading span', (s) => s.textContent);
// The line's state is put away before each step, so that the outcome
// waited for is this step's.
const step = (page) => page.evaluate(() => { delete document.documentElement.dataset.reading; });
const outcome = async (page, ...wanted) => {
  await until(page, `the page says ${wanted.join(' or ')}`,
    (w) => w.includes(document.documentElement.dataset.reading), wanted);
  return said(page);
};
const pressCtrl = async (page, key) => {
  await step(page);
  await page.keyboard.down('Control');
  await page.keyboard.press(key);
  await page.keyboard.up('Control');
};
const retype = async (page, id, text) => {
  await page.$eval(`#${id}`, (e) => { e.select(); });
  await sendText(page, text);
};
// Each field as the user sees and hears it: its value, or what it shows
// in its place.
const shown = (page) => page.evaluate(() => Object.fromEntries([...document.querySelectorAll('[data-field]')].map((c) => [
  c.id, c.tagName === 'SELECT' ? c.selectedOptions[0].textContent
    : c.type === 'range' ? `${c.value}: ${document.getElementById('Label13').textContent}, ${c.getAttribute('aria-valuetext')}`
      : c.value || `(${c.placeholder})`])));
// Every META as the browser's own parser reads these bytes.
const browserMetas = (page, bytes, encoding) => page.evaluate((data, label) => {
  const text = new TextDecoder(label).decode(new Uint8Array(data));
  return [...new DOMParser().parseFromString(text, 'text/html').querySelectorAll('meta')]
    .map((m) => [...m.attributes].map((a) => `${a.name.toLowerCase()}=${a.value}`).sort().join(' '));
}, [...bytes], encoding);

test('three pages picked together: the fields show what they state alike, and Ctrl+S writes a change into each, only it', { skip }, async () => {
  const page = await openPage(browser, server.url, undefined, standIns);
  await putFiles(page, site);
  await page.focus('#Edit1');
  await pressCtrl(page, 'o');
  assert.match(await outcome(page, 'read', 'refused'),
    /^Прочетени са 3 страници\. Страниците се различават в полетата charset, revisit-after, robots и Author: те показват „‹различни›“/);
  assert.deepEqual(await shown(page), {
    Edit1: '(‹различни›)', Edit3: 'сайт, страници', Memo1: '()', ComboBox1: '‹различни›', Edit4: '()',
    ComboBox2: '‹различни›', TrackBar1: '0: ‹различни›, ‹различни›', ComboBox3: 'Изберете',
  });
  // As a screen reader has them: the drop-down's value, the slider's
  // description (Chromium gives no slider's valuetext).
  const heard = async (id) => page.accessibility.snapshot({ root: await page.$(`#${id}`), interestingOnly: false });
  assert.equal((await heard('ComboBox1')).value, '‹различни›');
  assert.match((await heard('TrackBar1')).description, /^‹различни› Отбележете през колко дни/);
  // The marks fit where the values stand: the window keeps its designed look.
  assert.equal(await page.evaluate(() => document.documentElement.classList.contains('reflow')), false);

  await retype(page, 'Edit3', 'сайт, нов');
  await pressCtrl(page, 's');
  assert.match(await outcome(page, 'saved', 'unsaved', 'changed'), /^Записани са 3 страници; променено е keywords\./);
  const keywords = '<META name="keywords" content="сайт, нов">';
  for (const p of site) {
    const written = await fileBytes(page, p.name);
    // The keywords' element alone is another: the differing fields stayed out.
    assert.deepEqual(written, encode(p, p.text.replace(p.keywords, keywords)), p.name);
    const [was, is] = [await browserMetas(page, p.bytes, p.encoding), await browserMetas(page, written, p.encoding)];
    assert.deepEqual(is, was.map((m) => (m === 'content=сайт, страници name=keywords' ? 'content=сайт, нов name=keywords' : m)), p.name);
  }
  assert.deepEqual(await shown(page), {
    Edit1: '(‹различни›)', Edit3: 'сайт, нов', Memo1: '()', ComboBox1: '‹различни›', Edit4: '()',
    ComboBox2: '‹различни›', TrackBar1: '0: ‹различни›, ‹различни›', ComboBox3: 'Изберете',
  });

  // Taken back to what the pages first said: that, too, is a change now.
  await retype(page, 'Edit3', 'сайт, страници');
  await pressCtrl(page, 's');
  assert.match(await outcome(page, 'saved', 'unsaved', 'changed'), /^Записани са 3 страници; променено е keywords\./);
  for (const p of site) {
    const metas = await browserMetas(page, await fileBytes(page, p.name), p.encoding);
    assert.ok(metas.includes('content=сайт, страници name=keywords'), `${p.name}: ${metas}`);
  }
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('each answer to the permission prompt: a page not let be written stays as it was, and so do the fields', { skip }, async () => {
  const page = await openPage(browser, server.url, undefined, standIns);
  const [one] = site;
  // [the permission already given, the prompt's answer] -> written, prompted.
  const answers = [
    [['granted'], true, false],
    [['prompt', 'granted'], true, true],
    [['prompt', 'denied'], false, true],
    [['prompt', 'prompt'], false, true], // the prompt closed unanswered
    [['denied', 'denied'], false, true],
  ];
  for (const [answer, written, prompted] of answers) {
    const what = answer.join(', then ');
    await putFiles(page, [one]);
    await page.evaluate((name, a) => { window.answers = { [name]: a }; window.asked = []; }, one.name, answer);
    await step(page);
    await drop(page, [one]);
    await outcome(page, 'read', 'refused');
    await retype(page, 'Edit1', 'Нов Автор');
    await pressCtrl(page, 's');
    const message = await outcome(page, 'saved', 'unsaved', 'changed');
    assert.deepEqual(await page.evaluate(() => window.asked), prompted ? [one.name] : [], what);
    if (written) {
      assert.match(message, /Записано в страницата: променен ред Author/, what);
      assert.notDeepEqual(await fileBytes(page, one.name), one.bytes, what);
    } else {
      assert.match(message, /не е записана: браузърът не разреши записа във файла\. Страницата остава както беше/, what);
      assert.deepEqual(await fileBytes(page, one.name), one.bytes, what);
    }
    assert.equal(await page.$eval('#Edit1', (e) => e.value), 'Нов Автор', what);
  }

  // Of three dropped together, one not let be written: the others are, and
  // the next Ctrl+S, let, writes it too.
  await putFiles(page, site);
  await page.evaluate((name) => { window.answers = { [name]: ['prompt', 'denied'] }; }, site[1].name);
  await step(page);
  await drop(page, site);
  assert.match(await outcome(page, 'read', 'refused'), /^Прочетени са 3 страници/);
  await retype(page, 'Edit1', 'Екип');
  await pressCtrl(page, 's');
  assert.match(await outcome(page, 'saved', 'unsaved', 'changed'), new RegExp('^Записани са 2 страници от 3; '
    + 'променено е Author\\..*Не е записана 1 страница: „за-нас\\.html“: браузърът не разреши записа във файла'));
  assert.deepEqual(await fileBytes(page, site[1].name), site[1].bytes);
  for (const p of [site[0], site[2]]) {
    assert.ok((await browserMetas(page, await fileBytes(page, p.name), p.encoding)).includes('content=Екип name=Author'), p.name);
  }
  assert.equal(await page.$eval('#Edit1', (e) => e.value), 'Екип');
  await page.evaluate(() => { window.answers = {}; });
  await pressCtrl(page, 's');
  assert.match(await outcome(page, 'saved', 'unsaved', 'changed'),
    /^Записана е 1 страница; променено е Author\. В 2 страници нямаше какво да се промени\./);
  assert.ok((await browserMetas(page, await fileBytes(page, site[1].name), 'windows-1251')).includes('content=Екип name=Author'));

  // One saved meanwhile in another program: left as it is, and the pages
  // can be read again.
  const elsewhere = { ...site[2], bytes: Buffer.from(site[2].text.replace('Контакти</title>', 'Връзка</title>')) };
  await putFiles(page, [elsewhere]);
  await retype(page, 'Edit1', 'Друг екип');
  await pressCtrl(page, 's');
  assert.match(await outcome(page, 'saved', 'unsaved', 'changed'), new RegExp('^Записани са 2 страници от 3; .*'
    + 'Не е записана 1 страница: „контакти\\.html“: файлът се е променил, след като беше прочетен, и остава както е\\.'));
  assert.equal(await page.evaluate(() => document.documentElement.dataset.reading), 'changed');
  assert.deepEqual(await fileBytes(page, elsewhere.name), elsewhere.bytes);
  await step(page);
  await page.click('#read-again');
  assert.match(await outcome(page, 'read', 'refused'), /^Прочетени са 3 страници\. Страниците се различават в полетата .*Author/);
  assert.deepEqual(page.problems, []);
  await page.close();
});
