// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// The page's handlers: Done reads the fields into a request, the composer
// (tags/, compiled) makes the lines, the output window shows them. The
// track bar keeps its readout; the windows fit narrow screens; Back closes
// the output window; a new build is offered without losing what was typed.
import { composeTags } from './composer-api.js';

const $ = (id) => document.getElementById(id);
const form1 = $('Form1');
const form2 = $('Form2');
const output = $('Form2-Memo1');
const trackBar = $('TrackBar1');
// Where the fields wait out a reload for a new build.
const KEPT = 'korvena-fields';
// Loaded once the window is on the screen rather than before: the fields
// take input at once, and a Done pressed before the composer is ready
// waits for it.
const afterFirstFrame = new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));
const composer = afterFirstFrame.then(() => {
  if (typeof WebAssembly !== 'object') throw new Error('no WebAssembly');
  return import('./composer.js');
}).then((module) => module.default());
// The line below the input window moves down past a tip shown or a
// failure message that reaches below the window, so that they cover none
// of it.
function clearOpener() {
  const opener = $('opener');
  document.documentElement.style.setProperty('--below', '0px');
  const top = opener.getBoundingClientRect().top;
  const reach = [shownTip, $('failure')].filter((e) => e && !e.hidden)
    .map((e) => e.getBoundingClientRect().bottom + 8 - top);
  document.documentElement.style.setProperty('--below', `${Math.max(0, ...reach)}px`);
}
new ResizeObserver(clearOpener).observe($('failure'));
// A composer that cannot load is said where Done is, instead of Done doing
// nothing.
composer.catch(() => {
  const failure = $('failure');
  failure.textContent = typeof WebAssembly === 'object'
    ? 'Съставителят на таговете не се зареди. Проверете връзката и презаредете страницата.'
    : 'Този браузър не поддържа WebAssembly, без което страницата не може да състави тагове.';
  failure.hidden = false;
  $('Image2').hidden = true;
  clearOpener();
  document.documentElement.dataset.composer = 'failed';
});
// When the page takes its first request: the mark the benchmark reads, and
// the one the tests wait for.
composer.then(() => {
  performance.mark('korvena-ready');
  document.documentElement.dataset.composer = 'ready';
}, () => {});

// The desktop's memo hands its lines over separated by CR LF; a text box
// on a page holds LF alone.
const memoText = (box) => box.value.replace(/\r?\n/g, '\r\n');

function readRequest() {
  const request = {};
  for (const control of form1.querySelectorAll('[data-field]')) {
    const field = control.dataset.field;
    if (control.tagName === 'SELECT' || control.type === 'range') {
      request[field] = Number(control.value);
    } else {
      request[field] = control.tagName === 'TEXTAREA' ? memoText(control) : control.value;
    }
  }
  return request;
}

async function Image2Click() {
  const request = readRequest();
  const module = await composer.catch(() => null);
  if (!module) return; // said where Done is
  const start = performance.now();
  const lines = composeTags(module, request);
  performance.measure('korvena-compose', { start });
  // Each line ends in a line break, as the desktop's memo appends them.
  output.value = lines.map((line) => `${line}\r\n`).join('');
  // Shown and made active when it was hidden; a window already open keeps
  // its place and the focus stays where the user is.
  if (form2.hidden) {
    // A close just before still steps back in the history.
    await leaving;
    showOutput(true);
    // Back closes it, as a phone's user expects of a screen that opened.
    history.pushState({ korvenaOutput: true }, '');
    output.focus();
  }
  output.setSelectionRange(0, 0);
  output.scrollTop = 0;
}

function TrackBar1Change() {
  // Left where several pages showed it, it says they differ.
  const differ = trackBar.dataset.differ !== undefined && Number(trackBar.value) === 0;
  $('Label13').textContent = differ ? DIFFER : trackBar.value;
  $('Label13').toggleAttribute('data-differ', differ);
  trackBar.setAttribute('aria-valuetext', differ ? DIFFER : `${trackBar.value} ${trackBar.dataset.unit}`);
  // Chromium gives a screen reader a slider's number, not its valuetext:
  // the readout goes into its description too.
  const tip = (trackBar.dataset.tip ??= trackBar.getAttribute('aria-describedby') ?? '');
  trackBar.setAttribute('aria-describedby', differ ? `Label13 ${tip}`.trim() : tip);
}

