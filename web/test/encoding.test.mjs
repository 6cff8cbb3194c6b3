// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// The encoding a page without a byte-order mark is read in, held against
// two browsers: html5lib-tests' encoding cases (from Debian's html5lib
// source, which `make web-test` fetches and checks) and a few pages of our
// own, each served as bytes to Chromium and to Firefox, whose
// document.characterSet is what the compiled reader must say.
import assert from 'node:assert/strict';
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { engine, launch, serve, wasmDir } from './browser.mjs';

const cache = process.env.XDG_CACHE_HOME || path.join(os.homedir(), '.cache');
const source = process.env.KORVENA_HTML5LIB || path.join(cache, 'korvena-web/html5lib-trixie');
const casesDir = path.join(source, 'html5lib/tests/testdata/encoding');

// html5lib-tests' .dat files: "#data", the page's bytes, "#encoding", the
// encoding a browser reads it in.
function datCases() {
  const files = readdirSync(casesDir, { recursive: true }).filter((f) => f.endsWith('.dat')).sort();
  assert.ok(files.length > 0, `no encoding cases in ${casesDir} (make web-test fetches them)`);
  return files.flatMap((file) => {
    const text = readFileSync(path.join(casesDir, file)).toString('latin1');
    return text.split(/^#data\n/m).slice(1).map((part, i) => {
      const end = /\n#encoding\n/.exec(part);
      return { name: `${file} #${i + 1}`, bytes: Buffer.from(part.slice(0, end.index), 'latin1') };
    });
  });
}

const pad = 'x'.repeat(1100);
// Ours: where a parse tree misleads (a template's content, a <select>, a
// body a <frameset> replaces), an http-equiv with a blank, and a head that
// runs past the first 1024 bytes.
const OURS = {
  'in a <template>': '<template><meta charset=koi8-r></template>',
  'after a <select>': '<select><meta charset=koi8-r></select>',
  'in a body that a <frameset> replaces': '<div><meta charset=koi8-r></div><frameset></frameset>',
  'Content-Type with a blank': '<meta http-equiv="Content-Type " content="text/html; charset=koi8-r">',
  'in a <title>': '<title><meta charset=koi8-r></title>',
  'in a script\'s escaped text': '<script><!--<script></script><meta charset=iso-8859-2></script><meta charset=koi8-r>',
  'in the head past 1024 bytes': `<head><!--${pad}--><meta charset=koi8-r></head>`,
  'past 1024 bytes after text in the head': `<head><!--${pad}-->text<meta charset=koi8-r></head>`,
  'past 1024 bytes, Content-Type': `<head><!--${pad}--><meta http-equiv=content-type content="charset=koi8-r">`,
  'past 1024 bytes, UTF-16 named': `<head><!--${pad}--><meta charset=utf-16le></head>`,
  'past 1024 bytes, x-user-defined named': `<head><!--${pad}--><meta charset=x-user-defined></head>`,
  'past 1024 bytes, after another in the first': `<meta charset=iso-8859-2><!--${pad}--><meta charset=koi8-r>`,
  'past 1024 bytes in the body': `<p>${pad}</p><meta charset=koi8-r>`,
  'past 1024 bytes after </head>': `<head><!--${pad}--></head><meta charset=koi8-r>`,
  'in a <noscript>': '<noscript><meta charset=koi8-r></noscript>',
  'past 1024 bytes in a <noscript>': `<head><!--${pad}--><noscript><meta charset=koi8-r></noscript></head>`,
};

// Where the two browsers read a page differently: what each says, and the
// side the reader takes. Scripts run in both, so a <noscript>'s content is
// text, as Firefox takes it; Chromium's look for the declaration takes it
// for markup.
const DISAGREE = {
  'in a <noscript>': { chromium: 'koi8-r', firefox: 'windows-1251', reader: 'firefox' },
  'past 1024 bytes in a <noscript>': { chromium: 'koi8-r', firefox: 'windows-1251', reader: 'firefox' },
};

// A frame of the same site that declares nothing takes its parent's
// encoding: the parent's windows-1251 is then the browsers' fallback, no
// case names it, and it is the reader's own for bytes that are not UTF-8.
const FALLBACK = 'windows-1251';

const run = engine === 'chromium' ? test : test.skip;
let folder;
let server;
before(async () => {
  folder = mkdtempSync(path.join(os.tmpdir(), 'korvena-encoding-'));
  writeFileSync(path.join(folder, 'parent.html'), `<meta charset=${FALLBACK}><iframe></iframe>`);
  server = await serve(folder);
});
after(async () => {
  await server?.close();
  rmSync(folder, { recursive: true, force: true });
});

// The encoding each case's frame is read in, in the engine `as`.
async function browserReads(as, cases) {
  const browser = await launch({ as });
  try {
    const page = await browser.newPage();
    page.on('dialog', (dialog) => dialog.dismiss());  // the cases' alert()s
    await page.goto(`${server.url}parent.html`, { waitUntil: 'load' });
    const read = [];
    for (const [i, { name }] of cases.entries()) {
      read.push(await page.evaluate((url, what) => new Promise((resolve, reject) => {
        const frame = document.querySelector('iframe');
        const limit = setTimeout(() => reject(new Error(`${what}: its frame did not load in 20 s`)), 20000);
        frame.onload = () => {
          clearTimeout(limit);
          resolve(frame.contentDocument.characterSet.toLowerCase());
        };
        frame.src = url;
      }), `${server.url}${i}.html`, name));
    }
    return read;
  } finally {
    await browser.close();
  }
}

run('the reader reads each page in the encoding both browsers read it in', { timeout: 300000 }, async (t) => {
  const cases = [...datCases(), ...Object.entries(OURS).map(([name, text]) => ({ name, bytes: Buffer.from(text) }))];
  for (const [i, { bytes }] of cases.entries()) writeFileSync(path.join(folder, `${i}.html`), bytes);
  const factory = createRequire(import.meta.url)(path.resolve(wasmDir, 'reader_node.cjs'));
  const reader = await factory({ wasmBinary: await readFile(path.resolve(wasmDir, 'reader_node.wasm')) });
  const chromium = await browserReads('chromium', cases);
  const firefox = await browserReads('firefox', cases);

  const differences = [];
  for (const [i, { name, bytes }] of cases.entries()) {
    let ours = reader.ReadMetas(new Uint8Array(bytes)).encoding;
    // Bytes valid as UTF-8 that declare nothing the reader reads as UTF-8;
    // one byte more that is not UTF-8 then makes it fall back as browsers do.
    if (ours === 'utf-8') {
      const marked = reader.ReadMetas(new Uint8Array(Buffer.concat([bytes, Buffer.from([0xFF])]))).encoding;
      if (marked === FALLBACK) ours = FALLBACK;
    }
    const seen = { chromium: chromium[i], firefox: firefox[i] };
    const known = DISAGREE[name];
    if (known) {
      assert.deepEqual(seen, { chromium: known.chromium, firefox: known.firefox }, `${name}: the browsers changed`);
      if (ours !== known[known.reader]) differences.push(`${name}: ${JSON.stringify(seen)}, the reader ${ours}`);
    } else if (seen.chromium !== seen.firefox || ours !== seen.chromium) {
      differences.push(`${name}: ${JSON.stringify(seen)}, the reader ${ours}`);
    }
  }
  t.diagnostic(`${cases.length} pages, ${Object.keys(DISAGREE).length} where the browsers disagree`);
  assert.deepEqual(differences, []);
});
