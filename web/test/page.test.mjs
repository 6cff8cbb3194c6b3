// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// The page in a real browser, used as a person uses the desktop windows:
// typing, picking, sliding, Ctrl+Enter or a click on Done, reading the
// output box; by keyboard alone; on a small screen, a phone and a dense one.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { browserAt, composerReady, covered, engine, lacks, launch, openPage, phone, root, sendText, serve, site, until } from './browser.mjs';
import { composeNative, emptyRequest } from './native.mjs';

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

const output = (page) => page.$eval('#Form2-Memo1', (box) => box.value);
// What a screen reader hears of each control: tests/announced.tsv's rows
// (control, role, name, description).
const announced = readFileSync(path.join(root, 'tests/announced.tsv'), 'utf8').split('\n')
  .filter((row) => row && !row.startsWith('#')).map((row) => row.split('\t'));
const outputShown = (page) => page.$eval('#Form2', (w) => !w.hidden);
const focused = (page) => page.evaluate(() => document.activeElement.id);
const pressDone = async (page) => {
  await page.keyboard.down('Control');
  await page.keyboard.press('Enter');
  await page.keyboard.up('Control');
};
// What the desktop shows for a request: the native composer's lines, each
// followed by a line break, as a text box on a page holds them (LF alone).
const desktopText = (request) => composeNative([{ ...emptyRequest(), ...request }])[0]
  .map((line) => `${line.toString('utf8')}\n`).join('').replace(/\r\n?/g, '\n');
// Text goes in through the clipboard's path (insertText), as a paste or an
// input method would put it, so any character arrives whole.
const typeInto = async (page, id, text) => {
  await page.focus(`#${id}`);
  await sendText(page, text);
};

