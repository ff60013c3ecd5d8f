// The page of `zivuzed serve`: it shows the IDE's screen as the server draws it and sends every
// gesture to the server as the platform's user input (press, move and release at screen
// points, keys, choices, menu commands). What the add-in does with them happens there; the
// page only redraws from the state each answer brings.

import { DeltaError, applyDelta } from './delta.js';
import { PendingPress, isDesigned, shortcutKey } from './designer.js';
import { drawDropPreview } from './preview.js';
import { drawInspector } from './inspector.js';

const screenEl = document.getElementById('screen');
const windowsEl = document.getElementById('windows');
const menusEl = document.getElementById('menus');
const boxEl = document.getElementById('box');
const statusEl = document.getElementById('status');

// The state last received, and the pictures the page has: window id -> svgKey.
let state = null;
const known = {};
// The state as the server keeps it (without the windows' pictures) and its revision: what the
// next reply's changes start from. None on load and after the server did not answer, so that
// the next reply is the whole state.
let base = null;

// The state a reply brings: the whole of it, or its changes applied to the base.
function received(answer) {
  let kept;
  let pictures = {};
  if ('delta' in answer) {
    if (!base || answer.base !== base.rev) throw new DeltaError('the reply starts from another state');
    kept = answer.delta === null ? base.state : applyDelta(base.state, answer.delta);
    pictures = answer.pictures || {};
  } else {
    const { rev, ...whole } = answer;
    kept = {
      ...whole,
      windows: whole.windows.map((w) => {
        if (w.svg === undefined) return w;
        const { svg, ...rest } = w;
        pictures[String(w.id)] = svg;
        return rest;
      }),
    };
  }
  base = { rev: answer.rev, state: kept };
  return {
    ...kept,
    windows: kept.windows.map((w) => (String(w.id) in pictures ? { ...w, svg: pictures[String(w.id)] } : w)),
  };
}

// --- Talking to the server --------------------------------------------------------------------

// Requests go one at a time, in order; a move waiting behind another request is replaced by a
// newer move, so a drag never falls behind the pointer.
const queue = [];
let busy = false;

function send(path, body) {
  return new Promise((resolve, reject) => {
    const last = queue[queue.length - 1];
    if (body.op === 'move' && last && last.body.op === 'move' && last.path === path) {
      last.body = body;
      last.waiters.push({ resolve, reject });
    } else {
      queue.push({ path, body, waiters: [{ resolve, reject }] });
    }
    pump();
  });
}

async function pump() {
  if (busy) return;
  busy = true;
  while (queue.length) {
    const request = queue.shift();
    try {
      let answer = await post(request.path, request.body);
      if (answer.ok) {
        let next;
        try {
          next = received(answer.body);
        } catch (error) {
          if (!(error instanceof DeltaError)) throw error;
          // Changes the page cannot place: it asks for the whole state instead.
          base = null;
          answer = await post('state', {});
          next = received(answer.body);
        }
        apply(next);
        request.waiters.forEach((w) => w.resolve(next));
      } else {
        notice({ kind: 'refused', message: answer.body.error || answer.statusText });
        request.waiters.forEach((w) => w.resolve(answer.body));
      }
    } catch (error) {
      base = null;
      statusEl.textContent = 'The server does not answer.';
      request.waiters.forEach((w) => w.reject(error));
    }
  }
  busy = false;
  idleWaiters.splice(0).forEach((resolve) => resolve());
}

const idleWaiters = [];

async function post(name, body) {
  const { full, ...rest } = body;
  const response = await fetch(path(name), {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ ...rest, known, ...(base && !full ? { base: base.rev } : {}) }),
    credentials: 'same-origin',
  });
  return { ok: response.ok, statusText: response.statusText, body: await response.json() };
}

// Resolves once every request sent so far has been answered and drawn.
function whenIdle() {
  return busy || queue.length ? new Promise((resolve) => idleWaiters.push(resolve)) : Promise.resolve();
}

function path(name) {
  return `/api/${name}`;
}

function input(body) {
  return send('input', body);
}

