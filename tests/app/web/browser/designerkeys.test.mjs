// The page's reading of presses and keys for the designer, on its own: which press of a series
// is the double-click message, which keys are the IDE's shortcuts and by what name, and a press
// held back for its count that is sent once either way.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { PendingPress, clicksOf, shortcutKey } from '../../../../src/app/web/assets/designer.js';

test('the second and fourth presses of a series are double clicks', () => {
  assert.deepEqual([0, 1, 2, 3, 4].map((detail) => clicksOf({ detail })), [1, 1, 2, 1, 2]);
});

test('Ctrl with a letter or digit is a shortcut by the key, anything else is not', () => {
  const cases = [
    ['Ctrl+z', { ctrlKey: true, key: 'z', code: 'KeyZ' }, 'Z'],
    ['Ctrl+Shift+Z', { ctrlKey: true, shiftKey: true, key: 'Z', code: 'KeyZ' }, 'Z'],
    ['Ctrl+Shift+1 gives a sign: the digit by its place', { ctrlKey: true, shiftKey: true, key: '!', code: 'Digit1' }, '1'],
    ['another layout: the letter it shows', { ctrlKey: true, key: 'y', code: 'KeyZ' }, 'Y'],
    ['a letter of another script: its place', { ctrlKey: true, key: 'я', code: 'KeyZ' }, 'Z'],
    ['without Ctrl it is typing', { key: 'z', code: 'KeyZ' }, null],
    ['Ctrl+Delete is a named key', { ctrlKey: true, key: 'Delete', code: 'Delete' }, null],
    ['with the system key it is the browser\'s', { ctrlKey: true, metaKey: true, key: 'z', code: 'KeyZ' }, null],
  ];
  for (const [what, event, key] of cases) assert.equal(shortcutKey(event), key, what);
});

test('a held press goes once, with its count when it is a double click\'s second', () => {
  const sent = [];
  const pending = new PendingPress((body) => sent.push(body));
  pending.hold({ op: 'down', x: 1 });
  pending.counted({ detail: 2 });
  pending.flush();
  pending.hold({ op: 'down', x: 2 });
  pending.counted({ detail: 1 });
  // No mousedown came: the move before it sends the press.
  pending.hold({ op: 'down', x: 3 });
  pending.flush();
  pending.counted({ detail: 2 });
  assert.deepEqual(sent, [{ op: 'down', x: 1, clicks: 2 }, { op: 'down', x: 2 }, { op: 'down', x: 3 }]);
});
