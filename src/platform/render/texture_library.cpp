#include "platform/render/texture_library.hpp"

#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/log.hpp"
#include "platform/core/settings.hpp"

namespace qe {

namespace fs = std::filesystem;

TextureLibrary::~TextureLibrary() {
    Clear();
}

void TextureLibrary::Clear() {
    for (SDL_Texture* t : textures_) SDL_DestroyTexture(t);
    textures_.clear();
    regions_.clear();
    missing_.clear();
}

std::string TextureLibrary::Resolve(const std::string& path) {
    if (path.empty() || fs::path(path).is_absolute() || fs::exists(path)) return path;
    return AssetPath(path);
}

SDL_Texture* TextureLibrary::MakeTexture(SDL_Surface* s, const std::string& what) {
    if (!renderer_) {
        LogError("render: cannot make a texture for " + what + " without a renderer");
        return nullptr;
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    if (!t) {
        LogError("render: texture for " + what + " failed: " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    textures_.push_back(t);
    return t;
}

bool TextureLibrary::AddSurface(const std::string& regionName, SDL_Surface* surface, float pixelsPerUnit) {
    if (!surface) return false;
    SDL_Texture* t = MakeTexture(surface, regionName);
    if (!t) return false;
    AtlasRegion r;
    r.name = regionName;
    r.texture = t;
    r.rect = {0, 0, surface->w, surface->h};
    r.textureWidth = surface->w;
    r.textureHeight = surface->h;
    r.pixelsPerUnit = pixelsPerUnit;
    regions_[regionName] = r;
    return true;
}

bool TextureLibrary::LoadImage(const std::string& pngPath, std::string regionName) {
    std::string path = Resolve(pngPath);
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) {
        LogError("render: cannot load image " + path + ": " + IMG_GetError());
        return false;
    }
    if (regionName.empty()) regionName = fs::path(pngPath).stem().string();
    bool ok = AddSurface(regionName, s);
    SDL_FreeSurface(s);
    return ok;
}

namespace {
bool ReadRect(const nlohmann::json& j, SDL_Rect& r) {
    if (!j.is_array() || j.size() != 4) return false;
    for (auto& v : j)
        if (!v.is_number()) return false;
    r = {j[0].get<int>(), j[1].get<int>(), j[2].get<int>(), j[3].get<int>()};
    return r.w > 0 && r.h > 0;
}
}  // namespace

bool TextureLibrary::LoadAtlas(const std::string& jsonPath) {
    std::string path = Resolve(jsonPath);
    nlohmann::json j;
    try {
        std::ifstream in(path);
        if (!in) {
            LogError("render: cannot open atlas " + path);
            return false;
        }
        j = nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        LogError("render: atlas " + path + " is not valid JSON: " + e.what());
        return false;
    }
    if (!j.is_object() || !j.contains("image") || !j["image"].is_string()) {
        LogError("render: atlas " + path + " needs an \"image\" string");
        return false;
    }
    fs::path imagePath = fs::path(path).parent_path() / j["image"].get<std::string>();
    SDL_Surface* s = IMG_Load(imagePath.string().c_str());
    if (!s) {
        LogError("render: atlas " + path + ": cannot load " + imagePath.string() + ": " + IMG_GetError());
        return false;
    }
    int tw = s->w, th = s->h;
    SDL_Texture* tex = MakeTexture(s, path);
    SDL_FreeSurface(s);
    if (!tex) return false;

    float ppu = j.value("pixelsPerUnit", 100.0f);
    if (!(ppu > 0)) ppu = 100.0f;
    auto regs = j.find("regions");
    if (regs == j.end() || !regs->is_object()) {
        LogError("render: atlas " + path + " has no \"regions\" object");
        return false;
    }
    for (auto it = regs->begin(); it != regs->end(); ++it) {
        AtlasRegion r;
        r.name = it.key();
        r.texture = tex;
        r.textureWidth = tw;
        r.textureHeight = th;
        r.pixelsPerUnit = ppu;
        const nlohmann::json& v = it.value();
        bool ok = false;
        if (v.is_array()) {
            ok = ReadRect(v, r.rect);
        } else if (v.is_object() && v.contains("rect")) {
            ok = ReadRect(v["rect"], r.rect);
            if (auto p = v.find("pivot");
                p != v.end() && p->is_array() && p->size() == 2 && (*p)[0].is_number() && (*p)[1].is_number())
                r.pivot = {(*p)[0].get<float>(), (*p)[1].get<float>()};
            if (auto p = v.find("pixelsPerUnit"); p != v.end() && p->is_number() && p->get<float>() > 0)
                r.pixelsPerUnit = p->get<float>();
        }
        if (ok && (r.rect.x < 0 || r.rect.y < 0 || r.rect.x + r.rect.w > tw || r.rect.y + r.rect.h > th))
            ok = false;
        if (!ok) {
            LogError("render: atlas " + path + ": region \"" + r.name +
                     "\" needs [x, y, w, h] inside the image");
            continue;
        }
        regions_[r.name] = r;
    }
    return true;
}

const AtlasRegion* TextureLibrary::Find(std::string_view name) {
    std::string key(name);
    if (auto it = regions_.find(key); it != regions_.end()) return &it->second;
    if (key.empty() || missing_.count(key)) return nullptr;
    for (const std::string& candidate : {AssetPath("art/" + key + ".png"), AssetPath(key + ".png")}) {
        std::error_code ec;
        if (fs::exists(candidate, ec) && LoadImage(candidate, key)) return &regions_[key];
    }
    missing_.insert(key);
    LogError("render: no sprite or atlas region named \"" + key + "\"");
    return nullptr;
}

}  // namespace qe
