// The Fields Editor in the browser: a double click on a dataset's icon in the data module's
// window opens it; Add Fields... offers the open query's columns in a dialog; Delete takes the
// selected field away; the data module's form file holds the persistent fields. A field dragged
// in the editor's list takes that place, in the field list and the form file too; fields
// dragged onto the designed form become its controls as the field list's drop makes them.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { fieldListOnOrders, withIde } from './ide.mjs';

const middle = (c) => ({ x: c.rect[0] + Math.floor(c.rect[2] / 2), y: c.rect[1] + Math.floor(c.rect[3] / 2) });

async function clickControl(ide, windowName, name) {
  const p = middle(await ide.control(windowName, name));
  await ide.click(p.x, p.y);
}

async function download(ide, form) {
  return ide.page.evaluate(async (f) => (await fetch(`/api/form?name=${f}&format=dfm`)).text(), form);
}

test('a double click on a dataset opens its Fields Editor, which adds and deletes fields', async () => {
  await withIde('fields-editor', async (ide) => {
    const icon = await ide.page.locator('.window [data-name="qrySales"]').first().boundingBox();
    assert.ok(icon, 'the query shows as an icon');
    await ide.page.mouse.dblclick(icon.x + icon.width / 2, icon.y + icon.height / 3);
    await ide.idle();
    const editor = await ide.window('FieldsEditor');
    assert.ok(editor, 'the Fields Editor shows');
    assert.deepEqual((await ide.control('FieldsEditor', 'lbFields')).items, []);
    await ide.shot('opened');

    await clickControl(ide, 'FieldsEditor', 'btnAdd');
    const offered = await ide.control('AddFieldsDialog', 'lbAvailable');
    assert.deepEqual(offered.items, ['OrderNo', 'CustNo', 'SaleDate', 'ShipVia', 'Total']);
    await ide.shot('add-fields');
    await clickControl(ide, 'AddFieldsDialog', 'btnOK');
    assert.deepEqual((await ide.control('FieldsEditor', 'lbFields')).items,
      ['OrderNo', 'CustNo', 'SaleDate', 'ShipVia', 'Total']);

    const p = await ide.itemPoint('FieldsEditor', 'lbFields', 'ShipVia');
    await ide.click(p.x, p.y);
    await clickControl(ide, 'FieldsEditor', 'btnDelete');
    assert.deepEqual((await ide.control('FieldsEditor', 'lbFields')).items,
      ['OrderNo', 'CustNo', 'SaleDate', 'Total']);
    await ide.shot('deleted');

    const form = await download(ide, 'dmShop');
    assert.match(form, /object qrySales: TSQLQuery[\s\S]*object qrySalesOrderNo: TIntegerField[\s\S]*object qrySalesTotal: TBCDField/);
    assert.doesNotMatch(form, /qrySalesShipVia/);
  });
});

test('a drag in the Fields Editor reorders its fields; a drag onto the form adds their controls', async () => {
  await withIde('fields-editor-drag', async (ide) => {
    await fieldListOnOrders(ide);
    const icon = await ide.page.locator('.window [data-name="tblOrders"]').first().boundingBox();
    assert.ok(icon, 'the table shows as an icon');
    await ide.page.mouse.dblclick(icon.x + icon.width / 2, icon.y + icon.height / 3);
    await ide.idle();
    const before = ['OrderNo', 'CustNo', 'SaleDate', 'ShipVia', 'Items', 'Freight', 'AmountPaid',
      'Customer', 'BillTo'];
    assert.deepEqual((await ide.control('FieldsEditor', 'lbFields')).items, before);

    // AmountPaid let go on OrderNo: it goes first.
    const from = await ide.itemPoint('FieldsEditor', 'lbFields', 'AmountPaid');
    const onto = await ide.itemPoint('FieldsEditor', 'lbFields', 'OrderNo');
    await ide.drag(from, onto, 6);
    const after = ['AmountPaid', ...before.filter((f) => f !== 'AmountPaid')];
    assert.deepEqual((await ide.control('FieldsEditor', 'lbFields')).items, after);
    assert.deepEqual((await ide.control('frFieldList', 'lsFieldList')).items, after,
      'the field list shows the new order at once');
    await ide.shot('reordered');
    const module = await download(ide, 'dmShop');
    assert.match(module, /object tblOrdersAmountPaid: TCurrencyField[\s\S]*object tblOrdersOrderNo: TAutoIncField/);

    // CustNo and Customer dragged onto the panel, above the editor's window.
    const c1 = await ide.itemPoint('FieldsEditor', 'lbFields', 'CustNo');
    const c2 = await ide.itemPoint('FieldsEditor', 'lbFields', 'Customer');
    await ide.click(c1.x, c1.y);
    await ide.page.keyboard.down('Control');
    await ide.click(c2.x, c2.y);
    await ide.page.keyboard.up('Control');
    assert.deepEqual((await ide.control('FieldsEditor', 'lbFields')).selected.map((i) => after[i]),
      ['CustNo', 'Customer']);
    const panel = await ide.control('frmMain', 'pnlOrder');
    const editor = await ide.window('FieldsEditor');
    const drop = { x: panel.rect[0] + 200, y: panel.rect[1] + 20 };
    assert.ok(drop.x > editor.bounds[0] + editor.bounds[2] || drop.y < editor.bounds[1],
      'the drop point is outside the editor');
    await ide.drag(c1, drop, 8);
    await ide.shot('dropped-on-form');
    const controls = new Map((await ide.window('frmMain')).controls.map((c) => [c.name, c]));
    const edit = controls.get('ed_dsOrders_CustNo');
    const combo = controls.get('ed_dsOrders_Customer');
    assert.ok(edit && combo, 'each field has its control');
    assert.equal(edit.class, 'TDBEdit');
    assert.equal(combo.class, 'TDBLookupComboBox');
    assert.equal(edit.parent, panel.id, 'the controls are on the panel');
    assert.equal(controls.get('lb_dsOrders_CustNo').caption, 'Customer number');
    const form = await download(ide, 'frmMain');
    assert.match(form, /object ed_dsOrders_CustNo: TDBEdit[\s\S]*DataSource = dmShop.dsOrders/);
  });
});
