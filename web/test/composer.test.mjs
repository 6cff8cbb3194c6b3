// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// The composer compiled for the web gives, byte for byte, the lines of the
// native one: the design's cases, then random requests.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { loadComposer } from '../node-composer.mjs';
import { wasmDir } from './browser.mjs';
import { composeNative, emptyRequest } from './native.mjs';

const composer = await loadComposer(wasmDir);
const encoder = new TextEncoder();
const request = (fields) => ({ ...emptyRequest(), ...fields });

// Requests with the lines they must give; `lines: null` only compares the
// two builds.
const golden = [
  {
    name: 'typical page',
    request: request({ CharsetIndex: 0, KeywordsText: 'a,b', DescriptionText: 'Test site', RevisitDays: 7,
      RobotsIndex: 2, AuthorText: 'Web Studio' }),
    lines: [
      '<META http-equiv="Content-Type" content="text/html; charset=windows-1251">',
      '<META name="keywords" content="a,b">',
      '<META name="description" content="Test site">',
      '<META name="revisit-after" content="7 days">',
      '<META name="robots" content="index,follow">',
      '<META name="Author" content="Web Studio">',
    ],
  },
  { name: 'nothing filled', request: request({}), lines: [] },
  { name: 'description of four', request: request({ DescriptionText: 'abcd' }), lines: [] },
  { name: 'CR LF counts two', request: request({ DescriptionText: 'ab\r\nc' }),
    lines: ['<META name="description" content="ab\r\nc">'] },
  { name: 'five Cyrillic letters', request: request({ DescriptionText: 'сайта' }),
    lines: ['<META name="description" content="сайта">'] },
  { name: 'one blank', request: request({ KeywordsText: ' ' }), lines: ['<META name="keywords" content=" ">'] },
  { name: 'one day', request: request({ RevisitDays: 1 }), lines: ['<META name="revisit-after" content="1 days">'] },
  { name: 'shift_jis', request: request({ CharsetIndex: 7 }),
    lines: ['<META http-equiv="Content-Type" content="text/html; charset=shift_jis">'] },
  { name: 'Cache-Control alone', request: request({ CacheControlIndex: 0 }),
    lines: ['<META HTTP-EQUIV="Cache-Control" content="Public">'] },
  { name: 'quotes cannot end the attribute', request: request({ AuthorText: 'say "hi" & <b>' }),
    lines: ['<META name="Author" content="say &quot;hi&quot; & <b>">'] },
  { name: 'all eight', request: request({ CharsetIndex: 8, KeywordsText: 'k', DescriptionText: '12345',
    RevisitDays: 60, RobotsIndex: 5, CacheControlIndex: 3, CopyrightText: '© 2026', AuthorText: 'A' }), lines: null },
  { name: 'indices out of range', request: request({ CharsetIndex: 9, RobotsIndex: -7, CacheControlIndex: 1000 }),
    lines: [] },
  { name: 'astral and combining characters', request: request({ DescriptionText: '😀́e\u0301\u200d', CopyrightText: '\u0000x' }),
    lines: null },
];

test('the design\'s cases give the same lines in both builds', () => {
  const native = composeNative(golden.map((c) => c.request));
  golden.forEach((c, i) => {
    const web = composer.compose(c.request).map((line) => Buffer.from(encoder.encode(line)));
    assert.deepEqual(web, native[i], c.name);
    if (c.lines) assert.deepEqual(web.map(String), c.lines, c.name);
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
