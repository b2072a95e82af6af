#pragma once
#include <SDL.h>

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/math.hpp"

namespace qe {

// A named rectangle of an atlas texture, with its sprite defaults.
struct AtlasRegion {
    std::string name;
    SDL_Texture* texture = nullptr;
    SDL_Rect rect{};
    int textureWidth = 1;
    int textureHeight = 1;
    float pixelsPerUnit = 100.0f;
    Vec2 pivot{0.5f, 0.5f};  // 0..1 from the bottom left
    int page = -1;           // lazily loaded atlas page, or -1 when the texture is loaded
};

// Textures and their named regions. Atlases are JSON manifests:
//   {"image": "x.png", "pixelsPerUnit": 100,
//    "regions": {"name": [x, y, w, h], "other": {"rect": [x, y, w, h], "pivot": [0.5, 0], "pixelsPerUnit":
//    50}}}
// A single PNG is one region named after the file (without extension).
// Baked art (tools/bake_art.cpp) adds "size": [w, h] to each page's manifest,
// so its regions are known at once and a page's image loads on first use.
class TextureLibrary {
public:
    explicit TextureLibrary(SDL_Renderer* renderer);
    ~TextureLibrary();
    TextureLibrary(const TextureLibrary&) = delete;
    TextureLibrary& operator=(const TextureLibrary&) = delete;

    // Paths are absolute or relative to the asset root. False with a log line on failure.
    bool LoadAtlas(const std::string& jsonPath);
    bool LoadImage(const std::string& pngPath, std::string regionName = {});
    // Every page manifest (*.json) of <dir>/<density>; images load when a region is first found.
    // False with a log line when the folder has no manifests.
    bool LoadBakedArt(const std::string& dir, const std::string& density);
    // The baked art folder: the QUILLO_ART environment variable, else the build's
    // QUILLO_BAKED_ART_DIR, else empty.
    static std::string BakedArtDir();
    // "2x" for output widths of 1080 pixels or more, else "1x".
    static std::string DensityFor(int outputWidth);
    // Takes a copy of the surface as one region (generated art, tests).
    bool AddSurface(const std::string& regionName, SDL_Surface* surface, float pixelsPerUnit = 100.0f);

    // Starts decoding every page image known now on a worker thread, so no
    // page is decoded inside a frame later (start-up, a loading bar). A page
    // needed before the worker reaches it is decoded on the spot; one the
    // worker is decoding is waited for. Without threads, pages load on first use.
    // Pages beyond the budget of decoded bytes (backgrounds last) are left to load on first use.
    void PreloadPages(size_t budgetBytes = size_t(128) << 20);
    // Makes textures of the pages decoded so far (main thread, cheap); the
    // number of preloaded pages not yet textures. At most `limit` per call, so
    // a frame never makes many large textures.
    int AdoptDecodedPages(int limit = 1);
    // Waits for the worker and makes every preloaded page a texture.
    void FinishPreload();

    // A miss tries assets/art/<name>.png and assets/<name>.png once, then logs once.
    const AtlasRegion* Find(std::string_view name);
    bool Has(std::string_view name) const { return regions_.count(std::string(name)) > 0; }
    void Clear();

private:
    struct Page {
        std::string image;
        SDL_Texture* texture = nullptr;
        bool failed = false;
        size_t bytes = 0;  // decoded size from the manifest
    };
    bool ReadAtlas(const std::string& jsonPath, bool lazy);
    SDL_Texture* PageTexture(int page);
    SDL_Texture* MakeTexture(SDL_Surface* s, const std::string& what);
    static std::string Resolve(const std::string& path);

    struct Preload;
    void StopPreload();

    SDL_Renderer* renderer_;
    std::unique_ptr<Preload> preload_;
    std::vector<SDL_Texture*> textures_;
    std::vector<Page> pages_;
    std::unordered_map<std::string, AtlasRegion> regions_;
    std::set<std::string> missing_;
};

}  // namespace qe