// Page Up and Page Down move the track bar by its page step, as on the desktop.
function TrackBar1KeyDown(event) {
  const step = { PageUp: 1, PageDown: -1 }[event.key];
  if (!step) return;
  event.preventDefault();
  trackBar.stepUp(step * Number(trackBar.dataset.pageStep));
  trackBar.dispatchEvent(new Event('input', { bubbles: true }));
}

// Where the output window covers the whole screen (a phone), the page
// under it does not scroll: the lines scroll, and in WebKit a click near
// the top of a window over a scrolling page never arrives.
function showOutput(shown) {
  form2.hidden = !shown;
  document.documentElement.classList.toggle('covered', shown);
}

// The step back a close takes, until the browser has taken it.
let leaving = Promise.resolve();
function closeOutput() {
  showOutput(false);
  if (history.state?.korvenaOutput) {
    leaving = new Promise((resolve) => window.addEventListener('popstate', resolve, { once: true }));
    history.back();
  }
  $('Edit1').focus();
}

// Back from the output window closes it; Forward opens it again, its lines
// as they were.
window.addEventListener('popstate', (event) => {
  const shown = Boolean(event.state?.korvenaOutput);
  if (shown === !form2.hidden) return;
  showOutput(shown);
  (shown ? output : $('Edit1')).focus();
});
// A reload keeps the history entry but not the open window.
if (history.state?.korvenaOutput) history.replaceState(null, '');

// WebKitGTK names Shift+Tab's key "Unidentified"; its code is still Tab.
const isTab = (event) => event.key === 'Tab' || (event.key === 'Unidentified' && event.code === 'Tab');

// Ctrl+Enter runs Done from anywhere in the input window, as on the
// desktop; inside the output window it would only lose the user's selection.
function keyDown(event) {
  if (event.key.toLowerCase() === 'o' && (event.ctrlKey || event.metaKey) && !event.altKey && !event.shiftKey) {
    // The browser's own Ctrl+O would open a page in place of this one.
    event.preventDefault();
    openPicked();
  } else if (event.key.toLowerCase() === 's' && (event.ctrlKey || event.metaKey) && !event.altKey && !event.shiftKey) {
    // The browser's own Ctrl+S would save this page, not the user's.
    event.preventDefault();
    saveFields();
  } else if (event.key.toLowerCase() === 'z' && (event.ctrlKey || event.metaKey) && !event.altKey && !event.shiftKey
             && beforeRead && !form2.contains(event.target)) {
    // Until a field is changed after it, the read is what Ctrl+Z takes
    // back, all eight fields at once (a field's own undo knows no read).
    event.preventDefault();
    undoRead();
  } else if (event.key === 'Enter' && event.ctrlKey && !event.altKey && !event.shiftKey) {
    if (form2.contains(event.target)) return;
    event.preventDefault();
    Image2Click();
  } else if (event.key === 'Escape' && shownTip) {
    // A tip goes away before anything else does (WCAG 1.4.13).
    shownTip.hidden = true;
    showTip(null);
  } else if (event.key === 'Escape' && !form2.hidden && form2.contains(document.activeElement)) {
    closeOutput();
  } else if (isTab(event) && !event.altKey && !event.ctrlKey && form2.contains(document.activeElement)) {
    // Tab goes round the output window's own controls, as in a window of
    // its own; it does not walk onto the fields the window covers.
    const stops = [...form2.querySelectorAll('textarea, button')];
    const next = stops.indexOf(document.activeElement) + (event.shiftKey ? -1 : 1);
    event.preventDefault();
    stops[(next + stops.length) % stops.length].focus();
  }
}

// A window moves by its caption, with the mouse or a finger, and never
// leaves the page: its caption stays where it can be taken again.
function moveByCaption(form) {
  const caption = form.querySelector('.caption');
  // A finger near the caption's edge is taken by the text box below unless
  // the caption, too, answers clicks (Chromium's touch adjustment).
  caption.addEventListener('click', () => {});
  caption.addEventListener('pointerdown', (down) => {
    // A window over the whole screen (a phone's) stays where it is.
    if (down.button !== 0 || down.target.closest('button') || getComputedStyle(form).position === 'fixed') return;
    down.preventDefault();
    caption.setPointerCapture(down.pointerId);
    const start = form.getBoundingClientRect();
    const page = document.documentElement;
    const move = (event) => {
      const left = Math.min(Math.max(0, start.left + event.clientX - down.clientX), page.clientWidth - start.width);
      const top = Math.min(Math.max(0, start.top + event.clientY - down.clientY), page.clientHeight - start.height);
      form.style.left = `${Math.max(0, left) + page.scrollLeft}px`;
      form.style.top = `${Math.max(0, top) + page.scrollTop}px`;
    };
    const end = () => {
      caption.removeEventListener('pointermove', move);
      caption.removeEventListener('pointerup', end);
      caption.removeEventListener('pointercancel', end);
    };
    caption.addEventListener('pointermove', move);
    caption.addEventListener('pointerup', end);
    caption.addEventListener('pointercancel', end);
  });
}

