// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// The composer the page ships (the site's composer.wasm) gives, byte for
// byte, the lines of the native one: the table's cases, then random
// requests. Node runs it through the Node build's loader, whose own module
// must be the same bytes.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { loadComposer } from '../node-composer.mjs';
import { root, site, wasmDir } from './browser.mjs';
import { composeNative, emptyRequest } from './native.mjs';

const shipped = path.join(site, 'composer.wasm');
const composer = await loadComposer(wasmDir, shipped);

test('the page\'s composer.wasm is the module the Node build made, byte for byte', () => {
  assert.ok(readFileSync(shipped).equals(readFileSync(path.join(wasmDir, 'composer_node.wasm'))));
});
const encoder = new TextEncoder();
const request = (fields) => ({ ...emptyRequest(), ...fields });

// The composer's cases that tags_test holds the native build to: the same
// table, read here. Values are bytes; a case whose text is no UTF-8 (which
// no page can send) stays with the native test.
function readCases(file) {
  const bytes = (value) => {
    const out = [];
    for (let i = 0; i < value.length; ++i) {
      if (value[i] !== '\\' || i + 1 === value.length) {
        out.push(...encoder.encode(value[i]));
        continue;
      }
      const c = value[++i];
      if (c === 'x') {
        out.push(parseInt(value.slice(i + 1, i + 3), 16));
        i += 2;
      } else {
        out.push(...encoder.encode({ r: '\r', n: '\n', t: '\t' }[c] ?? c));
      }
    }
    return Buffer.from(out);
  };
  const cases = [];
  for (const row of readFileSync(file, 'utf8').split('\n')) {
    if (row === '' || row.startsWith('#')) continue;
    if (!row.startsWith('\t')) {
      cases.push({ name: row, fields: {}, lines: [] });
      continue;
    }
    const [, key, value] = row.split('\t');
    if (key === 'line') cases.at(-1).lines.push(bytes(value));
    else cases.at(-1).fields[key] = key.endsWith('Index') || key === 'RevisitDays' ? Number(value) : bytes(value);
  }
  const utf8 = new TextDecoder('utf-8', { fatal: true });
  return cases.flatMap((c) => {
    try {
      const fields = Object.fromEntries(Object.entries(c.fields)
        .map(([key, value]) => [key, typeof value === 'number' ? value : utf8.decode(value)]));
      return [{ name: c.name, request: request(fields), lines: c.lines }];
    } catch {
      return [];
    }
  });
}

const golden = [
  ...readCases(path.join(root, 'tests/compose_cases.txt')),
  // Requests only compared between the two builds.
  { name: 'all eight', request: request({ CharsetIndex: 8, KeywordsText: 'k', DescriptionText: '12345',
    RevisitDays: 60, RobotsIndex: 5, CacheControlIndex: 3, CopyrightText: '© 2026', AuthorText: 'A' }), lines: null },
  { name: 'astral and combining characters', request: request({ DescriptionText: '😀́e\u0301\u200d', CopyrightText: '\u0000x' }),
    lines: null },
];

test('the table\'s cases give their lines in both builds', () => {
  assert.ok(golden.length > 20, 'the case table was read');
  const native = composeNative(golden.map((c) => c.request));
  golden.forEach((c, i) => {
    const web = composer.compose(c.request).map((line) => Buffer.from(encoder.encode(line)));
    assert.deepEqual(web, native[i], c.name);
    if (c.lines) assert.deepEqual(web, c.lines, c.name);
  });
});

// A small generator with a seed, so that a failure can be repeated:
// KORVENA_WEB_SEED=N.
function random(seed) {
  let state = seed >>> 0 || 1;
  return () => {
    state ^= state << 13;
    state ^= state >>> 17;
    state ^= state << 5;
    return (state >>> 0) / 2 ** 32;
  };
}

const pieces = ['"', '&', '<', '>', '=', ' ', '\r\n', '\r', '\n', '\t', 'a', 'Я', 'ж', '€', '😀', '\u0301',
  'ﬀ', '\u0000', '\uFEFF', 'META', '">'];

function randomText(next) {
  const length = Math.floor(next() ** 3 * 40);
  let text = '';
  for (let i = 0; i < length; ++i) {
    text += next() < 0.7 ? pieces[Math.floor(next() * pieces.length)]
      : String.fromCodePoint(Math.floor(next() * 0xD7FF));
  }
  return text;
}

test('random requests give the same bytes in both builds', () => {
  const seed = Number(process.env.KORVENA_WEB_SEED || Date.now() % 1000000);
  const next = random(seed);
  const index = (size) => Math.floor(next() * (size + 3)) - 2;
  const requests = [];
  for (let i = 0; i < 3000; ++i) {
    requests.push({
      CharsetIndex: index(9), KeywordsText: randomText(next), DescriptionText: randomText(next),
      RevisitDays: Math.floor(next() * 70) - 5, RobotsIndex: index(6), CacheControlIndex: index(4),
      CopyrightText: randomText(next), AuthorText: randomText(next),
    });
  }
  const native = composeNative(requests);
  requests.forEach((r, i) => {
    const web = composer.compose(r).map((line) => Buffer.from(encoder.encode(line)));
    assert.deepEqual(web, native[i], `request ${i} of seed ${seed}: ${JSON.stringify(r)}`);
  });
});
