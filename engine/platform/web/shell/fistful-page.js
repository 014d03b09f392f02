// The page around the game: reads the address's options, lays the canvas out over the whole view,
// downloads the game with a loading bar that counts every byte it waits for, starts it, keeps what the
// game prints (one line per finished level: "level <n> <outcome> kills=<k> t=<s>") for whoever watches
// the page, and installs the offline copy (sw.js), offering a reload when a new build is ready.
(function () {
  'use strict';
  var canvas = document.getElementById('canvas');
  var label = document.getElementById('loading-label');
  var bar = document.getElementById('loading-bar');
  var overlay = document.getElementById('loading');
  var usageBox = document.getElementById('loading-usage');
  var turn = document.getElementById('turn');
  var started = performance.now();
  var page = (window.fistfulPage = {
    lines: [], cycles: [], firstFrameMs: null, ended: null, failed: null, gesture: false,
    loadedBytes: 0, totalBytes: 0, version: null, backBuffer: null
  });

  // Options a visitor may set in the address: ?autoplay=1&levels=3&seed=7. Anything that names a file
  // or folder stays out: the page decides where its data lives. Other parameters (a portal's own) are
  // left alone.
  var USAGE = [
    'Options for the address, e.g. index.html?autoplay=1&levels=3:',
    '  autoplay=1      the built-in bot plays',
    '  levels=N        stop after N finished levels (N at least 1)',
    '  frames=N        stop after N frames (N at least 1)',
    '  dt=SECONDS      a fixed frame step, above 0 and at most 1 (e.g. 0.0166667)',
    '  seed=N          the random seed, a whole number from 0 (repeats a run)',
    '  ads=MODE        always, never or flaky: how the stand-in advertisements behave',
    '  size=WxH        draw at W x H pixels, 16 to 16384 each (default: the screen\'s own pixels)',
    '  ab=TEST=GROUP   force an A/B group (e.g. ab=LevelTable=TableB)',
    '  cursor=1        show where the pointer is',
    '  connection-window=S  a window that holds the game between levels after S seconds offline',
    '  dev=1           development mode: more checks and logs, no interstitials',
    '  verbose=1       every log line in the browser console'
  ].join('\n');
  var flags = ['autoplay', 'dev', 'cursor', 'verbose'];
  var values = ['levels', 'frames', 'dt', 'seed', 'ads', 'size', 'ab', 'connection-window'];
  var args = ['--assets', '/assets'];
  var query = new URLSearchParams(location.search);
  flags.forEach(function (name) {
    var v = query.get(name);
    if (v !== null && v !== '0' && v !== 'false') args.push('--' + name);
  });
  values.forEach(function (name) {
    query.getAll(name).forEach(function (v) { args.push('--' + name, v); });
  });
  var asked = /^(\d+)x(\d+)$/.exec(query.get('size') || '');
  var askedSize = asked ? [+asked[1], +asked[2]] : null;

  function progress(fraction, text) {
    bar.style.width = Math.round(Math.max(0, Math.min(1, fraction)) * 100) + '%';
    if (text) label.textContent = text;
  }
  function fail(text, usage) {
    if (page.failed) return;
    page.failed = text;
    overlay.classList.remove('done');
    overlay.classList.add('failed');
    label.textContent = text;
    if (usage) {
      usageBox.textContent = USAGE;
      usageBox.hidden = false;
    }
    console.error('web: ' + text);
  }
  // A portal embedding the page hears of the first frame and each finished level.
  function tellEmbedder(text) {
    if (window.parent !== window) window.parent.postMessage({ fistful: text }, '*');
  }
  function line(text) {
    page.lines.push(text);
    if (page.lines.length > 2000) page.lines.splice(0, 1000);
    if (/^level \d+ /.test(text)) {
      page.cycles.push(text);
      tellEmbedder(text);
    }
  }

  // --- layout ----------------------------------------------------------------------------------------
  // Upright, the canvas is the whole view at the screen's own pixels (the game lays its UI out for any
  // shape); a wide desktop window gets a portrait column; a phone on its side gets the hint to turn it.
  function layout() {
    var vw = window.innerWidth, vh = window.innerHeight, dpr = window.devicePixelRatio || 1;
    var upright = vh >= vw;
    var touch = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
    turn.hidden = upright || !touch || !!askedSize;
    var aspect = askedSize ? askedSize[0] / askedSize[1] : upright ? vw / vh : 9 / 16;
    var w = Math.min(vw, vh * aspect), h = w / aspect;
    if (upright && !askedSize) { w = vw; h = vh; }
    canvas.style.left = Math.round((vw - w) / 2) + 'px';
    canvas.style.top = Math.round((vh - h) / 2) + 'px';
    canvas.style.width = Math.round(w) + 'px';
    canvas.style.height = Math.round(h) + 'px';
    page.backBuffer = askedSize || [Math.max(16, Math.min(16384, Math.round(Math.round(w) * dpr))),
                                    Math.max(16, Math.min(16384, Math.round(Math.round(h) * dpr)))];
  }
  layout();
  window.addEventListener('resize', layout);
  if (!askedSize) args.push('--size', page.backBuffer[0] + 'x' + page.backBuffer[1]);

  // Sound waits for the first press: the browser refuses to start it before, with a warning for every
  // sound tried. Until then a sound's start is held back: loops (the music) start at the press, from
  // where the game started them; one-shots are dropped, as the browser would have kept them silent.
  var held = [];
  // AudioBufferSourceNode has a start of its own (with an offset), shadowing the base one.
  [window.AudioBufferSourceNode, window.AudioScheduledSourceNode].forEach(function (Source) {
    if (!Source || !Source.prototype.hasOwnProperty('start')) return;
    var realStart = Source.prototype.start, realStop = Source.prototype.stop;
    Source.prototype.start = function () {
      if (!page.gesture && this.context && this.context.state !== 'running') {
        this.fistfulHeld = true;
        if (this.loop) held.push({ node: this, start: realStart, args: Array.prototype.slice.call(arguments) });
        return;
      }
      return realStart.apply(this, arguments);
    };
    Source.prototype.stop = function () {
      // A held sound never started; the browser would refuse to stop it.
      if (this.fistfulHeld) {
        this.fistfulHeld = false;
        held = held.filter(function (h) { return h.node !== this; }, this);
        return;
      }
      return realStop.apply(this, arguments);
    };
  });
  // The page's audio contexts, for whoever checks that sound runs after the press.
  page.audio = [];
  if (window.AudioContext) {
    var RealContext = window.AudioContext;
    window.AudioContext = function (options) {
      var ctx = options ? new RealContext(options) : new RealContext();
      page.audio.push(ctx);
      return ctx;
    };
    window.AudioContext.prototype = RealContext.prototype;
  }
  function gesture() {
    page.gesture = true;
    ['pointerdown', 'touchstart', 'keydown'].forEach(function (e) { window.removeEventListener(e, gesture, true); });
    held.splice(0).forEach(function (h) {
      if (!h.node.fistfulHeld) return;
      h.node.fistfulHeld = false;
      if (h.node.context.state === 'suspended') h.node.context.resume();
      h.start.apply(h.node, h.args);
    });
  }
  ['pointerdown', 'touchstart', 'keydown'].forEach(function (e) { window.addEventListener(e, gesture, true); });

  var parseError = null;
  window.Module = {
    canvas: canvas,
    arguments: args,
    // The follow-the-view flag: the game resizes its back buffer with the canvas box.
    fistfulFollowSize: !askedSize,
    fistfulGesture: function () { return page.gesture; },
    locateFile: function (path) { return path; },
    print: function (text) { console.log(text); line(text); },
    printErr: function (text) {
      // The desktop usage after a bad option is the command line's, not the page's: left out.
      if (parseError !== null) return;
      if (page.firstFrameMs === null && /^fistful: /.test(text) && !/^fistful: (loaded|seed) /.test(text)) {
        parseError = text.replace(/^fistful: /, '').replace(/(^|[\s'])--([a-z-]+)/g, '$1$2');
        fail('This address has an option the game cannot use: ' + parseError + '.', true);
        return;
      }
      console.warn(text);
      line(text);
      // Before the first frame an error means the game could not start: say so on the page.
      if (page.firstFrameMs === null && /^error: /.test(text)) fail(text.replace(/^error: /, ''));
    },
    onFirstFrame: function () {
      page.firstFrameMs = performance.now() - started;
      page.firstFrameSinceNavigationMs = performance.now();
      progress(1);
      overlay.classList.add('done');
      console.log('web: first frame after ' + Math.round(page.firstFrameMs) + ' ms (' +
                  Math.round(page.firstFrameSinceNavigationMs) + ' ms since the address was opened)');
      tellEmbedder('first frame');
      // After the first frame: the offline copy's download does not compete with the game's.
      installOffline();
    },
    onRunEnded: function (code) { page.ended = code; },
    onAbort: function (what) { fail('The game stopped: ' + what); }
  };
  window.addEventListener('error', function (e) {
    if (page.firstFrameMs !== null) fail('The game stopped: ' + (e.message || e.error));
  });

  // --- the offline copy ------------------------------------------------------------------------------
  function offerUpdate(worker) {
    var box = document.getElementById('update');
    box.hidden = false;
    document.getElementById('update-button').onclick = function () {
      box.hidden = true;
      navigator.serviceWorker.addEventListener('controllerchange', function () { location.reload(); });
      worker.postMessage('fistful-update');
    };
  }
  function installOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('sw.js').then(function (reg) {
      // A waiting worker holds a newer build, fully cached; the first visit's worker is not an update.
      if (reg.waiting && navigator.serviceWorker.controller) offerUpdate(reg.waiting);
      reg.addEventListener('updatefound', function () {
        var next = reg.installing;
        next.addEventListener('statechange', function () {
          if (next.state === 'installed' && navigator.serviceWorker.controller) offerUpdate(next);
        });
      });
    }).catch(function (e) {
      // A page inside another site's frame may not get one; it plays all the same.
      console.warn('web: no offline copy (' + e + ')');
    });
  }

  // --- loading ---------------------------------------------------------------------------------------
  // Every file at once; the game's code compiles while it arrives. The bar counts the bytes of all four
  // against the sizes the build wrote down (fistful-build.json).
  function counting(response, onBytes) {
    if (!response.body || !window.ReadableStream) return response.body;
    var reader = response.body.getReader();
    return new ReadableStream({
      pull: function (controller) {
        return reader.read().then(function (step) {
          if (step.done) {
            controller.close();
            return;
          }
          onBytes(step.value.length);
          controller.enqueue(step.value);
        });
      }
    });
  }
  function fetched(name) {
    return fetch(name).then(function (r) {
      if (!r.ok) throw new Error(name + ': HTTP ' + r.status);
      return r;
    });
  }
  function run(code) {
    var s = document.createElement('script');
    s.text = code;
    document.body.appendChild(s);
  }
  function mb(bytes) { return (Math.round(bytes / 1048576 * 10) / 10).toFixed(1); }

  if (!document.createElement('canvas').getContext('webgl2')) {
    fail('This browser gives the page no WebGL 2, which the game draws with. Switch on hardware acceleration or use another browser.');
    return;
  }
  progress(0.01, 'Loading…');
  var build = null, shown = -1;
  function counted(n) {
    page.loadedBytes += n;
    var fraction = page.totalBytes ? page.loadedBytes / page.totalBytes : 0;
    var percent = Math.floor(fraction * 100);
    if (percent !== shown) {
      shown = percent;
      progress(0.97 * fraction, 'Loading… ' + mb(page.loadedBytes) + (page.totalBytes ? ' of ' + mb(page.totalBytes) : '') + ' MB');
    }
  }
  var names = ['fistful.wasm', 'fistful.data', 'fistful.js', 'fistful-data.js'];
  var built = fetched('fistful-build.json').then(function (r) { return r.json(); }).then(function (b) {
    build = b;
    page.version = build.version;
    page.totalBytes = names.reduce(function (sum, n) { return sum + (build.sizes[n] || 0); }, 0);
    if (build.threads && !self.crossOriginIsolated) {
      throw new Error('this build uses threads and needs a cross-origin isolated page (scripts/web_serve.py --isolate)');
    }
  });
  var compiled = fetched(names[0]).then(function (r) {
    var body = new Response(counting(r, counted), { headers: { 'Content-Type': 'application/wasm' } });
    return WebAssembly.compileStreaming ? WebAssembly.compileStreaming(body)
                                        : body.arrayBuffer().then(function (b) { return WebAssembly.compile(b); });
  });
  var rest = names.slice(1).map(function (n) {
    return fetched(n).then(function (r) { return new Response(counting(r, counted)).arrayBuffer(); });
  });
  Promise.all([built, compiled].concat(rest)).then(function (all) {
    progress(0.98, 'Starting…');
    var wasm = all[1], data = all[2], text = new TextDecoder();
    Module.instantiateWasm = function (imports, receive) {
      WebAssembly.instantiate(wasm, imports).then(function (instance) { receive(instance, wasm); })
        .catch(function (e) { fail('The game could not start (' + e + ').'); });
      return {};
    };
    Module.getPreloadedPackage = function () { return data; };
    // The threaded build's workers load the game script by its address (it runs here from memory).
    if (build.threads) Module.mainScriptUrlOrBlob = 'fistful.js';
    run(text.decode(all[4]));
    run(text.decode(all[3]));
  }).catch(function (e) {
    fail('Could not load the game (' + (e && e.message || e) + '). Check the connection and reload.');
  });
})();
