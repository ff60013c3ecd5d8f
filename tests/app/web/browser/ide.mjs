// The page of `zivuzed serve` in headless Chromium, as a person uses it: the program started on
// the demo project in a folder of the test's own, the browser opened at the address it printed,
// the mouse and keyboard moved at points of the IDE's screen. Screenshots of the steps go to
// build/web-artefacts/.

import { chromium } from 'playwright-core';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { accessSync, constants, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const sourceDir = resolve(here, '../../../..');
export const artefactDir = join(sourceDir, 'build', 'web-artefacts');

function onPath(name) {
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    const candidate = join(dir, name);
    try {
      accessSync(candidate, constants.X_OK);
      return candidate;
    } catch {
      // Not in this folder.
    }
  }
  throw new Error(`${name} is not on PATH`);
}

function programFile() {
  return process.env.ZIVUZED_EXE || join(sourceDir, 'build', 'release', 'zivuzed');
}

// Starts the server on the demo project, or on what project(folder) wrote there and returned;
// resolves with its address once it printed one.
function startServer(folder, project) {
  const env = {
    ...process.env,
    HOME: folder,
    XDG_CONFIG_HOME: join(folder, 'config'),
    TMPDIR: folder,
    // Nothing leaves the machine: the news service is a port that refuses, the opener does
    // nothing.
    ZIVUZED_NEWS_URL: 'http://127.0.0.1:9/',
    BROWSER: 'true',
    // A picture kept while what it shows changed stops the server: the test sees it go.
    ZIVUZED_CHECK_PICTURES: '1',
  };
  // A project's path, or its path and more of serve's options.
  const served = project ? [].concat(project(folder)) : ['demo', '--into', join(folder, 'shop')];
  const child = spawn(programFile(), ['serve', ...served, '--port', '0'],
    { env, stdio: ['ignore', 'pipe', 'pipe'] });
  let out = '';
  let err = '';
  child.stderr.on('data', (d) => { err += d; });
  const address = new Promise((resolvePromise, reject) => {
    child.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/Open (http:\/\/127\.0\.0\.1:\d+\/\?token=[0-9a-f]+)/);
      if (m) resolvePromise(m[1]);
    });
    child.on('exit', (code) => reject(new Error(`zivuzed serve ended (${code}): ${err}`)));
  });
  const exited = new Promise((r) => child.on('exit', (code, signal) => r({ code, signal, err })));
  return { child, address, exited };
}

export class Ide {
  // options.viewport: the browser's viewport (1440 x 900 unless given); options.project: writes
  // a project into the folder it is given and returns its path (the demo's unless given).
  static async open(name, options = {}) {
    const ide = new Ide(name, options);
    await ide.start();
    return ide;
  }

  constructor(name, { viewport = { width: 1440, height: 900 }, project } = {}) {
    this.name = name;
    this.viewport = viewport;
    this.project = project;
    this.step = 0;
    this.folder = mkdtempSync(join(tmpdir(), 'zivuzed-web-'));
  }

  async start() {
    mkdirSync(artefactDir, { recursive: true });
    this.server = startServer(this.folder, this.project);
    const address = await this.server.address;
    const args = [
      '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
    ];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    this.context = await chromium.launchPersistentContext(join(this.folder, 'browser'), {
      executablePath: onPath('chromium'),
      headless: true,
      args,
      viewport: this.viewport,
      acceptDownloads: true,
    });
    this.page = this.context.pages()[0] || (await this.context.newPage());
    this.errors = [];
    this.page.on('pageerror', (e) => this.errors.push(e.message));
    await this.page.goto(address);
    await this.idle();
    this.origin = await this.page.locator('#screen').boundingBox();
  }

  async close() {
    await this.context?.close();
    this.server.child.kill('SIGTERM');
    const end = await this.server.exited;
    rmSync(this.folder, { recursive: true, force: true });
    return end;
  }

  idle() {
    return this.page.evaluate(() => window.zivuzed.whenIdle());
  }

  state() {
    return this.page.evaluate(() => window.zivuzed.state());
  }

  async shot(what) {
    this.step += 1;
    const n = String(this.step).padStart(2, '0');
    await this.page.screenshot({ path: join(artefactDir, `${this.name}-${n}-${what}.png`) });
  }

  async window(name) {
    const w = (await this.state()).windows.find((x) => x.name === name);
    if (!w) throw new Error(`no window ${name} is shown`);
    return w;
  }

  async control(windowName, controlName) {
    const w = await this.window(windowName);
    const c = w.controls.find((x) => x.name.toLowerCase() === controlName.toLowerCase());
    if (!c) throw new Error(`${windowName} has no control ${controlName}`);
    return c;
  }

