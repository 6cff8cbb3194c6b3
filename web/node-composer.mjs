// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// The composer module built for Node, loaded the same way by every Node
// script here. Emscripten's own loader would fetch() the .wasm by a file
// path, which Node's fetch refuses, so it gets the bytes instead.
import { readFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import path from 'node:path';

const encoder = new TextEncoder();

export async function loadComposer(wasmDir) {
  const factory = createRequire(import.meta.url)(path.resolve(wasmDir, 'composer_node.cjs'));
  const wasmBinary = await readFile(path.resolve(wasmDir, 'composer_node.wasm'));
  const module = await factory({ wasmBinary });
  const toArray = (vector) => {
    const items = [];
    for (let i = 0; i < vector.size(); ++i) items.push(vector.get(i));
    vector.delete();
    return items;
  };
  return {
    lists: () => ({
      CharsetList: toArray(module.CharsetList()),
      RobotsList: toArray(module.RobotsList()),
      CacheControlList: toArray(module.CacheControlList()),
    }),
    // Texts as the page passes them: UTF-8 bytes.
    compose: (request) => {
      const utf8 = {};
      for (const [key, value] of Object.entries(request)) {
        utf8[key] = typeof value === 'string' ? encoder.encode(value) : value;
      }
      return toArray(module.ComposeTags(utf8));
    },
  };
}