// --- Drawing ------------------------------------------------------------------------------------

// Leaving the page with unsaved modules asks first, as the browser asks for any page.
window.addEventListener('beforeunload', (event) => {
  if (state && state.unsaved) {
    event.preventDefault();
    event.returnValue = '';
  }
});

function apply(next) {
  state = next;
  screenEl.style.width = `${next.screen.width}px`;
  screenEl.style.height = `${next.screen.height}px`;
  drawWindows(next.windows);
  screenEl.style.cursor = cssCursor(next.cursor.name);
  screenEl.dataset.cursor = next.cursor.name;
  drawInspector(next.inspector, next.windows, input, pick);
  drawProject(next.project);
  drawBox(next.messageBox);
  drawDropPreview(screenEl, next.dropPreview);
  if (next.popup) openPopup(next.popup);
  for (const n of next.notices) notice(n);
  statusEl.textContent = next.modalLevel > 0 ? 'A dialog is open.' : '';
}

function drawWindows(windows) {
  const seen = new Set();
  windows.forEach((w, z) => {
    const id = String(w.id);
    seen.add(id);
    let el = document.getElementById(`w${id}`);
    if (!el) {
      el = document.createElement('div');
      el.id = `w${id}`;
      el.className = 'window';
      windowsEl.append(el);
    }
    const [left, top, width, height] = w.bounds;
    Object.assign(el.style, {
      left: `${left}px`, top: `${top}px`, width: `${width}px`, height: `${height}px`,
      zIndex: String(z + 1),
    });
    el.dataset.name = w.name;
    el.classList.toggle('disabled', !w.enabled);
    if (w.svg !== undefined) {
      el.innerHTML = w.svg;
      known[id] = w.svgKey;
      el.fragments = new Map();
      el.order = null;
    }
    drawFragments(el, w.fragments || []);
  });
  for (const el of [...windowsEl.children]) {
    const id = el.id.slice(1);
    if (!seen.has(id)) {
      el.remove();
      delete known[id];
    }
  }
}

const svgNs = 'http://www.w3.org/2000/svg';

// A fragment may hold more than one element (the designer's handles and band): each is kept in
// a group of its own, which moves it to its place.
function fragmentNode(svg) {
  const holder = document.createElementNS(svgNs, 'g');
  holder.innerHTML = svg;
  return holder;
}

// Each fragment fills the empty group its "in" names, in the frame or in its parent's fragment.
// A changed fragment is replaced where it is, its children's fragments moved into it; only when
// fragments come, go or change places are they all put in place again.
function drawFragments(el, fragments) {
  const had = el.fragments || new Map();
  const now = new Map();
  const replaced = [];
  for (const f of fragments) {
    const key = JSON.stringify(f.id);
    const old = had.get(key);
    let entry = old;
    if (!old || old.svg !== f.svg) {
      entry = { svg: f.svg, node: fragmentNode(f.svg), at: '' };
      if (old) replaced.push([old, entry]);
    }
    const at = f.at ? `translate(${f.at[0]},${f.at[1]})` : '';
    if (entry.at !== at) {
      if (at) entry.node.setAttribute('transform', at);
      else entry.node.removeAttribute('transform');
      entry.at = at;
    }
    now.set(key, entry);
  }
  const order = fragments.map((f) => `${JSON.stringify(f.id)}:${f.in}`).join(',');
  for (const [key, entry] of had) if (!now.has(key)) entry.node.remove();
  if (order === el.order) {
    // Parents before their children: a replaced child is found in its parent's new node.
    for (const [old, entry] of replaced) {
      const from = old.node.querySelector('[data-slot]');
      const to = entry.node.querySelector('[data-slot]');
      if (from && to) to.append(...from.childNodes);
      old.node.replaceWith(entry.node);
    }
    el.fragments = now;
    return;
  }
  for (const [old] of replaced) old.node.remove();
  const slots = new Map();
  for (const slot of el.querySelectorAll('[data-slot]')) slots.set(slot.dataset.slot, slot);
  for (const f of fragments) {
    const { node } = now.get(JSON.stringify(f.id));
    const slot = slots.get(f.in);
    if (slot) slot.append(node);
    const own = node.querySelector('[data-slot]');
    if (own) slots.set(own.dataset.slot, own);
  }
  el.fragments = now;
  el.order = order;
}