  // A point of the IDE's screen in the browser's page.
  at(x, y) {
    return { x: this.origin.x + x + 0.5, y: this.origin.y + y + 0.5 };
  }

  async click(x, y, options = {}) {
    const p = this.at(x, y);
    await this.page.mouse.click(p.x, p.y, options);
    await this.idle();
  }

  // A press, moves in steps that each wait for the IDE's answer (as a hand moves slower than
  // the loopback), and a release. during(x, y) runs after each move.
  async drag(from, to, steps, during) {
    const a = this.at(from.x, from.y);
    await this.page.mouse.move(a.x, a.y);
    await this.page.mouse.down();
    await this.idle();
    for (let i = 1; i <= steps; i += 1) {
      const x = Math.round(from.x + ((to.x - from.x) * i) / steps);
      const y = Math.round(from.y + ((to.y - from.y) * i) / steps);
      const p = this.at(x, y);
      await this.page.mouse.move(p.x, p.y);
      await this.idle();
      if (during) await during(x, y, i);
    }
    await this.page.mouse.up();
    await this.idle();
  }

  // A command of the IDE's main menu, by the captions along its path without "&".
  async menu(windowName, ...captions) {
    const w = await this.window(windowName);
    const bare = (c) => c.replace(/&/g, '');
    const top = w.menu.find((m) => bare(m.caption) === captions[0]);
    const entry = w.menuBar.find((m) => m.id === top.id);
    const [x, y, width, height] = entry.bounds;
    await this.click(w.bounds[0] + x + width / 2, w.bounds[1] + y + height / 2);
    for (const caption of captions.slice(1)) {
      await this.page.locator('.menu .item', { hasText: caption }).last().click();
    }
    await this.idle();
  }

  // The item of a combo box picked from its list, as a person picks it.
  async choose(windowName, comboName, itemText) {
    const c = await this.control(windowName, comboName);
    const [x, y, w, h] = c.rect;
    await this.click(x + w - 8, y + h / 2);
    await this.page.locator('.menu.list .item', { hasText: itemText }).first().click();
    await this.idle();
  }

  // The screen point of a list box's item, by its text: near the item's right end, away from
  // the windows that overlap lists at their left in the demo's layout.
  async itemPoint(windowName, listName, itemText) {
    const c = await this.control(windowName, listName);
    const index = c.items.indexOf(itemText);
    if (index < 0) throw new Error(`${listName} has no item ${itemText}: ${c.items.join(', ')}`);
    const row = index - c.topIndex;
    return { x: c.rect[0] + c.rect[2] - 24, y: c.rect[1] + 2 + row * c.itemHeight + Math.floor(c.itemHeight / 2) };
  }

  async activate(windowName) {
    const w = await this.window(windowName);
    await this.click(w.bounds[0] + 60, w.bounds[1] + 12);
  }

  // The rectangle of a control's picture on the page, in the IDE's screen coordinates.
  async drawnRect(controlName) {
    const box = await this.page
      .locator(`.window [data-name="${controlName}"] > rect[data-role="bounds"]`).first().boundingBox();
    return box && [Math.round(box.x - this.origin.x), Math.round(box.y - this.origin.y),
      Math.round(box.width), Math.round(box.height)];
  }
}

// Runs body with the IDE opened under name (options as Ide.open takes them); whatever body does,
// the page must have raised no script errors and the program must end cleanly.
export async function withIde(name, body, options) {
  const ide = await Ide.open(name, options);
  try {
    await body(ide);
    assert.deepEqual(ide.errors, [], 'the page raised no script errors');
  } finally {
    const end = await ide.close();
    assert.equal(end.code, 0, `zivuzed serve ended cleanly: ${end.err}`);
  }
}

// The field list, opened from the menu, following the designed form and listing the data
// module's orders.
export async function fieldListOnOrders(ide) {
  await ide.menu('AppBuilder', 'View', 'Field list');
  await ide.shot('field-list-open');
  await ide.activate('frmMain');
  await ide.choose('frFieldList', 'CmbModule', 'dmShop');
  await ide.choose('frFieldList', 'CmbDataset', 'dsOrders');
  await ide.shot('orders-listed');
}

// Selects fields of the list by clicks, Ctrl held for all but the first.
export async function selectFields(ide, ...names) {
  for (const [i, name] of names.entries()) {
    const p = await ide.itemPoint('frFieldList', 'lsFieldList', name);
    if (i) await ide.page.keyboard.down('Control');
    await ide.click(p.x, p.y);
    if (i) await ide.page.keyboard.up('Control');
  }
}
