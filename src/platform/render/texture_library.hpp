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
};

// Textures and their named regions. Atlases are JSON manifests:
//   {"image": "x.png", "pixelsPerUnit": 100,
//    "regions": {"name": [x, y, w, h], "other": {"rect": [x, y, w, h], "pivot": [0.5, 0], "pixelsPerUnit":
//    50}}}
// A single PNG is one region named after the file (without extension).
class TextureLibrary {
  public:
    explicit TextureLibrary(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextureLibrary();
    TextureLibrary(const TextureLibrary&) = delete;
    TextureLibrary& operator=(const TextureLibrary&) = delete;

    // Paths are absolute or relative to the asset root. False with a log line on failure.
    bool LoadAtlas(const std::string& jsonPath);
    bool LoadImage(const std::string& pngPath, std::string regionName = {});
    // Takes a copy of the surface as one region (generated art, tests).
    bool AddSurface(const std::string& regionName, SDL_Surface* surface, float pixelsPerUnit = 100.0f);

    // A miss tries assets/art/<name>.png and assets/<name>.png once, then logs once.
    const AtlasRegion* Find(std::string_view name);
    bool Has(std::string_view name) const { return regions_.count(std::string(name)) > 0; }
    void Clear();

  private:
    SDL_Texture* MakeTexture(SDL_Surface* s, const std::string& what);
    static std::string Resolve(const std::string& path);

    SDL_Renderer* renderer_;
    std::vector<SDL_Texture*> textures_;
    std::unordered_map<std::string, AtlasRegion> regions_;
    std::set<std::string> missing_;
};

}  // namespace qe
