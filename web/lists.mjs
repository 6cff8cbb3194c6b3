// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// Prints the three choice lists of the compiled composer as JSON, for the
// page generator: the drop-down boxes list what tags/ holds.
import { loadComposer } from './node-composer.mjs';

const composer = await loadComposer(process.argv[2]);
process.stdout.write(`${JSON.stringify(composer.lists(), null, 1)}\n`);
