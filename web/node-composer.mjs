// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// The composer module built for Node, loaded the same way by every Node
// script here. Emscripten's own loader would fetch() the .wasm by a file
// path, which Node's fetch refuses, so it gets the bytes instead: those of
// `wasmFile` when given (the page's own composer.wasm, say).
import { readFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import path from 'node:path';
import { composeTags } from './composer-api.js';

export async function loadComposer(wasmDir, wasmFile = path.resolve(wasmDir, 'composer_node.wasm')) {
  const factory = createRequire(import.meta.url)(path.resolve(wasmDir, 'composer_node.cjs'));
  const wasmBinary = await readFile(wasmFile);
  const module = await factory({ wasmBinary });
  return {
    kinds: () => module.Kinds(),
    compose: (request) => composeTags(module, request),
  };
}
