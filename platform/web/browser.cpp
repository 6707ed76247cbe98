// browser.cpp -- the page around the game: its clock, its naps, and what it is told
#include "platform/web/browser.h"

#include <emscripten.h>

#include <string>

#include "platform/screen.h"

namespace platform::web::browser {
namespace {

// The page's side is JavaScript, which clang-format would mangle.
// clang-format off

// A timer set from a timer's callback is held back to 4 ms after a few rounds: every nap
// ends through a message instead, which is never held back.
EM_ASYNC_JS(void, js_nap_until, (double deadline, int precise, int for_input), {
  if (!Module.juegoNap) {
    const channel = new MessageChannel();
    Module.juegoNap = { channel, done: null, wakeOnInput: false };
    channel.port1.onmessage = () => Module.juegoNap.done();
  }
  const nap = Module.juegoNap;
  const turn = () => new Promise((resolve) => {
    nap.done = resolve;
    nap.channel.port2.postMessage(0);
  });
  // Timers count whole milliseconds and end a little after their time, seldom before; short
  // turns are exact but keep the processor busy. A precise nap sleeps while at least half a
  // millisecond is left, and turns only through the rest: it ends within half a
  // millisecond of its deadline, which the next wait, counted from that deadline, takes
  // back. Any other nap sleeps its last millisecond through.
  const left = deadline - performance.now();
  const rest = !precise ? Math.ceil(left) : left > 1.5 ? Math.floor(left - 0.5) : left > 0.5 ? 1 : 0;
  if (rest > 0) {
    await new Promise((resolve) => {
      const timer = setTimeout(() => nap.channel.port2.postMessage(0), rest);
      nap.done = resolve;
      nap.wakeOnInput = for_input ? () => {
        clearTimeout(timer);
        nap.channel.port2.postMessage(0);
      } : false;
    });
    nap.wakeOnInput = false;
  } else if (!precise) {
    await turn();  // the page gets its turn even when the wait is already over
  }
  if (!precise) return;
  while (performance.now() < deadline) await turn();
});

EM_JS(void, js_wake_for_input, (), {
  const nap = Module.juegoNap;
  if (nap && nap.wakeOnInput) {
    const wake = nap.wakeOnInput;
    nap.wakeOnInput = false;
    wake();
  }
});

EM_JS(double, js_local_time_of_day_ms, (), {
  const now = new Date();
  return ((now.getHours() * 60 + now.getMinutes()) * 60 + now.getSeconds()) * 1000 +
         now.getMilliseconds();
});

EM_JS(int, js_picture_pending, (), { return Module.juegoFrameQueued ? 1 : 0; });

EM_JS(void, js_show_picture, (const std::uint32_t* rgba, int width, int height), {
  Module.juegoFrameQueued = true;
  requestAnimationFrame(() => {
    Module.juegoFrameQueued = false;
    const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    Module.juegoShow(new ImageData(pixels, width, height));  // the page scales it to the canvas
    if (Module.onPicture) Module.onPicture();
  });
});

EM_JS(void, js_canvas_size, (double* width, double* height), {
  const box = Module.canvas.getBoundingClientRect();
  HEAPF64[width >> 3] = box.width;
  HEAPF64[height >> 3] = box.height;
});

EM_JS(int, js_audio_sample_rate, (), {
  const audio = Module.audioContext;
  return audio && audio.state !== "closed" ? audio.sampleRate : 0;
});

// Blocks follow each other on the audio clock; after a silence (or a stall that left the
// chain behind) a new chain starts a little ahead of the clock.
EM_JS(void, js_play_samples, (const float* samples, int count), {
  const audio = Module.audioContext;
  if (!audio) return;
  const ahead = 0.03;
  let when = Module.juegoAudioNext || 0;
  if (when < audio.currentTime + 0.005 || when > audio.currentTime + 1) when = audio.currentTime + ahead;
  const buffer = audio.createBuffer(1, count, audio.sampleRate);
  buffer.copyToChannel(HEAPF32.subarray(samples >> 2, (samples >> 2) + count), 0);
  const source = audio.createBufferSource();
  source.buffer = buffer;
  source.connect(audio.destination);
  source.start(when);
  Module.juegoAudioNext = when + count / audio.sampleRate;
  if (Module.onAudioBlock) Module.onAudioBlock(when, buffer);
});

EM_JS(void, js_report_tone, (int frequency, double start, double end), {
  if (Module.onTone) Module.onTone(frequency, start, end);
});

EM_JS(void, js_report_wait, (double begun, double deadline, double ended), {
  if (Module.onWait) Module.onWait(begun, deadline, ended);
});

// Files are kept as IDBFS keeps them (one database a folder, one entry a path), but one
// file at a time: a whole folder's sync would wait, and fsync would start one. A database
// at another version is opened at the version it has; one without the files' store gets it.
EM_JS(void, js_prepare_storage, (), {
  if (Module.juegoOpenDatabase) return;
  const name = IDBFS.DB_STORE_NAME;
  Module.juegoOpenDatabase = (folder) => new Promise((resolve, reject) => {
    if (IDBFS.dbs[folder]) return resolve(IDBFS.dbs[folder]);
    const open = (version) => {
      const request = version ? indexedDB.open(folder, version) : indexedDB.open(folder);
      request.onupgradeneeded = () => {
        const db = request.result;
        const files = db.objectStoreNames.contains(name) ? request.transaction.objectStore(name)
                                                         : db.createObjectStore(name);
        if (!files.indexNames.contains("timestamp")) files.createIndex("timestamp", "timestamp", { unique: false });
      };
      request.onsuccess = () => {
        const db = request.result;
        if (!db.objectStoreNames.contains(name)) {
          db.close();
          return attempt(db.version + 1);
        }
        // Another page that needs another version gets it: this one opens it again.
        db.onversionchange = () => {
          db.close();
          delete IDBFS.dbs[folder];
        };
        IDBFS.dbs[folder] = db;
        resolve(db);
      };
      request.onerror = (event) => {
        event.preventDefault();
        if (version && request.error && request.error.name === "VersionError") return attempt(0);
        reject(request.error);
      };
    };
    const attempt = (version) => {
      try {
        open(version);
      } catch (error) {
        reject(error);
      }
    };
    attempt(IDBFS.DB_VERSION);
  });
  // The stored entry into the file, or the reason it could not be read.
  Module.juegoLoadEntry = (folder, path) => {
    const reason = (error) => String((error && error.message) || error || "no hay almacenamiento");
    return Module.juegoOpenDatabase(folder).then((db) => new Promise((resolve) => {
      const store = db.transaction([IDBFS.DB_STORE_NAME], "readonly").objectStore(IDBFS.DB_STORE_NAME);
      IDBFS.loadRemoteEntry(store, path, (error, entry) => {
        if (error) return resolve(reason(error));
        // Only a file is taken: an entry of any other kind is replaced by the next save.
        if (entry && FS.isFile(entry.mode) && ArrayBuffer.isView(entry.contents)) {
          IDBFS.storeLocalEntry(path, entry, () => {});
        }
        resolve(null);
      });
    })).catch(reason);
  };
  // A file another page of the site stored is taken at once (unless this page holds it), so
  // that a save this page can't lock first (when it is closing) still keeps the other's.
  if (typeof BroadcastChannel === "undefined") return;
  Module.juegoStored = new BroadcastChannel("zurpiloneros");
  Module.juegoStored.onmessage = (event) => {
    const { folder, path } = event.data;
    if (!(Module.juegoLocks && Module.juegoLocks[path])) Module.juegoLoadEntry(folder, path);
  };
});

EM_ASYNC_JS(void, js_load_stored_file, (const char* folder_c, const char* path_c), {
  Module.juegoStorageError = await Module.juegoLoadEntry(UTF8ToString(folder_c), UTF8ToString(path_c));
});

// One transaction for one file, started at once: it commits even when the page is closing.
EM_JS(void, js_store_file, (const char* folder_c, const char* path_c, const char* name_c), {
  const folder = UTF8ToString(folder_c);
  const path = UTF8ToString(path_c);
  const name = UTF8ToString(name_c);
  const fail = (reason) => Module.juegoFatal("Error de fichero: no se pudo guardar \"" + name +
                                             "\" en el navegador (" + reason + ").");
  const db = IDBFS.dbs[folder];
  if (!db) return fail(Module.juegoStorageError || "no hay almacenamiento");
  try {
    const transaction = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
    Module.juegoStoring = new Promise((settled) => {
      transaction.oncomplete = () => {
        if (Module.juegoStored) Module.juegoStored.postMessage({ folder, path });
        if (Module.onStored) Module.onStored(name);
        settled();
      };
      transaction.onabort = () => {
        fail(String(transaction.error || "cancelado"));
        settled();
      };
    });
    IDBFS.loadLocalEntry(path, (error, entry) => {
      if (error) return fail(String(error.message || error));
      const store = transaction.objectStore(IDBFS.DB_STORE_NAME);
      IDBFS.storeRemoteEntry(store, path, entry, () => {});
    });
    if (transaction.commit) transaction.commit();
  } catch (error) {
    fail(String(error.message || error));
  }
});

// Pages of the site hold a file in turn (Web Locks): one that goes away lets go of it.
EM_ASYNC_JS(void, js_lock_file, (const char* path_c), {
  const path = UTF8ToString(path_c);
  if (!navigator.locks) return;
  Module.juegoLocks = Module.juegoLocks || {};
  // A browser that refuses the lock (a page of no origin) saves without it.
  await new Promise((held) => {
    navigator.locks.request("zurpiloneros " + path, () => new Promise((release) => {
      Module.juegoLocks[path] = release;
      held();
    })).catch(held);
  });
});

EM_ASYNC_JS(void, js_wait_for_store, (), {
  await Module.juegoStoring;
});

EM_JS(void, js_unlock_file, (const char* path_c), {
  const path = UTF8ToString(path_c);
  const release = Module.juegoLocks && Module.juegoLocks[path];
  if (!release) return;
  delete Module.juegoLocks[path];
  release();
});

// The page's audio runs unless a pause holds it or the speaker rests.
EM_JS(void, js_stop_sound, (int rest, int stop), {
  const stops = Module.juegoSoundStops || (Module.juegoSoundStops = { held: false, resting: false });
  stops[rest ? "resting" : "held"] = stop !== 0;
  const audio = Module.audioContext;
  if (!audio || audio.state === "closed") return;
  if (stops.held || stops.resting) {
    if (audio.state === "running") audio.suspend();
  } else if (audio.state === "suspended") {
    audio.resume();
  }
});

EM_JS(int, js_mouse_catches_clicks, (), { return Module.juegoCatchClicks ? 1 : 0; });

EM_JS(void, js_on_visibility_change, (), {
  document.addEventListener("visibilitychange", () => _juego_visibility_changed(document.hidden ? 1 : 0));
});

EM_JS(void, js_on_page_hide, (), {
  // The game quits within the call, and exit ends it by throwing ExitStatus: the program's
  // end, not an error of the page.
  addEventListener("pagehide", () => {
    try {
      _juego_page_hidden();
    } catch (error) {
      if (!(error instanceof ExitStatus)) throw error;
    }
  });
});

EM_JS(void, js_show_fatal_message, (const char* message), {
  Module.juegoFatal(UTF8ToString(message));
});

// clang-format on

void (*page_hide_callback)() = nullptr;
void (*visibility_callback)(bool hidden) = nullptr;

std::string FolderOf(std::string_view path) {
  return std::string(path.substr(0, path.rfind('/')));
}

}  // namespace

double NowMs() {
  return emscripten_get_now();
}

double LocalTimeOfDayMs() {
  return js_local_time_of_day_ms();
}

void NapUntil(double deadline_ms, bool precise, bool for_input) {
  js_nap_until(deadline_ms, precise, for_input);
}

void WakeForInput() {
  js_wake_for_input();
}

void ShowPicture(const std::uint32_t* rgba) {
  js_show_picture(rgba, kScreenWidth, kScreenHeight);
}

bool PicturePending() {
  return js_picture_pending() != 0;
}

void CanvasSize(double& width, double& height) {
  js_canvas_size(&width, &height);
}

int AudioSampleRate() {
  return js_audio_sample_rate();
}

void PlaySamples(const float* samples, int count) {
  js_play_samples(samples, count);
}

void ReportTone(std::uint16_t frequency, std::uint64_t start, std::uint64_t end) {
  js_report_tone(frequency, static_cast<double>(start), static_cast<double>(end));
}

void ReportWait(double begun_ms, double deadline_ms, double ended_ms) {
  js_report_wait(begun_ms, deadline_ms, ended_ms);
}

void LoadStoredFile(std::string_view path) {
  js_prepare_storage();
  js_load_stored_file(FolderOf(path).c_str(), std::string(path).c_str());
}

void StoreFile(std::string_view path, std::string_view name) {
  js_store_file(FolderOf(path).c_str(), std::string(path).c_str(), std::string(name).c_str());
}

void LockStoredFile(std::string_view path) {
  js_lock_file(std::string(path).c_str());
}

void UnlockStoredFile(std::string_view path, bool when_stored) {
  if (when_stored) js_wait_for_store();
  js_unlock_file(std::string(path).c_str());
}

void HoldSound(bool hold) {
  js_stop_sound(0, hold ? 1 : 0);
}

void RestSound(bool rest) {
  js_stop_sound(1, rest ? 1 : 0);
}

bool MouseCatchesClicks() {
  return js_mouse_catches_clicks() != 0;
}

void OnVisibilityChange(void (*callback)(bool hidden)) {
  visibility_callback = callback;
  js_on_visibility_change();
}

void OnPageHide(void (*callback)()) {
  page_hide_callback = callback;
  js_on_page_hide();
}

void ShowFatalMessage(std::string_view utf8) {
  js_show_fatal_message(std::string(utf8).c_str());
}

}  // namespace platform::web::browser

// Called by the page's visibilitychange listener.
extern "C" EMSCRIPTEN_KEEPALIVE void juego_visibility_changed(int hidden) {
  platform::web::browser::visibility_callback(hidden != 0);
}

// Called by the page's pagehide listener.
extern "C" EMSCRIPTEN_KEEPALIVE void juego_page_hidden() {
  platform::web::browser::page_hide_callback();
}