const cursors = {
  crDrag: 'copy', crMultiDrag: 'copy', crNoDrop: 'no-drop', crNo: 'not-allowed',
  crHourGlass: 'wait', crSQLWait: 'wait', crAppStart: 'progress', crIBeam: 'text',
  crCross: 'crosshair', crHandPoint: 'pointer', crHelp: 'help', crSizeAll: 'move',
  crSizeNS: 'ns-resize', crSizeWE: 'ew-resize', crSizeNESW: 'nesw-resize',
  crSizeNWSE: 'nwse-resize', crHSplit: 'col-resize', crVSplit: 'row-resize', crUpArrow: 'default',
  crNone: 'none',
};

function cssCursor(name) {
  return cursors[name] || 'default';
}

// The inspector's component box picks as a click in the designer would.
function pick(name) {
  if (state && state.inspector.root) input({ op: 'pick', form: state.inspector.root, names: [name] });
}

function drawProject(project) {
  document.getElementById('project-name').textContent = project ? project.file : '';
  const select = document.getElementById('download-form');
  const forms = project ? project.modules.filter((m) => m.form).map((m) => m.form) : [];
  if (select.dataset.forms !== forms.join(',')) {
    const chosen = select.value;
    select.replaceChildren(...forms.map((f) => new Option(f, f)));
    if (forms.includes(chosen)) select.value = chosen;
    select.dataset.forms = forms.join(',');
  }
}

function drawBox(box) {
  if (!box) {
    boxEl.hidden = true;
    boxEl.replaceChildren();
    return;
  }
  const frame = document.createElement('div');
  frame.className = 'box';
  frame.setAttribute('role', 'alertdialog');
  const title = document.createElement('h3');
  title.textContent = box.caption;
  const text = document.createElement('p');
  text.textContent = box.text;
  const buttons = document.createElement('div');
  buttons.className = 'buttons';
  for (const b of box.buttons) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = b.caption.replace(/&(.)/g, '$1');
    button.addEventListener('click', () => input({ op: 'answer', id: b.id }));
    buttons.append(button);
    if (b.id === box.default) queueMicrotask(() => button.focus());
  }
  frame.append(title, text, buttons);
  boxEl.replaceChildren(frame);
  boxEl.hidden = false;
}

function notice(n) {
  const el = document.createElement('div');
  el.className = `notice ${n.kind}`;
  if (n.kind === 'open') el.textContent = `Opened ${n.argv.slice(1).join(' ')}`;
  else el.textContent = n.class ? `${n.class}: ${n.message}` : n.message;
  const list = document.getElementById('notices');
  list.prepend(el);
  while (list.children.length > 30) list.lastChild.remove();
}

// --- Menus (the system draws them; the commands are the IDE's) ----------------------------------

let openMenu = null;

function closeMenus() {
  menusEl.replaceChildren();
  openMenu = null;
}

