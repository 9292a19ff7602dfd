// Runs before the game's main: the writable folder is an IndexedDB-backed one, loaded before the game starts,
// and stored again after every change the game makes in it (Module.orbveilStore, called from main.cpp).
//
// IndexedDB is written asynchronously: a tab closed just after a save would lose it. So every changed file is
// also put at once, synchronously, into a small journal in localStorage; a store that ends well takes the
// files it carried out of the journal, and the next start writes whatever the journal still holds over what
// IndexedDB gave back (the journal is never older than IndexedDB).
var ORBVEIL_DIR = '/orbveil';
var ORBVEIL_JOURNAL = 'orbveil-journal:';

Module.orbveilJournal = (function () {
  function storage() {
    try { return window.localStorage; } catch (e) { return null; }
  }
  function toBase64(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }
  function fromBase64(text) {
    var raw = atob(text), bytes = new Uint8Array(raw.length);
    for (var i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }
  // Only files of the writable folder, named plainly: a journal entry can never reach anywhere else.
  function plainPath(path) {
    return typeof path === 'string' && path.indexOf(ORBVEIL_DIR + '/') === 0 && !/(^|\/)\.\.?(\/|$)/.test(path);
  }
  var written = {};  // path -> how many times it was journalled; a store clears only what it carried
  return {
    // Puts the file's current bytes (or its absence: '-') into the journal.
    put: function (path) {
      var ls = storage();
      if (!ls || !plainPath(path)) return;
      var value = '-';
      try { value = '+' + toBase64(FS.readFile(path)); } catch (e) { /* removed: its absence is journalled */ }
      try {
        ls.setItem(ORBVEIL_JOURNAL + path, value);
        written[path] = (written[path] || 0) + 1;
      } catch (e) {
        console.warn('orbveil: the save journal is full (' + e + '); ' + path + ' goes to IndexedDB only');
      }
    },
    // What a store about to start carries.
    snapshot: function () {
      var copy = {};
      for (var p in written) copy[p] = written[p];
      return copy;
    },
    // A store ended well: the files it carried and not changed since leave the journal.
    stored: function (snap) {
      var ls = storage();
      if (!ls) return;
      for (var p in snap) {
        if (written[p] !== snap[p]) continue;
        try { ls.removeItem(ORBVEIL_JOURNAL + p); } catch (e) { /* kept for the next start */ }
        delete written[p];
      }
    },
    // At start, after IndexedDB was read: every file still in the journal is written over it. True when any was.
    replay: function () {
      var ls = storage();
      if (!ls) return false;
      var keys = [];
      for (var i = 0; i < ls.length; ++i) {
        var k = ls.key(i);
        if (k && k.indexOf(ORBVEIL_JOURNAL) === 0) keys.push(k);
      }
      keys.forEach(function (k) {
        var path = k.substring(ORBVEIL_JOURNAL.length), value = ls.getItem(k) || '';
        if (!plainPath(path) || (value[0] !== '+' && value[0] !== '-')) {
          console.warn('orbveil: a save journal entry that is not ours was dropped: ' + k);
          ls.removeItem(k);
          return;
        }
        try {
          if (value[0] === '-') {
            try { FS.unlink(path); } catch (e) { /* not there */ }
          } else {
            FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
            FS.writeFile(path, fromBase64(value.substring(1)));
          }
          written[path] = 1;
        } catch (e) {
          console.warn('orbveil: the save journal entry of ' + path + ' could not be put back: ' + e);
          ls.removeItem(k);
        }
      });
      return keys.length > 0;
    },
  };
})();

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir(ORBVEIL_DIR);
  FS.mount(IDBFS, {}, ORBVEIL_DIR);
  addRunDependency('orbveil-progress');
  FS.syncfs(true, function (err) {
    if (err) console.warn('orbveil: the saved progress could not be loaded: ' + err);
    // Saves that had not reached IndexedDB when the page went away.
    if (Module.orbveilJournal.replay()) Module.orbveilStore();
    removeRunDependency('orbveil-progress');
  });
});

// One store at a time; changes made during a store are taken by one more store after it.
Module.orbveilStores = 0;      // stores finished
Module.orbveilStorePending = false;
(function () {
  var busy = false, again = false;
  Module.orbveilStore = function (path) {
    if (path) Module.orbveilJournal.put(path);
    if (busy) { again = true; Module.orbveilStorePending = true; return; }
    busy = true;
    Module.orbveilStorePending = true;
    var carried = Module.orbveilJournal.snapshot();
    FS.syncfs(false, function (err) {
      if (err) console.warn('orbveil: the progress could not be stored: ' + err);
      else Module.orbveilJournal.stored(carried);
      busy = false;
      Module.orbveilStores++;
      if (again) { again = false; Module.orbveilStore(); } else { Module.orbveilStorePending = false; }
    });
  };
})();

// QA: desktop script lines in, a JSON answer out (platform/web/WebQa.h); orbveilQaRun waits for the lines to end.
Module.orbveilQa = function (text) {
  return Module.ccall('orbveil_qa', 'string', ['string'], [String(text)]);
};
Module.orbveilQaRun = function (text, timeoutMs) {
  var first = JSON.parse(Module.orbveilQa(text));
  if (!first.ok || first.dump) return Promise.resolve(first);
  var limit = Date.now() + (timeoutMs || 30000);
  return new Promise(function (resolve) {
    (function poll() {
      var s = JSON.parse(Module.orbveilQa(''));
      if (!s.running) return resolve(s.last || { ok: true });
      if (Date.now() > limit) return resolve({ ok: false, error: 'timed out waiting for the lines to run' });
      setTimeout(poll, 5);
    })();
  });
};
