// The page as a person sees it: dialogs above the stay-on-top field list, a screen that fits the
// browser's window, hints, captions in other scripts, and drags that get only what changed.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { fieldListOnOrders, selectFields, withIde } from './ide.mjs';

// The name of the window drawn at a point of the IDE's screen, as the browser hit-tests it.
function windowDrawnAt(ide, x, y) {
  const p = ide.at(x, y);
  return ide.page.evaluate(({ px, py }) => {
    const el = document.elementFromPoint(px, py);
    const win = el && el.closest('.window');
    return win ? win.dataset.name : null;
  }, { px: p.x, py: p.y });
}

function overlap(a, b) {
  const left = Math.max(a[0], b[0]);
  const top = Math.max(a[1], b[1]);
  const right = Math.min(a[0] + a[2], b[0] + b[2]);
  const bottom = Math.min(a[1] + a[3], b[1] + b[3]);
  return right > left && bottom > top ? { x: Math.floor((left + right) / 2), y: Math.floor((top + bottom) / 2) } : null;
}

async function clickControl(ide, windowName, controlName) {
  const c = await ide.control(windowName, controlName);
  await ide.click(c.rect[0] + c.rect[2] / 2, c.rect[1] + c.rect[3] / 2);
}

test('the option dialogs open above the stay-on-top field list, which is on top again after', async () => {
  await withIde('dialogs', async (ide) => {
    await fieldListOnOrders(ide);
    for (const [caption, dialog, close] of [
      ['Field defaults...', 'dlgFieldDefaults', 'OKBtn'],
      ['Label options...', 'DlgLabelOptions', 'CancelBtn'],
    ]) {
      // The field list moved by its caption to the middle of the screen, where dialogs open.
      let list = await ide.window('frFieldList');
      const { screen } = await ide.state();
      await ide.drag({ x: list.bounds[0] + 40, y: list.bounds[1] + 8 },
        { x: screen.width / 2 - list.bounds[2] / 2 + 40, y: screen.height / 2 - 100 }, 4);
      list = await ide.window('frFieldList');
      assert.ok(list.topMost, 'the field list stays on top');
      await ide.menu('frFieldList', 'Options', caption);
      const s = await ide.state();
      const names = s.windows.map((w) => w.name);
      assert.equal(names.at(-1), dialog, `${dialog} is the topmost window`);
      assert.ok(!s.windows.find((w) => w.name === 'frFieldList').topMost, 'the field list stepped down');
      const d = await ide.window(dialog);
      const at = overlap(d.bounds, list.bounds);
      assert.ok(at, `${dialog} and the field list overlap in the demo's layout`);
      assert.equal(await windowDrawnAt(ide, at.x, at.y), dialog, 'the dialog is drawn over the field list');
      await ide.shot(`${dialog}-above-field-list`);
      await clickControl(ide, dialog, close);
      assert.ok((await ide.window('frFieldList')).topMost, `after ${dialog} the field list is on top again`);
    }
  });
});

test('the screen takes the room a 1280 x 720 viewport leaves it and follows its resizing', async () => {
  await withIde('viewport', async (ide) => {
    const fits = async () => ide.page.evaluate(() => {
      const e = document.scrollingElement;
      const desk = document.getElementById('desk');
      return {
        scrolls: e.scrollWidth > innerWidth || e.scrollHeight > innerHeight ||
          desk.scrollWidth > desk.clientWidth || desk.scrollHeight > desk.clientHeight,
        room: { width: desk.clientWidth, height: desk.clientHeight },
      };
    });
    let { scrolls, room } = await fits();
    await ide.shot('fitted');
    assert.ok(!scrolls, 'neither the page nor the screen scrolls');
    assert.deepEqual((await ide.state()).screen, room, 'the IDE\'s screen is the room the page has');

    await ide.page.setViewportSize({ width: 1100, height: 650 });
    // The page tells the server once the resizing settles.
    await ide.page.waitForFunction(() => {
      const desk = document.getElementById('desk');
      const s = window.zivuzed.state().screen;
      return s.width === desk.clientWidth && s.height === desk.clientHeight;
    });
    ({ scrolls, room } = await fits());
    assert.ok(!scrolls, 'after resizing neither scrolls');
    assert.equal(room.width, (await ide.state()).screen.width);
    await ide.shot('resized');
  }, { viewport: { width: 1280, height: 720 } });
});

