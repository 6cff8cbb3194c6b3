// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// The page reader (tags/, compiled) off the page's thread, so that reading
// a big page never stops the page. Started when a page is first opened,
// and ended by the page after an answer that left its memory big.
// Asked {file}, it answers {read, message, request, bytes, memory}; asked {failure, name},
// the message for a file that could not even be handed over. With others,
// the number of files dropped beside it, the message says they were not read. Every question
// gets an answer: a page waiting for one that never comes opens nothing more.
// Asked {write: {bytes, read, now, shown, name}}, the fields written back into the
// bytes: {written, changed, changes, message, bytes, read, memory}, the new page and what a
// read of it gives, or a refusal (`shown`: the page is one of several). Asked {several: {reads,
// notRead}}, what the fields show of pages read together: {request, differ, message}; asked
// {saved: [{name, written, changes, message}]}, the message after writing them: {message}.
import { utf8Request } from './composer-api.js';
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
  // The bytes go back with the fields: a write goes into exactly what was read.
  const reading = module.ReadPage(bytes, file.name);
  return reading.read ? { ...reading, bytes } : reading;
}

// The check that the new bytes read back as the fields is the writer's own
// (the desktop's too): a page that fails it is refused here.
async function write({ bytes, read, now, shown, name }) {
  const module = await reader;
  const writing = module.WritePage(bytes, utf8Request(read), utf8Request(now), name, shown ? utf8Request(shown) : null);
  if (!writing.written) return { written: false, message: writing.message };
  return {
    written: true, changed: writing.edits > 0, changes: writing.changes, message: writing.message,
    bytes: writing.bytes, read: writing.read,
  };
}

// Several pages read at once: what the fields show of them, and the message.
async function several({ reads, notRead = [] }) {
  const module = await reader;
  return module.SeveralRead(reads.map(utf8Request), notRead);
}

// Said as the reader says its own failures, naming the file as the user
// knows it, whatever the question held.
const nameOf = (question) => String(question?.file?.name ?? question?.name ?? question?.write?.name ?? '');
const stopped = (name) => `${name ? `Файлът „${name}“` : 'Файлът'} не беше прочетен: четецът на страници `
  + 'спря с грешка. Полетата не са променени; опитайте отново.';
const stoppedWriting = (name) => `${name ? `„${name}“` : 'Страницата'} не е записана: `
  + 'записването спря с грешка. Полетата са непроменени; опитайте отново.';

self.addEventListener('message', async (event) => {
  let reply;
  if (event.data?.write) {
    try {
      reply = await write(event.data.write);
      reply.memory = (await reader).MemoryBytes();
    } catch {
      reader = load();
      reply = { written: false, message: stoppedWriting(nameOf(event.data)) };
    }
    self.postMessage(reply, reply.bytes ? [reply.bytes.buffer] : []);
    return;
  }
  if (event.data?.several || event.data?.saved) {
    try {
      reply = event.data.several ? await several(event.data.several)
        : { message: (await reader).SeveralSaved(event.data.saved) };
      reply.memory = (await reader).MemoryBytes();
    } catch {
      reader = load();
      reply = { lost: true };
    }
    self.postMessage(reply);
    return;
  }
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
  self.postMessage(reply, reply.bytes ? [reply.bytes.buffer] : []);
});
