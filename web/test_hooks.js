// What the page's checks and measurements read and steer: window.marovane. The page writes
// its figures here and nowhere else; the game plays the same without anyone reading them.
'use strict';
(function (page) {
  const TICK_TIMES_KEPT = 4000;  // the last ones; the oldest half goes when full

  const hooks = window.marovane = {
    firstFrameAt: 0,       // performance.now() when the first frame was on the canvas
    firstTickAt: 0,        // performance.now() when the first tick had run
    steps: 0,              // loop steps so far
    firstTickStep: 0,      // the step (1 for the first) that ran the first tick
    startMs: 0,            // of which the game's start-up (after the module was loaded)
    tickTimes: [],         // milliseconds of each step that ran a tick
    presentTimes: [],      // of which putting the pixels on the canvas
    ended: false,
    errors: [],
    probe: () => (page.loop.mod ? JSON.parse(page.loop.mod.UTF8ToString(page.loop.mod._mv_probe())) : null),
    resume: () => page.loop.resume(),
    // Ends the tune as if it had played to its end (to see it start again).
    endMusic: () => page.audio.endMusic(),
    sound: () => page.audio.state(),
  };

  // A step of the loop that ran a tick took `ms`, of which `presentMs` on the canvas.
  function noteTick(ms, presentMs) {
    hooks.tickTimes.push(ms);
    hooks.presentTimes.push(presentMs);
    if (hooks.tickTimes.length > TICK_TIMES_KEPT) {
      hooks.tickTimes.splice(0, TICK_TIMES_KEPT / 2);
      hooks.presentTimes.splice(0, TICK_TIMES_KEPT / 2);
    }
  }
  // A step of the loop ended (at performance.now() `at`), with a tick or without.
  function noteStep(ticked, at) {
    ++hooks.steps;
    if (ticked && !hooks.firstTickAt) {
      hooks.firstTickAt = at;
      hooks.firstTickStep = hooks.steps;
    }
  }
  function noteFirstFrame() {
    if (!hooks.firstFrameAt) hooks.firstFrameAt = performance.now();
  }

  page.hooks = {
    errors: hooks.errors,
    noteTick,
    noteStep,
    noteFirstFrame,
    noteStartMs(ms) { hooks.startMs = ms; },
    noteEnded() { hooks.ended = true; },
  };
})(window.marovanePage);
