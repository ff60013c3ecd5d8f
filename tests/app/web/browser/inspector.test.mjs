// The Object Inspector in the browser: opened with F11 in its window, held objects and sets
// expand into their sub-properties, the keys of its editor (Enter applies, Escape reverts,
// Ctrl+A selects the value's text, Tab moves between name and value), a double click on a
// value, and event handlers made by a double click on an event and on a control, checked in
// the unit and the form file.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { withIde } from './ide.mjs';

async function selectOnForm(ide, name) {
  const c = (await ide.window('frmMain')).controls.find((x) => x.name === name);
  await ide.click(c.rect[0] + 6, c.rect[1] + 6);
}

async function openInspector(ide) {
  await ide.activate('frmMain');
  await ide.page.keyboard.press('F11');
  await ide.idle();
  await ide.page.locator('.oi-grid').waitFor();
}

const row = (ide, path) => ide.page.locator(`.oi-grid tr[data-path="${path}"]`);

async function rowValue(ide, path) {
  const r = (await ide.state()).inspector.grid.rows.find((x) => x.path === path);
  return r ? r.value : undefined;
}

async function typeInto(ide, path, keys) {
  await row(ide, path).locator('input').click();
  for (const k of keys) await ide.page.keyboard.press(k);
  await ide.idle();
}

async function download(ide, form, format) {
  return ide.page.evaluate(async ([f, fmt]) => {
    const r = await fetch(`/api/form?name=${f}&format=${fmt}`);
    return r.text();
  }, [form, format]);
}

test('the inspector shows in its window, expands sub-properties and takes the editor keys', async () => {
  await withIde('inspector-keys', async (ide) => {
    await openInspector(ide);
    await selectOnForm(ide, 'pnlOrder');
    assert.equal(await row(ide, 'Font.Size').count(), 0);
    await row(ide, 'Font').locator('.oi-toggle').click();
    await ide.idle();
    await ide.shot('font-expanded');
    assert.equal(await rowValue(ide, 'Font.Size'), '8');

    // Ctrl+A selects the value's text, so what is typed replaces it.
    await typeInto(ide, 'Width', ['Control+a', '2', '0', '0', 'Enter']);
    assert.equal(await rowValue(ide, 'Width'), '200');
    await typeInto(ide, 'Font.Size', ['Control+a', '1', '2', 'Enter']);
    assert.equal(await rowValue(ide, 'Font.Size'), '12');
    // Escape puts back what the property has; nothing is sent.
    await typeInto(ide, 'Caption', ['Control+a', 'x', 'y', 'Escape']);
    assert.equal(await row(ide, 'Caption').locator('input').inputValue(), '');
    assert.equal(await rowValue(ide, 'Caption'), '');

    // Tab goes from a row's name to its value, and on to the next row's name.
    await row(ide, 'Hint').locator('.oi-name').focus();
    await ide.page.keyboard.press('Tab');
    assert.equal(await ide.page.evaluate(() => document.activeElement.getAttribute('aria-label')), 'Hint');
    await ide.page.keyboard.press('Tab');
    assert.equal(await ide.page.evaluate(() => document.activeElement.closest('tr').dataset.path), 'AlignWithMargins');

    // A set's elements are check boxes; a double click toggles a Boolean.
    await row(ide, 'Anchors').locator('.oi-toggle').click();
    await ide.idle();
    await row(ide, 'Anchors.akRight').locator('input[type="checkbox"]').check();
    await ide.idle();
    assert.equal(await rowValue(ide, 'Anchors'), '[akLeft,akTop,akRight]');
    await row(ide, 'Visible').locator('td.oi-value').dblclick();
    await ide.idle();
    assert.equal(await rowValue(ide, 'Visible'), 'False');
    // An enumeration is chosen from its list.
    await row(ide, 'BevelOuter').locator('select').selectOption('bvLowered');
    await ide.idle();
    assert.equal(await rowValue(ide, 'BevelOuter'), 'bvLowered');
    await ide.shot('edited');

    // Each edit is one step: Ctrl+Z on the form takes back the last.
    await ide.activate('frmMain');
    await ide.page.keyboard.press('Control+z');
    await ide.idle();
    assert.equal(await rowValue(ide, 'BevelOuter'), 'bvRaised');

    const form = await download(ide, 'frmMain', 'dfm');
    assert.match(form, /object pnlOrder: TPanel\r?\n(?:.*\r?\n)*?\s+Width = 200/);
    assert.match(form, /Font\.Height = -16/);
  });
});

test('a double click on an event, or on a control, makes its handler in the unit and the form', async () => {
  await withIde('inspector-events', async (ide) => {
    await openInspector(ide);
    await selectOnForm(ide, 'pnlOrder');
    await ide.page.locator('.oi-tab[data-page="events"]').click();
    await ide.idle();
    await row(ide, 'OnClick').locator('td.oi-value').dblclick();
    await ide.idle();
    assert.equal(await rowValue(ide, 'OnClick'), 'pnlOrderClick');
    await ide.shot('handler-made');

    // The edit's default event is OnChange.
    const edit = (await ide.window('frmMain')).controls.find((x) => x.name === 'edSearch');
    const p = ide.at(edit.rect[0] + 10, edit.rect[1] + 5);
    await ide.page.mouse.dblclick(p.x, p.y);
    await ide.idle();
    assert.equal(await rowValue(ide, 'OnChange'), 'edSearchChange');

    // An existing method that fits is chosen by its name.
    await typeInto(ide, 'OnExit', ['Control+a']);
    await ide.page.keyboard.type('pnlOrderClick');
    await ide.page.keyboard.press('Enter');
    await ide.idle();
    assert.equal(await rowValue(ide, 'OnExit'), 'pnlOrderClick');

    const unit = await download(ide, 'frmMain', 'pas');
    assert.match(unit, /TfrmMain = class\(TForm\)[\s\S]*procedure pnlOrderClick\(Sender: TObject\);[\s\S]*procedure edSearchChange\(Sender: TObject\);[\s\S]*private/);
    assert.match(unit, /procedure TfrmMain\.pnlOrderClick\(Sender: TObject\);\r?\nbegin\r?\n\r?\nend;/);
    const form = await download(ide, 'frmMain', 'dfm');
    assert.match(form, /OnClick = pnlOrderClick/);
    assert.match(form, /OnChange = edSearchChange\r?\n\s+OnExit = pnlOrderClick/);
  });
});
