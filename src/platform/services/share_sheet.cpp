/*
 * Joins text and address with a space, keeps and logs the result, and copies it to the clipboard
 * only while SDL's video subsystem, which the clipboard needs, is running.
 */
#include "platform/services/share_sheet.hpp"

#include <SDL.h>

#include "platform/core/log.hpp"

namespace qe {
namespace {
std::string& Last() {
    static std::string last;
    return last;
}
}  // namespace

const std::string& ShareSheet::LastShared() {
    return Last();
}

void ShareSheet::Share(const std::string& text, const std::string& title, const std::string& url) {
    Last() = text + " " + url;
    Log("share: " + title + ": " + Last());
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(Last().c_str()) != 0)
        LogError(std::string("share: clipboard unavailable: ") + SDL_GetError());
}

}  // namespace qe
