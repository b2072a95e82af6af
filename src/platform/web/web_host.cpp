#include "platform/web/web_host.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdlib>
#include <sstream>

// clang-format off
EM_JS(char*, qe_page_arguments, (), {
    var args = (Module["quilloArguments"] || []).join("\n");
    var n = lengthBytesUTF8(args) + 1;
    var p = _malloc(n);
    stringToUTF8(args, p, n);
    return p;
});

// Fractions are cut, so 59.9 gives 59; values outside 1 to 240, and text that is no number, give
// 0.
EM_JS(int, qe_page_frame_rate, (), {
    var fps = Number(Module["quilloFrameRate"] || 0);
    return (fps >= 1 && fps <= 240) ? Math.floor(fps) : 0;
});

EM_JS(void, qe_mount_store, (const char* dirPtr), {
    var dir = UTF8ToString(dirPtr);
    Module["quilloStore"] = { ready: false, busy: false, again: false, writes: 0, idle: [] };
    try {
        FS.mkdirTree(dir);
        FS.mount(IDBFS, {}, dir);
    } catch (e) {
        console.error("store: cannot mount " + dir + " (" + e + "); progress is kept for this visit only");
        // Ready is set even on failure, or a game waiting for StoreReady would never start.
        Module["quilloStore"].ready = true;
        return;
    }
    FS.syncfs(true, function(err) {
        if (err) console.error("store: cannot read the saved progress (" + err + "); starting empty");
        Module["quilloStore"].ready = true;
    });
});

EM_JS(int, qe_store_ready, (), {
    var s = Module["quilloStore"];
    return s && s.ready ? 1 : 0;
});

// A call before the first read has ended is dropped, because writing then would replace the saved
// files with a folder not yet filled. During a write, calls only set again: three of them cause
// one further write.
EM_JS(void, qe_sync_store, (), {
    var s = Module["quilloStore"];
    if (!s || !s.ready) return;
    if (s.busy) { s.again = true; return; }
    var run = function() {
        s.busy = true;
        s.again = false;
        FS.syncfs(false, function(err) {
            s.busy = false;
            // A file the game removed while the write was under way fails it; the next write sees the
            // folder as it is now. Only a write that keeps failing is worth a word.
            if (err) {
                // The first two failures in a row each trigger another write; the third logs and
                // stops. The count returns to 0 only on success, so a later failure logs without a
                // retry.
                s.failures = (s.failures || 0) + 1;
                if (s.failures < 3) s.again = true;
                else console.error("store: saving to the browser failed (" + err + ")");
            } else {
                s.failures = 0;
                s.writes++;
            }
            if (s.again) { run(); return; }
            // Reached only when no further write is due, after a final failure as well, so a
            // waiting report is shown either way.
            var waiting = s.idle;
            s.idle = [];
            waiting.forEach(function(f) { f(); });
        });
    };
    run();
});

EM_JS(void, qe_mark_first_frame, (), {
    if (Module["quilloFirstFrameMs"] != undefined) return;
    var ms = performance.now();
    Module["quilloFirstFrameMs"] = ms;
    console.log("quillo: first interactive frame at " + ms.toFixed(0) + " ms");
    var el = document.getElementById("first-frame");
    if (el) el.textContent = ms.toFixed(0);
});

// The text is copied into a JavaScript string at once, since show may run after the caller's
// buffer is gone.
EM_JS(void, qe_publish_report, (const char* textPtr, int code), {
    var text = UTF8ToString(textPtr);
    var show = function() {
        var el = document.getElementById("report");
        if (el) el.textContent = text;
        document.title = "quillo: " + (code == 0 ? "done" : "failed " + code);
    };
    var s = Module["quilloStore"];
    // The page tells it is done only once the progress is in IndexedDB: a reload then finds it.
    if (s && (s.busy || s.again)) s.idle.push(show); else show();
});
// clang-format on

namespace qe {

// The page side allocates the buffer with _malloc, so it is freed here once the stream has copied
// it. Arguments are separated by line breaks, and empty ones are dropped.
std::vector<std::string> WebHost::PageArguments() {
    char* p = qe_page_arguments();
    std::vector<std::string> out;
    std::istringstream in(p ? p : "");
    std::free(p);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(line);
    return out;
}

int WebHost::PageFrameRate() {
    return qe_page_frame_rate();
}
void WebHost::MountStore(const std::string& dir) {
    qe_mount_store(dir.c_str());
}
bool WebHost::StoreReady() {
    return qe_store_ready() != 0;
}
void WebHost::SyncStore() {
    qe_sync_store();
}
void WebHost::MarkFirstFrame() {
    qe_mark_first_frame();
}
void WebHost::PublishReport(const std::string& reportJson, int exitCode) {
    qe_publish_report(reportJson.c_str(), exitCode);
}

}  // namespace qe

#else

namespace qe {

std::vector<std::string> WebHost::PageArguments() {
    return {};
}
int WebHost::PageFrameRate() {
    return 0;
}
void WebHost::MountStore(const std::string&) {}
bool WebHost::StoreReady() {
    return true;
}
void WebHost::SyncStore() {}
void WebHost::MarkFirstFrame() {}
void WebHost::PublishReport(const std::string&, int) {}

}  // namespace qe

#endif