// A control's tip shows while it has the focus from the keyboard or a
// finger, as the mouse shows the labels' tips on hover. (Not on the focus
// the page starts with: that one no key or finger gave.)
let tipsWanted = false;
let shownTip = null;
document.addEventListener('keydown', (event) => { tipsWanted = event.key !== 'Escape'; }, true);
document.addEventListener('pointerdown', (event) => { tipsWanted = event.pointerType === 'touch'; }, true);
function showTip(tip) {
  if (shownTip && shownTip !== tip) shownTip.hidden = true;
  if (tip) tip.hidden = false;
  shownTip = tip;
  clearOpener();
}
for (const field of form1.querySelectorAll('[aria-describedby$="-tip"]')) {
  const tip = $(field.getAttribute('aria-describedby'));
  field.addEventListener('focus', () => showTip(tipsWanted ? tip : null));
  field.addEventListener('blur', () => {
    tip.hidden = true;
    if (shownTip === tip) showTip(null);
  });
}

// Text larger or more widely spaced than the window was drawn for (a
// browser's text size, a reader's own style sheet) would push the labels
// under their fields and out of the window: the page then takes its
// one-column layout instead, which grows with the text.
function textFits() {
  const client = form1.querySelector('.client').getBoundingClientRect();
  for (const label of form1.querySelectorAll('.client > .label')) {
    const l = label.getBoundingClientRect();
    if (l.right > client.right + 0.5 || l.bottom > client.bottom + 0.5) return false;
    const field = label.htmlFor && $(label.htmlFor)?.getBoundingClientRect();
    if (field && l.right > field.left + 0.5 && l.top < field.bottom && field.top < l.bottom) return false;
  }
  return true;
}
const watchText = new ResizeObserver(() => {
  if (!textFits()) {
    document.documentElement.classList.add('reflow');
    watchText.disconnect();
  }
});
form1.querySelectorAll('.client > .label').forEach((label) => watchText.observe(label));

// An existing page's META lines into the fields: dropped onto the page,
// or picked through the link in the page's text or Ctrl+O. The reader
// (tags/, compiled) is fetched the first time, into a worker of its own;
// it only reads, and a failed read leaves every field as it was. What the
// user types while it reads stays, and Ctrl+Z takes a read back whole.
const fieldControls = () => [...form1.querySelectorAll('[data-field]')];

// The worker, started on first use and again after one that died or was
// ended; the answer it owes, if any. A module's memory only grows: a worker
// that a big page's read left holding more than this is ended with its
// answer, or the tab would keep hundreds of MiB until the page is closed,
// enough on a phone to have it killed. (A fresh one takes longer over a
// big page, its memory new to it; a small page's reader is kept.)
const KEPT_MEMORY = 64 << 20;
let reader = null;
// Whether a reader has answered since the last one died: then the next is
// at hand, not downloaded.
let readerLoaded = false;
function readerWorker() {
  if (reader) return reader;
  const worker = new Worker(new URL('reader-worker.js', import.meta.url), { type: 'module' });
  const state = { worker, owed: null };
  const end = () => {
    worker.terminate();
    if (reader === state) reader = null;
  };
  // A worker that failed to load or died answers nothing more: the
  // question it had is answered here, and the next open starts another.
  const lost = (event) => {
    event.preventDefault();
    end();
    state.owed?.(null);
    readerLoaded = false;
  };
  worker.addEventListener('error', lost);
  worker.addEventListener('messageerror', lost);
  worker.addEventListener('message', (event) => {
    readerLoaded = true;
    if (!(event.data?.memory <= KEPT_MEMORY)) end();
    state.owed?.(event.data);
  });
  reader = state;
  return state;
}

function lostAnswer(name, loaded) {
  const file = name ? `Файлът „${name}“` : 'Файлът';
  return {
    read: false,
    message: loaded
      ? `${file} не беше прочетен: четецът на страници спря. Полетата не са променени; опитайте отново.`
      : `${file} не беше прочетен: четецът на страници не се зареди. Проверете връзката и опитайте отново.`,
  };
}

