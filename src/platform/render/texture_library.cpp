/*
 * Loads pictures from atlases and single images and hands out named regions of their textures.
 * Baked atlases are read lazily: their regions are registered at once, while the page image waits
 * until Find needs it or a preload supplies it. PreloadPages starts a worker that only decodes
 * images into surfaces; AdoptDecodedPages, FinishPreload and Find turn pages into textures on the
 * calling thread through PageTexture. An atomic state per slot decides which thread decodes a
 * page. Clear stops the worker before dropping textures, pages and regions.
 */
#include "platform/render/texture_library.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/core/log.hpp"
#include "platform/core/settings.hpp"

namespace qe {

namespace fs = std::filesystem;

// Pages decoded on a worker thread. Each slot is claimed once, by the worker
// or by the main thread when it needs the page first.
struct TextureLibrary::Preload {
    // A slot goes from untouched through decoding and decoded to taken when the worker gets it
    // first, or straight from untouched to taken when the caller does.
    enum State : int { kUntouched, kDecoding, kDecoded, kTaken };
    struct Slot {
        std::string image;
        std::atomic<int> state{kUntouched};
        SDL_Surface* surface = nullptr;  // written before state becomes kDecoded
    };
    std::unique_ptr<Slot[]> slots;
    size_t count = 0;
    std::vector<size_t> order;  // the worker's order
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable decoded;
    std::thread worker;

    // Runs on the worker and touches only the slots, never the renderer or the page list. The stop
    // flag is read between pages, so a decode already under way runs to its end.
    void Run() {
        for (size_t n = 0; n < order.size() && !stop; ++n) {
            const size_t i = order[n];
            if (slots[i].image.empty()) continue;
            int expected = kUntouched;
            // The exchange succeeds for one thread only, so a page the caller has claimed is
            // passed over.
            if (!slots[i].state.compare_exchange_strong(expected, kDecoding)) continue;
            // A failed load leaves null here but still counts as decoded, so that a waiting Take
            // wakes up.
            slots[i].surface = IMG_Load(slots[i].image.c_str());
            {
                // Changing the state under the mutex keeps Take from missing the notification
                // between testing its condition and going to sleep.
                std::lock_guard<std::mutex> lock(mutex);
                slots[i].state = kDecoded;
            }
            decoded.notify_all();
        }
    }
    // The page's decoded surface (the caller owns it), decoding it here when the
    // worker has not started on it; null when it does not decode.
    SDL_Surface* Take(size_t i) {
        Slot& s = slots[i];
        int expected = kUntouched;
        if (s.state.compare_exchange_strong(expected, kTaken)) return nullptr;  // the caller decodes it
        std::unique_lock<std::mutex> lock(mutex);
        // The worker is already on this page, so waiting for it avoids decoding the same image
        // twice.
        decoded.wait(lock, [&] { return s.state != kDecoding; });
        if (s.state != kDecoded) return nullptr;
        s.state = kTaken;
        // Ownership passes to the caller; the null left behind keeps StopPreload from freeing the
        // surface again.
        return std::exchange(s.surface, nullptr);
    }
};

TextureLibrary::TextureLibrary(SDL_Renderer* renderer) : renderer_(renderer) {}

TextureLibrary::~TextureLibrary() {
    Clear();
}

// Joining comes before freeing because the worker may still be writing a surface. Only surfaces
// nobody took are left to free here.
void TextureLibrary::StopPreload() {
    if (!preload_) return;
    preload_->stop = true;
    if (preload_->worker.joinable()) preload_->worker.join();
    for (size_t i = 0; i < preload_->count; ++i)
        if (preload_->slots[i].surface) SDL_FreeSurface(preload_->slots[i].surface);
    preload_.reset();
}

// Does nothing while a preload exists or when no lazy pages are registered, so the atlases must be
// read first. The budget counts decoded bytes, not file sizes.
void TextureLibrary::PreloadPages(size_t budgetBytes) {
    if (preload_ || pages_.empty()) return;
    auto p = std::make_unique<Preload>();
    p->count = pages_.size();
    p->slots = std::make_unique<Preload::Slot[]>(p->count);
    // The pictures every screen shows first, the full-screen backgrounds after them.
    std::vector<size_t> order(p->count);
    for (size_t i = 0; i < p->count; ++i) order[i] = i;
    auto isBackground = [&](size_t i) {
        return fs::path(pages_[i].image).filename().string().rfind("bg_", 0) == 0;
    };
    // The stable partition keeps the load order within both groups, so backgrounds are the first
    // to lose out when the budget runs short.
    std::stable_partition(order.begin(), order.end(), [&](size_t i) { return !isBackground(i); });
    size_t spent = 0;
    // The worker gets its own copies of the paths, because the page list may grow while it runs.
    for (size_t i = 0; i < p->count; ++i) p->slots[i].image = pages_[i].image;
    for (size_t i : order) {
        // A page that does not fit is passed over, but later, smaller ones may still fit. With a
        // budget of 40 and pages of 16, 32 and 16, the first and third are taken.
        Preload::Slot& slot = p->slots[i];
        // Already a texture (or given up on), or over the budget: the worker leaves it.
        const bool skip = pages_[i].texture || pages_[i].failed || spent + pages_[i].bytes > budgetBytes;
        if (skip)
            slot.image.clear();
        else
            spent += pages_[i].bytes;
    }
    p->order = std::move(order);
    try {
        p->worker = std::thread([raw = p.get()] { raw->Run(); });
    } catch (const std::exception& e) {
        Log(std::string("render: no worker thread for the atlases (") + e.what() +
            "); they load on first use");
        // The preload is dropped unassigned, so PageTexture finds none and decodes pages itself.
        return;
    }
    preload_ = std::move(p);
}

// Makes at most the given number of textures per call, which lets the caller spread the uploads
// over several frames. Returns how many preloaded pages are still waiting, so 0 means there is
// nothing more to adopt.
int TextureLibrary::AdoptDecodedPages(int limit) {
    if (!preload_) return 0;
    int left = 0;
    for (size_t i = 0; i < preload_->count; ++i) {
        const Preload::Slot& slot = preload_->slots[i];
        // An empty path marks a page the worker was told to leave; it is not counted as waiting.
        if (slot.image.empty() || slot.state == Preload::kTaken) continue;
        if (slot.state == Preload::kDecoded && limit-- > 0)
            PageTexture(int(i));
        else
            ++left;
    }
    return left;
}

// Blocks until every page chosen for the preload has been dealt with: it waits for the one being
// decoded and decodes untouched ones on this thread.
void TextureLibrary::FinishPreload() {
    if (!preload_) return;
    for (size_t i = 0; i < preload_->count; ++i)
        if (!preload_->slots[i].image.empty() && preload_->slots[i].state != Preload::kTaken)
            PageTexture(int(i));
}

// Region pointers returned by Find dangle after this. The textures belong to the renderer, so it
// must still be alive here.
void TextureLibrary::Clear() {
    StopPreload();
    for (SDL_Texture* t : textures_) SDL_DestroyTexture(t);
    textures_.clear();
    pages_.clear();
    regions_.clear();
    missing_.clear();
}

std::string TextureLibrary::Resolve(const std::string& path) {
    if (path.empty() || fs::path(path).is_absolute() || fs::exists(path)) return path;
    return AssetPath(path);
}

// The texture copies the pixels, so the caller keeps the surface and must free it. The library
// owns the texture from here on and destroys it in Clear.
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
    // Without a given name the file name minus its extension is used: "art/coin.png" becomes
    // "coin".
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
    return ReadAtlas(jsonPath, false);
}

