// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// The native composer (the desktop's own tags/), run through
// compose_native: requests in, lines out, every text framed by its length.
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { root } from './browser.mjs';

const tool = process.env.KORVENA_COMPOSE_NATIVE || path.join(root, 'build/web-native/web/compose_native');
const encoder = new TextEncoder();
// The fields in the order the tool reads them, each as a blank request holds it.
const BLANK = execFileSync(tool, ['--fields'], { encoding: 'utf-8' }).trim().split('\n')
  .map((line) => line.split('\t')).map(([field, value]) => [field, JSON.parse(value)]);
const ORDER = BLANK.map(([field]) => field);

function frame(requests) {
  const parts = [];
  for (const request of requests) {
    for (const field of ORDER) {
      const value = request[field];
      if (typeof value === 'number') {
        parts.push(encoder.encode(`${value}\n`));
      } else {
        const bytes = encoder.encode(value);
        parts.push(encoder.encode(`${bytes.length}\n`), bytes, encoder.encode('\n'));
      }
    }
  }
  return Buffer.concat(parts.map((p) => Buffer.from(p)));
}

// Each request's lines as UTF-8 byte buffers.
export function composeNative(requests) {
  const out = execFileSync(tool, { input: frame(requests), maxBuffer: 1 << 30 });
  const answers = [];
  let at = 0;
  const readLine = () => {
    const end = out.indexOf(10, at);
    const text = out.subarray(at, end).toString('latin1');
    at = end + 1;
    return Number(text);
  };
  while (at < out.length) {
    const lines = [];
    for (let count = readLine(); count > 0; --count) {
      const length = readLine();
      lines.push(out.subarray(at, at + length));
      at += length + 1;
    }
    answers.push(lines);
  }
  return answers;
}

export const emptyRequest = () => Object.fromEntries(BLANK);
