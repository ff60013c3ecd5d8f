// Designing the demo form in the browser with the mouse and the keys: a double click in the
// field list adds a field; clicks and Shift-clicks select, with the designer's handles drawn;
// a drag moves onto the grid and a handle sizes; a rubber band selects what it touches; the
// arrows nudge; Delete, Ctrl+Z, Ctrl+Y and Ctrl+S; the leave-page prompt while work is unsaved;
// the tabs of a designed page control.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { fieldListOnOrders, withIde } from './ide.mjs';

const middle = (c) => ({ x: c.rect[0] + Math.floor(c.rect[2] / 2), y: c.rect[1] + Math.floor(c.rect[3] / 2) });

async function clickControl(ide, name, modifier) {
  const p = middle(await ide.control('frmMain', name));
  if (modifier) await ide.page.keyboard.down(modifier);
  await ide.click(p.x, p.y);
  if (modifier) await ide.page.keyboard.up(modifier);
}

async function selection(ide) {
  return (await ide.window('frmMain')).selection;
}

async function bounds(ide, name) {
  const c = (await ide.window('frmMain')).controls.find((x) => x.name === name);
  return c ? c.bounds : null;
}

async function press(ide, keys) {
  await ide.page.keyboard.press(keys);
  await ide.idle();
}

// The handle squares drawn over the form, in the IDE's screen coordinates, with their colour.
function drawnHandles(ide) {
  return ide.page.evaluate((origin) => [...document.querySelectorAll(
    '.window[data-name="frmMain"] [data-role="handles"] rect')].map((r) => {
    const b = r.getBoundingClientRect();
    return { x: b.x - origin.x, y: b.y - origin.y, width: b.width, height: b.height, fill: r.getAttribute('fill') };
  }), ide.origin);
}

const centre = (h) => ({ x: Math.floor(h.x + h.width / 2), y: Math.floor(h.y + h.height / 2) });

test('a double click on a field in the field list adds it to the designed form', async () => {
  await withIde('double-click', async (ide) => {
    await fieldListOnOrders(ide);
    const p = ide.at(...Object.values(await ide.itemPoint('frFieldList', 'lsFieldList', 'OrderNo')));
    await ide.page.mouse.click(p.x, p.y);
    await ide.idle();
    assert.equal(await bounds(ide, 'ed_dsOrders_OrderNo'), null, 'a single click adds nothing');
    await ide.page.mouse.dblclick(p.x, p.y);
    await ide.idle();
    await ide.shot('added');
    const names = (await ide.window('frmMain')).controls.map((c) => c.name);
    assert.ok(names.includes('ed_dsOrders_OrderNo') && names.includes('lb_dsOrders_OrderNo'),
      `the field's control and label were added: ${names.join(', ')}`);
    assert.equal(names.filter((n) => n === 'ed_dsOrders_OrderNo').length, 1, 'once');
  });
});

test('clicks select, Shift-clicks add and take away, and the handles are drawn where they size', async () => {
  await withIde('select', async (ide) => {
    await ide.activate('frmMain');
    await clickControl(ide, 'edSearch');
    assert.deepEqual(await selection(ide), ['edSearch']);
    let handles = await drawnHandles(ide);
    assert.equal(handles.length, 8, 'eight squares');
    assert.ok(handles.every((h) => h.fill === '#000000'), 'black for one control');
    const edit = await ide.control('frmMain', 'edSearch');
    assert.deepEqual(centre(handles[0]), { x: edit.rect[0], y: edit.rect[1] }, 'on its top-left corner');
    await ide.shot('one-selected');

    // The bottom-right square dragged: the edit's right and bottom edges follow, onto the grid.
    const corner = centre(handles[4]);
    await ide.drag(corner, { x: corner.x + 30, y: corner.y + 13 }, 4);
    // From 8 + 121 + 30 to the grid line at 160; from 280 + 21 + 13 to 312.
    assert.deepEqual(await bounds(ide, 'edSearch'), [8, 280, 152, 32]);

    await clickControl(ide, 'pnlOrder', 'Shift');
    assert.deepEqual(await selection(ide), ['edSearch', 'pnlOrder']);
    handles = await drawnHandles(ide);
    assert.equal(handles.length, 16);
    assert.ok(handles.every((h) => h.fill === '#808080'), 'grey for a multiple selection');
    await ide.shot('two-selected');

    await clickControl(ide, 'edSearch', 'Shift');
    assert.deepEqual(await selection(ide), ['pnlOrder']);
  });
});