// Reads a manifest and registers its regions. Missing or malformed essentials fail the whole
// atlas, while a bad region is logged and left out without affecting the result.
bool TextureLibrary::ReadAtlas(const std::string& jsonPath, bool lazy) {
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
    // The image path is relative to the manifest's folder, not the working directory.
    fs::path imagePath = fs::path(path).parent_path() / j["image"].get<std::string>();
    auto regs = j.find("regions");
    if (regs == j.end() || !regs->is_object()) {
        LogError("render: atlas " + path + " has no \"regions\" object");
        return false;
    }
    // A lazy page needs its size up front to check the regions without the image.
    int tw = 0, th = 0;
    SDL_Texture* tex = nullptr;
    int page = -1;
    const auto size = j.find("size");
    // Without a usable size even a lazy atlas loads its image now, since the regions could not be
    // checked otherwise.
    if (lazy && size != j.end() && size->is_array() && size->size() == 2 && (*size)[0].is_number_integer() &&
        (*size)[1].is_number_integer() && (*size)[0].get<int>() > 0 && (*size)[1].get<int>() > 0) {
        tw = (*size)[0].get<int>();
        th = (*size)[1].get<int>();
        page = int(pages_.size());
        // Four bytes per pixel estimate the decoded size for the preload budget: a 1024 by 1024
        // page counts as 4,194,304 bytes.
        pages_.push_back({imagePath.string(), nullptr, false, size_t(tw) * size_t(th) * 4});
    } else {
        SDL_Surface* s = IMG_Load(imagePath.string().c_str());
        if (!s) {
            LogError("render: atlas " + path + ": cannot load " + imagePath.string() + ": " + IMG_GetError());
            return false;
        }
        tw = s->w;
        th = s->h;
        tex = MakeTexture(s, path);
        SDL_FreeSurface(s);
        if (!tex) return false;
    }

    float ppu = j.value("pixelsPerUnit", 100.0f);
    if (!(ppu > 0)) ppu = 100.0f;
    for (auto it = regs->begin(); it != regs->end(); ++it) {
        AtlasRegion r;
        r.name = it.key();
        r.texture = tex;
        r.page = page;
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
        // Touching the far edge is allowed: in a 1024-pixel-wide image, x 900 with width 124 fits
        // and width 125 does not.
        if (ok && (r.rect.x < 0 || r.rect.y < 0 || r.rect.x + r.rect.w > tw || r.rect.y + r.rect.h > th))
            ok = false;
        if (!ok) {
            LogError("render: atlas " + path + ": region \"" + r.name +
                     "\" needs [x, y, w, h] inside the image");
            continue;
        }
        // A later atlas replaces an earlier region of the same name.
        regions_[r.name] = r;
    }
    return true;
}

