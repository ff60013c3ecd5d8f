// Finishing a form in the browser as a user of either IDE does: classes from the component
// palette clicked onto the designed form, the designer's context menu with one of its dialogs,
// a form sized by its frame, and the menus' shortcut texts.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { withIde } from './ide.mjs';

const middle = (c) => ({ x: c.rect[0] + Math.floor(c.rect[2] / 2), y: c.rect[1] + Math.floor(c.rect[3] / 2) });

async function clickAt(ide, c, modifier) {
  const p = middle(c);
  if (modifier) await ide.page.keyboard.down(modifier);
  await ide.click(p.x, p.y);
  if (modifier) await ide.page.keyboard.up(modifier);
}

async function names(ide) {
  return (await ide.window('frmMain')).controls.map((c) => c.name);
}

async function bounds(ide, name) {
  const c = (await ide.window('frmMain')).controls.find((x) => x.name === name);
  return c ? c.bounds : null;
}

test('a class clicked on the palette, then on the form, makes one there; Shift keeps it', async () => {
  await withIde('palette', async (ide) => {
    await ide.activate('frmMain');
    const client = (await ide.window('frmMain')).client;
    // The Standard page is shown: its button, its hint.
    const button = await ide.control('AppBuilder', 'pbTButton');
    await ide.page.mouse.move(ide.at(middle(button).x, middle(button).y).x, ide.at(middle(button).x, middle(button).y).y);
    await ide.page.locator('#hint:not([hidden])').waitFor({ timeout: 3000 });
    assert.equal(await ide.page.locator('#hint').textContent(), 'Button');
    await clickAt(ide, button);
    await ide.click(client[0] + 200, client[1] + 300);
    assert.ok((await names(ide)).includes('Button1'));
    assert.deepEqual(await bounds(ide, 'Button1'), [200, 304, 75, 25], 'on the grid, at its default size');
    assert.deepEqual((await ide.window('frmMain')).selection, ['Button1']);
    await ide.shot('button');

    // Shift keeps the class: two panels, the second dragged to its size, inside the group box.
    await clickAt(ide, await ide.control('AppBuilder', 'pbTPanel'), 'Shift');
    const box = await ide.control('frmMain', 'bxCustomer');
    await ide.click(box.rect[0] + 16, box.rect[1] + 24);
    await ide.drag({ x: box.rect[0] + 16, y: box.rect[1] + 90 }, { x: box.rect[0] + 136, y: box.rect[1] + 154 }, 4);
    await clickAt(ide, await ide.control('AppBuilder', 'pbPointer'));
    const panel2 = (await ide.window('frmMain')).controls.find((c) => c.name === 'Panel2');
    assert.equal(panel2.parent, box.id, 'in the container under the point');
    assert.deepEqual(panel2.bounds.slice(2), [120, 64]);
    await ide.shot('panels');

    // Each creation is one step.
    await ide.page.keyboard.press('Control+z');
    await ide.idle();
    assert.ok(!(await names(ide)).includes('Panel2'));
    assert.ok((await names(ide)).includes('Panel1'));
  });
});

test('the designer context menu opens on a right click and its Scale dialog scales the edit', async () => {
  await withIde('context-menu', async (ide) => {
    await ide.activate('frmMain');
    const edit = await ide.control('frmMain', 'edSearch');
    const p = ide.at(middle(edit).x, middle(edit).y);
    await ide.page.mouse.click(p.x, p.y, { button: 'right' });
    await ide.idle();
    const items = await ide.page.locator('.menu .item').allTextContents();
    for (const caption of ['Align to Grid', 'Bring to Front', 'Align...', 'Size...', 'Scale...',
      'Tab Order...', 'Creation Order...', 'CutCtrl+X', 'Select AllCtrl+A']) {
      assert.ok(items.includes(caption), `${caption} in ${items.join(' | ')}`);
    }
    assert.ok(await ide.page.locator('.menu .item.disabled', { hasText: 'Creation Order...' }).count(),
      'a form without other components has no creation order to edit');
    await ide.shot('menu');
    await ide.page.locator('.menu .item', { hasText: 'Scale...' }).click();
    await ide.idle();
    const factor = await ide.control('dlgScale', 'edFactor');
    await clickAt(ide, factor);
    await ide.page.keyboard.press('End');
    for (let i = 0; i < 3; i += 1) await ide.page.keyboard.press('Backspace');
    await ide.page.keyboard.type('200');
    await ide.idle();
    await clickAt(ide, await ide.control('dlgScale', 'btnOK'));
    assert.deepEqual(await bounds(ide, 'edSearch'), [16, 560, 242, 42]);
    await ide.shot('scaled');
  });
});

test('a form is sized by the corner of its frame, with the resize cursor, and its file says so', async () => {
  await withIde('frame', async (ide) => {
    const form = await ide.window('frmMain');
    const [left, top, width, height] = form.bounds;
    const corner = ide.at(left + width - 2, top + height - 2);
    await ide.page.mouse.move(corner.x, corner.y);
    assert.equal(await ide.page.evaluate(() => document.getElementById('screen').style.cursor), 'nwse-resize');
    await ide.drag({ x: left + width - 2, y: top + height - 2 }, { x: left + width + 38, y: top + height + 28 }, 3);
    assert.deepEqual((await ide.window('frmMain')).bounds, [left, top, width + 40, height + 30]);
    const dfm = await ide.page.evaluate(() => fetch('/api/form?name=frmMain&format=dfm').then((r) => r.text()));
    assert.match(dfm, new RegExp(`Width = ${width + 40}\\r?\\n`));
    assert.match(dfm, new RegExp(`Height = ${height + 30}\\r?\\n`));
    await ide.shot('sized');
  });
});

test('menus show their shortcuts, and with one open, pointing at another title opens that one', async () => {
  await withIde('menus', async (ide) => {
    const w = await ide.window('AppBuilder');
    const title = (caption) => {
      const top = w.menu.find((m) => m.caption === caption);
      const [x, y, width, height] = w.menuBar.find((m) => m.id === top.id).bounds;
      return ide.at(w.bounds[0] + x + width / 2, w.bounds[1] + y + height / 2);
    };
    const file = title('&File');
    await ide.page.mouse.click(file.x, file.y);
    await ide.idle();
    assert.ok(await ide.page.locator('.menu .item', { hasText: 'Exit' }).count());
    const edit = title('&Edit');
    await ide.page.mouse.move(edit.x, edit.y);
    const undo = ide.page.locator('.menu .item', { hasText: 'Undo' });
    await undo.waitFor({ timeout: 3000 });
    assert.equal(await undo.locator('.shortcut').textContent(), 'Ctrl+Z');
    assert.equal(await ide.page.locator('.menu .item', { hasText: 'Exit' }).count(), 0);
    await ide.shot('edit-menu');
  });
});