function ask(question, name) {
  const state = readerWorker();
  return new Promise((resolve) => {
    state.owed = (answer) => {
      state.owed = null;
      resolve(answer && typeof answer.message === 'string' ? answer : lostAnswer(name, readerLoaded));
    };
    try {
      state.worker.postMessage(question);
    } catch {
      state.owed(null);
    }
  });
}

// The reads not yet shown, each with the fields typed into since it began.
const openReads = new Set();
// What the fields held before the last read, until the user changes one.
let beforeRead = null;
form1.addEventListener('input', (event) => {
  for (const typed of openReads) typed.add(event.target);
  beforeRead = null;
  $('undo-read').hidden = true;
});

// One question at a time; the answers come back in order.
let readings = Promise.resolve();
// `handle`: where the browser gives one (or a promise of it), the way to
// write back into the file.
function askReader(question, handle = null) {
  const name = question.file?.name ?? question.name ?? '';
  const typed = new Set();
  openReads.add(typed);
  // At once: on first use the reader is downloaded, which may take seconds.
  say(readerLoaded ? `Чете се „${name}“…` : 'Зарежда се четецът на страници…', 'reading');
  readings = readings.then(() => Promise.all([ask(question, name), handle])).then(([answer, writable]) => {
    openReads.delete(typed);
    showReading(answer, typed, name, { handle: writable, file: question.file });
  });
  return readings;
}

function say(message, state) {
  const line = $('reading');
  line.querySelector('span').textContent = message;
  line.dataset.read = state === 'read';
  line.hidden = false;
  document.documentElement.dataset.reading = state;
  $('undo-read').hidden = !(state === 'read' && beforeRead);
  $('read-again').hidden = state !== 'changed';
  // A phone's user may be far down the page, at the link that opened it.
  line.scrollIntoView({ block: 'nearest' });
}

function showReading(answer, typed, name, { handle, file }) {
  if (!answer.read) {
    say(answer.message, 'refused');
    return;
  }
  opened = { name, handle, bytes: answer.bytes, read: answer.request, size: file.size, lastModified: file.lastModified };
  beforeRead = { values: fillFields(answer.request, typed, []), name };
  say(`${answer.message} Ctrl+S записва промените в страницата; Ctrl+Z връща предишните стойности.`, 'read');
}

// The fields as a read gives them, but for those typed into meanwhile;
// `differ`, the fields the pages read differ in. Gives what they held.
function fillFields(request, typed, differ) {
  const values = fieldControls().map((control) => control.value);
  for (const control of fieldControls()) {
    if (typed.has(control)) continue;
    const value = request[control.dataset.field];
    control.value = control.tagName === 'TEXTAREA' ? value.replace(/\r\n/g, '\n') : String(value);
  }
  showDiffering(differ);
  return values;
}

// A field where pages read together differ says so where its value would
// be, and to a screen reader as its value: a box's placeholder, the
// drop-down's empty entry, the track bar's readout at 0. What the user puts
// there goes into every page; left so, each page keeps its own.
const DIFFER = '‹различни›';
function showDiffering(differ) {
  for (const control of fieldControls()) {
    const differs = differ.includes(control.dataset.field);
    if (control.tagName === 'SELECT') {
      const empty = control.querySelector('option[value="-1"]');
      empty.dataset.prompt ??= empty.textContent;
      empty.textContent = differs ? DIFFER : empty.dataset.prompt;
    } else if (control.type === 'range') {
      control.toggleAttribute('data-differ', differs);
    } else if (differs) {
      control.placeholder = DIFFER;
    } else {
      control.removeAttribute('placeholder');
    }
  }
  TrackBar1Change();
}

// Several pages picked or dropped together, where the browser can write
// back into each (`handles`; a folder among them is said, not read): read
// one by one, then the fields show what they state alike.
function readSeveral(handles) {
  const typed = new Set();
  openReads.add(typed);
  say(readerLoaded ? `Четат се ${handles.length} страници…` : 'Зарежда се четецът на страници…', 'reading');
  readings = readings.then(async () => {
    const pages = [];
    const notRead = [];
    for (const handle of handles) {
      let answer;
      let file = null;
      if (handle.kind !== 'file') {
        answer = await ask({ failure: 'Folder', name: handle.name }, handle.name);
      } else {
        file = await handle.getFile().catch(() => null);
        answer = await ask(file ? { file } : { failure: 'Unreadable', name: handle.name }, handle.name);
      }
      if (answer.read) {
        pages.push({ name: file.name, handle, bytes: answer.bytes, read: answer.request,
          size: file.size, lastModified: file.lastModified });
      } else {
        notRead.push({ name: handle.name, why: answer.message });
      }
    }
    const common = await ask({ several: { reads: pages.map((page) => page.read), notRead } });
    openReads.delete(typed);
    if (!common.request || !pages.length) {
      say(common.message, 'refused');
    } else {
      for (const page of pages) page.shown = common.request;
      opened = { name: pages[0].name, pages };
      beforeRead = { values: fillFields(common.request, typed, common.differ), name: null, count: pages.length };
      say(`${common.message} Ctrl+Z връща предишните стойности.`, 'read');
    }
  });
  return readings;
}

