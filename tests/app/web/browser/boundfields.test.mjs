// The field list's bound fields and whole-dataset add in the browser: a check mark and a hint
// for a field the form shows, Select Control, and Add Grid and Navigator saved into the form.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { fieldListOnOrders, selectFields, withIde } from './ide.mjs';

// A command of the list's popup menu, opened by a right click on the field's item.
async function popup(ide, field, caption) {
  const item = await ide.itemPoint('frFieldList', 'lsFieldList', field);
  const p = ide.at(item.x, item.y);
  await ide.page.mouse.click(p.x, p.y, { button: 'right' });
  await ide.idle();
  await ide.page.locator('.menu .item', { hasText: caption }).first().click();
  await ide.idle();
}

const checks = (ide) => ide.page.locator('.window [data-name="lsFieldList"] [data-item] path');

test('an added field is checked in the list, its hint names the control, Select Control selects it', async () => {
  await withIde('bound-fields', async (ide) => {
    await fieldListOnOrders(ide);
    assert.equal(await checks(ide).count(), 0, 'nothing is bound yet');
    await selectFields(ide, 'OrderNo');
    await popup(ide, 'OrderNo', 'Add Fields');
    assert.equal(await checks(ide).count(), 1, 'the added field is checked at once');
    assert.equal(await ide.page.locator('.window [data-name="lsFieldList"] [data-item="0"] path').count(), 1);
    await ide.shot('checked');

    // The hint tells of the item with the focus; the page shows it where the pointer rests.
    assert.equal((await ide.control('frFieldList', 'lsFieldList')).hint, 'Shown by ed_dsOrders_OrderNo');
    await selectFields(ide, 'SaleDate');
    assert.equal((await ide.control('frFieldList', 'lsFieldList')).hint, undefined, 'an unbound field has none');
    await selectFields(ide, 'OrderNo');

    await ide.activate('frmMain');
    await popup(ide, 'OrderNo', 'Select Control');
    assert.deepEqual((await ide.window('frmMain')).selection, ['ed_dsOrders_OrderNo']);
    await ide.shot('control-selected');
  });
});

test('Add Grid and Navigator puts a navigator above a grid with the chosen columns, and saves them', async () => {
  await withIde('grid-navigator', async (ide) => {
    await fieldListOnOrders(ide);
    await selectFields(ide, 'OrderNo', 'SaleDate');
    await popup(ide, 'SaleDate', 'Add Grid and Navigator');
    const grid = await ide.control('frmMain', 'grd_dsOrders');
    const nav = await ide.control('frmMain', 'nav_dsOrders');
    assert.equal(grid.class, 'TDBGrid');
    assert.equal(nav.class, 'TDBNavigator');
    assert.equal(nav.bounds[0], grid.bounds[0], 'one left edge');
    assert.ok(nav.bounds[1] + nav.bounds[3] < grid.bounds[1], 'the navigator is above the grid');
    await ide.shot('grid-added');

    await ide.page.click('#save');
    await ide.idle();
    const saved = await ide.page.evaluate(() => fetch('/api/file?path=Main.dfm').then((r) => r.text()));
    assert.match(saved, /object grd_dsOrders: TDBGrid/);
    assert.match(saved, /Columns = <\s+item\s+FieldName = 'OrderNo'[\s\S]*FieldName = 'SaleDate'/);
  });
});
