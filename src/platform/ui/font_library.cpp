/*
 * Finds font files and keeps one open font per requested name and pixel size. Get looks in the
 * cache first, and on a miss starts SDL_ttf if needed, resolves the name to a path and opens it.
 * The library owns the fonts, so pointers from Get are valid only until Clear or program exit.
 */
#include "platform/ui/font_library.hpp"

#include <algorithm>
#include <filesystem>
#include <set>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/core/settings.hpp"

namespace qe {

namespace fs = std::filesystem;

std::map<std::pair<std::string, int>, TTF_Font*>& FontLibrary::Cache() {
    // Closes the fonts at exit; SDL_ttf itself is never shut down before that.
    struct Owned {
        std::map<std::pair<std::string, int>, TTF_Font*> fonts;
        ~Owned() {
            for (auto& [k, f] : fonts)
                if (f) TTF_CloseFont(f);
        }
    };
    static Owned cache;
    return cache.fonts;
}

namespace {
bool IsFontFile(const fs::path& p) {
    std::string e = p.extension().string();
    return e == ".ttf" || e == ".otf" || e == ".woff2" || e == ".TTF" || e == ".OTF";
}
std::string Named(const std::string& name) {
    if (name.empty()) return {};
    std::error_code ec;
    if (fs::path(name).is_absolute() && fs::exists(name, ec)) return name;
    // The empty suffix comes first so a name that already has its extension matches as given.
    // "Title" is tried as is, then as "Title.ttf", "Title.otf" and "Title.woff2".
    for (const char* ext : {"", ".ttf", ".otf", ".woff2"}) {
        std::string p = AssetPath("fonts/" + name + ext);
        if (fs::is_regular_file(p, ec)) return p;
    }
    return {};
}
}  // namespace

std::string FontLibrary::Resolve(const std::string& name) {
    if (std::string p = Named(name); !p.empty()) return p;
    if (std::string p = Named(Settings::Section("render").value("defaultFont", std::string())); !p.empty())
        return p;
    std::error_code ec;
    std::vector<std::string> found;
    // The error code overloads make a missing fonts folder an empty result instead of an
    // exception.
    for (auto it = fs::directory_iterator(AssetPath("fonts"), ec); !ec && it != fs::directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec) && IsFontFile(it->path())) found.push_back(it->path().string());
    // Directory order is unspecified; sorting makes the same fallback font come up on each run.
    std::sort(found.begin(), found.end());
    if (!found.empty()) return found.front();
    for (const char* p : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                          "/usr/share/fonts/TTF/DejaVuSans.ttf", "/usr/share/fonts/dejavu/DejaVuSans.ttf"})
        if (fs::is_regular_file(p, ec)) return p;
    return {};
}

TTF_Font* FontLibrary::Get(const std::string& name, int pixelSize) {
    // Clamped before the key is built, so sizes 600 and 512 share one entry.
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto key = std::make_pair(name, pixelSize);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    static bool ttfFailed = false;
    // A failed start is remembered, so it is neither retried nor logged again.
    if (!TTF_WasInit() && !ttfFailed && TTF_Init() != 0) {
        ttfFailed = true;
        LogError(std::string("ui: SDL_ttf failed to start: ") + TTF_GetError());
    }
    TTF_Font* font = nullptr;
    if (!ttfFailed) {
        // Each path is reported once, though every size of a broken font arrives here separately.
        static std::set<std::string> reported;
        std::string path = Resolve(name);
        if (path.empty()) {
            if (reported.insert("\x01none").second) LogError("ui: no font found; text will not be drawn");
        } else {
            font = TTF_OpenFont(path.c_str(), pixelSize);
            if (!font && reported.insert(path).second)
                LogError("ui: cannot open font " + path + ": " + TTF_GetError());
        }
    }
    // Null is stored too, so a failed lookup is not repeated on every call; Clear makes it try
    // again.
    cache[key] = font;
    return font;
}

void FontLibrary::Clear() {
    for (auto& [k, f] : Cache())
        if (f) TTF_CloseFont(f);
    Cache().clear();
}

}  // namespace qe
