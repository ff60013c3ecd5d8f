// What the server sends instead of a whole state: the changes since a state the page has. The
// server's statedelta.h describes the forms a delta takes. applyDelta returns the new value and
// leaves the base as it was; what did not change is shared between the two.

export class DeltaError extends Error {}

function unfit(what) {
  throw new DeltaError(`the delta does not fit its base: ${what}`);
}

function isObject(value) {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

// The id's text as the server writes it (JSON), so that 7 and "7" stay apart.
function keyOf(id) {
  return JSON.stringify(id);
}

function applyObject(base, changed, removed) {
  if (!isObject(base)) unfit('an object\'s delta for a value that is none');
  const out = { ...base };
  for (const [key, d] of Object.entries(changed)) out[key] = applyDelta(out[key], d);
  for (const key of removed || []) delete out[key];
  return out;
}

function applyKeyed(base, { ids, at = {} }) {
  if (!Array.isArray(base)) unfit('an array\'s delta for a value that is none');
  const was = new Map(base.filter(isObject).map((e) => [keyOf(e.id), e]));
  const order = ids || base.map((e) => e.id);
  return order.map((id) => {
    const key = keyOf(id);
    if (key in at) return applyDelta(was.get(key), at[key]);
    if (!was.has(key)) unfit(`no element with the id ${key}`);
    return was.get(key);
  });
}

function applyPositional(base, { n, at = {} }) {
  if (!Array.isArray(base)) unfit('an array\'s delta for a value that is none');
  const out = base.slice(0, n === undefined ? base.length : n);
  while (n !== undefined && out.length < n) out.push(null);
  for (const [key, d] of Object.entries(at)) {
    const index = Number(key);
    if (!Number.isInteger(index) || index < 0 || index >= out.length) unfit(`the index ${key}`);
    out[index] = applyDelta(out[index], d);
  }
  return out;
}

export function applyDelta(base, delta) {
  if (!isObject(delta)) unfit('a delta is an object');
  if ('=' in delta) return delta['='];
  if ('{' in delta) return applyObject(base, delta['{'], delta['-']);
  if ('[' in delta) return applyKeyed(base, delta['[']);
  if ('#' in delta) return applyPositional(base, delta['#']);
  return unfit(`no kind of delta is written ${JSON.stringify(delta)}`);
}
