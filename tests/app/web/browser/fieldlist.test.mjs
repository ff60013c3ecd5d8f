// The field list window in the browser: the add-in's own drag from its list onto the demo form,
// its Field defaults dialog, a drop it refuses, its popup menu, and saving the form.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { fieldListOnOrders, selectFields, withIde } from './ide.mjs';

// The window's stored spacing, as a fresh registry leaves it: between a label and its control,
// and between rows.
const CTRL_W_SPACE = 5;
const CTRL_H_SPACE = 5;

function controlsOf(win) {
  return new Map(win.controls.map((c) => [c.name, c]));
}

test('fields dragged from the list land on the panel as labelled controls where the layout puts them', async () => {
  await withIde('drag', async (ide) => {
    await fieldListOnOrders(ide);
    const view = (await ide.window('AppBuilder')).menu.find((m) => m.caption === '&View');
    assert.ok(view.items.find((i) => i.caption === '&Field list').checked, 'the command is checked');

    await selectFields(ide, 'OrderNo', 'SaleDate');
    const list = await ide.control('frFieldList', 'lsFieldList');
    assert.deepEqual(list.selected.map((i) => list.items[i]), ['OrderNo', 'SaleDate']);
    await ide.shot('two-fields-selected');

    const panel = await ide.control('frmMain', 'pnlOrder');
    // The drop point, in the panel's client coordinates (a panel has no frame of its own).
    const drop = { x: 100, y: 24 };
    const from = await ide.itemPoint('frFieldList', 'lsFieldList', 'OrderNo');
    const cursors = [];
    await ide.drag(from, { x: panel.rect[0] + drop.x, y: panel.rect[1] + drop.y }, 8, async (x, y, i) => {
      const s = await ide.state();
      cursors.push(s.cursor.name);
      if (i === 8) {
        assert.equal(await ide.page.locator('#screen').evaluate((e) => e.style.cursor), 'copy');
        await ide.shot('dragging-over-panel');
      }
    });
    // Over the designed form two fields show the multiple-drag cursor; it is gone after the drop.
    assert.equal(cursors.at(-1), 'crMultiDrag');
    assert.equal((await ide.state()).cursor.name, 'crDefault');
    await ide.shot('dropped');

    const controls = controlsOf(await ide.window('frmMain'));
    const edits = ['ed_dsOrders_OrderNo', 'ed_dsOrders_SaleDate'].map((n) => controls.get(n));
    const labels = ['lb_dsOrders_OrderNo', 'lb_dsOrders_SaleDate'].map((n) => controls.get(n));
    for (const c of [...edits, ...labels]) {
      assert.ok(c, 'each field has its control and its label');
      assert.equal(c.parent, panel.id, `${c.name} is on the panel`);
    }
    assert.deepEqual(edits.map((e) => e.class), ['TDBEdit', 'TDBEdit']);
    assert.deepEqual(labels.map((l) => l.caption), ['Order', 'Sale date']);

    // One column of rows from the drop point: the controls' left edges at it, the labels right
    // aligned before them, each label centred on its row.
    let top = drop.y;
    for (const [i, edit] of edits.entries()) {
      const [left, editTop, , height] = edit.bounds;
      const [labelLeft, labelTop, labelWidth, labelHeight] = labels[i].bounds;
      assert.equal(left, drop.x, `${edit.name} starts at the drop point`);
      assert.equal(editTop, top, `${edit.name} is on its row`);
      assert.equal(labelLeft + labelWidth, drop.x - CTRL_W_SPACE, `${labels[i].name} ends before its control`);
      assert.equal(labelTop, top + Math.trunc((height - labelHeight) / 2), `${labels[i].name} is centred on the row`);
      top += Math.max(height, labelHeight) + CTRL_H_SPACE;
    }

    // The page draws them where the IDE has them.
    for (const c of [...edits, ...labels]) assert.deepEqual(await ide.drawnRect(c.name), c.rect, c.name);
    assert.equal(await ide.page.locator('.window [data-name="lb_dsOrders_SaleDate"] text').textContent(), 'Sale date');
  });
});

