// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// Prints the compiled composer's table of the kinds as JSON, for the page
// generator: which control holds which field, and what each drop-down lists.
import { loadComposer } from './node-composer.mjs';

const composer = await loadComposer(process.argv[2]);
process.stdout.write(`${JSON.stringify(composer.kinds(), null, 1)}\n`);