// A column of items at a screen point; choose(item) runs when one is picked.
function menuColumn(items, x, y, choose) {
  const column = document.createElement('div');
  column.className = 'menu';
  column.style.left = `${x}px`;
  column.style.top = `${y}px`;
  column.setAttribute('role', 'menu');
  for (const item of items.filter((i) => i.visible)) {
    if (item.line) {
      const line = document.createElement('div');
      line.className = 'line';
      column.append(line);
      continue;
    }
    const el = document.createElement('div');
    el.className = 'item';
    el.setAttribute('role', 'menuitem');
    el.dataset.id = String(item.id);
    el.dataset.name = item.name;
    el.textContent = item.caption.replace(/&(.)/g, '$1');
    if (item.shortcut) {
      const key = document.createElement('span');
      key.className = 'shortcut';
      key.textContent = item.shortcut;
      el.append(key);
    }
    el.classList.toggle('checked', item.checked);
    el.classList.toggle('disabled', !item.enabled);
    const children = item.items.filter((i) => i.visible);
    el.classList.toggle('sub', children.length > 0);
    el.addEventListener('pointerenter', () => {
      for (const sibling of column.querySelectorAll('.item.open')) sibling.classList.remove('open');
      removeColumnsAfter(column);
      if (children.length && item.enabled) {
        el.classList.add('open');
        const r = el.getBoundingClientRect();
        const s = screenEl.getBoundingClientRect();
        menusEl.append(menuColumn(item.items, r.right - s.left - 2, r.top - s.top - 2, choose));
      }
    });
    el.addEventListener('pointerup', (event) => {
      event.stopPropagation();
      if (!item.enabled || children.length) return;
      closeMenus();
      choose(item);
    });
    el.addEventListener('pointerdown', (event) => event.stopPropagation());
    column.append(el);
  }
  return column;
}

function removeColumnsAfter(column) {
  let next = column.nextSibling;
  while (next) {
    const after = next.nextSibling;
    next.remove();
    next = after;
  }
}

function openMenuBar(win, entry) {
  const item = findItem(win.menu, entry.id);
  if (!item) return;
  closeMenus();
  openMenu = { kind: 'bar', id: entry.id };
  const [bl, bt] = win.bounds;
  const [x, y, , h] = entry.bounds;
  menusEl.append(menuColumn(item.items, bl + x, bt + y + h, (chosen) => {
    input({ op: 'menu', item: chosen.id });
  }));
}

function openPopup(popup) {
  closeMenus();
  openMenu = { kind: 'popup' };
  menusEl.append(menuColumn(popup.items, popup.x, popup.y, (chosen) => {
    input({ op: 'popup', control: popup.control, item: chosen.id });
  }));
}

function openList(control, choose) {
  closeMenus();
  openMenu = { kind: 'list' };
  const [x, y, w, h] = control.rect;
  const items = control.items.map((text, i) => ({
    id: i, name: '', caption: text.replace(/&/g, '&&'), checked: false, enabled: true,
    visible: true, line: false, items: [],
  }));
  const column = menuColumn(items, x, y + h, (item) => choose(item.id));
  column.classList.add('list');
  column.style.minWidth = `${w}px`;
  column.dataset.control = control.name;
  menusEl.append(column);
}

function findItem(items, id) {
  for (const item of items) {
    if (item.id === id) return item;
    const inner = findItem(item.items, id);
    if (inner) return inner;
  }
  return null;
}

// --- The mouse and the keyboard ------------------------------------------------------------------

function screenPoint(event) {
  const r = screenEl.getBoundingClientRect();
  return { x: Math.floor(event.clientX - r.left), y: Math.floor(event.clientY - r.top) };
}

function shiftOf(event) {
  const shift = [];
  if (event.shiftKey) shift.push('shift');
  if (event.ctrlKey) shift.push('ctrl');
  if (event.altKey) shift.push('alt');
  return shift;
}

const buttonNames = ['left', 'middle', 'right'];

function windowOf(el) {
  const div = el && el.closest('.window');
  return div && state ? state.windows.find((w) => `w${w.id}` === div.id) : null;
}

function controlOf(win, el) {
  const part = el && el.closest('[data-id]');
  if (!win || !part) return null;
  const id = Number(part.dataset.id);
  return win.controls.find((c) => c.id === id) || null;
}

// What a press is doing until its release: a gesture for the IDE, or the system's own work
// (moving a window by its caption, the close box).
let press = null;
// The press sent once its mousedown tells whether it is a double click's second.
const pendingPress = new PendingPress(input);

screenEl.addEventListener('contextmenu', (event) => event.preventDefault());

