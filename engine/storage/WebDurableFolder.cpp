// The browser page's data folder: IDBFS mounted over it, loaded from IndexedDB before the
// game starts and saved back after each acknowledged write. FS.syncfs is asynchronous and
// must not run twice at once, so a save asked for while one runs is made once it ends. A
// stored copy that cannot be read is never saved over.

#include <emscripten.h>

#include <string>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/storage/DurableFolder.h"

namespace engine {

namespace {

std::function<void(bool)>& pendingReady() {
  static std::function<void(bool)> ready;
  return ready;
}

std::function<void()>& saveRefused() {
  static std::function<void()> refused;
  return refused;
}

}  // namespace

}  // namespace engine

// Called from the page's script once the stored copy has been read (or could not be).
extern "C" EMSCRIPTEN_KEEPALIVE void vx_durable_folder_loaded(int ok, const char* error) {
  if (!ok)
    engine::logError(std::string("storage: cannot read the stored data folder: ") + error +
                     "; starting empty, and this run's changes are not kept (the stored copy stays as it was)");
  std::function<void(bool)> ready = std::exchange(engine::pendingReady(), {});
  if (ready) ready(ok != 0);
}

extern "C" EMSCRIPTEN_KEEPALIVE void vx_durable_folder_save_failed(const char* error) {
  engine::logError(std::string("storage: cannot save the data folder in the browser: ") + error);
  if (engine::saveRefused()) engine::saveRefused()();
}

// clang-format off
EM_JS(void, vx_durable_folder_open, (const char* folderText), {
  var folder = UTF8ToString(folderText);
  function withText(text, use) {
    var size = lengthBytesUTF8(text) + 1;
    var top = stackSave();
    var p = stackAlloc(size);
    stringToUTF8(text, p, size);
    use(p);
    stackRestore(top);
  }
  /* Nothing is saved before the stored copy has been read whole: saving the empty folder
     would replace it. */
  var saver = { loaded: false, running: false, again: false };
  /* A save lists the files first and reads them once IndexedDB has answered: a file gone
     meanwhile (SQLite removes its WAL when the store closes) fails that save, and the next
     one, which lists them again, is made at once. */
  var failedInARow = 0;
  saver.save = function() {
    if (!saver.loaded) return;
    if (saver.running) { saver.again = true; return; }
    saver.running = true;
    FS.syncfs(false, function(error) {
      saver.running = false;
      failedInARow = error ? failedInARow + 1 : 0;
      if (failedInARow == 1) saver.again = true;
      if (failedInARow == 2) withText(String(error), function(p) { _vx_durable_folder_save_failed(p); });
      if (saver.again) { saver.again = false; saver.save(); }
    });
  };
  /* Whether every acknowledged write is saved (the browser test waits for it). */
  saver.idle = function() { return !saver.running && !saver.again; };
  Module["vxDurable"] = saver;
  /* A hidden page may be closed without a word: the log and analytics go out too. */
  document.addEventListener("visibilitychange", function() {
    if (document.visibilityState == "hidden") saver.save();
  });
  try {
    FS.mount(IDBFS, {}, folder);
  } catch (e) {
    withText("cannot mount " + folder + ": " + e, function(p) { _vx_durable_folder_loaded(0, p); });
    return;
  }
  /* One tab per data folder (WebInstanceLock.cpp reads the answer): two would save their
     own copies over each other. The lock is the browser's, asked for before the stored
     copy is read and held until the page goes or the game lets it go. */
  var waiting = 2;
  var loadError = "";
  function done() {
    if (--waiting > 0) return;
    withText(loadError, function(p) { _vx_durable_folder_loaded(loadError ? 0 : 1, p); });
  }
  var lock = { state: "unavailable", release: null };
  Module["vxInstanceLock"] = lock;
  if (navigator.locks && navigator.locks.request) {
    navigator.locks.request("vantorix:" + folder, { ifAvailable: true }, function(granted) {
      if (!granted) {
        lock.state = "held";
        done();
        return undefined;
      }
      lock.state = "acquired";
      done();
      return new Promise(function(resolve) { lock.release = resolve; });
    }).catch(function() { if (lock.state == "unavailable") done(); });
  } else {
    done();
  }
  FS.syncfs(true, function(error) {
    if (error) loadError = String(error);
    else saver.loaded = true;
    done();
  });
});

EM_JS(void, vx_durable_folder_save, (), {
  if (Module["vxDurable"]) Module["vxDurable"].save();
});

// clang-format on

namespace engine {

void openDurableFolder(const std::filesystem::path& folder, const std::function<void(bool restored)>& ready) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  pendingReady() = ready;
  vx_durable_folder_open(folder.c_str());
}

void keepDurable() { vx_durable_folder_save(); }

void onDurableSaveRefused(const std::function<void()>& refused) { saveRefused() = refused; }

}  // namespace engine