describe('a request end to end', () => {
  test('all eight fields reach the output, by mouse and by Ctrl+Enter, as the desktop gives them', async () => {
    const page = await openPage(browser, server.url);
    const request = {
      AuthorText: 'Уеб Студио "Тервандо"', KeywordsText: 'мета тагове,HEAD,SEO',
      DescriptionText: 'Всичко за META таговете\r\nна два реда', CopyrightText: '© 2026 Тервандо',
      CharsetIndex: 0, RobotsIndex: 2, CacheControlIndex: 2, RevisitDays: 7,
    };
    await typeInto(page, 'Edit1', request.AuthorText);
    await typeInto(page, 'Edit3', request.KeywordsText);
    await typeInto(page, 'Memo1', 'Всичко за META таговете');
    await page.keyboard.press('Enter');
    await sendText(page, 'на два реда');
    await typeInto(page, 'Edit4', request.CopyrightText);
    await page.select('#ComboBox2', '0');
    await page.select('#ComboBox1', '2');
    await page.select('#ComboBox3', '2');
    // The track bar is dragged with the mouse to 7 of 60.
    const bar = await page.$('#TrackBar1');
    const box = await bar.boundingBox();
    const thumb = 10; // half the thumb: the channel runs between its centres
    await page.mouse.click(box.x + thumb + ((box.width - 2 * thumb) * 7) / 60, box.y + box.height / 2);
    assert.equal(await page.$eval('#TrackBar1', (t) => t.value), '7');
    assert.equal(await page.$eval('#Label13', (l) => l.textContent), '7');

    await pressDone(page);
    await until(page, 'the output window is shown', () => !document.getElementById('Form2').hidden);
    const expected = desktopText(request);
    assert.equal(await output(page), expected);
    assert.match(expected, /content="Уеб Студио &quot;Тервандо&quot;"/);

    await page.type('#Form2-Memo1', 'x'); // read-only: typing changes nothing
    assert.equal(await output(page), expected);
    // Ctrl+Enter inside the output window runs nothing: the lines stay as
    // they were made, and so does the user's selection in them.
    await page.$eval('#Edit1', (e) => { e.value = 'changed since'; });
    await page.focus('#Form2-Memo1');
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyA');
    await page.keyboard.up('Control');
    await pressDone(page);
    assert.equal(await output(page), expected);
    assert.deepEqual(await page.$eval('#Form2-Memo1', (b) => [b.selectionStart, b.selectionEnd]), [0, expected.length]);
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test('Done with nothing filled shows the output window empty; a second Done replaces the first', async () => {
    const page = await openPage(browser, server.url);
    await page.click('#Image2');
    await until(page, 'the output window is shown', () => !document.getElementById('Form2').hidden);
    assert.equal(await output(page), '');
    await typeInto(page, 'Edit1', 'A');
    await page.click('#Image2');
    assert.equal(await output(page), '<META name="Author" content="A">\n');
    // The input keeps its values for the next request.
    assert.equal(await page.$eval('#Edit1', (e) => e.value), 'A');
    await page.close();
  });

  test('the output window takes the focus only when it opens, and closes by its button or Escape', async () => {
    const page = await openPage(browser, server.url);
    await pressDone(page);
    await until(page, 'the output box has the focus', () => document.activeElement.id === 'Form2-Memo1');
    await typeInto(page, 'Edit3', 'k');
    await pressDone(page);
    await until(page, 'the output box holds lines', () => document.getElementById('Form2-Memo1').value !== '');
    assert.equal(await focused(page), 'Edit3', 'a window already open is not activated again');
    await page.focus('#Form2-Memo1');
    await page.keyboard.press('Escape');
    assert.equal(await outputShown(page), false);
    await pressDone(page);
    await page.click('#Form2 .close');
    assert.equal(await outputShown(page), false);
    // Closing hides it; its text stays until the next Done.
    assert.equal(await output(page), '<META name="keywords" content="k">\n');
    await page.close();
  });

  test('the output window moves by its caption, by mouse and by touch, and stays on the page', async () => {
    const page = await openPage(browser, server.url, { width: 1366, height: 768, hasTouch: true });
    await page.click('#Image2');
    await until(page, 'the output window is shown', () => !document.getElementById('Form2').hidden);
    const where = async () => (await page.$('#Form2')).boundingBox();
    const caption = async () => {
      const box = await (await page.$('#Form2 .caption h2')).boundingBox();
      return [box.x + box.width / 2, box.y + box.height / 2];
    };
    const before = await where();
    let [x, y] = await caption();
    await page.mouse.move(x, y);
    await page.mouse.down();
    await page.mouse.move(x - 150, y + 60, { steps: 5 });
    await page.mouse.up();
    const moved = await where();
    assert.deepEqual([Math.round(moved.x - before.x), Math.round(moved.y - before.y)], [-150, 60]);
    if (!lacks('touch')) {
      [x, y] = await caption();
      const touch = await page.touchscreen.touchStart(x, y);
      for (let step = 1; step <= 4; ++step) await touch.move(x + 10 * step, y + 7.5 * step);
      await touch.end();
      const touched = await where();
      assert.deepEqual([Math.round(touched.x - moved.x), Math.round(touched.y - moved.y)], [40, 30]);
    }
    [x, y] = await caption();
    await page.mouse.move(x, y);
    await page.mouse.down();
    // Dragged to the far corner of the screen, as far as a mouse goes.
    await page.mouse.move(1365, 767, { steps: 3 });
    await page.mouse.up();
    const kept = await where();
    assert.ok(kept.x >= 0 && kept.y >= 0 && kept.x + kept.width <= 1366.5 && kept.y + kept.height <= 768.5, JSON.stringify(kept));
    await page.close();
  });

  test('Tab goes round the output window\'s own controls while it has the focus', async () => {
    const page = await openPage(browser, server.url);
    await pressDone(page);
    await until(page, 'the output box has the focus', () => document.activeElement.id === 'Form2-Memo1');
    const order = [];
    for (const key of ['Tab', 'Tab', 'Tab']) {
      await page.keyboard.press(key);
      order.push(await page.evaluate(() => document.activeElement.className || document.activeElement.id));
    }
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    order.push(await page.evaluate(() => document.activeElement.className || document.activeElement.id));
    assert.deepEqual(order, ['close', 'Form2-Memo1', 'close', 'Form2-Memo1']);
    await page.close();
  });

  test('the close button takes a click on 24 x 24 px, its edges included', async () => {
    const page = await openPage(browser, server.url);
    await page.click('#Image2');
    await until(page, 'the output window is shown', () => !document.getElementById('Form2').hidden);
    const box = await (await page.$('#Form2 .close')).boundingBox();
    assert.ok(box.width >= 24 && box.height >= 24, JSON.stringify(box));
    // The corner below and left, over the text box's edge: the button's.
    await page.mouse.click(box.x + 1, box.y + box.height - 1);
    assert.equal(await outputShown(page), false);
    await page.close();
  });

  test('the box\'s own text is no entry: only a picked entry gives a line', async () => {
    const page = await openPage(browser, server.url);
    await page.select('#ComboBox3', '2');
    await page.click('#Image2');
    assert.equal(await output(page), '<META HTTP-EQUIV="Cache-Control" content="no-cache">\n');
    await page.select('#ComboBox3', '-1'); // back to "Изберете"
    await page.click('#Image2');
    assert.equal(await output(page), '');
    await page.close();
  });

  test('a line break in the description counts as CR LF, two characters, as on the desktop', async () => {
    const page = await openPage(browser, server.url);
    await typeInto(page, 'Memo1', 'ab');
    await page.keyboard.press('Enter');
    await sendText(page, 'c');
    await page.click('#Image2');
    assert.equal(await output(page), '<META name="description" content="ab\nc">\n');
    await page.close();
  });

  test('a description of over a megabyte arrives whole', async () => {
    const page = await openPage(browser, server.url);
    const description = 'Описание на сайта, '.repeat(60000); // 2.1 MB of UTF-8
    await page.$eval('#Memo1', (memo, text) => { memo.value = text; }, description);
    await page.click('#Image2');
    await until(page, 'the output window is shown', () => !document.getElementById('Form2').hidden);
    assert.equal(await output(page), desktopText({ DescriptionText: description }));
    await page.close();
  });
});

describe('long text and failures', () => {
  test('text boxes scroll with the wheel where their text overflows, the output box too', async () => {
    const page = await openPage(browser, server.url);
    const lines = Array.from({ length: 60 }, (_, i) => `ред ${i + 1}`).join('\n');
    await page.$eval('#Memo1', (memo, text) => { memo.value = text; }, lines);
    for (const id of ['Memo1', 'Form2-Memo1']) {
      if (id === 'Form2-Memo1') {
        await typeInto(page, 'Edit1', 'Автор');
        await page.click('#Image2');
        await until(page, 'the output window is shown', () => !document.getElementById('Form2').hidden);
      }
      const box = await (await page.$(`#${id}`)).boundingBox();
      await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
      await page.mouse.wheel({ deltaY: 4000 });
      await until(page, `${id} scrolled to its end`, (which) => {
        const b = document.getElementById(which);
        return b.scrollTop > 0 && b.scrollTop + b.clientHeight >= b.scrollHeight - 1;
      }, id);
    }
    // The last line of the output, the author's, can be reached.
    assert.match(await output(page), /<META name="Author" content="Автор">\n$/);
    await page.close();
  });

  test('a composer that cannot load is said where Done is, and Done then does nothing', async () => {
    const folder = mkdtempSync(path.join(os.tmpdir(), 'korvena-site-'));
    cpSync(site, folder, { recursive: true });
    rmSync(path.join(folder, 'composer.wasm'));
    const broken = await serve(folder);
    const page = await browser.newPage();
    await page.goto(broken.url, { waitUntil: 'load' });
    await until(page, 'the page says the composer did not load', () => !document.getElementById('failure').hidden);
    assert.match(await page.$eval('#failure', (p) => p.textContent), /не се зареди/);
    // Done gives way to the message: nothing offers a step that cannot work.
    assert.equal(await page.$eval('#Image2', (b) => b.hidden), true, 'Done is still offered');
    // Ctrl+Enter runs Done's handler, which finds no composer: the output
    // stays closed once the handler has had its turn.
    await page.focus('#Edit1');
    await page.evaluate(() => { window.__ran = new Promise((resolve) => document.addEventListener('keyup', () => requestAnimationFrame(() => setTimeout(resolve)), { once: true })); });
    await pressDone(page);
    await page.evaluate(() => window.__ran);
    assert.equal(await outputShown(page), false);
    // On a desktop it covers neither link beside Done nor the line below
    // the window; on a phone it stands where Done stood, over no field or
    // label.
    for (const width of [1366, 800]) {
      await page.setViewport({ width, height: 768 });
      assert.deepEqual(await covered(page, 'failure'), [], `${width} px wide`);
    }
    await page.setViewport(phone(360, 740, 1));
    assert.deepEqual(await covered(page, 'failure'), []);
    await page.close();
    await broken.close();
    rmSync(folder, { recursive: true, force: true });
  });

  test('a browser without WebAssembly is told so', { skip: lacks('scripts first') }, async () => {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(() => { delete globalThis.WebAssembly; });
    await page.goto(server.url, { waitUntil: 'load' });
    await until(page, 'the page says WebAssembly is missing', () => !document.getElementById('failure').hidden);
    assert.match(await page.$eval('#failure', (p) => p.textContent), /WebAssembly/);
    await page.close();
  });

  test('without JavaScript the page says it needs it', async () => {
    const quiet = await launch({ scripts: false });
    try {
      const page = await quiet.newPage();
      await page.goto(server.url, { waitUntil: 'load' });
      // (The driver's own script runs where the page's may not.)
      assert.match(await page.evaluate(() => document.body.innerText), /работи с JavaScript/);
    } finally {
      await quiet.close();
    }
  });
});

describe('by keyboard alone', () => {
  test('focus starts on the author field and Tab follows the desktop\'s order', async () => {
    const page = await openPage(browser, server.url);
    const order = [];
    for (let i = 0; i < 9; ++i) {
      order.push(await focused(page));
      await page.keyboard.press('Tab');
    }
    assert.deepEqual(order, ['Edit1', 'Edit3', 'Memo1', 'ComboBox1', 'Edit4', 'ComboBox2', 'TrackBar1', 'ComboBox3', 'Image2']);
    // Done, a button on the page, runs by Enter or Space, and its tip (and
    // its hover title) tell its shortcut.
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    assert.equal(await focused(page), 'Image2');
    assert.match(await page.$eval('#Image2-tip', (t) => (t.hidden ? '' : t.textContent)), /Ctrl\+Enter/);
    assert.match(await page.$eval('#Image2', (b) => b.title), /Ctrl\+Enter/);
    await page.keyboard.press('Enter');
    await until(page, 'Enter on Done shows the output window', () => !document.getElementById('Form2').hidden);
    await page.close();
  });

  test('a field\'s tip shows while it has the focus from the keyboard or a finger, not from the mouse', async () => {
    const page = await openPage(browser, server.url, { width: 1366, height: 768, hasTouch: true });
    const shown = () => page.$$eval('.tip', (tips) => tips.filter((t) => !t.hidden).map((t) => t.id));
    assert.deepEqual(await shown(), [], 'none as the page opens');
    await page.keyboard.press('Tab');
    assert.deepEqual(await shown(), ['Edit3-tip']);
    // Below the window, over no control of it (WCAG 1.4.13).
    const window1 = await (await page.$('#Form1')).boundingBox();
    const tip = await (await page.$('#Edit3-tip')).boundingBox();
    assert.ok(tip.y >= window1.y + window1.height, `the tip at ${tip.y}, the window's bottom at ${window1.y + window1.height}`);
    // Escape puts it away, and the field keeps its text and the focus.
    await page.keyboard.press('Escape');
    assert.deepEqual(await shown(), [], 'Escape dismisses the tip');
    assert.equal(await focused(page), 'Edit3');
    await page.click('#Edit4');
    assert.deepEqual(await shown(), [], 'not for a click');
    if (!lacks('touch')) {
      await page.tap('#Memo1');
      assert.deepEqual(await shown(), ['Memo1-tip'], 'for a finger');
    }
    await page.close();
  });

  test('a whole request: Tab, type, pick with arrows, slide with arrows and Page Up, Ctrl+Enter', async () => {
    const page = await openPage(browser, server.url);
    await page.keyboard.type('Web Studio');          // Edit1
    await page.keyboard.press('Tab');
    await page.keyboard.type('a,b');                 // Edit3
    await page.keyboard.press('Tab');
    await page.keyboard.type('Test site');           // Memo1
    await page.keyboard.press('Tab');
    for (let i = 0; i < 3; ++i) await page.keyboard.press('ArrowDown'); // ComboBox1: index,follow
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');                // Edit4 left empty
    await page.keyboard.press('ArrowDown');          // ComboBox2: windows-1251
    await page.keyboard.press('Tab');
    // TrackBar1: +2 each; the readout and the spoken value follow each step.
    const readout = () => page.$eval('#TrackBar1', (t) => [document.getElementById('Label13').textContent, t.getAttribute('aria-valuetext')]);
    await page.keyboard.press('PageUp');
    assert.deepEqual(await readout(), ['2', '2 дни']);
    await page.keyboard.press('PageUp');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowLeft');
    assert.equal(await page.$eval('#Label13', (l) => l.textContent), '5');
    assert.equal(await page.$eval('#TrackBar1', (t) => t.getAttribute('aria-valuetext')), '5 дни');
    await pressDone(page);
    await until(page, 'the output window is shown', () => !document.getElementById('Form2').hidden);
    assert.equal(await output(page), desktopText({
      AuthorText: 'Web Studio', KeywordsText: 'a,b', DescriptionText: 'Test site', RobotsIndex: 2,
      CharsetIndex: 0, RevisitDays: 5,
    }));
    await page.close();
  });

  test('Ctrl+Enter runs Done from every field', async () => {
    const page = await openPage(browser, server.url);
    for (const id of ['Edit1', 'Edit3', 'Memo1', 'ComboBox1', 'Edit4', 'ComboBox2', 'TrackBar1', 'ComboBox3']) {
      await page.$eval('#Form2', (w) => { w.hidden = true; });
      await page.focus(`#${id}`);
      await pressDone(page);
      await until(page, `Ctrl+Enter in ${id} shows the output window`, () => !document.getElementById('Form2').hidden);
    }
    // Enter alone in the memo starts a new line and runs nothing.
    await page.$eval('#Form2', (w) => { w.hidden = true; });
    await page.focus('#Memo1');
    await page.keyboard.press('Enter');
    assert.equal(await outputShown(page), false);
    await page.close();
  });
});

describe('the window as designed', () => {
  const designed = (ui, name) => {
    const text = readFileSync(path.join(root, 'forms', ui), 'utf8');
    const block = text.slice(text.indexOf(`name="${name}"`));
    const [x, y, w, h] = ['x', 'y', 'width', 'height'].map((k) => Number(new RegExp(`<${k}>(\\d+)</${k}>`).exec(block)[1]));
    return { x, y, w, h };
  };

  test('controls stand at their designed places in a client area of 408 x 449', async () => {
    const page = await openPage(browser, server.url);
    const client = await (await page.$('#Form1 > .client')).boundingBox();
    assert.deepEqual([client.width, client.height], [408, 449]);
    for (const name of ['Edit1', 'Edit3', 'Memo1', 'ComboBox1', 'ComboBox2', 'ComboBox3', 'TrackBar1', 'Image1', 'Image2']) {
      const want = designed('Unit1.ui', name);
      const box = await (await page.$(`#${name}`)).boundingBox();
      assert.deepEqual([box.x - client.x, box.y - client.y, box.width, box.height], [want.x, want.y, want.w, want.h], name);
    }
    for (const name of ['Label9', 'Label3', 'Label11', 'Label12']) {
      const want = designed('Unit1.ui', name);
      const box = await (await page.$(`#${name}`)).boundingBox();
      assert.deepEqual([box.x - client.x, box.y - client.y], [want.x, want.y], name);
    }
    await page.click('#Image2');
    const memo = await (await page.$('#Form2-Memo1')).boundingBox();
    assert.deepEqual([memo.width, memo.height], [473, 305]);
    await page.close();
  });

  test('a field\'s tip covers no control, nor the line below the window on opening a page or its link', async () => {
    for (const width of [1366, 800]) {
      const page = await openPage(browser, server.url, { width, height: 768 });
      const seen = [];
      // Tab walks the fields; each tip shown is checked where it stands.
      for (let step = 0; step < 12; step += 1) {
        await page.keyboard.press('Tab');
        const tip = await page.evaluate(() => document.querySelector('.tip:not([hidden])')?.id);
        if (!tip) continue;
        seen.push(tip);
        assert.deepEqual(await covered(page, tip), [], `${width} px wide: ${tip}`);
      }
      assert.ok(seen.length >= 5, `${width} px wide: tips shown ${seen}`);
      // Put away, the line takes its place again under the window.
      await page.keyboard.press('Escape');
      const gap = await page.evaluate(() => document.getElementById('opener').getBoundingClientRect().top
        - document.getElementById('Form1').getBoundingClientRect().bottom);
      assert.ok(gap >= 0 && gap <= 32, `${width} px wide: the line ${gap} px below the window`);
      await page.close();
    }
  });

  test('fonts, colours and tips follow the definitions', async () => {
    const page = await openPage(browser, server.url);
    const style = (id) => page.$eval(`#${id}`, (e) => {
      const s = getComputedStyle(e);
      return [s.fontSize, s.fontWeight, s.color, s.backgroundColor, e.title];
    });
    // The tips as a screen reader hears them: a field's description is its
    // label's tip; the track bar's is the window's hint.
    const tipOf = (name) => announced.find((row) => row[2] === name)[3];
    const hint = announced.find((row) => row[0] === 'TrackBar1')[3];
    const rows = [
      ['Label2', ['12px', '400', 'rgb(255, 255, 255)', 'rgb(0, 0, 0)', tipOf('Ключови думи:')]],
      ['Label8', ['12px', '400', 'rgb(255, 255, 255)', 'rgb(0, 0, 0)', hint]],
      ['Label6', ['12px', '400', 'rgb(255, 255, 255)', 'rgb(0, 0, 0)', tipOf('Робот:')]],
      ['Label13', ['16px', '700', 'rgb(255, 255, 255)', 'rgb(0, 0, 0)', '']],
      ['Label11', ['13px', '400', 'rgb(255, 0, 0)', 'rgb(0, 0, 0)', '']],
      ['Label12', ['11px', '400', 'rgb(255, 0, 0)', 'rgb(0, 0, 0)', '']],
      ['TrackBar1', [undefined, undefined, undefined, undefined, hint]],
      ['Label10', ['12px', '400', 'rgb(255, 255, 255)', 'rgb(0, 0, 0)', '']],
    ];
    for (const [id, want] of rows) {
      const got = await style(id);
      want.forEach((value, i) => value !== undefined && assert.equal(got[i], value, `${id} [${i}]`));
    }
    assert.equal(await page.$eval('#Form2 > .client', (c) => getComputedStyle(c).backgroundColor),
      await page.evaluate(() => {
        const probe = document.createElement('div');
        probe.style.background = 'ButtonFace';
        document.body.append(probe);
        return getComputedStyle(probe).backgroundColor;
      }));
    await page.close();
  });

  test('the links open the help page and the author\'s address in new tabs', async () => {
    const page = await openPage(browser, server.url);
    const links = await page.$$eval('#Form1 a', (as) => as.map((a) => [a.id, a.getAttribute('href'), a.target, a.rel]));
    assert.deepEqual(links.map((l) => l.slice(2)), [['_blank', 'noopener'], ['_blank', 'noopener']]);
    assert.equal(links[0][1], 'help/index.html');
    // No author address in this build: the help page's section on the
    // program and its licence, never an address that leads nowhere.
    assert.equal(links[1][1], 'help/index.html#licence');
    // The help page's own tab, not whatever else the browser starts meanwhile
    // (the service worker, say).
    const opened = browser.waitForTarget((t) => t.type() === 'page' && t.url().endsWith('/help/index.html'), { timeout: 20000 })
      .catch(() => { throw new Error('the help page did not open in a tab of its own'); });
    await page.click('#Label11');
    const help = await (await opened).page();
    await until(help, 'the help page has loaded', () => document.readyState === 'complete');
    assert.equal(await help.title(), /<title>(.*)<\/title>/.exec(readFileSync(path.join(root, 'help/index.html'), 'utf8'))[1]);
    // Debian 13's Chromium now and then lets go of a tab's session once a
    // noopener tab has opened from it; a tab that is gone needs no closing.
    const closeTab = (p) => p.close().catch((e) => {
      if (!/Session with given id not found/.test(e.message)) throw e;
    });
    await closeTab(help);
    await closeTab(page);
  });

  test('a screen reader hears each control by its role and its label\'s name', { skip: lacks('accessibility tree') }, async () => {
    const page = await openPage(browser, server.url);
    const rows = [
      ['Edit1', 'textbox', 'Автор:'], ['Edit3', 'textbox', 'Ключови думи:'], ['Memo1', 'textbox', 'Описание:'],
      ['ComboBox1', 'combobox', 'Робот:'], ['Edit4', 'textbox', 'Copyright:'], ['ComboBox2', 'combobox', 'Charset:'],
      ['TrackBar1', 'slider', 'През колко дни правите update:'], ['ComboBox3', 'combobox', 'Cache-Control:'],
      ['Image2', 'button', 'ГОТОВО'], ['Label11', 'link', 'Повече Информация'], ['Label12', 'link', 'Автор програма: Тервандо'],
      ['Form2-Memo1', 'textbox', 'Копирайте тези тагове в HEAD частта на Вашата страница'],
    ];
    await page.click('#Image2');
    for (const [id, role, name] of rows) {
      const node = await page.accessibility.snapshot({ root: await page.$(`#${id}`), interestingOnly: false });
      // WebKit gives a drop-down list a pop-up button's role, as Safari does.
      const expected = engine === 'webkit' && role === 'combobox' ? 'button' : role;
      assert.deepEqual([node.role, node.name], [expected, name], id);
    }
    if (lacks('descriptions')) return page.close();
    // Each field is described by its tip, as tests/announced.tsv has it.
    for (const [id, role, , description] of announced) {
      if (!['text', 'combo box', 'slider'].includes(role) || description === '-') continue;
      const node = await page.accessibility.snapshot({ root: await page.$(`#${id}`), interestingOnly: false });
      // (The browser trims the text, as it does every accessible name.)
      assert.equal(node.description ?? '', description.trim(), `${id}'s description`);
    }
    const done = await page.accessibility.snapshot({ root: await page.$('#Image2'), interestingOnly: false });
    assert.match(done.description ?? '', /Ctrl\+Enter/);
    await page.close();
  });

  test('a 1366 x 768 screen shows the whole input window', async () => {
    const page = await openPage(browser, server.url, { width: 1366, height: 768 });
    const box = await (await page.$('#Form1')).boundingBox();
    assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= 1366 && box.y + box.height <= 768, JSON.stringify(box));
    await page.close();
  });

  test('on a phone, upright or sideways: one column, no sideways scrolling, 16 px field text, and the lines over the whole screen', async () => {
    const dense = await browserAt(browser, 3);
    try {
      for (const [width, height] of [[320, 740], [360, 740], [640, 320], [740, 360], [896, 414]]) {
        const page = await openPage(dense.browser, server.url, phone(width, height, 3));
        // The page opens at its top, the banner shown, the first field focused.
        assert.equal(await page.evaluate(() => window.scrollY), 0, `${width} x ${height}: opened scrolled`);
        assert.equal(await focused(page), 'Edit1');
        const layout = await page.evaluate(() => {
          const box = (id) => document.getElementById(id).getBoundingClientRect();
          const fields = [...document.querySelectorAll('#Form1 [data-field]')];
          return {
            scrollWidth: document.documentElement.scrollWidth,
            fonts: fields.filter((f) => f.type !== 'range').map((f) => parseFloat(getComputedStyle(f).fontSize)),
            heights: [...fields, document.getElementById('Image2'), ...document.querySelectorAll('a.label')]
              .map((f) => f.getBoundingClientRect().height),
            // Each label above its field, the field across the column.
            labelsAbove: [...document.querySelectorAll('#Form1 label[for]')]
              .every((l) => l.getBoundingClientRect().bottom <= box(l.htmlFor).top + 0.5),
            // (The slider shares its row with its readout.)
            fieldWidths: fields.map((f) => f.getBoundingClientRect().width / (f.type === 'range' ? 0.75 : 1)),
            pictures: ['Image1', 'Image2'].map((id) => box(id).width > 0),
            // The days readout and its unit on the slider's row.
            daysRow: ['Label13', 'Label14'].every((id) => box(id).top < box('TrackBar1').bottom
              && box('TrackBar1').top < box(id).bottom),
          };
        });
        assert.ok(layout.daysRow, `${width}: the days readout stands apart from its slider`);
        assert.ok(layout.scrollWidth <= width, `${width}: the page is ${layout.scrollWidth} px wide`);
        assert.ok(layout.fonts.every((px) => px >= 16), `${width}: field text ${layout.fonts}`);
        assert.ok(layout.heights.every((h) => h >= 24), `${width}: targets ${layout.heights}`);
        assert.ok(layout.labelsAbove, `${width}: a label beside its field`);
        assert.ok(layout.fieldWidths.every((w) => w >= width - 40), `${width}: fields ${layout.fieldWidths}`);
        assert.deepEqual(layout.pictures, [true, true], 'banner and Done kept');
        const tap = (selector) => (lacks('touch') ? page.click(selector) : page.tap(selector));
        await tap('#Edit1');
        await sendText(page, 'Тервандо');
        await tap('#Image2');
        await until(page, 'the output window is shown', () => !document.getElementById('Form2').hidden);
        const shown = await (await page.$('#Form2')).boundingBox();
        // (A browser that draws its scroll bar beside the page, not over it,
        // keeps that strip.)
        const screen = await page.evaluate(() => [document.documentElement.clientWidth, window.innerHeight]);
        assert.ok(screen[0] >= width - 20, `${width}: a page of ${screen[0]}`);
        assert.deepEqual([shown.x, shown.y, shown.width, shown.height], [0, 0, ...screen], 'the lines over the whole screen');
        assert.equal(await output(page), '<META name="Author" content="Тервандо">\n');
        const title = await page.$eval('#Form2-caption', (t) => [t.scrollWidth, t.clientWidth]);
        assert.ok(title[0] <= title[1], `${width}: the output's title is cut (${title})`);
        // The close button takes the user back to the fields.
        await tap('#Form2 .close');
        assert.equal(await outputShown(page), false);
        assert.equal(await focused(page), 'Edit1');
        await page.close();
      }
    } finally {
      await dense.close();
    }
  });

  // WCAG 1.4.12's spacing, and text at twice its size (a browser's text
  // size, which scales even text set in pixels), as a reader's own style
  // sheet would set them: nothing may be cut off or covered.
  const larger = {
    spacing: '* { line-height: 1.5 !important; letter-spacing: 0.12em !important; '
      + 'word-spacing: 0.16em !important; } p { margin-bottom: 2em !important; }',
    'text at 200 %': '.client > *, .caption { font-size: 24px !important; }',
  };
  for (const [what, style] of Object.entries(larger)) {
    test(`with ${what} nothing is cut off or covered: the page takes its one-column layout`, async () => {
      const page = await openPage(browser, server.url);
      // The reader's style sheet, made in the page's script as the page's
      // own policy allows no other.
      await page.evaluate((rules) => {
        const sheet = new CSSStyleSheet();
        sheet.replaceSync(rules);
        document.adoptedStyleSheets = [...document.adoptedStyleSheets, sheet];
      }, style);
      // What is cut off or covered, named; installed in the page so that
      // the wait and the verdict ask the same question.
      const problems = () => {
        const found = [];
        const rect = (e) => e.getBoundingClientRect();
        const texts = [...document.querySelectorAll('#Form1 .client > .label, #Form1 .caption')];
        const fields = [...document.querySelectorAll('#Form1 [data-field], #Image2')];
        for (const t of texts) {
          const r = rect(t);
          if (t.scrollWidth > t.clientWidth + 1 || t.scrollHeight > t.clientHeight + 1) found.push(`${t.id || t.className} cut`);
          for (const f of fields) {
            const q = rect(f);
            if (r.left < q.right && q.left < r.right && r.top < q.bottom && q.top < r.bottom) found.push(`${t.id} over ${f.id}`);
          }
        }
        if (document.documentElement.scrollWidth > window.innerWidth) found.push('sideways scrolling');
        return found;
      };
      await page.evaluate(`window.__problems = (${problems})`);
      // The page takes a moment to see the new text's size.
      await until(page, `nothing is cut off or covered with ${what}`, () => window.__problems().length === 0)
        .catch(() => {});
      assert.deepEqual(await page.evaluate(() => window.__problems()), []);
      await page.close();
    });
  }

  test('opening a page: a link in a sentence of drop and Ctrl+O on a desktop, a control of 44 x 44 px on a phone', async () => {
    const cases = [
      // where, the screen, a control for a finger
      ['a desktop', { width: 1366, height: 768 }, false],
      ['a desktop 800 px wide', { width: 800, height: 768 }, false],
      ['a phone, upright', phone(360, 740, 1), true],
      ['a phone, sideways', phone(740, 360, 1), true],
      ...(lacks('touch') ? [] : [['a tablet, by finger', { ...phone(1366, 1024, 1), isMobile: false }, true]]),
    ];
    for (const [where, screen, finger] of cases) {
      const page = await openPage(browser, server.url, screen);
      const [link, text, scrollWidth] = await page.evaluate(() => {
        const r = document.getElementById('open-link').getBoundingClientRect();
        return [{ width: r.width, height: r.height, right: r.right },
          document.getElementById('opener').innerText.replace(/\s+/g, ' '), document.documentElement.scrollWidth];
      });
      assert.ok(scrollWidth <= screen.width, `${where}: the page is ${scrollWidth} px wide`);
      if (finger) {
        assert.ok(link.width >= 44 && link.height >= 44, `${where}: the link is ${link.width} x ${link.height} px`);
        assert.ok(link.right <= screen.width, `${where}: the link ends at ${link.right} px`);
        assert.doesNotMatch(text, /Ctrl\+O|пуснете/, `${where}: ${text}`);
      } else {
        assert.ok(link.height < 44, `${where}: the link is ${link.height} px high, not a word of its sentence`);
        assert.match(text, /Ctrl\+O/, where);
      }
      assert.match(text, /Отворете я и полетата ще се попълнят|Отворете я \(или/, `${where}: ${text}`);
      await page.close();
    }
  });

  test('a dense screen gets the pictures drawn at twice the pixels', async () => {
    const dense = await browserAt(browser, 2);
    try {
      const page = await openPage(dense.browser, server.url, { width: 1366, height: 768, deviceScaleFactor: 2 });
      await until(page, 'every picture has loaded', () => [...document.images].every((i) => i.complete));
      const sources = await page.$$eval('#Image1 img, #Image2 img', (imgs) => imgs.map((i) => i.currentSrc));
      assert.deepEqual(sources.map((s) => s.replace(/^.*\//, '')), ['banner@2x.jpg', 'done@2x.jpg']);
      await page.close();
    } finally {
      await dense.close();
    }
  });
});

describe('as a page', () => {
  test('Back closes the output window and keeps the page; Forward opens it again, the fields kept', async () => {
    const page = await openPage(browser, server.url, phone(360, 740, 1));
    await typeInto(page, 'Edit1', 'Тервандо');
    await page.click('#Image2');
    await until(page, 'the output window is shown', () => !document.getElementById('Form2').hidden);
    const start = await page.evaluate(() => location.href);
    await page.evaluate(() => history.back());
    await until(page, 'Back closes the output window', () => document.getElementById('Form2').hidden);
    assert.equal(await page.evaluate(() => location.href), start, 'the page itself stayed');
    await page.evaluate(() => history.forward());
    await until(page, 'Forward opens it again', () => !document.getElementById('Form2').hidden);
    assert.equal(await output(page), '<META name="Author" content="Тервандо">\n');
    assert.equal(await page.$eval('#Edit1', (e) => e.value), 'Тервандо');
    // Closed by its button, the window leaves no step behind for Back.
    const length = await page.evaluate(() => history.length);
    await page.click('#Form2 .close');
    await page.click('#Image2');
    await until(page, 'the output window is shown', () => !document.getElementById('Form2').hidden);
    assert.equal(await page.evaluate(() => history.length), length);
    await page.close();
  });

  test('Done at once after a close shows the window again; Back then closes it and the page stays as it was', async () => {
    const page = await openPage(browser, server.url);
    await typeInto(page, 'Edit1', 'Тервандо');
    const start = await page.evaluate(() => location.href);
    await page.click('#Image2');
    await until(page, 'the output window is shown', () => !document.getElementById('Form2').hidden);
    // The second click comes before the browser has taken the close's step back.
    await page.evaluate(() => {
      document.querySelector('#Form2 .close').click();
      document.getElementById('Image2').click();
    });
    await until(page, 'the output window is shown again', () => !document.getElementById('Form2').hidden
      && history.state?.korvenaOutput);
    await page.evaluate(() => history.back());
    await until(page, 'Back closes the output window and the page stays', (href) => location.href === href
      && document.getElementById('Form2')?.hidden, start);
    assert.equal(await page.$eval('#Edit1', (e) => e.value), 'Тервандо');
    assert.equal(await output(page), '<META name="Author" content="Тервандо">\n');
    await page.close();
  });

  test('each window is named by its title alone, the close button apart', async () => {
    const page = await openPage(browser, server.url);
    const titles = await page.$$eval('.window', (ws) => ws.map((w) => document.getElementById(w.getAttribute('aria-labelledby')).textContent));
    assert.deepEqual(titles, ['Корвена', 'Копирайте тези тагове в HEAD частта на Вашата страница']);
    await page.close();
  });

  test('the browser\'s text size sets the page\'s: labels and fields grow, the window reflows', { skip: lacks('cdp') }, async () => {
    const page = await browser.newPage();
    await page.setViewport({ width: 1366, height: 768 });
    const cdp = await page.createCDPSession();
    await cdp.send('Page.setFontSizes', { fontSizes: { standard: 32 } });
    await page.goto(server.url, { waitUntil: 'load' });
    await composerReady(page);
    await until(page, 'the page takes its one-column layout', () => document.documentElement.classList.contains('reflow'));
    const sizes = await page.evaluate(() => Object.fromEntries(['Label1', 'Label2', 'Edit1', 'ComboBox1', 'Label13', 'Label12']
      .map((id) => [id, parseFloat(getComputedStyle(document.getElementById(id)).fontSize)])));
    // Twice the designed sizes (12, 16 and 11 px), fields at least the user's 32.
    assert.deepEqual(sizes, { Label1: 24, Label2: 24, Edit1: 32, ComboBox1: 32, Label13: 32, Label12: 22 });
    await page.close();
  });
});
