#include "platform/services/browser.hpp"

#include <SDL.h>

#include <cstring>

#include "platform/core/log.hpp"

namespace qe {
namespace {
std::string& Last() {
    static std::string last;
    return last;
}
bool HasDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
}
}  // namespace

bool Browser::IsWebAddress(const std::string& url) {
    if (url.size() > 2048) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c >= 0x7f) return false;
    return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}

const std::string& Browser::LastOpened() {
    return Last();
}

bool Browser::OpenURL(const std::string& url) {
    if (!IsWebAddress(url)) {
        LogError("browser: \"" + url.substr(0, 200) + "\" is not a web address; nothing opened");
        return false;
    }
    Last() = url;
    if (!HasDisplay()) {
        Log("browser: " + url);
        return true;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        LogError("browser: cannot open " + url + ": " + SDL_GetError());
        return false;
    }
    Log("browser: opened " + url);
    return true;
}

}  // namespace qe
