// The page around the game: layout, loading bar, missing-feature messages, back gesture, offline cache.
'use strict';
(function () {
  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var bar = document.querySelector('#bar div');
  var statusLine = document.getElementById('status');
  var message = document.getElementById('message');

  function fail(text) {
    loading.style.display = 'none';
    canvas.style.display = 'none';
    if (upright.parentNode) upright.parentNode.removeChild(upright);  // no game to turn
    message.textContent = text;
    message.style.display = 'block';
    window.orbveilPageError = text;
  }

  // The game is laid out for a portrait phone: the canvas is the largest box between 9:21 and 3:4 (width to
  // height) that fits the window, centred; the rest stays black.
  // A phone held sideways leaves the portrait game little width: the page says so in the bar beside the game where
  // the smallest touch target (81 design units of 720, 44 CSS px on a 390 px wide phone) would be under 44 CSS px.
  var upright = document.createElement('div');
  upright.id = 'upright';
  upright.setAttribute('role', 'status');
  upright.textContent = 'Turn your phone upright';
  upright.style.cssText = 'position:absolute;display:none;color:#fff;font:600 18px sans-serif;text-align:center;' +
    'pointer-events:none;transform:translateY(-50%);top:50%;left:0;padding:0 8px;box-sizing:border-box';
  document.body.appendChild(upright);

  function layout() {
    var w = window.innerWidth, h = window.innerHeight;
    var aspect = Math.min(Math.max(w / h, 9 / 21), 3 / 4);
    var cw = Math.min(w, Math.floor(h * aspect)), ch = Math.min(h, Math.floor(cw / aspect));
    canvas.style.width = cw + 'px';
    canvas.style.height = ch + 'px';
    canvas.style.left = Math.floor((w - cw) / 2) + 'px';
    canvas.style.top = Math.floor((h - ch) / 2) + 'px';
    var sideways = w > h && 81 * cw / 720 < 44;
    upright.style.width = Math.floor((w - cw) / 2) + 'px';
    upright.style.display = sideways ? 'block' : 'none';
  }
  layout();
  window.addEventListener('resize', layout);

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail('Orbveil needs a browser with WebAssembly. Please open this page in a current browser.');
    return;
  }
  var probe = document.createElement('canvas');
  if (!(probe.getContext('webgl') || probe.getContext('experimental-webgl'))) {
    fail('Orbveil needs WebGL, which this browser has turned off or does not have. ' +
         'Please turn on hardware acceleration or use another browser.');
    return;
  }

  // The page never scrolls, zooms or opens a menu under a finger.
  ['touchmove', 'gesturestart', 'gesturechange', 'dblclick'].forEach(function (type) {
    document.addEventListener(type, function (e) { e.preventDefault(); }, { passive: false });
  });

  // The browser's back (gesture or button) is the game's back key; the page stays.
  history.pushState({ orbveil: true }, '');
  window.addEventListener('popstate', function () {
    history.pushState({ orbveil: true }, '');
    if (window.Module && Module.calledRun && Module._orbveil_back) Module._orbveil_back();
  });

  var started = 0;  // navigation start: load times count from the request of the page
  window.Module = {
    canvas: canvas,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    // "Downloading data... (loaded/total)" while the game's data arrives.
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) {
        bar.style.width = Math.round(100 * m[1] / m[2]) + '%';
        statusLine.textContent = 'Loading… ' + Math.round(m[1] / 1048576 * 10) / 10 + ' of ' +
                                 Math.round(m[2] / 1048576 * 10) / 10 + ' MB';
      } else if (text) {
        statusLine.textContent = text.replace('...', '…');
      }
    },
    orbveilStarted: function () {
      loading.style.display = 'none';
      Module.orbveilStartMs = performance.now() - started;
      // The first frame is drawn at the browser's next display callback.
      requestAnimationFrame(function () { Module.orbveilFirstFrameMs = performance.now(); });
      canvas.focus();
    },
    orbveilFailed: function (text) { fail(text); },
    orbveilEnded: function () { fail('The game has closed. Reload the page to play again.'); },
    onAbort: function (what) { fail('The game stopped with an error (' + what + '). Reload the page to try again.'); },
  };
  // Keys go to the game, whatever has the focus.
  window.addEventListener('pointerdown', function () { canvas.focus(); });

  // A hidden page (another tab, the phone's home screen, the tab closing) pauses the game and its sound, and
  // stores what changed at once; it plays on when the page shows again.
  function pageHidden(hidden) {
    if (!window.Module || !Module.calledRun || !Module._orbveil_page_hidden) return;
    Module._orbveil_page_hidden(hidden ? 1 : 0);
    var audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio) (hidden ? audio.suspend() : audio.resume()).catch(function () {});
    if (hidden && Module.orbveilStore) Module.orbveilStore();
  }
  document.addEventListener('visibilitychange', function () { pageHidden(document.visibilityState === 'hidden'); });
  window.addEventListener('pagehide', function () { pageHidden(true); });
  window.addEventListener('pageshow', function () { if (document.visibilityState !== 'hidden') pageHidden(false); });

  // The progress is the player's: the browser is asked not to clear it under storage pressure.
  if (navigator.storage && navigator.storage.persist) {
    navigator.storage.persist().then(function (granted) {
      if (!granted) console.warn('orbveil: the browser may clear the saved progress under storage pressure');
    }).catch(function () {});
  }

  if ('serviceWorker' in navigator && (location.protocol === 'https:' || location.hostname === 'localhost' ||
                                       location.hostname === '127.0.0.1')) {
    navigator.serviceWorker.register('sw.js').catch(function (e) { console.warn('orbveil: no offline cache: ' + e); });
  }

  function loadGame() {
    var script = document.createElement('script');
    script.src = 'orbveil.js';
    script.onerror = function () { fail('The game could not be downloaded. Check the connection and reload.'); };
    document.body.appendChild(script);
  }
  // Two tabs on one progress would write over each other's wins, as two programs on one data folder would:
  // the first tab holds the lock for as long as it is open, a second one says so and does not start.
  if (navigator.locks && navigator.locks.request) {
    navigator.locks.request('orbveil-progress', { ifAvailable: true }, function (lock) {
      if (!lock) {
        fail('Orbveil is already open in another tab or window. Close it there, then reload this page.');
        return undefined;
      }
      loadGame();
      return new Promise(function () {});  // held until the page goes
    }).catch(function (e) { console.warn('orbveil: no tab lock: ' + e); loadGame(); });
  } else {
    loadGame();
  }
})();