test('a drag moves the selection onto the grid, a rubber band selects, the arrows nudge', async () => {
  await withIde('move', async (ide) => {
    await ide.activate('frmMain');
    const from = middle(await ide.control('frmMain', 'edSearch'));
    await ide.drag(from, { x: from.x + 37, y: from.y + 21 }, 5);
    // Left 8 + 37 lands on 48, top 280 + 21 on 304.
    assert.deepEqual(await selection(ide), ['edSearch']);
    assert.deepEqual(await bounds(ide, 'edSearch'), [48, 304, 121, 21]);
    await ide.shot('moved');

    await press(ide, 'Control+ArrowRight');
    await press(ide, 'Control+ArrowRight');
    await press(ide, 'Shift+ArrowDown');
    assert.deepEqual(await bounds(ide, 'edSearch'), [50, 304, 121, 22], 'Ctrl moves, Shift sizes by a pixel');

    // From the empty form right of the edit to inside the panel: both are touched, the group box
    // beside the panel is not.
    const client = (await ide.window('frmMain')).client;
    let band = false;
    await ide.drag({ x: client[0] + 300, y: client[1] + 340 }, { x: client[0] + 100, y: client[1] + 200 }, 4,
      async () => {
        band = band || (await ide.page.locator('.window[data-name="frmMain"] [data-role="band"]').count()) === 1;
      });
    assert.ok(band, 'the band is drawn while it is dragged');
    assert.deepEqual(await selection(ide), ['pnlOrder', 'edSearch']);
    assert.equal(await ide.page.locator('[data-role="band"]').count(), 0, 'and gone after');
    await ide.shot('band');
  });
});

test('Delete removes, Ctrl+Z brings back, Ctrl+Y redoes, Ctrl+S saves; leaving asks while unsaved', async () => {
  await withIde('keys', async (ide) => {
    const file = () => ide.page.evaluate(() => fetch('/api/file?path=Main.dfm').then((r) => r.text()));
    await ide.activate('frmMain');
    await clickControl(ide, 'edSearch');
    const before = await bounds(ide, 'edSearch');
    await press(ide, 'Delete');
    assert.equal(await bounds(ide, 'edSearch'), null, 'deleted');
    assert.ok((await ide.state()).unsaved);
    await press(ide, 'Control+z');
    assert.deepEqual(await bounds(ide, 'edSearch'), before, 'back where it was');
    await press(ide, 'Control+y');
    assert.equal(await bounds(ide, 'edSearch'), null, 'deleted again');

    // Closing the tab now asks; staying keeps the page.
    const asked = [];
    ide.page.on('dialog', (d) => {
      asked.push(d.type());
      d.dismiss();
    });
    await ide.page.close({ runBeforeUnload: true });
    await ide.page.waitForTimeout(200);
    assert.deepEqual(asked, ['beforeunload']);
    assert.ok(!ide.page.isClosed(), 'the page stays');

    assert.match(await file(), /edSearch/, 'nothing written before the save');
    await press(ide, 'Control+s');
    assert.ok(!(await ide.state()).unsaved);
    assert.doesNotMatch(await file(), /edSearch/);
    const closed = ide.page.waitForEvent('close');
    await ide.page.close({ runBeforeUnload: true });
    await closed;
    assert.deepEqual(asked, ['beforeunload'], 'once saved, leaving asks nothing');
  });
});

// A project of one form with a page control of two pages.
function pagesProject(folder) {
  const dir = join(folder, 'pages');
  mkdirSync(dir);
  writeFileSync(join(dir, 'Main.pas'), ['unit Main;', '', 'interface', '', 'uses', '  Forms, ComCtrls;', '',
    'type', '  TfrmMain = class(TForm)', '    pgcPages: TPageControl;', '    tsOne: TTabSheet;',
    '    tsTwo: TTabSheet;', '  end;', '', 'var', '  frmMain: TfrmMain;', '', 'implementation', '',
    '{$R *.DFM}', '', 'end.', ''].join('\r\n'));
  writeFileSync(join(dir, 'Main.dfm'), ['object frmMain: TfrmMain', '  Left = 300', '  Top = 200',
    '  Width = 400', '  Height = 300', "  Caption = 'Pages'", '  object pgcPages: TPageControl',
    '    Left = 16', '    Top = 16', '    Width = 240', '    Height = 200', '    ActivePage = tsOne',
    '    object tsOne: TTabSheet', "      Caption = 'One'", '    end', '    object tsTwo: TTabSheet',
    "      Caption = 'Two'", '    end', '  end', 'end', ''].join('\r\n'));
  return dir;
}

test('a click on a tab of a designed page control shows that page and selects it, undoably', async () => {
  await withIde('tabs', async (ide) => {
    await ide.activate('frmMain');
    const tab = await ide.page.locator('.window[data-name="frmMain"] [data-tab="1"]').first().boundingBox();
    await ide.page.mouse.click(tab.x + tab.width / 2, tab.y + tab.height / 2);
    await ide.idle();
    await ide.shot('second-page');
    assert.equal((await ide.control('frmMain', 'pgcPages')).itemIndex, 1, 'the second page shows');
    assert.deepEqual(await selection(ide), ['tsTwo']);
    await press(ide, 'Control+z');
    assert.equal((await ide.control('frmMain', 'pgcPages')).itemIndex, 0, 'the first again after an undo');
  }, { project: pagesProject });
});