screenEl.addEventListener('pointerdown', (event) => {
  hideHint();
  // The message box answers by its own buttons.
  if (boxEl.contains(event.target)) return;
  screenEl.focus({ preventScroll: true });
  const p = screenPoint(event);
  if (openMenu) {
    // A press outside an open menu only closes it, as the system's menus do.
    closeMenus();
    return;
  }
  const win = windowOf(event.target);
  const role = event.target.closest('[data-role]');
  const button = buttonNames[event.button] || 'left';
  const edges = button === 'left' && win && win.enabled ? frameEdges(win, p) : null;
  if (edges) {
    press = { kind: 'frame', win, edges, from: p, outline: frameOutline(win) };
    screenEl.setPointerCapture(event.pointerId);
    return;
  }
  if (win && role && button === 'left') {
    if (role.dataset.role === 'menubar') {
      const entry = win.menuBar.find((m) => String(m.id) === role.dataset.menu);
      if (entry && win.enabled) openMenuBar(win, entry);
      return;
    }
    if (role.dataset.role === 'close') {
      press = { kind: 'close', win };
      return;
    }
    if (role.dataset.role === 'caption') {
      input({ op: 'down', x: p.x, y: p.y, button, shift: shiftOf(event) });
      press = { kind: 'caption', win, from: p, el: document.getElementById(`w${win.id}`) };
      screenEl.setPointerCapture(event.pointerId);
      return;
    }
    const control = isDesigned(win) ? null : controlOf(win, event.target);
    if (role.dataset.role === 'tab' && control) {
      input({ op: 'choose', control: control.id, index: Number(role.closest('[data-tab]').dataset.tab) });
      return;
    }
    if (control && control.style && control.enabled &&
        (control.style === 'list' || role.dataset.role === 'dropdown')) {
      openList(control, (index) => input({ op: 'choose', control: control.id, index }));
      return;
    }
  }
  screenEl.setPointerCapture(event.pointerId);
  press = { kind: 'ide', button };
  const down = { op: 'down', x: p.x, y: p.y, button, shift: shiftOf(event) };
  if (event.pointerType === 'mouse') pendingPress.hold(down);
  else input(down);
});

screenEl.addEventListener('mousedown', (event) => pendingPress.counted(event));

// With one menu of a menu bar open, pointing at another title of the bar opens that one.
screenEl.addEventListener('pointerover', (event) => {
  if (!openMenu || openMenu.kind !== 'bar') return;
  const role = event.target.closest && event.target.closest('[data-role="menubar"]');
  const win = role && windowOf(role);
  if (!win || !win.enabled || role.dataset.menu === String(openMenu.id)) return;
  const entry = win.menuBar.find((m) => String(m.id) === role.dataset.menu);
  if (entry) openMenuBar(win, entry);
});

screenEl.addEventListener('pointermove', (event) => {
  if (!press) {
    hover(event);
    return;
  }
  const p = screenPoint(event);
  if (press.kind === 'caption') {
    const [left, top] = press.win.bounds;
    press.to = { left: left + p.x - press.from.x, top: top + p.y - press.from.y };
    press.el.style.left = `${press.to.left}px`;
    press.el.style.top = `${press.to.top}px`;
    return;
  }
  if (press.kind === 'frame') {
    press.dx = p.x - press.from.x;
    press.dy = p.y - press.from.y;
    placeOutline(press);
    return;
  }
  if (press.kind === 'ide') {
    pendingPress.flush();
    input({ op: 'move', x: p.x, y: p.y, shift: shiftOf(event) });
  }
});

screenEl.addEventListener('pointerup', (event) => {
  const p = screenPoint(event);
  const done = press;
  press = null;
  if (!done) return;
  if (done.kind === 'close') {
    if (windowOf(event.target) === done.win && event.target.closest('[data-role="close"]')) {
      input({ op: 'close', window: done.win.id });
    }
    return;
  }
  if (done.kind === 'frame') {
    done.outline.remove();
    if (done.dx || done.dy) {
      input({ op: 'sizewin', window: done.win.id, edges: done.edges, dx: done.dx, dy: done.dy });
    }
    return;
  }
  if (done.kind === 'caption') {
    if (done.to) input({ op: 'movewin', window: done.win.id, left: done.to.left, top: done.to.top });
    input({ op: 'up', x: done.from.x, y: done.from.y, button: 'left' });
    return;
  }
  pendingPress.flush();
  input({ op: 'up', x: p.x, y: p.y, button: done.button, shift: shiftOf(event) });
});

