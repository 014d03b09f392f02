// The page around the game: reads the URL's options, shows a loading bar while the data downloads,
// loads the data package and the game script, and keeps what the game prints (one line per finished
// level: "level <n> <outcome> kills=<k> t=<s>") for whoever watches the page.
(function () {
  'use strict';
  var label = document.getElementById('loading-label');
  var bar = document.getElementById('loading-bar');
  var overlay = document.getElementById('loading');
  var started = performance.now();
  var page = (window.fistfulPage = { lines: [], cycles: [], firstFrameMs: null, ended: null, failed: null });

  // Options a visitor may set in the URL: ?autoplay=1&levels=3&seed=7. Anything that names a file or
  // folder stays out: the page decides where its data lives.
  var flags = ['autoplay', 'dev', 'cursor'];
  var values = ['levels', 'frames', 'dt', 'seed', 'ads', 'size', 'ab'];
  var args = ['--assets', '/assets'];
  var query = new URLSearchParams(location.search);
  flags.forEach(function (name) {
    var v = query.get(name);
    if (v !== null && v !== '0' && v !== 'false') args.push('--' + name);
  });
  values.forEach(function (name) {
    var v = query.get(name);
    if (v !== null && v !== '') args.push('--' + name, v);
  });

  function progress(fraction, text) {
    bar.style.width = Math.round(Math.max(0, Math.min(1, fraction)) * 100) + '%';
    if (text) label.textContent = text;
  }
  function fail(text) {
    page.failed = text;
    overlay.classList.remove('done');
    overlay.classList.add('failed');
    label.textContent = text;
    console.error('web: ' + text);
  }
  function line(text) {
    page.lines.push(text);
    if (/^level \d+ /.test(text)) page.cycles.push(text);
  }

  window.Module = {
    canvas: document.getElementById('canvas'),
    arguments: args,
    print: function (text) { console.log(text); line(text); },
    printErr: function (text) {
      console.warn(text);
      line(text);
      // Before the first frame an error means the game could not start: say so on the page.
      if (page.firstFrameMs === null && /^error: /.test(text)) fail(text.replace(/^error: /, ''));
    },
    // The data package reports "Downloading data... (loaded/total)".
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (m && +m[2] > 0) progress(0.9 * (+m[1] / +m[2]), 'Loading… ' + Math.round(+m[2] / 1048576 * 10) / 10 + ' MB');
      else if (text === '') progress(0.95, 'Starting…');
    },
    onFirstFrame: function () {
      page.firstFrameMs = performance.now() - started;
      page.firstFrameSinceNavigationMs = performance.now();
      progress(1);
      overlay.classList.add('done');
      console.log('web: first frame after ' + Math.round(page.firstFrameMs) + ' ms (' +
                  Math.round(page.firstFrameSinceNavigationMs) + ' ms since the address was opened)');
    },
    onRunEnded: function (code) { page.ended = code; },
    onAbort: function (what) { fail('The game stopped: ' + what); }
  };

  if (typeof SharedArrayBuffer === 'undefined' || !self.crossOriginIsolated) {
    fail('This page needs cross-origin isolation (serve it with scripts/web.sh).');
    return;
  }
  if (!document.createElement('canvas').getContext('webgl2')) {
    fail('This browser gives the page no WebGL 2, which the game draws with. Switch on hardware acceleration or use another browser.');
    return;
  }
  function load(src, next) {
    var s = document.createElement('script');
    s.src = src;
    s.onload = next || null;
    s.onerror = function () { fail('Could not load ' + src + '.'); };
    document.body.appendChild(s);
  }
  progress(0.02, 'Loading…');
  load('fistful-data.js', function () { load('fistful.js'); });
})();
