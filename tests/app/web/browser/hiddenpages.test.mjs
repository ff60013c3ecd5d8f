// The shared Lazarus project in the browser: each of its forms inherits a page control whose
// Visible is False. At design time it is there as in both IDEs: its controls are clicked and
// selected, and its tabs switch its pages.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, existsSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Ide } from './ide.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const shared = resolve(here, '../../../../../shared/projects/t2ti-erp-lazarus');
const lpi = 'Retaguarda/Cliente/Cadastros/T2TiERP_Cadastros.lpi';

const middle = (c) => ({ x: c.rect[0] + Math.floor(c.rect[2] / 2), y: c.rect[1] + Math.floor(c.rect[3] / 2) });

test('the controls of the hidden page control are clicked and its tabs switch', { skip: !existsSync(shared) && 'no ../shared projects' }, async () => {
  const ide = await Ide.open('hidden-pages', {
    project: (folder) => {
      cpSync(shared, join(folder, 'erp'), { recursive: true });
      // Its units lie beside the project's folder: the whole tree is the server's to reach.
      return [join(folder, 'erp', lpi), '--root', join(folder, 'erp')];
    },
  });
  try {
    // View|Forms... brings the form to the front of the others.
    await ide.menu('AppBuilder', 'View', 'Forms...');
    const item = await ide.itemPoint('dlgViewForms', 'lbItems', 'FEstadoCivil');
    await ide.click(item.x, item.y);
    await ide.click(...Object.values(middle(await ide.control('dlgViewForms', 'btnOK'))));
    const pages = await ide.control('FEstadoCivil', 'PageControl');
    assert.equal(pages.visible, false, 'the page control is hidden in its file');
    await ide.shot('form-forward');

    await ide.click(...Object.values(middle(await ide.control('FEstadoCivil', 'EditNome'))));
    assert.deepEqual((await ide.window('FEstadoCivil')).selection, ['EditNome']);
    await ide.shot('edit-selected');

    const tab = await ide.page.locator('.window[data-name="FEstadoCivil"] [data-tab="0"]').first().boundingBox();
    await ide.page.mouse.click(tab.x + tab.width / 2, tab.y + tab.height / 2);
    await ide.idle();
    assert.deepEqual((await ide.window('FEstadoCivil')).selection, ['PaginaGrid']);
    await ide.click(...Object.values(middle(await ide.control('FEstadoCivil', 'Grid'))));
    assert.deepEqual((await ide.window('FEstadoCivil')).selection, ['Grid']);
    await ide.shot('grid-page');
    assert.deepEqual(ide.errors, [], 'the page raised no script errors');
  } finally {
    const end = await ide.close();
    assert.equal(end.code, 0, `zivuzed serve ended cleanly: ${end.err}`);
  }
});