const namedKeys = new Set([
  'Enter', 'Tab', 'Backspace', 'Escape', 'Delete', 'Home', 'End', 'ArrowLeft', 'ArrowRight',
  'ArrowUp', 'ArrowDown', 'PageUp', 'PageDown', 'Insert', 'F1', 'F11',
]);

screenEl.addEventListener('keydown', (event) => {
  hideHint();
  if (boxEl.contains(event.target)) return;
  if (event.key === 'Escape' && openMenu) {
    closeMenus();
    event.preventDefault();
    return;
  }
  const shortcut = shortcutKey(event);
  if (shortcut) {
    input({ op: 'key', key: shortcut, shift: shiftOf(event) });
    event.preventDefault();
  } else if (event.key.length === 1 && !event.ctrlKey && !event.metaKey && !event.altKey) {
    input({ op: 'text', text: event.key });
    event.preventDefault();
  } else if (namedKeys.has(event.key)) {
    input({ op: 'key', key: event.key, shift: shiftOf(event) });
    event.preventDefault();
  }
});

// --- Hints (the system shows them; the texts are the controls') ----------------------------------

// The library's defaults: the rest before a hint shows, the pause before the next control's
// once one was shown, and how long one stays.
const HINT_PAUSE = 500;
const HINT_SHORT_PAUSE = 50;
const HINT_HIDE_PAUSE = 2500;
const hintEl = document.getElementById('hint');
let hintFor = null;
let hintTimer = 0;
let hintShownAt = -Infinity;

function hideHint() {
  clearTimeout(hintTimer);
  hintTimer = 0;
  if (!hintEl.hidden) hintShownAt = performance.now();
  hintEl.hidden = true;
  hintEl.replaceChildren();
}

function showHint(control, p) {
  const lines = control.hint.split(/\r\n|\r|\n/);
  hintEl.replaceChildren(...lines.map((line) => {
    const div = document.createElement('div');
    div.textContent = line || '\u00a0';
    return div;
  }));
  hintEl.hidden = false;
  // Below the pointer's arrow, kept on the screen.
  const s = state.screen;
  const x = Math.max(0, Math.min(p.x, s.width - hintEl.offsetWidth));
  const below = p.y + 20;
  const y = below + hintEl.offsetHeight <= s.height ? below : Math.max(0, p.y - 4 - hintEl.offsetHeight);
  hintEl.style.left = `${x}px`;
  hintEl.style.top = `${y}px`;
  hintEl.dataset.control = control.name;
  hintTimer = setTimeout(hideHint, HINT_HIDE_PAUSE);
}

// The pointer resting over the screen without a button down.
// --- A sizeable window's frame: its edges and corners size it, as the system's do -------------

const FRAME = 4;
const CORNER = 12;

// The edges of the window's frame under a screen point: none inside the frame.
function frameEdges(win, p) {
  if (!win.sizeable) return null;
  const [left, top, width, height] = win.bounds;
  const x = p.x - left;
  const y = p.y - top;
  if (x < 0 || y < 0 || x >= width || y >= height) return null;
  const onLeft = x < FRAME;
  const onRight = x >= width - FRAME;
  const onTop = y < FRAME;
  const onBottom = y >= height - FRAME;
  if (!(onLeft || onRight || onTop || onBottom)) return null;
  // Near a corner, along either edge, the corner: both edges.
  const across = onTop || onBottom;
  const along = onLeft || onRight;
  const edges = [];
  if (onLeft || (across && x < CORNER)) edges.push('left');
  else if (onRight || (across && x >= width - CORNER)) edges.push('right');
  if (onTop || (along && y < CORNER)) edges.push('top');
  else if (onBottom || (along && y >= height - CORNER)) edges.push('bottom');
  return edges;
}

