// The Object Inspector as the page shows it: inside the IDE's inspector window, where the
// window's client area is, a grid of the rows the server sends, on the Properties or the Events
// page. The value being edited stays the page's until it is applied: Enter applies it (one
// gesture for the server), Escape reverts it, Ctrl+A selects the value's text, Tab moves between
// a row's name and its value. A double click on a value toggles a Boolean or a set's element,
// steps an enumeration, or makes an event's handler. Keys and presses inside the grid are the
// grid's own: none of them reaches the IDE's screen.

let grid = null;
// The row whose value the user is editing, kept across redraws while its text differs.
let editing = null;

function gesture(input, body) {
  return input({ op: 'inspector', ...body });
}

function makeGrid(input, pick) {
  const el = document.createElement('div');
  el.className = 'oi-grid';
  el.setAttribute('role', 'region');
  el.setAttribute('aria-label', 'Object Inspector');
  for (const type of ['pointerdown', 'mousedown', 'mouseup', 'click', 'dblclick', 'keydown', 'contextmenu']) {
    el.addEventListener(type, (event) => event.stopPropagation());
  }
  const select = document.createElement('select');
  select.className = 'oi-component';
  select.setAttribute('aria-label', 'Component');
  select.addEventListener('change', () => pick(select.value));
  const tabs = document.createElement('div');
  tabs.className = 'oi-tabs';
  tabs.setAttribute('role', 'tablist');
  for (const [page, caption] of [['properties', 'Properties'], ['events', 'Events']]) {
    const tab = document.createElement('button');
    tab.type = 'button';
    tab.className = 'oi-tab';
    tab.dataset.page = page;
    tab.setAttribute('role', 'tab');
    tab.textContent = caption;
    tab.addEventListener('click', () => gesture(input, { gesture: 'page', page }));
    tabs.append(tab);
  }
  const table = document.createElement('table');
  table.className = 'oi-rows';
  table.append(document.createElement('tbody'));
  el.append(select, tabs, table);
  return el;
}

function apply(input, row, text) {
  editing = null;
  if (text === row.value) return;
  if (row.kind === 'event') gesture(input, { gesture: 'handler', path: row.path, text });
  else gesture(input, { gesture: 'set', path: row.path, text });
}

function valueEditor(input, row) {
  if (row.kind === 'element') {
    const box = document.createElement('input');
    box.type = 'checkbox';
    box.checked = row.value === 'True';
    box.setAttribute('aria-label', row.path);
    box.addEventListener('change', () => apply(input, row, box.checked ? 'True' : 'False'));
    return box;
  }
  if (row.kind === 'readonly' || row.kind === 'set' || row.kind === 'object') {
    const span = document.createElement('span');
    span.className = 'oi-shown';
    span.textContent = row.value;
    span.title = row.value;
    return span;
  }
  if (row.kind === 'list' && !row.free) {
    const select = document.createElement('select');
    select.setAttribute('aria-label', row.path);
    for (const choice of row.choices || []) select.append(new Option(choice, choice));
    select.value = row.value;
    select.addEventListener('change', () => apply(input, row, select.value));
    select.addEventListener('keydown', (event) => {
      if (event.key === 'Escape') select.value = row.value;
    });
    return select;
  }
  const edit = document.createElement('input');
  edit.type = 'text';
  edit.spellcheck = false;
  edit.setAttribute('aria-label', row.path);
  edit.value = editing && editing.path === row.path ? editing.text : row.value;
  if (row.choices && row.choices.length) {
    const list = document.createElement('datalist');
    list.id = `oi-choices-${row.path.replace(/\W/g, '_')}`;
    for (const choice of row.choices) list.append(new Option(choice, choice));
    edit.setAttribute('list', list.id);
    edit.choices = list;
  }
  edit.addEventListener('input', () => {
    editing = { path: row.path, text: edit.value };
  });
  edit.addEventListener('keydown', (event) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      apply(input, row, edit.value);
    } else if (event.key === 'Escape') {
      event.preventDefault();
      editing = null;
      edit.value = row.value;
      edit.select();
    } else if ((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === 'a') {
      event.preventDefault();
      edit.select();
    }
  });
  return edit;
}

function drawRow(input, row) {
  const tr = document.createElement('tr');
  tr.dataset.path = row.path;
  tr.dataset.kind = row.kind;
  const name = document.createElement('td');
  name.className = 'oi-name';
  name.tabIndex = 0;
  name.style.paddingLeft = `${4 + row.depth * 12}px`;
  if (row.kind === 'set' || row.kind === 'object') {
    const toggle = document.createElement('span');
    toggle.className = 'oi-toggle';
    toggle.textContent = row.expanded ? '\u2212' : '+';
    toggle.setAttribute('aria-label', `${row.expanded ? 'collapse' : 'expand'} ${row.path}`);
    toggle.addEventListener('click', () => gesture(input, { gesture: 'expand', path: row.path, expanded: !row.expanded }));
    name.append(toggle);
  }
  name.append(document.createTextNode(row.name));
  const value = document.createElement('td');
  value.className = 'oi-value';
  const editor = valueEditor(input, row);
  value.append(editor);
  if (editor.choices) value.append(editor.choices);
  value.addEventListener('dblclick', () => {
    if (row.kind === 'text' || (row.kind === 'list' && row.free)) return;
    editing = null;
    gesture(input, { gesture: 'dblclick', path: row.path });
  });
  tr.append(name, value);
  return tr;
}

// Draws the inspector into its window, or takes it away when the window does not show.
export function drawInspector(oi, windows, input, pick) {
  const g = oi && oi.grid;
  const win = g && g.window !== null ? document.getElementById(`w${g.window}`) : null;
  if (!win) {
    if (grid) grid.remove();
    return;
  }
  if (!grid) grid = makeGrid(input, pick);
  // The window's picture may have been drawn anew: the grid goes back on top of it.
  if (grid.parentElement !== win) win.append(grid);
  const w = windows.find((x) => x.id === g.window);
  if (w) {
    const [left, top] = w.bounds;
    const [cl, ct, cw, ch] = w.client;
    Object.assign(grid.style, {
      left: `${cl - left}px`, top: `${ct - top}px`, width: `${cw}px`, height: `${ch}px`,
    });
  }
  const select = grid.querySelector('.oi-component');
  const names = oi.components || [];
  if (select.dataset.names !== names.join(',')) {
    select.replaceChildren(...names.map((n) => new Option(n, n)));
    select.dataset.names = names.join(',');
  }
  select.value = oi.selected && oi.selected.length ? oi.selected[0] : (oi.root || '');
  select.disabled = !oi.root;
  for (const tab of grid.querySelectorAll('.oi-tab')) {
    tab.setAttribute('aria-selected', String(tab.dataset.page === g.page));
  }
  // The focused row keeps its focus through the redraw.
  const focused = document.activeElement && grid.contains(document.activeElement)
    ? { path: document.activeElement.closest('tr')?.dataset.path, name: document.activeElement.classList.contains('oi-name') }
    : null;
  const body = grid.querySelector('tbody');
  body.replaceChildren(...g.rows.map((row) => drawRow(input, row)));
  if (focused && focused.path) {
    const tr = body.querySelector(`tr[data-path="${CSS.escape(focused.path)}"]`);
    const target = tr && (focused.name ? tr.querySelector('.oi-name') : tr.querySelector('input, select'));
    if (target) target.focus({ preventScroll: true });
  }
}
