// The page around the game: layout, loading bar, missing-feature messages, back gesture and history, offline
// cache, and its menu that exports and imports the progress.
'use strict';
(function () {
  // The page's one history entry: while the game shows anything but its title, one entry of the page's own
  // stands over it, so that the browser's back comes to the game (`sendBack`) and stays on the page; on the
  // title there is none, and back leaves the page as it leaves any other. `history` is window.history's shape.
  function backHistory(history, sendBack) {
    var held = false;    // the page's entry is the current one
    var onTitle = true;  // the game starts on its loading screen, then its title
    function hold() {
      if (held || onTitle) return;
      history.pushState({ orbveil: true }, '');
      held = true;
    }
    return {
      screen: function (title) {
        onTitle = !!title;
        hold();
      },
      popstate: function () {
        if (!held) return;  // not the page's entry: the browser's own
        held = false;
        if (onTitle) {
          history.back();  // the game came back to its title by its own buttons: this back leaves too
          return;
        }
        sendBack();
        hold();  // the game may still be off its title; if it went there, the next back leaves
      },
    };
  }
  // The level code of a link "…/#level=CODE", or null for any other address (the code as it stands: level codes
  // are URL-safe; one a mail program escaped is unescaped).
  function levelCodeOfHash(hash) {
    var m = /^#level=(.+)$/.exec(hash || '');
    if (!m) return null;
    try { return decodeURIComponent(m[1]); } catch (e) { return m[1]; }
  }
  if (typeof document === 'undefined') {  // node, for the tests: the page logic only
    module.exports = { backHistory: backHistory, levelCodeOfHash: levelCodeOfHash };
    return;
  }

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

  // The browser's back (gesture or button) is the game's back key; on the title it leaves the page.
  var back = backHistory(history, function () {
    if (window.Module && Module.calledRun && Module._orbveil_back) Module._orbveil_back();
  });
  window.addEventListener('popstate', back.popstate);

  // The build names the big files by their content and writes the names here (none: the plain names).
  var FILES = /*@FILES@*/null || {};
  function fileName(name) { return FILES[name] || name; }

  // A short message over the game (the page menu's outcome); window.orbveilNotice keeps the last one.
  var notice = document.getElementById('notice'), noticeTimer = 0;
  var NOTICE_KEY = 'orbveil-notice';  // a message for the page started again after an import
  function tell(text) {
    notice.textContent = text;
    notice.style.display = 'block';
    window.orbveilNotice = text;
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(function () { notice.style.display = 'none'; }, 8000);
  }
  function takeNotice() {
    try {
      var text = sessionStorage.getItem(NOTICE_KEY);
      sessionStorage.removeItem(NOTICE_KEY);
      return text;
    } catch (e) { return null; }
  }

  // The page menu: the progress exported to a file, as the data tool's export writes it, and imported from one,
  // checked whole by the game and taken all or not at all.
  var menu = document.getElementById('menu'), items = document.getElementById('menu-items');
  var chooser = document.getElementById('import-file');
  document.getElementById('menu-button').addEventListener('click', function () { items.hidden = !items.hidden; });
  document.getElementById('export').addEventListener('click', function () {
    items.hidden = true;
    var answer = JSON.parse(Module.ccall('orbveil_export_progress', 'string', [], []));
    if (!answer.ok) { tell(answer.message); return; }
    var url = URL.createObjectURL(new Blob([answer.text], { type: 'application/json' }));
    var link = document.createElement('a');
    link.href = url;
    link.download = 'orbveil-progress.json';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
    tell('Progress exported to orbveil-progress.json.');
  });
  document.getElementById('import').addEventListener('click', function () {
    items.hidden = true;
    chooser.value = '';
    chooser.click();
  });
  var IMPORT_LIMIT = 1 << 20;  // a whole progress is some kilobytes
  chooser.addEventListener('change', function () {
    var file = chooser.files && chooser.files[0];
    if (!file) return;
    if (file.size > IMPORT_LIMIT) {
      tell(file.name + ' is too large to be Orbveil progress. Nothing was changed.');
      return;
    }
    file.arrayBuffer().then(function (bytes) {
      // Handed over as a file: the game reads it as the data tool reads its input.
      var path = '/tmp/orbveil-import.json';
      Module.FS.writeFile(path, new Uint8Array(bytes));
      var answer = JSON.parse(Module.ccall('orbveil_import_progress', 'string', ['string'], [path]));
      try { Module.FS.unlink(path); } catch (e) { /* gone already */ }
      tell(answer.message);
      if (!answer.ok) return;
      // The new files are in the save journal already; the game starts again on them once IndexedDB holds
      // them too (or after a few seconds: the journal brings them back at the start).
      try { sessionStorage.setItem(NOTICE_KEY, answer.message); } catch (e) { /* shown once only */ }
      if (Module.orbveilStore) Module.orbveilStore();
      var until = Date.now() + 5000;
      (function restart() {
        if (Module.orbveilStorePending && Date.now() < until) { setTimeout(restart, 50); return; }
        location.reload();
      })();
    }, function (e) { tell(file.name + ' could not be read (' + e + '). Nothing was changed.'); });
  });

  // Level codes: a link "…/#level=CODE" opens its level at the start and whenever the hash changes to one, the
  // menu's "Paste level code" reads one from the browser's clipboard (the click is the gesture the browser asks
  // for), and the game's own copies are written to the clipboard. The game checks the code and tells what it did.
  var levelCodes = (function () {
    var REFUSED = 'The browser did not allow reading the clipboard.';
    var waiting = null;  // a link read before the game runs: [code, fromLink]
    function running() { return window.Module && Module.calledRun && Module._orbveil_open_level_code; }
    function open(code, fromLink) {
      if (!running()) { waiting = [code, fromLink]; return; }
      var answer = JSON.parse(Module.ccall('orbveil_open_level_code', 'string', ['string', 'number'],
                                           [code, fromLink ? 1 : 0]));
      window.orbveilLevelCodeAnswer = answer;
      tell(answer.message);
    }
    // The hash is read once and taken off the address, in place: no history entry of its own.
    function fromAddress() {
      var code = levelCodeOfHash(location.hash);
      if (code === null) return;
      history.replaceState(history.state, '', location.pathname + location.search);
      open(code, true);
    }
    function handIn(text) {
      if (running() && Module._orbveil_clipboard_read) Module.ccall('orbveil_clipboard_read', null, ['string'], [text]);
    }
    function paste() {
      items.hidden = true;
      if (!navigator.clipboard || !navigator.clipboard.readText) { tell(REFUSED); return; }
      navigator.clipboard.readText().then(function (text) {
        handIn(text);
        open(text, false);
      }, function () { tell(REFUSED); });
    }
    fromAddress();
    window.addEventListener('hashchange', fromAddress);
    document.getElementById('paste-code').addEventListener('click', paste);
    // A paste (Ctrl+V) over the page hands its text to the game too: the editor's paste takes it.
    document.addEventListener('paste', function (e) {
      var text = e.clipboardData && e.clipboardData.getData('text/plain');
      if (text) handIn(text);
    });
    return {
      started: function () {
        if (!waiting) return;
        var w = waiting;
        waiting = null;
        open(w[0], w[1]);
      },
      // The game copied a text (the editor's copy): the clipboard's write may be refused.
      write: function (text) {
        if (!navigator.clipboard || !navigator.clipboard.writeText) {
          tell('The browser did not allow writing to the clipboard.');
          return;
        }
        navigator.clipboard.writeText(text).catch(function () {
          tell('The browser did not allow writing to the clipboard.');
        });
      },
    };
  })();

  // The drawing buffer's pixels per CSS pixel. SDL sizes the canvas by devicePixelRatio when the window is
  // resized; the game lowers the ratio a step while frames fall behind and raises it when they keep up
  // (platform/web/BufferScale.h), so the page answers devicePixelRatio with that cap and has SDL size it again.
  // Input stays right at every size: SDL maps pointers by the canvas's CSS box, which does not change.
  var deviceRatio = (function () {
    var d = null;
    for (var o = window; o && !d; o = Object.getPrototypeOf(o)) d = Object.getOwnPropertyDescriptor(o, 'devicePixelRatio');
    if (!d || !d.get) return function () { return 1; };
    var get = d.get;
    return function () { return get.call(window) || 1; };
  })();
  var ratioCap = 0;  // 0: the device's own
  try {
    Object.defineProperty(window, 'devicePixelRatio', {
      configurable: true,
      get: function () { return ratioCap > 0 ? Math.min(ratioCap, deviceRatio()) : deviceRatio(); },
    });
  } catch (e) { console.warn('orbveil: the drawing buffer keeps the device pixel ratio (' + e + ')'); }

  var started = 0;  // navigation start: load times count from the request of the page
  window.Module = {
    // The device's own pixel ratio, whatever the cap.
    orbveilDeviceRatio: deviceRatio,
    // The game asks for `ratio` pixels per CSS pixel; the canvas is sized again at once.
    orbveilBufferRatio: function (ratio) {
      ratioCap = ratio;
      window.dispatchEvent(new Event('resize'));
    },
    canvas: canvas,
    locateFile: function (name) { return fileName(name); },
    // The game tells when its title comes to the front (true) or another screen or a pop-up does (false).
    orbveilScreen: back.screen,
    orbveilClipboardWrite: function (text) { levelCodes.write(text); },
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
      menu.style.display = 'block';
      var left = takeNotice();
      if (left) tell(left);
      Module.orbveilStartMs = performance.now() - started;
      // The first frame is drawn at the browser's next display callback.
      requestAnimationFrame(function () { Module.orbveilFirstFrameMs = performance.now(); });
      canvas.focus();
      offlineCache();
      levelCodes.started();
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

  // The offline cache is set up once the game runs: by then the browser holds every file, and the service
  // worker takes them from its cache instead of downloading them a second time.
  function offlineCache() {
    if (!('serviceWorker' in navigator) || !(location.protocol === 'https:' || location.hostname === 'localhost' ||
                                             location.hostname === '127.0.0.1')) return;
    navigator.serviceWorker.register('sw.js').catch(function (e) { console.warn('orbveil: no offline cache: ' + e); });
  }

  function loadGame() {
    var script = document.createElement('script');
    script.src = fileName('orbveil.js');
    script.onerror = function () { fail('The game could not be downloaded. Check the connection and reload.'); };
    document.body.appendChild(script);
  }
  // Two tabs on one progress would write over each other's wins, as two programs on one data folder would:
  // the first tab holds the lock for as long as it is open, a second one says so and does not start. A tab
  // closed a moment ago may still hold it while the browser lets it go, so a reopened page waits a little.
  if (navigator.locks && navigator.locks.request) {
    var waiting = typeof AbortController === 'function' ? new AbortController() : null;
    var giveUp = waiting ? setTimeout(function () { waiting.abort(); }, 3000) : 0;
    var options = waiting ? { signal: waiting.signal } : { ifAvailable: true };
    navigator.locks.request('orbveil-progress', options, function (lock) {
      clearTimeout(giveUp);
      if (!lock) {
        fail('Orbveil is already open in another tab or window. Close it there, then reload this page.');
        return undefined;
      }
      loadGame();
      return new Promise(function () {});  // held until the page goes
    }).catch(function (e) {
      if (e && e.name === 'AbortError') {
        fail('Orbveil is already open in another tab or window. Close it there, then reload this page.');
        return;
      }
      console.warn('orbveil: no tab lock: ' + e);
      loadGame();
    });
  } else {
    loadGame();
  }
})();