function frameCursor(edges) {
  const e = new Set(edges);
  if ((e.has('left') && e.has('top')) || (e.has('right') && e.has('bottom'))) return 'nwse-resize';
  if ((e.has('right') && e.has('top')) || (e.has('left') && e.has('bottom'))) return 'nesw-resize';
  return e.has('left') || e.has('right') ? 'ew-resize' : 'ns-resize';
}

// The outline that follows the frame while it is dragged, as the system draws one.
function frameOutline(win) {
  const el = document.createElement('div');
  el.className = 'frame-outline';
  const [left, top, width, height] = win.bounds;
  Object.assign(el.style, { left: `${left}px`, top: `${top}px`, width: `${width}px`, height: `${height}px` });
  menusEl.append(el);
  return el;
}

function placeOutline(drag) {
  let [left, top, width, height] = drag.win.bounds;
  const e = new Set(drag.edges);
  if (e.has('left')) { left += drag.dx; width -= drag.dx; }
  if (e.has('right')) width += drag.dx;
  if (e.has('top')) { top += drag.dy; height -= drag.dy; }
  if (e.has('bottom')) height += drag.dy;
  Object.assign(drag.outline.style, {
    left: `${left}px`, top: `${top}px`, width: `${Math.max(width, 0)}px`, height: `${Math.max(height, 0)}px`,
  });
}

function hover(event) {
  const win = windowOf(event.target);
  const edges = win && win.enabled && !openMenu ? frameEdges(win, screenPoint(event)) : null;
  screenEl.style.cursor = edges ? frameCursor(edges) : cssCursor(state ? state.cursor.name : '');
  const control = win && win.enabled && !openMenu && boxEl.hidden ? controlOf(win, event.target) : null;
  const key = control && control.hint ? control.id : null;
  if (key === hintFor) return;
  const recently = !hintEl.hidden || performance.now() - hintShownAt < HINT_PAUSE;
  hideHint();
  hintFor = key;
  if (key === null) return;
  const p = screenPoint(event);
  hintTimer = setTimeout(() => showHint(control, p), recently ? HINT_SHORT_PAUSE : HINT_PAUSE);
}

screenEl.addEventListener('pointerleave', () => {
  hintFor = null;
  hideHint();
});

// --- The screen's size: the room the page has for it --------------------------------------------

// Below this the page scrolls the screen rather than shrink the IDE's desktop further.
const MIN_SCREEN = { width: 640, height: 480 };
const deskEl = document.getElementById('desk');

function screenRoom() {
  return {
    width: Math.max(MIN_SCREEN.width, Math.floor(deskEl.clientWidth)),
    height: Math.max(MIN_SCREEN.height, Math.floor(deskEl.clientHeight)),
  };
}

let roomTimer = 0;
let roomSent = null;

function sendRoom() {
  const room = screenRoom();
  if (roomSent && roomSent.width === room.width && roomSent.height === room.height) return;
  roomSent = room;
  input({ op: 'screen', ...room });
}

new ResizeObserver(() => {
  clearTimeout(roomTimer);
  // A window being resized by hand fires often: the IDE hears the size it settles on.
  roomTimer = setTimeout(sendRoom, roomSent ? 100 : 0);
}).observe(deskEl);

// --- The page's own controls ------------------------------------------------------------------

document.getElementById('save').addEventListener('click', () => input({ op: 'save' }));

function download(format) {
  const form = document.getElementById('download-form').value;
  if (!form) return;
  const a = document.createElement('a');
  a.href = `/api/form?name=${encodeURIComponent(form)}&format=${format}`;
  a.download = '';
  document.body.append(a);
  a.click();
  a.remove();
}

document.getElementById('download-dfm').addEventListener('click', () => download('dfm'));
document.getElementById('download-svg').addEventListener('click', () => download('svg'));

// For tests and the console: the state drawn last, and a wait for the requests sent so far.
// fullState() asks for the whole state rather than what changed.
window.zivuzed = { whenIdle, state: () => state, fullState: () => send('state', { full: true }) };

send('state', {}).then(() => screenEl.focus({ preventScroll: true }));
