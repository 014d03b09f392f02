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
    // The player's event files (and progress file) as one tar archive, the form scripts/report.py
    // reads: a studio exports a browser player's events with the page's "Export events" link (shown
    // with ?dev=1) or by calling Module.fistfulEventArchive() from the console.
    Module.fistfulEventArchive = function () {
      var folder = dir + '/fistful', parts = [];
      var names = FS.readdir(folder).filter(function (n) {
        return /^(analytics|attribution)(\.\d+)?\.jsonl$|^user_data\.txt$/.test(n);
      }).sort();
      function octal(n, width) { var t = n.toString(8); while (t.length < width - 1) t = '0' + t; return t + '\0'; }
      names.forEach(function (n) {
        var data = FS.readFile(folder + '/' + n), head = new Uint8Array(512);
        function put(text, at) { for (var i = 0; i < text.length; i++) head[at + i] = text.charCodeAt(i); }
        put('fistful-web/' + n, 0);
        put(octal(420, 8), 100); put(octal(0, 8), 108); put(octal(0, 8), 116);
        put(octal(data.length, 12), 124); put(octal(Math.floor(Date.now() / 1000), 12), 136);
        put('        0', 148); put('ustar\u000000', 257);
        var sum = 0;
        for (var i = 0; i < 512; i++) sum += head[i];
        put(octal(sum, 7) + ' ', 148);
        parts.push(head, data, new Uint8Array((512 - data.length % 512) % 512));
      });
      parts.push(new Uint8Array(1024));
      return new Blob(parts, { type: 'application/x-tar' });
    };
    if (/[?&]dev=1(&|$)/.test(location.search)) {
      var link = document.createElement('a');
      link.id = 'export-events';
      link.textContent = 'Export events';
      link.href = '#';
      link.style.cssText = 'position:fixed;right:6px;bottom:6px;z-index:10;font:12px sans-serif;color:#fff;' +
        'background:rgba(0,0,0,.45);padding:3px 6px;border-radius:4px;text-decoration:none';
      link.onclick = function (e) {
        e.preventDefault();
        var a = document.createElement('a');
        a.href = URL.createObjectURL(Module.fistfulEventArchive());
        a.download = 'fistful-events.tar';
        a.click();
        setTimeout(function () { URL.revokeObjectURL(a.href); }, 1000);
      };
      document.body.appendChild(link);
    }
    addRunDependency('fistful-storage');
    FS.syncfs(true, function (error) {
      if (error) console.error('web: the browser storage could not be read (' + error + '); starting afresh');
      removeRunDependency('fistful-storage');
    });
  });
}
