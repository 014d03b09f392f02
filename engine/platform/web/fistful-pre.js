// Part of the generated game script, run before main: the data folder lives in the browser's
// persistent storage (IndexedDB through emscripten's IDBFS), read in before the game starts and
// written back after every save. Every save ends with a rename (AtomicFile, the progress file), so
// a rename into the folder is what starts a write-back.
if (typeof ENVIRONMENT_IS_PTHREAD === 'undefined' || !ENVIRONMENT_IS_PTHREAD) {
  Module.preRun = Module.preRun || [];
  if (typeof Module.preRun === 'function') Module.preRun = [Module.preRun];
  Module.preRun.unshift(function () {
    var dir = '/persistent';
    ENV.XDG_DATA_HOME = dir;
    // OpenAL here is the browser's Web Audio: no OpenAL Soft back-end to choose.
    ENV.ALSOFT_DRIVERS = 'webaudio';
    FS.mkdir(dir);
    FS.mount(IDBFS, {}, dir);
    var state = { syncing: false, again: false, writes: 0, failures: 0 };
    Module.fistfulStorage = state;
    function writeBack() {
      if (state.syncing) { state.again = true; return; }
      state.syncing = true;
      FS.syncfs(false, function (error) {
        state.syncing = false;
        if (error) {
          state.failures++;
          console.error('web: saving to the browser storage failed (' + error + '); progress stays in memory');
        } else {
          state.writes++;
        }
        if (state.again) { state.again = false; writeBack(); }
      });
    }
    Module.fistfulWriteBack = writeBack;
    // The wasm memory's current size in bytes (it grows on demand), for the page's figures.
    Module.fistfulMemoryBytes = function () { return HEAP8.length; };
    var rename = FS.rename;
    FS.rename = function (from, to) {
      var result = rename.apply(FS, arguments);
      if (String(to).indexOf(dir + '/') === 0) writeBack();
      return result;
    };
    addRunDependency('fistful-storage');
    FS.syncfs(true, function (error) {
      if (error) console.error('web: the browser storage could not be read (' + error + '); starting afresh');
      removeRunDependency('fistful-storage');
    });
  });
}
