// The page's side of the browser backend (platform_web.cpp, audio_web.cpp):
// the canvas, the frame pace, the saved files and the sound. The page
// (index.html) passes its settings in Module.kvoPage:
//   canvas, prompt, message  the page's elements
//   fps         '' = the browser's animation frames, a number = that many
//               frames a second, 'max' = as fast as the page can (test mode)
//   scale       'smooth' (fill the page, aspect kept) or 'whole' (whole
//               multiples of the canvas, hard pixels)
//   gameDir     the game's working directory (the content is packed there)
//   keep        the files the game writes, kept in the browser's storage
// and reads back page.done (true once the program has stopped),
// page.firstFrameMs and page.lastFrameMs (performance.now() at the first and
// the latest drawn frame) and page.filesKept() (true while every written
// file is in the browser's storage).
(function () {
  var page = Module.kvoPage = Module.kvoPage || {};
  var gameDir = page.gameDir || '/game';
  var saveDir = '/save';

  // ---- The picture: the surface as the canvas's pixels, scaled by CSS.
  var context = null;
  var image = null;

  function layout() {
    var canvas = page.canvas;
    if (!canvas || !canvas.width) return;
    var box = canvas.parentElement || document.body;
    var room = Math.min(box.clientWidth / canvas.width, box.clientHeight / canvas.height);
    var scale = room;
    var whole = page.scale === 'whole' && room >= 1;
    if (whole) scale = Math.floor(room);
    canvas.style.imageRendering = whole ? 'pixelated' : 'auto';
    canvas.style.width = Math.max(1, Math.floor(canvas.width * scale)) + 'px';
    canvas.style.height = Math.max(1, Math.floor(canvas.height * scale)) + 'px';
  }
  page.layout = layout;
  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);

  Module.kvoShowFrame = function (rgba, width, height) {
    var canvas = page.canvas;
    if (canvas.width !== width || canvas.height !== height || !context) {
      canvas.width = width;
      canvas.height = height;
      context = canvas.getContext('2d', {alpha: false});
      image = context.createImageData(width, height);
      layout();
    }
    image.data.set(rgba);
    context.putImageData(image, 0, 0);
    page.lastFrameMs = performance.now();
    if (page.firstFrameMs === undefined) page.firstFrameMs = page.lastFrameMs;
  };

  Module.kvoToggleFullscreen = function () {
    var target = page.canvas.parentElement || page.canvas;
    var request = document.fullscreenElement ? document.exitFullscreen() : target.requestFullscreen();
    if (request && request.catch) request.catch(function () {});
  };

  Module.kvoShowMessage = function (caption, text) {
    if (!page.message) return;
    var line = document.createElement('div');
    line.textContent = caption + ': ' + text;
    page.message.appendChild(line);
    page.message.hidden = false;
  };

  Module.kvoClosed = function () {
    page.done = true;
    if (page.onClosed) page.onClosed();
  };

  // ---- The pace: one frame per animation frame, or the page's own pace.
  var nextDue = 0;
  Module.kvoNextFrame = function () {
    return new Promise(function (resolve) {
      var fps = page.fps;
      if (fps === 'max') {
        setTimeout(resolve, 0);
      } else if (+fps > 0) {
        // Due times on a fixed grid, so the pace does not drift with the
        // timer's lateness.
        var now = performance.now();
        nextDue = Math.max(nextDue + 1000 / +fps, now);
        setTimeout(resolve, nextDue - now);
      } else {
        requestAnimationFrame(function () { resolve(); });
      }
    });
  };

  // ---- The files the game writes, kept in IndexedDB behind /save.
  // The game replaces them in its own directory through a temporary file;
  // after every frame a changed one is copied the same way into /save (the
  // old copy is there until the new one is complete) and /save is written
  // to IndexedDB in one transaction, which keeps the old copy on failure.
  var keepNames = page.keep || ['fyr.highscores', 'duelrec.data'];
  var seen = {};
  var keeping = {ready: false, busy: false, again: false, retryAt: 0};

  function stamp(path) {
    try {
      var s = FS.stat(path);
      return s.mtime.getTime() + ':' + s.size;
    } catch (e) {
      return null;
    }
  }

  function writeKept() {
    if (keeping.busy) {
      keeping.again = true;
      return;
    }
    keeping.busy = true;
    FS.syncfs(false, function (error) {
      keeping.busy = false;
      if (error) {
        console.error('kvo: the saved files could not be kept in the browser (' + error + '); trying again');
        keeping.again = true;
        keeping.retryAt = performance.now() + 5000;
        return;
      }
      if (keeping.again) {
        keeping.again = false;
        writeKept();
      }
    });
  }

  page.filesKept = function () {
    return keeping.ready && !keeping.busy && !keeping.again;
  };

  Module.kvoKeepFiles = function () {
    if (!keeping.ready) return;
    var changed = false;
    keepNames.forEach(function (name) {
      var path = gameDir + '/' + name;
      var now = stamp(path);
      if (now === null || now === seen[name]) return;  // a missing file never removes the kept one
      try {
        var temp = saveDir + '/' + name + '.tmp';
        FS.writeFile(temp, FS.readFile(path));
        FS.rename(temp, saveDir + '/' + name);
        seen[name] = now;
        changed = true;
      } catch (e) {
        console.error('kvo: cannot keep ' + name + ': ' + e);
      }
    });
    if (changed) writeKept();
    else if (keeping.again && !keeping.busy && performance.now() >= keeping.retryAt) {
      keeping.again = false;
      writeKept();
    }
  };

  Module.preRun = [].concat(Module.preRun || []);
  Module.preRun.push(function () {
    try {
      FS.mkdir(saveDir);
      FS.mount(IDBFS, {}, saveDir);
    } catch (e) {
      console.error('kvo: no storage for the saved files: ' + e);
      return;
    }
    addRunDependency('kvo-saved-files');
    FS.syncfs(true, function (error) {
      if (error) {
        // Without IndexedDB (a private window, a file:// page) the game
        // plays on, but its files do not outlive the page.
        console.error('kvo: the saved files cannot be read from the browser (' + error + ')');
      } else {
        try { FS.mkdirTree(gameDir); } catch (e) {}
        keepNames.forEach(function (name) {
          var kept = saveDir + '/' + name;
          if (stamp(kept) === null) return;
          try {
            FS.writeFile(gameDir + '/' + name, FS.readFile(kept));
            seen[name] = stamp(gameDir + '/' + name);
          } catch (e) {
            console.error('kvo: cannot restore ' + name + ': ' + e);
          }
        });
        keeping.ready = true;
      }
      removeRunDependency('kvo-saved-files');
    });
  });

  // ---- Sound: WebAudio, switched on by the first key press or click.
  var audio = Module.kvoAudio = {
    context: null,
    musicGain: null,
    effectGain: null,
    items: {},          // handle -> {buffer, failed, path}
    lastHandle: 0,
    voices: 0,
    maxVoices: 32,
    music: null,        // the playing source
    musicHandle: 0,
    musicLoop: false,
    musicWaiting: false // asked to play before its decoding ended
  };

  function showPrompt(visible) {
    if (page.prompt) page.prompt.hidden = !visible;
  }

  audio.open = function (voices) {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return false;
    try {
      audio.context = new Context();
    } catch (e) {
      return false;
    }
    audio.maxVoices = voices;
    audio.musicGain = audio.context.createGain();
    audio.musicGain.connect(audio.context.destination);
    audio.effectGain = audio.context.createGain();
    audio.effectGain.connect(audio.context.destination);
    showPrompt(audio.context.state !== 'running');
    return true;
  };

  audio.resume = function () {
    var context = audio.context;
    if (!context || context.state === 'running') return;
    context.resume().then(function () {
      showPrompt(false);
    }, function () {});
  };
  ['keydown', 'pointerdown', 'touchend'].forEach(function (type) {
    window.addEventListener(type, audio.resume, true);
  });

  audio.close = function () {
    audio.stopMusic();
    audio.items = {};
    if (audio.context) audio.context.close();
    audio.context = null;
    showPrompt(false);
  };

  // Loads a file of the game's directory: its handle, or 0 when it cannot
  // be read. The browser decodes it meanwhile; a file it cannot decode plays
  // nothing.
  // A file left out of the content pack is a stub naming its URL beside the
  // page (platform/web/split_content.py): it is fetched then, and a track
  // asked for meanwhile starts when it is in (silence until then).
  var fetchStub = 'KVO-FETCH ';
  var fetched = {};  // url -> promise of its bytes, fetched once per page

  function fetchBytes(url) {
    if (!fetched[url]) {
      fetched[url] = fetch(url).then(function (response) {
        if (!response.ok) throw new Error('HTTP ' + response.status);
        return response.arrayBuffer();
      });
    }
    return fetched[url].then(function (bytes) { return bytes.slice(0); });
  }

  audio.load = function (path, isMusic) {
    if (!audio.context) return 0;
    var data;
    try {
      data = FS.readFile(path);
    } catch (e) {
      return 0;
    }
    if (!data.length) return 0;
    var handle = ++audio.lastHandle;
    var item = audio.items[handle] = {buffer: null, failed: false, path: path};
    var bytes;
    if (data.length < 256 && String.fromCharCode.apply(null, data.subarray(0, fetchStub.length)) === fetchStub) {
      var url = String.fromCharCode.apply(null, data.subarray(fetchStub.length)).trim();
      bytes = fetchBytes(url).catch(function (e) {
        console.warn('kvo: cannot fetch ' + url + ' (' + e + '); it stays silent');
        throw e;
      });
    } else {
      bytes = Promise.resolve(data.buffer.slice(data.byteOffset, data.byteOffset + data.byteLength));
    }
    bytes.then(function (b) {
      return audio.context.decodeAudioData(b);
    }).then(function (buffer) {
      item.buffer = buffer;
      if (audio.musicHandle === handle && audio.musicWaiting) startMusic(item);
    }, function () {
      item.failed = true;
      console.warn('kvo: cannot decode ' + path);
    });
    return handle;
  };

  audio.free = function (handle) {
    if (handle === audio.musicHandle) audio.stopMusic();
    delete audio.items[handle];
  };

  // An effect is heard only once sound is on, and only while a voice is
  // free (as on the desktop mixer, a full house drops the new one).
  audio.playSample = function (handle) {
    var item = audio.items[handle];
    var context = audio.context;
    if (!item || !item.buffer || !context || context.state !== 'running') return;
    if (audio.voices >= audio.maxVoices) return;
    var source = context.createBufferSource();
    source.buffer = item.buffer;
    source.connect(audio.effectGain);
    audio.voices++;
    source.onended = function () { audio.voices--; };
    source.start();
  };

  function startMusic(item) {
    var source = audio.context.createBufferSource();
    source.buffer = item.buffer;
    source.loop = audio.musicLoop;
    source.connect(audio.musicGain);
    source.onended = function () {
      if (audio.music === source) audio.music = null;
    };
    // Before the first press the context stands still: the track begins then.
    source.start();
    audio.music = source;
    audio.musicWaiting = false;
  }

  audio.playMusic = function (handle, loop) {
    audio.stopMusic();
    var item = audio.items[handle];
    if (!item || item.failed || !audio.context) return false;
    audio.musicHandle = handle;
    audio.musicLoop = loop;
    if (item.buffer) startMusic(item);
    else audio.musicWaiting = true;
    return true;
  };

  audio.stopMusic = function () {
    if (audio.music) {
      audio.music.onended = null;
      try { audio.music.stop(); } catch (e) {}
    }
    audio.music = null;
    audio.musicHandle = 0;
    audio.musicWaiting = false;
  };

  audio.setMusicVolume = function (percent) {
    if (audio.musicGain) audio.musicGain.gain.value = percent / 100;
  };
})();
