// The page's side of the game (runs before the program starts).
//  - The settings folder /save lives in IndexedDB: read back before main(), written back after
//    every frame that stored something (Module.tumbrixSync, called by the frame loop) and when
//    the page is hidden.
//  - The game's options: its tables in /data, the leaderboard server of the page's own origin
//    (or ?api=URL), and ?autoplay=N / ?seed=S.
//  - The browser's back gesture acts as the back key; Escape already does.
//  - Module.tumbrixState() gives the game's page state as JSON (tests, tools).

(function () {
  var params = new URLSearchParams(window.location.search);
  var api = params.get("api") || window.location.origin + "/api";
  Module["arguments"] = ["--data", "/data", "--data-dir", "/save", "--api", api];
  // ?autoplay=N lets the autopilot play N levels (demos, benchmarks); ?seed=S fixes the run.
  ["autoplay", "seed"].forEach(function (name) {
    var value = params.get(name);
    if (value && /^\d+$/.test(value)) Module["arguments"].push("--" + name, value);
  });

  var sync = { running: false, again: false, done: 0 };
  Module["tumbrixSync"] = function () {
    if (sync.running) {
      sync.again = true;
      return;
    }
    sync.running = true;
    FS.syncfs(false, function (err) {
      sync.running = false;
      if (err) console.warn("tumbrix: settings not saved to IndexedDB: " + err);
      else sync.done++;
      if (sync.again) {
        sync.again = false;
        Module["tumbrixSync"]();
      }
    });
  };
  // True when every write so far is in IndexedDB.
  Module["tumbrixSynced"] = function () {
    return !sync.running && !sync.again;
  };

  Module["preRun"] = Module["preRun"] || [];
  Module["preRun"].push(function () {
    FS.mkdir("/save");
    FS.mount(IDBFS, {}, "/save");
    addRunDependency("tumbrix-save");
    FS.syncfs(true, function (err) {
      if (err) console.warn("tumbrix: stored settings not read from IndexedDB: " + err);
      removeRunDependency("tumbrix-save");
    });
  });

  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden" && Module["calledRun"]) Module["tumbrixSync"]();
  });
  window.addEventListener("pagehide", function () {
    if (Module["calledRun"]) Module["tumbrixSync"]();
  });

  Module["tumbrixStarted"] = function () {
    var loading = document.getElementById("loading");
    if (loading) loading.style.display = "none";
    Module["startedAt"] = performance.now();
    // The canvas takes its size (at the device pixel ratio) from the page's layout.
    window.dispatchEvent(new Event("resize"));
    history.pushState({ tumbrix: true }, "");
    window.addEventListener("popstate", function () {
      history.pushState({ tumbrix: true }, "");
      Module["_tumbrixBack"]();
    });
  };

  Module["tumbrixState"] = function () {
    if (!Module["tumbrixLoop"]) return null;
    return JSON.parse(UTF8ToString(Module["_tumbrixPageState"](Module["tumbrixLoop"])));
  };
})();