function undoRead() {
  fieldControls().forEach((control, i) => { control.value = beforeRead.values[i]; });
  TrackBar1Change();
  say(beforeRead.name === null
    ? `Полетата са върнати, каквито бяха преди ${beforeRead.count} страници да бъдат прочетени.`
    : `Полетата са върнати, каквито бяха преди „${beforeRead.name}“.`, 'undone');
  beforeRead = null;
}

// Files are the page's wherever they are let go, the fields too: the
// browser would otherwise type a file's name into a field, or open the file
// in place of the page. Addresses with no file (a web link) are refused
// everywhere; bare text still goes into the field it is dragged to.
const dragKind = (event) => {
  const types = event.dataTransfer?.types ?? [];
  if (types.includes('Files')) return 'files';
  return types.includes('text/uri-list') ? 'link' : 'text';
};
for (const type of ['dragenter', 'dragover']) {
  document.addEventListener(type, (event) => {
    const kind = dragKind(event);
    if (kind === 'text') return;
    event.preventDefault();
    event.dataTransfer.dropEffect = kind === 'files' ? 'copy' : 'none';
  }, true);
}
document.addEventListener('drop', (event) => {
  if (dragKind(event) === 'text') return;
  event.preventDefault();
  const items = [...event.dataTransfer.items].filter((i) => i.kind === 'file');
  const [item] = items;
  if (!item) return;
  // Asked now: the items are gone once the drop is handled.
  const file = item.getAsFile();
  const folder = Boolean(item.webkitGetAsEntry?.()?.isDirectory);
  const handles = items.map((i) => i.getAsFileSystemHandle?.().catch(() => null) ?? null);
  const readFirst = (handle) => {
    // One page at a time: the first file is read, the others are said.
    const others = items.length - 1;
    if (folder) askReader({ failure: 'Folder', name: file?.name ?? '', others });
    else if (file) askReader({ file, others }, Promise.resolve(handle).then((h) => (h?.kind === 'file' ? h : null)));
  };
  if (items.length === 1) {
    readFirst(handles[0]);
    return;
  }
  // Several at once only where each can be written back into.
  Promise.all(handles).then((got) => (got.every(Boolean) ? readSeveral(got) : readFirst(got[0])));
});
const picker = $('open-file');
picker.addEventListener('change', () => {
  if (picker.files[0]) askReader({ file: picker.files[0] });
  picker.value = '';
});
// Where the browser has its own file picker, the page picked can be
// written back into; elsewhere the file input's copy can only be read.
async function openPicked() {
  if (!window.showOpenFilePicker) {
    picker.click();
    return;
  }
  let handles;
  try {
    handles = await window.showOpenFilePicker({
      multiple: true,
      types: [{ description: 'HTML', accept: { 'text/html': ['.html', '.htm'] } }],
    });
  } catch (error) {
    if (error.name !== 'AbortError') picker.click();
    return;
  }
  if (handles.length > 1) {
    readSeveral(handles);
    return;
  }
  const [handle] = handles;
  let file;
  try {
    file = await handle.getFile();
  } catch {
    askReader({ failure: 'Unreadable', name: handle.name });
    return;
  }
  askReader({ file }, handle);
}
$('open-link').addEventListener('click', (event) => {
  event.preventDefault();
  openPicked();
});

