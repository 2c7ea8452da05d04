// In-page messages (boxes that never stop the game) and the bar's notices. The first of the
// page's scripts: it opens the namespace the others share, window.marovanePage.
'use strict';
(function (page) {
  function show(text, buttons) {
    const box = document.createElement('div');
    box.className = 'message';
    box.setAttribute('role', 'alertdialog');
    box.textContent = text;
    const actions = document.createElement('div');
    actions.className = 'actions';
    for (const [label, action] of buttons || [['OK', null]]) {
      const b = document.createElement('button');
      b.type = 'button';
      b.textContent = label;
      b.addEventListener('click', () => {
        box.remove();
        if (action) action();
        if (page.loop.running) page.canvas.focus();
      });
      actions.appendChild(b);
    }
    box.appendChild(actions);
    document.getElementById('messages').appendChild(box);
    return box;
  }

  // Each notice once, all of them in one line of the bar.
  const noticesShown = new Set();
  function notice(text) {
    if (noticesShown.has(text)) return;
    noticesShown.add(text);
    const n = document.getElementById('notices');
    n.textContent = [...noticesShown].join(' · ');
  }

  // The page itself could not load the game (index.html calls this when marovane.js fails).
  window.marovanePageError = function (text) {
    document.getElementById('loading').textContent = 'The game could not be loaded: ' + text;
    page.hooks.errors.push(text);
  };

  page.messages = { show, notice };
})(window.marovanePage = {});
