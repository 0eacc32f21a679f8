// Paints the home screen as the last start drew it, before the interface's module has run: the
// record (written by app/services/home_snapshot.ts) holds the screen's markup and what its
// countdown needs, and is shown only while everything on it still holds. The module draws the
// same screen over it once this frame is on screen (window.__noorviaHomeSnapshot.painted).
// A classic script, run as the parser reaches it; it makes no Intl object, whose first use is slow.
(function () {
  "use strict";
  var RECORD_KEY = "noorvia-home-snapshot";
  var SETTINGS_KEY = "noorvia-desktop-settings";
  var FIRST_FRAME_MARK = "noorvia:first-frame";
  // as long as the module waits for its faces before its own first frame
  var FACE_WAIT_MS = 1500;
  var DIGITS = "٠١٢٣٤٥٦٧٨٩";

  /** The record if it may be shown at `now`, else null. */
  function usable(raw, settings, now, zoneOffset, build) {
    if (!raw || settings === null) return null;
    var r;
    try {
      r = JSON.parse(raw);
    } catch {
      return null;
    }
    if (!r || r.version !== 1 || typeof r.markup !== "string" || !Array.isArray(r.faces))
      return null;
    if (r.settings !== settings || r.zoneOffset !== zoneOffset || r.build !== build) return null;
    if (typeof r.countdownTarget !== "number" || !(now >= r.drawnAt && now < r.validUntil))
      return null;
    return r;
  }

  function pad2(n) {
    return n < 10 ? "0" + n : String(n);
  }

  function countdownText(ms, numerals) {
    var s = Math.max(0, Math.floor(ms / 1000));
    var text =
      pad2(Math.floor(s / 3600)) + ":" + pad2(Math.floor((s % 3600) / 60)) + ":" + pad2(s % 60);
    if (numerals === "latn") return text;
    return text.replace(/[0-9]/g, function (d) {
      return DIGITS[d.charCodeAt(0) - 48];
    });
  }

  var root = document.getElementById("root");
  if (!root || document.visibilityState === "hidden" || typeof FontFace === "undefined") return;
  var record, loads;
  try {
    var entry = document.querySelector('script[type="module"][src]');
    record = usable(
      localStorage.getItem(RECORD_KEY),
      localStorage.getItem(SETTINGS_KEY),
      Date.now(),
      new Date().getTimezoneOffset(),
      entry ? entry.getAttribute("src") : "",
    );
    if (!record) return;
    loads = record.faces.map(function (f) {
      var face = new FontFace(f.family, f.source, f.descriptors);
      document.fonts.add(face);
      return face.load();
    });
  } catch {
    return;
  }

  var state = { drawn: false, marked: false, painted: null };
  window.__noorviaHomeSnapshot = state;
  state.painted = new Promise(function (resolve) {
    var settled = false;
    function done() {
      settled = true;
      document.removeEventListener("visibilitychange", done);
      clearTimeout(timer);
      resolve();
    }
    // without its faces the screen is not drawn early at all: the module's own start follows
    var timer = setTimeout(done, FACE_WAIT_MS);
    document.addEventListener("visibilitychange", done);
    Promise.all(loads).then(function () {
      if (settled) return;
      root.innerHTML = record.markup;
      var value = root.querySelector(".countdown-value");
      if (value)
        value.textContent = countdownText(record.countdownTarget - Date.now(), record.numerals);
      state.drawn = true;
      // the callback of the next frame runs once the frame with the screen has been painted
      requestAnimationFrame(function () {
        requestAnimationFrame(function () {
          if (!state.marked) {
            state.marked = true;
            performance.mark(FIRST_FRAME_MARK);
            console.info(FIRST_FRAME_MARK + " " + Date.now());
          }
          done();
        });
      });
    }, done);
  });
})();
