// The page's part in designing: the presses, clicks and keys that a designed form's designer
// takes from the server's platform. Selecting, moving, sizing and the rubber band happen
// there; the page only makes sure the input reaches it as the system would deliver it: each
// press with its click count, the keys held with it, and the IDE's shortcuts as keys rather
// than typing.

// A designed form: the designer takes every press over it, so the page neither switches the
// tabs of its page controls nor opens its lists and drop-downs itself.
export function isDesigned(win) {
  return Boolean(win && win.module !== undefined);
}

// The click count the system's messages need: the second press of a double click (and the
// fourth, which the system counts as another double click) is the double-click message.
// Chromium counts presses in mousedown's `detail`; its pointer events carry 0.
export function clicksOf(event) {
  return event.detail > 0 && event.detail % 2 === 0 ? 2 : 1;
}

// A letter or digit pressed with Ctrl is one of the IDE's shortcuts (Ctrl+Z, Ctrl+Shift+Z,
// Ctrl+Y, Ctrl+S, Ctrl+C, ...): the key's name for the server, or null for any other key.
// The letter as the keyboard's layout shows it, else the key's place (Shift turns digits into
// signs).
export function shortcutKey(event) {
  if (!event.ctrlKey || event.metaKey) return null;
  if (/^[a-z0-9]$/i.test(event.key)) return event.key.toUpperCase();
  const place = /^(?:Key([A-Z])|Digit([0-9]))$/.exec(event.code || '');
  return place ? place[1] || place[2] : null;
}

// A press of the mouse waits for its mousedown, which brings the click count; a press that
// none follows (a pen, a touch, a browser that sends none) goes without one before anything
// else of its gesture. send(body) sends the press.
export class PendingPress {
  constructor(send) {
    this.send = send;
    this.body = null;
  }

  // At pointerdown: the press's input, without its count.
  hold(body) {
    this.body = body;
  }

  // At mousedown.
  counted(event) {
    if (!this.body) return;
    const clicks = clicksOf(event);
    this.flush(clicks === 2 ? { clicks } : {});
  }

  // Before the gesture's moves and release.
  flush(extra = {}) {
    if (!this.body) return;
    const body = { ...this.body, ...extra };
    this.body = null;
    this.send(body);
  }
}
