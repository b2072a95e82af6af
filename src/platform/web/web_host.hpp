#pragma once
#include <string>
#include <vector>

namespace qe {

// What the game needs from the web page it runs in. The player's folder is an
// IndexedDB file system: loaded once before the game starts and written back
// after every change the store makes durable. Outside a browser build every
// call is a no-op and StoreReady() is true.
class WebHost final {
public:
    // Where the player's folder lives in the page's file system.
    static constexpr const char* kStoreDir = "/quillo";

    // The command line the page passes (built by the page from its address).
    static std::vector<std::string> PageArguments();
    // Frames a second the page asks for; 0 leaves the pace to the browser.
    static int PageFrameRate();

    // Mounts the folder and starts reading it from IndexedDB.
    static void MountStore(const std::string& dir);
    // True once the mounted folder has been read (or could not be: the store then starts empty).
    static bool StoreReady();
    // Writes the folder back to IndexedDB; requests made while a write runs are merged into one more.
    static void SyncStore();

    // The game drew its first frame the player can touch.
    static void MarkFirstFrame();
    // A driver run ended: its report (JSON text) goes into the page once the store is written back.
    static void PublishReport(const std::string& reportJson, int exitCode);
};

}  // namespace qe