test('a hint shows after the pointer rests on a control, in its lines, and goes on a press', async () => {
  await withIde('hints', async (ide) => {
    await ide.menu('AppBuilder', 'View', 'Field list');
    const combo = await ide.control('frFieldList', 'CmbModule');
    assert.equal(combo.hint, 'Choose form or data module\r\nwhere DataSource you want to use\r\nis placed');
    const hint = ide.page.locator('#hint');
    const p = ide.at(combo.rect[0] + 20, combo.rect[1] + combo.rect[3] / 2);
    await ide.page.mouse.move(p.x, p.y);
    await ide.page.waitForTimeout(250);
    assert.ok(await hint.isHidden(), 'not before the pause');
    await hint.waitFor({ state: 'visible', timeout: 2000 });
    assert.deepEqual(await hint.locator('div').allTextContents(),
      ['Choose form or data module', 'where DataSource you want to use', 'is placed']);
    const box = await hint.boundingBox();
    assert.ok(box.y > p.y && box.y - p.y < 40 && Math.abs(box.x - p.x) < 4, 'just below the pointer');
    await ide.shot('hint');

    // Over a control without a hint it goes; back on one with a hint, it comes again at once.
    const list = await ide.control('frFieldList', 'lsFieldList');
    const q = ide.at(list.rect[0] + 20, list.rect[1] + 20);
    await ide.page.mouse.move(q.x, q.y);
    assert.ok(await hint.isHidden(), 'the list box has no hint');
    const down = await ide.control('frFieldList', 'rdDown');
    const r = ide.at(down.rect[0] + 8, down.rect[1] + 8);
    await ide.page.mouse.move(r.x, r.y);
    await hint.waitFor({ state: 'visible', timeout: 300 });
    assert.equal(await hint.textContent(), 'Check it for aligning controls from up to down');
    await ide.page.mouse.down();
    assert.ok(await hint.isHidden(), 'a press hides it');
    await ide.page.mouse.up();
    await ide.idle();
  });
});

test('captions in Chinese and other scripts draw as glyphs, not boxes', async () => {
  await withIde('fonts', async (ide) => {
    // Each text drawn in the font the screen's captions use, beside a character no font has:
    // a text that draws like that one draws as boxes.
    const drawn = await ide.page.evaluate(() => {
      const text = document.querySelector('#screen svg text');
      const font = `11px ${getComputedStyle(text).fontFamily}`;
      const picture = (t) => {
        const canvas = document.createElement('canvas');
        canvas.width = 80;
        canvas.height = 20;
        const g = canvas.getContext('2d');
        g.font = font;
        g.fillText(t, 2, 14);
        return canvas.toDataURL();
      };
      const box = picture('\u0378\u0378');
      return Object.fromEntries(['名称', 'データ', '이름', 'Größe'].map((t) => [t, picture(t) !== box]));
    });
    assert.deepEqual(drawn, { 名称: true, データ: true, 이름: true, Größe: true });
  });
});

test('a drag over the form gets back only what changed, which adds up to the whole state', async () => {
  await withIde('changes', async (ide) => {
    await fieldListOnOrders(ide);
    await selectFields(ide, 'OrderNo');
    const sizes = [];
    const listen = async (response) => {
      if (response.url().endsWith('/api/input')) sizes.push((await response.body()).length);
    };
    ide.page.on('response', listen);
    const panel = await ide.control('frmMain', 'pnlOrder');
    const from = await ide.itemPoint('frFieldList', 'lsFieldList', 'OrderNo');
    let during = null;
    await ide.drag(from, { x: panel.rect[0] + 200, y: panel.rect[1] + 30 }, 10, async (x, y, i) => {
      if (i === 10) during = await ide.state();
    });
    ide.page.off('response', listen);
    assert.ok(sizes.length >= 10, 'every move was answered');
    const moves = sizes.slice(1, -1);
    assert.ok(Math.max(...moves) < 10 * 1024, `each move's reply is small: ${moves.join(', ')} bytes`);
    assert.equal(during.cursor.name, 'crDrag');

    // What the changes built is what the whole state says.
    const built = await ide.state();
    await ide.page.evaluate(() => window.zivuzed.fullState());
    const whole = await ide.state();
    // Keys a change brings come last in the page's objects: compare with the keys in order.
    const sorted = (v) => Array.isArray(v) ? v.map(sorted)
      : v && typeof v === 'object' ? Object.fromEntries(Object.keys(v).sort().map((k) => [k, sorted(v[k])])) : v;
    const bare = (s) => JSON.stringify(sorted({ ...s, windows: s.windows.map(({ svg, ...w }) => w) }));
    assert.equal(bare(built), bare(whole));
    assert.ok(whole.windows.find((w) => w.name === 'frmMain').controls.some((c) => c.name === 'ed_dsOrders_OrderNo'),
      'the drop added the control');
  });
});
