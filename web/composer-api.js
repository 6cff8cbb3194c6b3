// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// One request through the compiled composer, for the page and for the Node
// scripts alike: texts go in as UTF-8 bytes, as the desktop hands them over,
// and every line comes back whole, whatever characters it holds.
const encoder = new TextEncoder();
const decoder = new TextDecoder('utf-8', { ignoreBOM: true });

// A request's texts as UTF-8 bytes, the way both modules take it.
export function utf8Request(request) {
  const utf8 = {};
  for (const [field, value] of Object.entries(request)) {
    utf8[field] = typeof value === 'string' ? encoder.encode(value) : value;
  }
  return utf8;
}

export function composeTags(module, request) {
  const vector = module.ComposeTags(utf8Request(request));
  try {
    const lines = [];
    for (let i = 0; i < vector.size(); ++i) lines.push(decoder.decode(module.LineBytes(vector, i)));
    return lines;
  } finally {
    vector.delete();
  }
}