// Writing the fields back into the page that was opened: only what the user
// changed (tags/, compiled, in the reader's worker). Into the file itself
// where the browser lets the page write to it, after its own permission
// prompt, and never over a file changed since it was read; elsewhere the
// new page is downloaded under the page's own name.
let opened = null;
let downloaded = null;
let saving = false;
async function saveFields() {
  if (saving) return;
  saving = true;
  try {
    await save();
  } finally {
    saving = false;
  }
}
async function save() {
  if (openReads.size) {
    say('Страницата още се чете: запишете я, когато полетата се попълнят.', 'unsaved');
    return;
  }
  if (!opened) {
    say('Няма отворена страница, в която да се запишат полетата. Отворете я първо (връзката „Отворете я“, '
      + 'Ctrl+O или пуснете файла върху прозореца), после я запишете с Ctrl+S.', 'unsaved');
    return;
  }
  if (opened.pages) {
    await savePages(opened.pages);
    return;
  }
  const page = opened;
  const { name, handle } = page;
  const unchanged = (file) => sameFile(page, file);
  // The prompt comes while the key press still counts as the user's.
  if (handle && !(await mayWrite(handle))) {
    say(`„${name}“ не е записана: браузърът не разреши записа във файла. Страницата остава както беше; `
      + 'натиснете Ctrl+S отново и разрешете записа.', 'unsaved');
    return;
  }
  if (handle && !(await handle.getFile().then(unchanged, () => false))) {
    say(`„${name}“ не е записана: файлът се е променил, след като беше прочетен, и остава както е. `
      + 'Прочетете го отново и запишете пак.', 'changed');
    return;
  }
  say(readerLoaded ? `Записва се „${name}“…` : 'Зарежда се записването на страници…', 'saving');
  const question = { write: { bytes: page.bytes, read: page.read, now: readRequest(), name } };
  // In line with the reads: the worker answers one question at a time.
  const answer = await (readings = readings.then(() => ask(question, name)));
  if (!answer.written) {
    // (A worker that died says it in a reader's words: said here instead.)
    say(answer.written === false ? answer.message : `„${name}“ не е записана: записването на страници спря. `
      + 'Страницата остава както беше; опитайте отново.', 'unsaved');
    return;
  }
  if (!answer.changed) {
    say(answer.message, 'saved');
    return;
  }
  if (handle) {
    const failed = await writeInto(page, answer.bytes);
    if (failed) {
      const changed = failed === 'changed';
      say(`„${name}“ не е записана: ${changed
        ? 'файлът се е променил, след като беше прочетен, и остава както е. Прочетете го отново и запишете пак.'
        : 'браузърът не можа да пише във файла, който остава както беше.'}`, changed ? 'changed' : 'unsaved');
      return;
    }
    Object.assign(page, { bytes: answer.bytes, read: answer.read });
    say(answer.message, 'saved');
    return;
  }
  // One download at a time keeps its bytes; the one before is let go.
  if (downloaded) URL.revokeObjectURL(downloaded);
  downloaded = URL.createObjectURL(new Blob([answer.bytes], { type: 'text/html' }));
  const link = document.createElement('a');
  link.href = downloaded;
  link.download = name;
  link.click();
  Object.assign(page, { bytes: answer.bytes, read: answer.read });
  // Nothing was written in place, so the account does not say it was.
  const account = answer.message.replace('Записано в страницата: ', 'В новата страница: ');
  say(`${account} В този файл браузърът не дава да се пише: новата страница се изтегля като „${name}“; `
    + 'сложете я на мястото на старата.', 'saved');
}

// A file as it was read: the same size and time.
const sameFile = (page, file) => file.size === page.size && file.lastModified === page.lastModified;

// Whether the browser lets the page write into the file, after its own
// prompt where it asks the user.
async function mayWrite(handle) {
  const mode = { mode: 'readwrite' };
  if ((await handle.queryPermission(mode).catch(() => 'denied')) === 'granted') return true;
  return (await handle.requestPermission(mode).catch(() => 'denied')) === 'granted';
}

// The new bytes into the file the page was read from, never over one
// changed since: written beside it and put in its place only when closed,
// so the file is the old page or the new one, whole. Gives why not, if not:
// 'changed' or 'failed'.
async function writeInto(page, bytes) {
  let stream = null;
  try {
    if (!sameFile(page, await page.handle.getFile())) return 'changed';
    stream = await page.handle.createWritable();
    await stream.write(bytes);
    await stream.close();
    const file = await page.handle.getFile();
    Object.assign(page, { size: file.size, lastModified: file.lastModified });
    return null;
  } catch {
    await stream?.abort().catch(() => {});
    return 'failed';
  }
}