// Returns a page's texture, making it on first use. A failure is remembered, so a broken page is
// tried and logged once rather than on every lookup.
SDL_Texture* TextureLibrary::PageTexture(int page) {
    Page& p = pages_[size_t(page)];
    if (p.texture || p.failed) return p.texture;
    // Pages registered after the preload began have no slot, hence the bounds check. A null from
    // Take, whether unclaimed or undecodable, leads to a load on this thread.
    SDL_Surface* s = preload_ && size_t(page) < preload_->count ? preload_->Take(size_t(page)) : nullptr;
    if (!s) s = IMG_Load(p.image.c_str());
    if (!s) {
        p.failed = true;
        LogError("render: cannot load atlas page " + p.image + ": " + IMG_GetError());
        return nullptr;
    }
    p.texture = MakeTexture(s, p.image);
    SDL_FreeSurface(s);
    p.failed = p.texture == nullptr;
    return p.texture;
}

std::string TextureLibrary::BakedArtDir() {
    // A non-empty environment variable overrides the folder compiled in.
    if (const char* env = std::getenv("QUILLO_ART"); env && *env) return env;
#ifdef QUILLO_BAKED_ART_DIR
    return QUILLO_BAKED_ART_DIR;
#else
    return {};
#endif
}

std::string TextureLibrary::DensityFor(int outputWidth) {
    return outputWidth >= 1080 ? "2x" : "1x";
}

bool TextureLibrary::LoadBakedArt(const std::string& dir, const std::string& density) {
    const fs::path folder = fs::path(dir) / density;
    std::vector<fs::path> manifests;
    std::error_code ec;
    if (!dir.empty())
        for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
             it.increment(ec))
            if (it->path().extension() == ".json") manifests.push_back(it->path());
    if (manifests.empty()) {
        if (dir.empty()) {
            Log("render: no baked art folder; pictures come from assets/art/<name>.png");
            return false;
        }
        LogError("render: no baked art in " + folder.string() +
                 " (build the quillo_art target); pictures fall back to assets/art/<name>.png");
        return false;
    }
    // Directory order is unspecified; sorting makes it predictable which atlas wins when two
    // define the same region name.
    std::sort(manifests.begin(), manifests.end());
    bool ok = true;
    // ReadAtlas stands left of the && so that the remaining manifests are still read after one
    // fails.
    for (const fs::path& m : manifests) ok = ReadAtlas(m.string(), true) && ok;
    return ok;
}

// Looks among registered regions first, then for a loose image, which is loaded on the spot. The
// first lookup of a name can therefore decode an image and block the caller.
const AtlasRegion* TextureLibrary::Find(std::string_view name) {
    std::string key(name);
    if (auto it = regions_.find(key); it != regions_.end()) {
        AtlasRegion& r = it->second;
        // Lazy regions start without a texture; each picks up its page's shared one the first time
        // it is looked up.
        if (r.page >= 0 && !r.texture) r.texture = PageTexture(r.page);
        return r.texture ? &r : nullptr;
    }
    if (key.empty() || missing_.count(key)) return nullptr;
    // The art folder is tried before the asset root. Checking for existence first avoids a load
    // error for every candidate that is absent.
    for (const std::string& candidate : {AssetPath("art/" + key + ".png"), AssetPath(key + ".png")}) {
        std::error_code ec;
        if (fs::exists(candidate, ec) && LoadImage(candidate, key)) return &regions_[key];
    }
    // Remembering the name spares later lookups the disk checks and a repeated log line. A region
    // registered afterwards is still found, because the regions are searched first.
    missing_.insert(key);
    LogError("render: no sprite or atlas region named \"" + key + "\"");
    return nullptr;
}

}  // namespace qe
