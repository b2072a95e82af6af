/*
 * Checks an address, remembers it and passes it to SDL when there is a display to show it on.
 * Refused addresses are neither remembered nor opened.
 */
#include "platform/services/browser.hpp"

#include <SDL.h>

#include <cstring>

#include "platform/core/log.hpp"
#include "platform/core/settings.hpp"

namespace qe {
namespace {
std::string& Last() {
    static std::string last;
    return last;
}
// SDL returns null while no video driver is initialised, which counts as having no display, like
// the dummy and offscreen drivers.
bool HasDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
}
// Accepts 1 to 2048 bytes from 0x21 to 0x7e. Spaces, control characters and raw UTF-8 are refused,
// so such characters must arrive percent-encoded.
bool Printable(const std::string& url) {
    if (url.empty() || url.size() > 2048) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c >= 0x7f) return false;
    return true;
}
bool IsStoreAddress(const std::string& url) { return Printable(url) && url.rfind("market://", 0) == 0; }
std::string StringSetting(const char* key, const char* def) {
    const auto& s = Settings::Section("services");
    return s.contains(key) && s[key].is_string() ? s[key].get<std::string>() : std::string(def);
}
}  // namespace

bool Browser::IsWebAddress(const std::string& url) {
    return Printable(url) && (url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0);
}

const std::string& Browser::LastOpened() { return Last(); }
void Browser::ResetForTest() { Last().clear(); }

bool Browser::OpenURL(const std::string& url) {
    const bool store = IsStoreAddress(url);
    if (!store && !IsWebAddress(url)) {
        LogError("browser: \"" + url.substr(0, 200) + "\" is not a web address; nothing opened");
        return false;
    }
    // Stored before the attempt, so LastOpened also reports an address that SDL then failed to
    // open.
    Last() = url;
    if (!HasDisplay()) {
        Log("browser: " + url);
        return true;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        // A desktop has no handler for a store address: worth a line, not an error.
        if (store)
            Log("browser: nothing opened " + url + ": " + SDL_GetError());
        else
            LogError("browser: cannot open " + url + ": " + SDL_GetError());
        return false;
    }
    Log("browser: opened " + url);
    return true;
}

// An empty or non-text store_url counts as unset and leads to the package address.
std::string Browser::StoreUrl() {
    std::string url = StringSetting("store_url", "");
    if (!url.empty()) return url;
    return "market://details?id=" + StringSetting("package_id", "com.quillo.pin");
}

}  // namespace qe
