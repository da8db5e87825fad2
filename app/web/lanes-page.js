// The page around the game: checks for WebGL 2, shows the download, mounts the save's storage,
// turns the query string into the game's flags, and unlocks and pauses audio as browsers require.
"use strict";

(function () {
  const overlay = document.getElementById("overlay");
  const fill = document.getElementById("fill");
  const message = document.getElementById("message");

  function showProblem(text) {
    overlay.classList.remove("hidden");
    document.getElementById("bar").style.display = "none";
    message.textContent = text;
  }

  const probe = document.createElement("canvas");
  if (!probe.getContext("webgl2")) {
    showProblem("Lanes needs WebGL 2, which this browser does not offer. Try a current Chrome, Firefox or Safari.");
    return;
  }

  // ?autoplay&seed=1&runs=1 -> --autoplay --seed 1 --runs 1. Only these names are passed on; the
  // game's command line checks the values.
  function flagsFromQuery(query) {
    const params = new URLSearchParams(query);
    const args = [];
    for (const name of ["seed", "runs", "frames", "skill"]) {
      if (params.has(name)) args.push("--" + name, params.get(name) || "");
    }
    if (params.has("autoplay")) {
      args.push("--autoplay");
      // A counted pilot run is a bot: it plays headless, as fast as it can, and reports each run,
      // from a save in memory unless "save" asks it to play on the page's own.
      if (params.has("runs")) args.push("--headless", "--report", "json");
      if (params.has("save")) args.push("--data-dir", "/save");
    }
    return args;
  }

  // Browsers start audio suspended until the player touches the page; the game's OpenAL makes its
  // AudioContext inside the module, so the page keeps a list of those it makes.
  const audioContexts = [];
  const NativeAudioContext = window.AudioContext || window.webkitAudioContext;
  if (NativeAudioContext) {
    const Tracked = function (options) {
      const context = new NativeAudioContext(options);
      audioContexts.push(context);
      return context;
    };
    Tracked.prototype = NativeAudioContext.prototype;
    window.AudioContext = Tracked;
    window.webkitAudioContext = Tracked;
  }
  function resumeAudio() {
    if (document.hidden) return;
    for (const context of audioContexts) if (context.state === "suspended") context.resume();
  }
  for (const type of ["touchstart", "touchend", "mousedown", "keydown"]) {
    window.addEventListener(type, resumeAudio, { capture: true, passive: true });
  }
  document.addEventListener("visibilitychange", function () {
    if (document.hidden) {
      for (const context of audioContexts) if (context.state === "running") context.suspend();
    } else {
      resumeAudio();
    }
  });

  window.Module = {
    canvas: document.getElementById("canvas"),
    lanesAudioContexts: audioContexts,
    arguments: flagsFromQuery(window.location.search),
    preRun: [function () {
      // The save lives in IndexedDB; it is loaded before the game starts.
      const FS = Module.FS;
      // IDBFS aborts the whole module where there is no IndexedDB at all: ask first.
      if (!window.indexedDB) {
        Module["lanesStorageProblem"] = "this browser gives the page no IndexedDB (a private window?)";
        return;
      }
      try {
        FS.mkdir("/save");
        FS.mount(FS.filesystems.IDBFS, {}, "/save");
      } catch (error) {
        Module["lanesStorageProblem"] = "the storage folder cannot be mounted: " + error;
        return;
      }
      Module.addRunDependency("lanes-save");
      FS.syncfs(true, function (error) {
        if (error) Module["lanesStorageProblem"] = "IndexedDB is not available: " + error;
        Module.removeRunDependency("lanes-save");
      });
    }],
    setStatus: function (text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
      if (m) fill.style.width = (100 * Number(m[1]) / Number(m[2])).toFixed(1) + "%";
    },
    lanesFirstFrame: function () {
      overlay.classList.add("hidden");
      Module["lanesFirstFrameMs"] = performance.now();
      console.log("lanes: first frame " + performance.now().toFixed(0) + " ms after the page began loading");
    },
    lanesNoWebGL: function () {
      showProblem("Lanes needs WebGL 2, which this browser did not give. Try a current Chrome, Firefox or Safari.");
    },
    lanesFinished: function (code) {
      Module["lanesExitCode"] = code;
      console.log("lanes: finished (" + code + ")");
    },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
  };

  const script = document.createElement("script");
  script.src = "lanes.js";
  script.onerror = function () { showProblem("The game could not be downloaded. Reload the page to try again."); };
  document.body.appendChild(script);
})();