test('a field default changed in the dialog shapes the next drop', async () => {
  await withIde('defaults', async (ide) => {
    await fieldListOnOrders(ide);
    await ide.menu('frFieldList', 'Options', 'Field defaults...');
    const dialog = await ide.window('dlgFieldDefaults');
    assert.ok(dialog.modal, 'the dialog is modal');
    assert.ok(!(await ide.window('frFieldList')).enabled, 'the windows behind it take no input');
    await ide.shot('dialog-open');

    const type = await ide.itemPoint('dlgFieldDefaults', 'lsFieldTypes', 'Date');
    await ide.click(type.x, type.y);
    assert.equal((await ide.control('dlgFieldDefaults', 'cmbControlType')).text, 'TDBEdit');
    await ide.choose('dlgFieldDefaults', 'cmbControlType', 'TDBComboBox');
    await ide.shot('date-as-combo-box');
    for (const button of ['Save', 'OKBtn']) {
      const b = await ide.control('dlgFieldDefaults', button);
      await ide.click(b.rect[0] + b.rect[2] / 2, b.rect[1] + b.rect[3] / 2);
    }
    assert.ok(!(await ide.state()).windows.some((w) => w.name === 'dlgFieldDefaults'), 'the dialog closed');

    await selectFields(ide, 'SaleDate');
    const panel = await ide.control('frmMain', 'pnlOrder');
    const from = await ide.itemPoint('frFieldList', 'lsFieldList', 'SaleDate');
    await ide.drag(from, { x: panel.rect[0] + 120, y: panel.rect[1] + 40 }, 8);
    await ide.shot('dropped-combo-box');
    const made = controlsOf(await ide.window('frmMain')).get('ed_dsOrders_SaleDate');
    assert.ok(made, 'the field was added');
    assert.equal(made.class, 'TDBComboBox');
    assert.deepEqual(made.bounds.slice(0, 2), [120, 40]);
  });
});

test('a drop over the field list itself is refused and adds nothing', async () => {
  await withIde('refused', async (ide) => {
    await fieldListOnOrders(ide);
    await selectFields(ide, 'ShipVia');
    const before = (await ide.window('frmMain')).controls.length;
    const win = await ide.window('frFieldList');
    const [cx, cy, cw] = win.client;
    const from = await ide.itemPoint('frFieldList', 'lsFieldList', 'ShipVia');
    const cursors = [];
    await ide.drag(from, { x: cx + cw / 2, y: cy + 20 }, 8, async (x, y, i) => {
      cursors.push((await ide.state()).cursor.name);
      if (i === 8) {
        assert.equal(await ide.page.locator('#screen').evaluate((e) => e.style.cursor), 'no-drop');
        await ide.shot('no-drop-over-field-list');
      }
    });
    assert.equal(cursors.at(-1), 'crNoDrop');
    const after = await ide.window('frmMain');
    assert.equal(after.controls.length, before, 'no control was made');
    assert.equal((await ide.state()).cursor.name, 'crDefault');
    await ide.shot('nothing-added');
  });
});

test('the list popup menu adds a field, and saving writes it into the form file', async () => {
  await withIde('popup-save', async (ide) => {
    await fieldListOnOrders(ide);
    await selectFields(ide, 'ShipVia');
    const item = await ide.itemPoint('frFieldList', 'lsFieldList', 'ShipVia');
    const p = ide.at(item.x, item.y);
    await ide.page.mouse.click(p.x, p.y, { button: 'right' });
    await ide.idle();
    const popup = (await ide.state()).popup;
    assert.deepEqual(popup.items.map((i) => i.caption).slice(0, 2),
      ['Add Fields', 'Select field in Object Inspector']);
    await ide.shot('popup-menu');
    await ide.page.locator('.menu .item', { hasText: 'Add Fields' }).click();
    await ide.idle();
    assert.ok(controlsOf(await ide.window('frmMain')).has('ed_dsOrders_ShipVia'));

    const file = () => ide.page.evaluate(() => fetch('/api/file?path=Main.dfm').then((r) => r.text()));
    assert.ok(!(await file()).includes('ed_dsOrders_ShipVia'), 'nothing is written before a save');
    await ide.page.click('#save');
    await ide.idle();
    const saved = await file();
    assert.match(saved, /object ed_dsOrders_ShipVia: TDBEdit\r?\n/);
    assert.match(saved, /DataField = 'ShipVia'/);
    const picture = await ide.page.evaluate(() =>
      fetch('/api/form?name=frmMain&format=svg').then((r) => r.text()));
    assert.match(picture, />Ship via<\/text>/);
    await ide.shot('saved');
  });
});
