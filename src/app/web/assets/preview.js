// The preview of a drop: while fields are dragged over a designed form, outlines at the
// rectangles the drop would give each control and label, with the names they would get. The
// server plans them with the add-in's own add; the page only draws what each answer brings.

const layer = document.createElement('div');
layer.id = 'drop-preview';
layer.setAttribute('aria-hidden', 'true');

export function drawDropPreview(screenEl, planned) {
  if (!layer.isConnected) screenEl.append(layer);
  const items = Array.isArray(planned) ? planned : [];
  while (layer.children.length > items.length) layer.lastChild.remove();
  items.forEach((c, i) => {
    let el = layer.children[i];
    if (!el) {
      el = document.createElement('div');
      el.className = 'planned';
      el.append(document.createElement('span'));
      layer.append(el);
    }
    const [left, top, width, height] = c.rect;
    Object.assign(el.style, { left: `${left}px`, top: `${top}px`, width: `${width}px`, height: `${height}px` });
    el.dataset.name = c.name;
    el.dataset.class = c.class;
    el.dataset.parent = c.parent;
    el.firstChild.textContent = c.name;
  });
  layer.hidden = items.length === 0;
}
