// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// WebKit for the tests: Debian's WebKitWebDriver with WebKitGTK's
// MiniBrowser, on an X server of the tests' own, spoken to over plain W3C
// WebDriver. It is shaped as the parts of puppeteer's Browser and Page the
// tests use, so that one test serves every engine; the tests that need what
// WebDriver cannot do are skipped here. A denser screen is a browser of its
// own, started at that scale.
import { spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import os from 'node:os';
import path from 'node:path';

// puppeteer's key names as WebDriver's code points.
const keys = {
  Tab: '\ue004', Enter: '\ue007', Shift: '\ue008', Control: '\ue009', Alt: '\ue00a', Escape: '\ue00c',
  PageUp: '\ue00e', PageDown: '\ue00f', End: '\ue010', Home: '\ue011', ArrowLeft: '\ue012',
  ArrowUp: '\ue013', ArrowRight: '\ue014', ArrowDown: '\ue015', Backspace: '\ue003', Delete: '\ue017',
};
const key = (name) => keys[name] ?? (/^Key[A-Z]$/.test(name) ? name.slice(3).toLowerCase() : name);

class TimeoutError extends Error {
  constructor(message) {
    super(message);
    this.name = 'TimeoutError';
  }
}

// The MiniBrowser of the WebKitGTK that Debian's driver was built with.
export function miniBrowser() {
  for (const lib of ['/usr/lib', '/usr/libexec']) {
    for (const dir of existsSync(lib) ? readdirSync(lib) : []) {
      const file = path.join(lib, dir, 'webkit2gtk-4.1/MiniBrowser');
      if (existsSync(file)) return file;
    }
  }
  throw new Error('no WebKitGTK MiniBrowser: scripts/setup.sh web-test installs webkit2gtk-driver');
}

const freePort = () => new Promise((resolve, reject) => {
  const probe = createServer().listen(0, '127.0.0.1', () => {
    const { port } = probe.address();
    probe.close(() => resolve(port));
  });
  probe.on('error', reject);
});

// Starts a child that ends with this process.
function child(command, args, options) {
  const process_ = spawn(command, args, options);
  process.on('exit', () => process_.kill());
  return process_;
}

async function startX(density) {
  const size = `${2000 * density}x${1600 * density}x24`;
  const x = child('Xvfb', ['-displayfd', '3', '-screen', '0', size, '-nolisten', 'tcp'],
    { stdio: ['ignore', 'ignore', 'inherit', 'pipe'] });
  const display = await new Promise((resolve, reject) => {
    let seen = '';
    x.stdio[3].on('data', (chunk) => {
      seen += chunk;
      if (seen.endsWith('\n')) resolve(`:${seen.trim()}`);
    });
    x.on('error', reject);
    x.on('exit', (code) => reject(new Error(`Xvfb ended (${code}) before it said its display`)));
  });
  x.stdio[3].destroy();
  return { x, display };
}

// The browser window's own bars, made small enough for a window as narrow
// as a phone's screen (MiniBrowser's tool bar alone is wider).
const smallBars = `toolbar, toolbar *, entry, button, progressbar {
  min-width: 0; min-height: 0; padding: 0; margin: 0; border-width: 0; font-size: 1px; }
image { -gtk-icon-transform: scale(0.1); }
`;

export async function launchWebKit({ scripts = true, density = 1, downloads } = {}) {
  const { x, display } = await startX(density);
  const port = await freePort();
  const config = mkdtempSync(path.join(os.tmpdir(), 'korvena-webkit-'));
  mkdirSync(path.join(config, 'gtk-3.0'));
  writeFileSync(path.join(config, 'gtk-3.0/gtk.css'), smallBars);
  // GLib's download folder, where WebKitGTK saves what a page downloads.
  if (downloads) writeFileSync(path.join(config, 'user-dirs.dirs'), `XDG_DOWNLOAD_DIR="${downloads}"\n`);
  // A denser screen is GTK's whole scale (sizes stay in points).
  const env = {
    ...process.env, DISPLAY: display, NO_AT_BRIDGE: '1', XDG_CONFIG_HOME: config, GDK_SCALE: String(density),
  };
  delete env.WAYLAND_DISPLAY;
  const driver = child('WebKitWebDriver', [`--port=${port}`], { env, stdio: ['ignore', 'ignore', 'inherit'] });
  const base = `http://127.0.0.1:${port}`;
  const log = process.env.KORVENA_WEBDRIVER_LOG;
  const call = async (method, where, body) => {
    if (log) console.error(`webdriver: ${method} ${where} ${JSON.stringify(body ?? '').slice(0, 200)}`);
    const response = await fetch(base + where, {
      method,
      headers: { 'content-type': 'application/json; charset=utf-8' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const { value } = await response.json();
    if (!response.ok) throw new Error(`WebDriver ${method} ${where}: ${value?.error}: ${value?.message}`);
    return value;
  };
  // The driver takes a moment to listen.
  let session;
  for (let tries = 0; !session; ++tries) {
    try {
      session = await call('POST', '/session', {
        capabilities: {
          alwaysMatch: {
            'webkitgtk:browserOptions': {
              binary: miniBrowser(),
              args: ['--automation', ...(scripts ? [] : ['--enable-javascript=false'])],
            },
          },
        },
      });
    } catch (error) {
      if (tries > 100 || !/fetch failed/.test(error.message)) throw error;
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
  const at = `/session/${session.sessionId}`;
  await call('POST', `${at}/timeouts`, { script: 25000 });
  return new Browser((method, where, body) => call(method, at + where, body), await call('GET', `${at}/window`), density, async () => {
    await call('DELETE', at).catch(() => {});
    driver.kill();
    x.kill();
    rmSync(config, { recursive: true, force: true });
  });
}

class Browser {
  constructor(call, firstWindow, density, end) {
    this.call = call;
    this.density = density;
    this.spare = firstWindow; // the window the session opened with, unused
    this.current = firstWindow;
    this.end = end;
  }

  on() {} // no events of the browser's over WebDriver

  // A window the page opened for itself, found among the session's windows
  // by what `match` says of it.
  async waitForTarget(match, { timeout = 30000 } = {}) {
    const end = Date.now() + timeout;
    const back = this.current;
    for (;;) {
      for (const handle of await this.call('GET', '/window/handles')) {
        await this.use(handle);
        const url = await this.call('GET', '/url');
        const target = { type: () => 'page', url: () => url, page: async () => new Page(this, handle) };
        if (match(target)) {
          if (back) await this.use(back);
          return target;
        }
      }
      if (Date.now() > end) throw new TimeoutError(`no such window after ${timeout} ms`);
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }

  async newPage() {
    let handle = this.spare;
    this.spare = null;
    if (!handle) ({ handle } = await this.call('POST', '/window/new', { type: 'window' }));
    return new Page(this, handle);
  }

  async use(handle) {
    if (this.current === handle) return;
    await this.call('POST', '/window', { handle });
    this.current = handle;
  }

  async closePage(handle) {
    // The session ends with its last window: that one is kept, blank.
    await this.use(handle);
    if ((await this.call('GET', '/window/handles')).length > 1) {
      // WebDriver opens no new window from one that is gone.
      const [left] = await this.call('DELETE', '/window');
      this.current = null;
      await this.use(left);
    } else {
      await this.call('POST', '/url', { url: 'about:blank' });
      this.spare = handle;
    }
  }

  close() {
    return this.end();
  }
}

class ElementHandle {
  constructor(page, selector) {
    this.page = page;
    this.selector = selector;
  }

  boundingBox() {
    return this.page.$eval(this.selector, (e) => {
      const r = e.getBoundingClientRect();
      return { x: r.x, y: r.y, width: r.width, height: r.height };
    });
  }
}

class Page {
  constructor(browser, handle) {
    this.browser = browser;
    this.handle = handle;
    this.pointer = [0, 0];
    this.turns = 0;
    this.keyboard = {
      down: (name) => this.keys([{ type: 'keyDown', value: key(name) }]),
      up: (name) => this.keys([{ type: 'keyUp', value: key(name) }]),
      press: (name) => this.keys([{ type: 'keyDown', value: key(name) }, { type: 'keyUp', value: key(name) }]),
      type: (text) => this.keys([...text].flatMap((c) => [{ type: 'keyDown', value: c }, { type: 'keyUp', value: c }])),
      // As an input method or a paste puts text in: whole, with an input event.
      sendCharacter: (text) => this.evaluate((t) => { document.execCommand('insertText', false, t); }, text),
    };
    this.mouse = {
      move: (x, y, { steps = 1 } = {}) => {
        const [fromX, fromY] = this.pointer;
        const moves = Array.from({ length: steps }, (_, i) => ({
          type: 'pointerMove', duration: 0,
          x: Math.round(fromX + ((x - fromX) * (i + 1)) / steps), y: Math.round(fromY + ((y - fromY) * (i + 1)) / steps),
        }));
        this.pointer = [x, y];
        return this.mouseActions(moves);
      },
      down: () => this.mouseActions([{ type: 'pointerDown', button: 0 }]),
      up: () => this.mouseActions([{ type: 'pointerUp', button: 0 }]),
      click: async (x, y) => {
        await this.mouse.move(x, y);
        await this.mouseActions([{ type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }]);
      },
      // A wheel of its own for each turn: WebKitGTK's driver takes a second
      // turn of the same wheel as the difference from the first.
      wheel: ({ deltaX = 0, deltaY = 0 }) => this.actions([{
        type: 'wheel', id: `wheel-${++this.turns}`,
        actions: [{ type: 'scroll', x: Math.round(this.pointer[0]), y: Math.round(this.pointer[1]), deltaX, deltaY }],
      }]),
    };
    this.touchscreen = {
      touchStart: async (x, y) => {
        await this.touch([{ type: 'pointerMove', x: Math.round(x), y: Math.round(y) }, { type: 'pointerDown', button: 0 }]);
        return {
          move: (toX, toY) => this.touch([{ type: 'pointerMove', x: Math.round(toX), y: Math.round(toY) }]),
          end: () => this.touch([{ type: 'pointerUp', button: 0 }]),
        };
      },
    };
    // What a screen reader is given: WebDriver tells the role and the name
    // (not the description).
    this.accessibility = {
      snapshot: async ({ root }) => {
        const found = await this.do('POST', '/element', { using: 'css selector', value: root.selector });
        const id = Object.values(found)[0];
        return {
          role: await this.do('GET', `/element/${id}/computedrole`),
          name: await this.do('GET', `/element/${id}/computedlabel`),
        };
      },
    };
    this.problems = [];
  }

  async do(method, where, body) {
    await this.browser.use(this.handle);
    return this.browser.call(method, where, body);
  }

  on() {} // the page's own errors are not reported over WebDriver

  // A step that fails lets go of every key and button, so that the next
  // test does not start with Control held down.
  async actions(actions) {
    try {
      return await this.do('POST', '/actions', { actions });
    } catch (error) {
      await this.do('DELETE', '/actions').catch(() => {});
      throw error;
    }
  }

  keys(actions) {
    return this.actions([{ type: 'key', id: 'keyboard', actions }]);
  }

  mouseActions(actions) {
    return this.actions([{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions }]);
  }

  touch(actions) {
    return this.actions([{ type: 'pointer', id: 'finger', parameters: { pointerType: 'touch' }, actions }]);
  }

  async setViewport({ width, height, deviceScaleFactor = 1 }) {
    if (deviceScaleFactor !== this.browser.density) {
      throw new Error(`a browser started at density ${this.browser.density} has no page at ${deviceScaleFactor}`);
    }
    // The window's own bars take their part of the window's size, which
    // GTK settles a moment later.
    let inner = [0, 0];
    let outer = [width, height];
    for (let tries = 0; tries < 10; ++tries) {
      await this.do('POST', '/window/rect', { width: outer[0], height: outer[1] });
      await new Promise((resolve) => setTimeout(resolve, 50 * tries));
      inner = await this.evaluate(() => [window.innerWidth, window.innerHeight]);
      if (inner[0] === width && inner[1] === height) return;
      outer = [outer[0] + width - inner[0], outer[1] + height - inner[1]];
    }
    throw new Error(`the page got ${inner} of ${width},${height}`);
  }

  goto(url) {
    return this.do('POST', '/url', { url });
  }

  reload() {
    return this.do('POST', '/refresh', {});
  }

  title() {
    return this.do('GET', '/title');
  }


  // Runs `fn` in the page with JSON arguments, awaiting what it returns; a
  // string is run as it is.
  evaluate(fn, ...args) {
    const script = typeof fn === 'string' ? fn : `return (${fn}).apply(null, arguments);`;
    return this.do('POST', '/execute/sync', { script, args });
  }

  $eval(selector, fn, ...args) {
    return this.do('POST', '/execute/sync', {
      script: `const e = document.querySelector(arguments[0]);
        if (!e) throw new Error('no element matches ' + arguments[0]);
        return (${fn}).apply(null, [e, ...[...arguments].slice(1)]);`,
      args: [selector, ...args],
    });
  }

  $$eval(selector, fn, ...args) {
    return this.do('POST', '/execute/sync', {
      script: `return (${fn}).apply(null, [[...document.querySelectorAll(arguments[0])], ...[...arguments].slice(1)]);`,
      args: [selector, ...args],
    });
  }

  async $(selector) {
    const found = await this.evaluate((s) => Boolean(document.querySelector(s)), selector);
    return found ? new ElementHandle(this, selector) : null;
  }

  async waitForFunction(fn, { timeout = 30000 } = {}, ...args) {
    const end = Date.now() + timeout;
    for (;;) {
      const value = await this.evaluate(fn, ...args);
      if (value) return value;
      if (Date.now() > end) throw new TimeoutError(`waiting for ${fn} failed: ${timeout} ms exceeded`);
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }

  focus(selector) {
    return this.$eval(selector, (e) => e.focus());
  }

  // The middle of the element, brought into sight first, as puppeteer does.
  async centre(selector, offset) {
    const box = await this.$eval(selector, (e) => {
      e.scrollIntoView({ block: 'nearest', inline: 'nearest' });
      const r = e.getBoundingClientRect();
      return { x: r.x, y: r.y, width: r.width, height: r.height };
    });
    return offset ? [box.x + offset.x, box.y + offset.y] : [box.x + box.width / 2, box.y + box.height / 2];
  }

  async click(selector, { offset } = {}) {
    const [x, y] = await this.centre(selector, offset);
    await this.mouse.click(x, y);
  }

  async tap(selector) {
    const [x, y] = await this.centre(selector);
    await (await this.touchscreen.touchStart(x, y)).end();
  }

  async type(selector, text) {
    await this.focus(selector);
    await this.keyboard.type(text);
  }

  select(selector, value) {
    return this.$eval(selector, (s, v) => {
      s.value = v;
      s.dispatchEvent(new Event('input', { bubbles: true }));
      s.dispatchEvent(new Event('change', { bubbles: true }));
    }, value);
  }


  async close() {
    await this.do('DELETE', '/actions').catch(() => {});
    return this.browser.closePage(this.handle);
  }
}
