// The page around the game: it reads the address's parameters into the game's command line,
// checks for WebGL 2, downloads the game with a progress bar, keeps the canvas a portrait that
// fills the window, and keeps the browser's own gestures (scroll, zoom, selection, context menu)
// off the game.
'use strict';

(function () {
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const fill = document.getElementById('fill');
  const note = document.getElementById('note');
  const problem = document.getElementById('problem');

  // One line on the page and in the console; the game does not start.
  function fail(line) {
    console.error(line);
    loading.hidden = true;
    canvas.hidden = true;
    problem.textContent = line;
    problem.hidden = false;
  }

  // ---- the address's parameters, as the desktop's command line ----
  // ?seed=N&language=japanese&culture=de-DE&platform=android&autoplay=1&log=1&mute=1&frames=N
  // headless=1 draws nothing and plays as fast as the page allows (for measuring).
  // language= names a device language as the desktop's --language does: english, japanese,
  // chinese-simplified (the Chinese texts), korean, ... ('chinese', a Chinese device of no
  // named script, plays in English, as the game does on such a phone).
  const valued = { seed: '--seed', language: '--language', culture: '--culture', platform: '--platform',
                   frames: '--frames' };
  const switches = { autoplay: ['--autoplay'], log: ['--log', '/dev/stdout'], mute: ['--mute'],
                     headless: ['--headless'] };
  function commandLine(search) {
    const args = [];
    for (const [name, value] of new URLSearchParams(search)) {
      if (name in valued) {
        if (value === '') return { error: `slingparty: the parameter '${name}' needs a value` };
        args.push(valued[name], value);
      } else if (name in switches) {
        if (value === '1') args.push(...switches[name]);
        else if (value !== '0') return { error: `slingparty: the parameter '${name}' takes 1 or 0, not '${value}'` };
      } else {
        return { error: `slingparty: unknown parameter '${name}'` };
      }
    }
    return { args };
  }

  // ---- the canvas: a portrait that fills the window, bars on the sides of a wide one ----
  // The game fits its UI to the screen's shape once, when it starts, as a phone's fixed screen
  // allows; it matches the UI to the screen's width on screens taller than 16:9. The canvas is
  // never wider than 0.55 of its height, a little taller than 16:9, so that every shape the
  // window takes later is fitted the same way as the first.
  // The stage is the window less the safe areas (page.css).
  const widestPortrait = 0.55;
  const stage = document.getElementById('stage');
  function fitCanvas() {
    const width = stage.clientWidth, height = stage.clientHeight;
    const portraitWidth = Math.min(width, Math.floor(height * widestPortrait));
    canvas.style.width = portraitWidth + 'px';
    canvas.style.height = height + 'px';
  }
  // Registered before the game's own listener, so that the game reads the new size.
  window.addEventListener('resize', fitCanvas);
  window.addEventListener('orientationchange', fitCanvas);
  fitCanvas();

  // ---- the browser's gestures stay off the game ----
  const stop = (e) => e.preventDefault();
  document.addEventListener('contextmenu', stop);
  document.addEventListener('gesturestart', stop);
  document.addEventListener('dblclick', stop);
  document.addEventListener('selectstart', stop);
  document.addEventListener('touchmove', stop, { passive: false });
  // Browsers start sound only after a touch: a press wakes the game's audio, the first one and
  // any after the browser held it again (iOS says "interrupted" after a call or an alarm).
  function wakeAudio() {
    const audio = window.Module && Module.spAudio && Module.spAudio.context;
    if (audio && (audio.state === 'suspended' || audio.state === 'interrupted')) audio.resume();
  }
  for (const type of ['touchend', 'mousedown', 'keydown', 'pointerup'])
    document.addEventListener(type, wakeAudio, { capture: true });

  // ---- installed and offline: the service worker keeps the build (web/service-worker.js) ----
  // A page served from a plain http:// address other than this machine's is not a secure
  // context, and has no service workers: it plays, but not offline.
  if ('serviceWorker' in navigator)
    navigator.serviceWorker.register('service-worker.js').catch((e) => console.warn(`slingparty: no offline play: ${e.message}`));

  // ---- start ----
  const parsed = commandLine(window.location.search);
  if (parsed.error) return fail(parsed.error);
  if (!document.createElement('canvas').getContext('webgl2'))
    return fail('This browser cannot run slingparty: it has no WebGL 2. ' +
                'Chrome on Android, Safari on iOS 15.2 or newer and any recent desktop browser can.');

  // Downloads a file with progress, reported as bytes so far.
  async function download(url, onBytes) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(`${url}: ${response.status} ${response.statusText}`);
    const reader = response.body.getReader();
    const parts = [];
    let received = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      received += value.length;
      onBytes(received);
    }
    const bytes = new Uint8Array(received);
    let at = 0;
    for (const part of parts) { bytes.set(part, at); at += part.length; }
    return bytes.buffer;
  }

  let lastError = '';
  window.Module = {
    canvas,
    arguments: parsed.args,
    print: (line) => console.log(line),
    printErr: (line) => { lastError = line; console.error(line); },
    onAbort: (what) => fail(`slingparty stopped: ${what}`),
  };

  (async function load() {
    // The sizes before compression, written by the build, drive the bar.
    const sizes = await (await fetch('download-sizes.json')).json();
    const total = sizes['slingparty.wasm'] + sizes['slingparty.data'];
    const got = { wasm: 0, data: 0 };
    const show = () => {
      const share = Math.min(1, (got.wasm + got.data) / total);
      fill.style.width = (share * 100).toFixed(1) + '%';
      note.textContent = `Loading… ${Math.round(share * 100)}%`;
    };
    const [wasm, data] = await Promise.all([
      download('slingparty.wasm', (n) => { got.wasm = n; show(); }),
      download('slingparty.data', (n) => { got.data = n; show(); }),
    ]);
    Module.wasmBinary = wasm;
    Module.getPreloadedPackage = () => data;
    Module.onRuntimeInitialized = () => {
      loading.hidden = true;
      // A start that ends at once (bad parameters, broken content) shows its one line.
      const code = Module.callMain(parsed.args);
      if (code !== 0) fail(lastError || `slingparty stopped at its start (exit ${code})`);
    };
    const script = document.createElement('script');
    script.src = 'slingparty.js';
    script.onerror = () => fail('slingparty could not be loaded: slingparty.js is missing');
    document.body.appendChild(script);
  })().catch((e) => fail(`slingparty could not be loaded: ${e.message}`));
})();