// Ctrl+S over several pages: each page written whole or not at all, each
// with what the user changed and otherwise its own; the message says how
// many were written, and which were not and why.
async function savePages(pages) {
  const now = readRequest();
  // Every prompt first, while the key press still counts as the user's.
  const allowed = [];
  for (const page of pages) allowed.push(await mayWrite(page.handle));
  say(readerLoaded ? `Записват се ${pages.length} страници…` : 'Зарежда се записването на страници…', 'saving');
  const saved = [];
  let changedSince = false;
  for (const [i, page] of pages.entries()) {
    const { name } = page;
    const notWritten = (message) => saved.push({ name, written: false, message });
    const changed = () => {
      changedSince = true;
      notWritten(`„${name}“: файлът се е променил, след като беше прочетен, и остава както е.`);
    };
    if (!allowed[i]) {
      notWritten(`„${name}“: браузърът не разреши записа във файла, който остава както беше.`);
      continue;
    }
    if (!(await page.handle.getFile().then((file) => sameFile(page, file), () => false))) {
      changed();
      continue;
    }
    const question = { write: { bytes: page.bytes, read: page.read, shown: page.shown, now, name } };
    const answer = await (readings = readings.then(() => ask(question, name)));
    if (!answer.written) {
      notWritten(answer.written === false ? answer.message : `„${name}“: записването на страници спря.`);
      continue;
    }
    if (answer.changed) {
      const failed = await writeInto(page, answer.bytes);
      if (failed === 'changed') {
        changed();
        continue;
      }
      if (failed) {
        notWritten(`„${name}“: браузърът не можа да пише във файла, който остава както беше.`);
        continue;
      }
      page.bytes = answer.bytes;
    }
    // What the user now sees is where the next Ctrl+S starts from.
    Object.assign(page, { read: answer.read, shown: now });
    saved.push({ name, written: true, changes: answer.changes, message: answer.message });
  }
  const [common, account] = await (readings = readings.then(async () => [
    await ask({ several: { reads: pages.map((page) => page.read) } }), await ask({ saved })]));
  if (common.request) showDiffering(common.differ);
  const failed = saved.filter((page) => !page.written);
  const message = account.read === false
    ? saved.map((page) => (page.written ? `„${page.name}“ е записана.` : page.message)).join(' ')
    : account.message;
  // What to do next: ask again for what was not let, or read what changed.
  const next = changedSince ? ' Полетата са както ги оставихте; „Прочети я отново“ чете страниците пак.'
    : ' Полетата са както ги оставихте; запишете отново с Ctrl+S.';
  say(failed.length ? message + next : message, !failed.length ? 'saved' : changedSince ? 'changed' : 'unsaved');
}
$('save-link').addEventListener('click', (event) => {
  event.preventDefault();
  saveFields();
});
$('read-again').addEventListener('click', async () => {
  if (opened?.pages) {
    readSeveral(opened.pages.map((page) => page.handle));
    return;
  }
  const { handle } = opened ?? {};
  if (!handle) return;
  const file = await handle.getFile().catch(() => null);
  if (file) askReader({ file }, handle);
  else askReader({ failure: 'Missing', name: handle.name });
});
$('reading').querySelector('button').addEventListener('click', () => {
  $('reading').hidden = true;
  $('Edit1').focus();
});
$('undo-read').addEventListener('click', () => {
  if (beforeRead) undoRead();
  $('Edit1').focus();
});

$('Image2').addEventListener('click', Image2Click);
trackBar.addEventListener('input', TrackBar1Change);
trackBar.addEventListener('keydown', TrackBar1KeyDown);
form2.querySelector('.close').addEventListener('click', closeOutput);
moveByCaption(form2);
document.addEventListener('keydown', keyDown);
// What was typed before the page was reloaded for a new build.
restoreFields();
// The browser may keep the fields of a page it restores; the readout follows.
TrackBar1Change();
// The first field takes the focus without scrolling the page: a phone
// shows the banner first.
form1.querySelector('[data-active]')?.focus({ preventScroll: true });

// Taking a new build reloads the page; what the fields hold goes with it.
function reloadKeepingFields() {
  const values = {};
  for (const control of form1.querySelectorAll('[data-field]')) values[control.id] = control.value;
  try {
    sessionStorage.setItem(KEPT, JSON.stringify(values));
  } catch {
    // No storage (a private mode's): the reload is still the user's choice.
  }
  location.reload();
}
function restoreFields() {
  let values = null;
  try {
    values = JSON.parse(sessionStorage.getItem(KEPT));
    sessionStorage.removeItem(KEPT);
  } catch {
    return;
  }
  for (const [id, value] of Object.entries(values ?? {})) {
    const control = $(id);
    if (control?.dataset.field !== undefined && typeof value === 'string') control.value = value;
  }
}
function offerUpdate() {
  $('update').hidden = false;
}
// A new build's worker waits for the user: taking the offer lets it take
// over, and the page it then serves is loaded.
let taking = false;
async function takeNewBuild() {
  const waiting = (await navigator.serviceWorker?.getRegistration())?.waiting;
  if (!waiting) {
    reloadKeepingFields();
    return;
  }
  taking = true;
  navigator.serviceWorker.addEventListener('controllerchange', reloadKeepingFields, { once: true });
  waiting.postMessage({ take: true });
}
$('update').querySelector('button').addEventListener('click', takeNewBuild);

