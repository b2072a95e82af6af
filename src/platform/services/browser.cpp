#include "platform/services/browser.hpp"

#include <SDL.h>

#include <cstring>

#include "platform/core/log.hpp"
#include "platform/core/settings.hpp"

namespace qe {
namespace {
std::string gLast;

bool HeadlessVideo() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) driver = SDL_getenv("SDL_VIDEODRIVER");
    return !driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0;
}

std::string StringSetting(const char* key, const char* def) {
    const auto& s = Settings::Section("services");
    return s.contains(key) && s[key].is_string() ? s[key].get<std::string>() : std::string(def);
}
}  // namespace

void Browser::Open(const std::string& url) {
    gLast = url;
    if (url.empty()) return;
    Log("browser: open " + url);
    if (HeadlessVideo()) return;
    // A desktop may have no handler for a store address: worth a line, not an error.
    if (SDL_OpenURL(url.c_str()) != 0) Log("browser: nothing opened " + url + ": " + SDL_GetError());
}

const std::string& Browser::LastOpened() {
    return gLast;
}
void Browser::ResetForTest() {
    gLast.clear();
}

std::string Browser::StoreUrl() {
    std::string url = StringSetting("store_url", "");
    if (!url.empty()) return url;
    return "market://details?id=" + StringSetting("package_id", "com.quillo.pin");
}

}  // namespace qe
