// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// The page reader (tags/, compiled) off the page's thread, so that reading
// a big page never stops the page. Started when a page is first opened,
// and ended by the page after an answer that left its memory big.
// Asked {file}, it answers {read, message, request, memory}; asked {failure, name},
// the message for a file that could not even be handed over. With others,
// the number of files dropped beside it, the message says they were not read. Every question
// gets an answer: a page waiting for one that never comes opens nothing more.
import createReader from './reader.js';

// (A reader that fails to load is said when a question comes.)
const load = () => {
  const module = createReader();
  module.catch(() => {});
  return module;
};
let reader = load();
// A failure by the reader's name for it ('Folder', the page asks for).
async function answer({ file, failure, name }) {
  const module = await reader;
  const said = (kind, named) => ({ read: false, message: module.FileFailureMessage(module.TFileFailure[kind], named) });
  if (failure !== undefined) return said(failure, name);
  // Refused before a byte is read: the limit is the reader's.
  if (file.size > module.PageLimit) return said('TooLarge', file.name);
  let bytes;
  try {
    bytes = new Uint8Array(await file.arrayBuffer());
  } catch (error) {
    // The browser says a file changed since it was picked as NotReadableError.
    return said({ NotFoundError: 'Missing', NotReadableError: 'Changed' }[error.name] ?? 'Unreadable', file.name);
  }
  return module.ReadPage(bytes, file.name);
}

// Said as the reader says its own failures, naming the file as the user
// knows it, whatever the question held.
const nameOf = (question) => String(question?.file?.name ?? question?.name ?? '');
const stopped = (name) => `${name ? `Файлът „${name}“` : 'Файлът'} не беше прочетен: четецът на страници `
  + 'спря с грешка. Полетата не са променени; опитайте отново.';

self.addEventListener('message', async (event) => {
  let reply;
  try {
    reply = await answer(event.data ?? {});
    const others = Number(event.data?.others) || 0;
    if (others > 0) reply.message += (await reader).OthersNotReadNote(others);
    reply.memory = (await reader).MemoryBytes();
  } catch {
    // A reader that failed to load, or stopped inside (a compiled module
    // that aborts is dead): the next question loads it afresh.
    reader = load();
    reply = { read: false, message: stopped(nameOf(event.data)) };
  }
  self.postMessage(reply);
});