// Without a worker (none in this browser, or none yet) a plain server's
// heuristic freshness would keep a returning visitor on an old page for
// days: the page asks the server for itself, and where the build differs,
// fetches its files past the cache and offers the new page.
async function checkForNewBuild() {
  const own = document.querySelector('meta[name="korvena-build"]').content;
  const here = new URL(location.href);
  here.hash = '';
  const response = await fetch(here, { cache: 'no-cache' });
  const served = /<meta name="korvena-build" content="([^"]*)"/.exec(await response.text())?.[1];
  if (!response.ok || !served || served === own) return;
  const files = performance.getEntriesByType('resource').map((entry) => entry.name)
    .filter((url) => new URL(url).origin === location.origin);
  await Promise.all(files.map((url) => fetch(url, { cache: 'reload' }).catch(() => {})));
  offerUpdate();
}

// Offline use starts once this visit has what it needs, so that the
// worker's downloads do not compete with the page's own. The worker then
// keeps the pictures this screen shows, at its density.
const controlled = Boolean(navigator.serviceWorker?.controller);
// (The mark says the server has been asked; the tests wait for it.)
if (!controlled) {
  composer.then(checkForNewBuild).catch(() => {}).finally(() => performance.mark('korvena-build-checked'));
}
// A worker of a new build that has installed while this page was open waits
// for the user's word.
function offerWaiting(registration) {
  const installed = (worker) => {
    if (worker?.state === 'installed' && navigator.serviceWorker.controller) offerUpdate();
  };
  const follow = (worker) => worker?.addEventListener('statechange', () => installed(worker));
  installed(registration.waiting);
  follow(registration.installing);
  registration.addEventListener('updatefound', () => follow(registration.installing));
}
// Whether the browser kept a copy of what this visit loaded: asked for once
// more, from the cache at any age, the composer's smallest file comes with
// no download at all. Where it came whole, as in WebKit's private browsing, a
// worker storing the shell now would download it all a second time; it
// keeps each file as the page next fetches it instead. (A browser that
// times no fetch is taken to keep copies.)
async function keptCopies() {
  const url = new URL('composer-api.js', location.href).href;
  await (await fetch(url, { cache: 'force-cache' })).arrayBuffer();
  const timed = new Promise((resolve) => {
    const observer = new PerformanceObserver((list) => {
      const entry = list.getEntriesByName(url).find((e) => e.initiatorType === 'fetch');
      if (!entry) return;
      observer.disconnect();
      resolve(!entry.transferSize || entry.transferSize < entry.encodedBodySize);
    });
    observer.observe({ type: 'resource', buffered: true });
  });
  return Promise.race([timed, new Promise((resolve) => setTimeout(resolve, 3000, true))]);
}
if ('serviceWorker' in navigator) {
  let keeps = true;
  composer
    .then(async () => {
      keeps = controlled || (await keptCopies().catch(() => true));
      if (!keeps) await caches.open(`korvena-unkept ${new URL('./', location.href).href}`);
      return navigator.serviceWorker.register('sw.js');
    })
    .then((registration) => {
      offerWaiting(registration);
      return navigator.serviceWorker.ready;
    })
    .then((registration) => {
      const pictures = [...document.images].map((image) => image.currentSrc).filter(Boolean);
      if (keeps) registration.active?.postMessage({ keep: pictures });
      // The help page, on a visit after the first (which stays light), once
      // the page has nothing else to do; and as the page is installed.
      const keepHelp = () => registration.active?.postMessage({ help: true });
      if (controlled) (window.requestIdleCallback ?? setTimeout)(keepHelp);
      window.addEventListener('appinstalled', keepHelp);
    })
    .catch(() => {});
  // A new build's worker, taken in another tab, takes over a page the old
  // one served: say so, and taking the offer shows the new page.
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (controlled && !taking) offerUpdate();
  });
}
