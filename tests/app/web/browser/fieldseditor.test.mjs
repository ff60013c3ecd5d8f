// The Fields Editor in the browser: a double click on a dataset's icon in the data module's
// window opens it; Add Fields... offers the open query's columns in a dialog; Delete takes the
// selected field away; the data module's form file holds the persistent fields.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Ide } from './ide.mjs';

async function withIde(name, body) {
  const ide = await Ide.open(name);
  try {
    await body(ide);
    assert.deepEqual(ide.errors, [], 'the page raised no script errors');
  } finally {
    const end = await ide.close();
    assert.equal(end.code, 0, `zivuzed serve ended cleanly: ${end.err}`);
  }
}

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
