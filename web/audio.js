// Sound through Web Audio: the voice clips (one at a time) and the tune, which the game plays
// again each time it ends. Browsers let sound start only after the player's first key or
// click, so nothing is decoded or played before. A running context keeps the browser's audio
// output busy even while it plays nothing, so it is suspended once nothing has sounded for a
// while and resumed for the next clip or the music.
'use strict';
(function (page) {
  const AudioCtor = window.AudioContext || window.webkitAudioContext;
  // As the desktop's device: a carry's clips come closer together than this.
  const IDLE_MS = 3000;
  const audio = {
    ctx: null, wavs: [], clips: [], current: null, pending: -1, started: 0, musicStarts: 0,
    musicUrl: '', musicBytes: null, music: null, musicWanted: false, musicSource: null,
    idleTimer: 0, suspends: 0,
  };

  function sounding() {
    return audio.current !== null || audio.musicSource !== null || audio.pending >= 0 ||
      audio.musicWanted;
  }
  // Called whenever a sound ends or is stopped: the context is suspended once nothing has
  // sounded for IDLE_MS.
  function idleLater() {
    clearTimeout(audio.idleTimer);
    audio.idleTimer = setTimeout(() => {
      if (!audio.ctx || sounding() || audio.ctx.state !== 'running') return;
      audio.suspends++;
      audio.ctx.suspend().catch(() => {});
    }, IDLE_MS);
  }
  function wake() {
    clearTimeout(audio.idleTimer);
    if (audio.ctx && audio.ctx.state === 'suspended') audio.ctx.resume().catch(() => {});
  }
  if (!AudioCtor) page.messages.notice('Sound is off: this browser has no Web Audio');

  function unlock() {
    if (!AudioCtor || audio.ctx) return;
    try {
      audio.ctx = new AudioCtor();
    } catch (e) {
      page.messages.notice('Sound is off: ' + e.message);
      return;
    }
    audio.ctx.onstatechange = startMusicIfWanted;
    if (audio.ctx.state !== 'running') audio.ctx.resume().catch(() => {});
    audio.wavs.forEach((bytes, i) => decodeClip(i));
    decodeMusic();
    idleLater();
  }
  window.addEventListener('pointerdown', unlock, true);
  window.addEventListener('keydown', unlock, true);

  function loadClip(i, bytes) {
    audio.wavs[i] = bytes;
    if (audio.ctx) decodeClip(i);
  }
  function decodeClip(i) {
    const bytes = audio.wavs[i];
    audio.ctx.decodeAudioData(bytes.slice().buffer).then((buffer) => {
      audio.clips[i] = buffer;
      if (audio.pending === i) startClip(i);
    }, () => console.warn('Marovane: voice clip ' + i + ' cannot be decoded'));
  }
  function startClip(i) {
    audio.pending = -1;
    wake();
    const src = audio.ctx.createBufferSource();
    src.buffer = audio.clips[i];
    src.connect(audio.ctx.destination);
    src.onended = () => {
      if (audio.current !== src) return;
      audio.current = null;
      idleLater();
    };
    src.start();
    audio.current = src;
    audio.started++;
  }
  function stopClip() {
    audio.pending = -1;
    if (audio.current) {
      try { audio.current.stop(); } catch (e) { /* already stopped */ }
      audio.current = null;
    }
    if (audio.ctx) idleLater();
  }
  function playClip(i) {
    stopClip();
    if (!audio.ctx) return;  // before the first key or click the page must stay silent
    if (audio.clips[i]) startClip(i);
    else if (audio.wavs[i]) audio.pending = i;  // still decoding: it starts when ready
  }

  function openMusic(url) {
    if (!AudioCtor) return false;
    audio.musicUrl = url;
    fetch(url).then((r) => {
      if (!r.ok) throw new Error('HTTP ' + r.status);
      return r.arrayBuffer();
    }).then((bytes) => {
      audio.musicBytes = bytes;
      decodeMusic();
    }, (e) => {
      console.warn('Marovane: the music ' + url + ' cannot be loaded: ' + e.message);
      page.messages.notice('Music is off: ' + url + ' cannot be loaded');
      musicOff();
    });
    return true;
  }
  function decodeMusic() {
    if (!audio.ctx || !audio.musicBytes || audio.music) return;
    const bytes = audio.musicBytes;
    audio.musicBytes = null;
    audio.ctx.decodeAudioData(bytes).then((buffer) => {
      audio.music = buffer;
      startMusicIfWanted();
    }, () => {
      page.messages.notice('Music is off: this browser cannot play ' + audio.musicUrl);
      musicOff();
    });
  }
  // No music will come: it keeps nothing awake.
  function musicOff() {
    audio.musicWanted = false;
    if (audio.ctx) idleLater();
  }
  function playMusic() {
    audio.musicWanted = true;
    wake();
    startMusicIfWanted();
  }
  function startMusicIfWanted() {
    if (!audio.musicWanted || !audio.music || !audio.ctx || audio.ctx.state !== 'running') return;
    audio.musicWanted = false;
    const src = audio.ctx.createBufferSource();
    src.buffer = audio.music;
    src.connect(audio.ctx.destination);
    // The game plays the tune again when told that it ended, as on the desktop.
    src.onended = () => {
      if (audio.musicSource !== src) return;
      audio.musicSource = null;
      idleLater();
      page.loop.signal('musicEnded');
    };
    audio.musicSource = src;
    src.start();
    audio.musicStarts++;
  }
  function silence() {
    stopClip();
    audio.musicWanted = false;
    if (audio.musicSource) {
      const src = audio.musicSource;
      audio.musicSource = null;
      try { src.stop(); } catch (e) { /* already stopped */ }
    }
    if (audio.ctx) idleLater();
  }

  page.audio = {
    loadClip,
    playClip,
    stopClip,
    openMusic,
    playMusic,
    silence,
    endMusic() { if (audio.musicSource) audio.musicSource.stop(); },
    state: () => ({
      state: audio.ctx ? audio.ctx.state : (AudioCtor ? 'locked' : 'none'),
      clips: audio.clips.filter(Boolean).length,
      started: audio.started,
      music: audio.musicSource !== null,
      musicStarts: audio.musicStarts,
      suspends: audio.suspends,
    }),
  };
})(window.marovanePage);
