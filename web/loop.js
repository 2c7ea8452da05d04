// The game's timing in the page: one step of the game (its pending input, at most one tick,
// the presentation) from a timer set to the wait the step returns, or at once after input.
'use strict';
(function (page) {
  const loop = {
    mod: null,        // the wasm module once loaded
    running: false,   // the game ticks; false before start-up and after the close
  };
  // For tests: the first frame is drawn and no tick runs until resume().
  let paused = new URLSearchParams(location.search).get('start') === 'paused';
  let timer = 0;

  function run() {
    clearTimeout(timer);
    timer = 0;
    if (!loop.running || paused) return;
    const mod = loop.mod;
    const before = mod._mv_last_tick();
    page.canvas.takePresentMs();
    const t0 = performance.now();
    let wait;
    try {
      wait = mod._mv_step();
    } catch (e) {
      // The module cannot go on after a fault: say so rather than freeze without a word.
      loop.running = false;
      page.audio.silence();
      page.messages.show('The game stopped because of an internal error (' + (e && e.message ? e.message : e) +
                         '). Reload the page to play again; the records of this run are not saved.');
      throw e;
    }
    const t1 = performance.now();
    const ticked = mod._mv_last_tick() !== before;
    page.hooks.noteStep(ticked, t1);
    if (wait < 0) return finish();
    if (ticked) page.hooks.noteTick(t1 - t0, page.canvas.takePresentMs());
    // One step at most per timer call, however late it comes: a background tab's slowed
    // timer never brings a burst of ticks.
    timer = setTimeout(run, wait);
  }
  function finish() {
    loop.running = false;
    page.hooks.noteEnded();
    page.audio.silence();
    page.canvas.hide();
    // The game writes its records as it closes: say what became of them.
    document.getElementById('ended-text').textContent = page.records.saved()
      ? 'The game has ended. Your records are saved in this browser.'
      : page.records.unsaved()
        ? 'The game has ended. The browser\'s storage is full, so your records could not be kept in it: download them from the message.'
        : 'The game has ended. Your records could not be saved.';
    document.getElementById('ended').hidden = false;
    document.getElementById('again').focus();
  }
  document.getElementById('again').addEventListener('click', () => location.reload());

  // The game runs from the module on, its first step (which finishes the start-up) once the
  // browser has shown the first frame: a task queued from the frame's own callback runs after
  // it; a hidden tab, which has no frames, starts from the plain timer.
  function start() {
    loop.running = true;
    timer = setTimeout(run, 100);
    requestAnimationFrame(() => { clearTimeout(timer); timer = setTimeout(run, 0); });
  }

  // A tab in the background may be discarded without a word, as a minimised window may be
  // forgotten: the game keeps its points when the page is hidden.
  document.addEventListener('visibilitychange', () => {
    if (!loop.running || !page.records.mayKeep() || document.visibilityState !== 'hidden') return;
    loop.signal('minimised');
  });
  // Leaving the page closes the game as the window manager's close would: the records are
  // saved.
  window.addEventListener('pagehide', () => {
    if (!loop.running || !page.records.mayKeep()) return;
    loop.send('close');
    paused = false;
    run();
  });

  Object.assign(loop, {
    run,
    start,
    resume() { paused = false; run(); },
    // Tells the game of a page event (a name of page.kinds.signals) without stepping it: from
    // inside a step.
    send(kind) {
      const i = page.kinds.signals[kind];
      if (i === undefined) throw new Error('Marovane: no page event ' + kind);
      loop.mod._mv_signal(i);
    },
    // Tells the game of a page event and lets it answer at once.
    signal(kind) {
      if (!loop.running) return;
      loop.send(kind);
      run();
    },
  });
  page.loop = loop;
})(window.marovanePage);
