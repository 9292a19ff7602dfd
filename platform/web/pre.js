// Runs before the game's main: the writable folder is an IndexedDB-backed one, loaded before the game starts,
// and stored again after every change the game makes in it (Module.orbveilStore, called from main.cpp).
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var dir = '/orbveil';
  FS.mkdir(dir);
  FS.mount(IDBFS, {}, dir);
  addRunDependency('orbveil-progress');
  FS.syncfs(true, function (err) {
    if (err) console.warn('orbveil: the saved progress could not be loaded: ' + err);
    removeRunDependency('orbveil-progress');
  });
});

// One store at a time; changes made during a store are taken by one more store after it.
Module.orbveilStores = 0;      // stores finished
Module.orbveilStorePending = false;
(function () {
  var busy = false, again = false;
  Module.orbveilStore = function () {
    if (busy) { again = true; Module.orbveilStorePending = true; return; }
    busy = true;
    Module.orbveilStorePending = true;
    FS.syncfs(false, function (err) {
      if (err) console.warn('orbveil: the progress could not be stored: ' + err);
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
