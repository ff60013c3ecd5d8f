// The preview of a drop in the browser: while fields are dragged over a designed form, the page
// outlines the rectangles the drop would create, named as they would be, and the drop then
// creates exactly those; the outlines go when the pointer leaves the form and when the drag ends.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Ide, fieldListOnOrders, selectFields } from './ide.mjs';

// The outlines the page shows: name and [left, top, width, height] on the IDE's screen.
function drawnOutlines(ide) {
  return ide.page.locator('#drop-preview:not([hidden]) .planned').evaluateAll((els) =>
    els.map((e) => ({
      name: e.dataset.name,
      text: e.textContent,
      rect: [e.style.left, e.style.top, e.style.width, e.style.height].map((v) => parseInt(v, 10)),
    })));
}

test('the outlines shown while dragging are the controls the drop then creates', async () => {
  const ide = await Ide.open('preview');
  try {
    await fieldListOnOrders(ide);
    await selectFields(ide, 'OrderNo', 'SaleDate');
    const panel = await ide.control('frmMain', 'pnlOrder');
    const from = await ide.itemPoint('frFieldList', 'lsFieldList', 'OrderNo');
    const to = { x: panel.rect[0] + 100, y: panel.rect[1] + 24 };
    const win = await ide.window('frFieldList');
    const overList = { x: win.client[0] + win.client[2] / 2, y: win.client[1] + 20 };
    let shown = [];
    await ide.drag(from, to, 8, async (x, y, i) => {
      if (i === 8) {
        shown = await drawnOutlines(ide);
        await ide.shot('outlines-over-panel');
      }
    });
    assert.deepEqual(shown.map((o) => o.name),
      ['ed_dsOrders_OrderNo', 'lb_dsOrders_OrderNo', 'ed_dsOrders_SaleDate', 'lb_dsOrders_SaleDate']);
    for (const o of shown) assert.equal(o.text, o.name, 'each outline carries its name');
    assert.deepEqual(await drawnOutlines(ide), [], 'the outlines are gone after the drop');

    const made = new Map((await ide.window('frmMain')).controls.map((c) => [c.name, c]));
    for (const o of shown) {
      assert.ok(made.has(o.name), `${o.name} was created`);
      assert.deepEqual(o.rect, made.get(o.name).rect, `${o.name} is where its outline was`);
      assert.equal(made.get(o.name).parent, panel.id, `${o.name} is on the panel`);
    }

    // A drag that leaves the form: the outlines follow it out and are gone.
    await selectFields(ide, 'ShipVia');
    const from2 = await ide.itemPoint('frFieldList', 'lsFieldList', 'ShipVia');
    const seen = [];
    await ide.drag(from2, overList, 8, async () => {
      seen.push((await drawnOutlines(ide)).length);
    });
    assert.equal(seen.at(-1), 0, 'nothing is outlined over the field list');
    assert.deepEqual(ide.errors, [], 'the page raised no script errors');
  } finally {
    const end = await ide.close();
    assert.equal(end.code, 0, `zivuzed serve ended cleanly: ${end.err}`);
  }
});
