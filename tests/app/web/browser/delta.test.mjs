// The page's side of the state's deltas, as the server writes them: applied to the base, each
// gives the state after and leaves the base as it was; what does not fit is refused.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { DeltaError, applyDelta } from '../../../../src/app/web/assets/delta.js';

const cases = [
  ['a value replaced, null included', { a: 1 }, { '{': { a: { '=': null } } }, { a: null }],
  ['members changed, added and removed', { a: 1, b: { c: 2 }, d: 3 },
    { '{': { b: { '{': { c: { '=': 5 } } }, e: { '=': [1] } }, '-': ['d'] }, { a: 1, b: { c: 5 }, e: [1] }],
  ['keyed elements reordered, changed, added, removed',
    [{ id: 1, v: 'a' }, { id: 2, v: 'b' }, { id: 3, v: 'c' }],
    { '[': { ids: [3, 1, 4], at: { 1: { '{': { v: { '=': 'A' } } }, 4: { '=': { id: 4, v: 'd' } } } } },
    [{ id: 3, v: 'c' }, { id: 1, v: 'A' }, { id: 4, v: 'd' }]],
  ['keyed elements changed in place', [{ id: 7, v: 1 }, { id: '7', v: 2 }],
    { '[': { at: { '"7"': { '{': { v: { '=': 3 } } } } } }, [{ id: 7, v: 1 }, { id: '7', v: 3 }]],
  ['an array shortened and changed', [[1, 2], [3, 4], 5], { '#': { n: 1, at: { 0: { '#': { at: { 1: { '=': 9 } } } } } } },
    [[1, 9]]],
  ['an array grown', [1], { '#': { n: 3, at: { 1: { '=': 2 }, 2: { '=': 3 } } } }, [1, 2, 3]],
];

test('a delta applied to its base gives the state after and leaves the base alone', () => {
  for (const [what, base, delta, after] of cases) {
    const before = structuredClone(base);
    assert.deepEqual(applyDelta(base, delta), after, what);
    assert.deepEqual(base, before, `${what}: the base is as it was`);
  }
});

test('what did not change is shared with the base', () => {
  const base = { windows: [{ id: 1, controls: [{ id: 2 }] }, { id: 3, controls: [] }], cursor: 'a' };
  const next = applyDelta(base, { '{': { cursor: { '=': 'b' } } });
  assert.equal(next.windows, base.windows);
});

test('a delta that does not fit its base is refused', () => {
  const misfits = [
    [[1], { '{': { a: { '=': 1 } } }],
    [{ a: 1 }, { '[': { ids: [5] } }],
    [[{ id: 1 }], { '[': { ids: [2] } }],
    [[1, 2], { '#': { at: { 2: { '=': 0 } } } }],
    [[1, 2], { '#': { at: { x: { '=': 0 } } } }],
    [{ a: 1 }, { '?': 1 }],
    [{ a: 1 }, 7],
  ];
  for (const [base, delta] of misfits) {
    assert.throws(() => applyDelta(base, delta), DeltaError, JSON.stringify(delta));
  }
});
