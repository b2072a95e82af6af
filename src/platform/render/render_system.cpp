/*
 * Owns the SDL window or offscreen surface, the renderer and the textures, and draws each frame as
 * background, world, debug shapes and overlay passes. World content comes from the active world
 * renderers, registered draw sources and pending submitted triangles, all gathered into one
 * RenderQueue that sorts them together. Init has to succeed before anything is drawn. Pending
 * triangles outlive Render so that a later screenshot or pixel read can redraw the same picture;
 * the first submission after it starts a new set.
 */
#include "platform/render/render_system.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <filesystem>

#include "platform/core/log.hpp"
#include "platform/core/settings.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/screen.hpp"
#include "platform/render/sdl_color.hpp"
#include "platform/render/world_renderer.hpp"

namespace qe {

RenderSystem::~RenderSystem() {
    Shutdown();
}

std::vector<RenderSystem::OverlayEntry>& RenderSystem::Overlays() {
    // Created on first use, so passes can register from static initialisers in any order.
    static std::vector<OverlayEntry> passes;
    return passes;
}

int RenderSystem::RegisterOverlayPass(int order, OverlayPass pass) {
    auto& list = Overlays();
    int seq = int(list.size());
    list.push_back({order, seq, std::move(pass)});
    // A stable sort, so passes of equal order run in the order they were registered.
    std::stable_sort(list.begin(), list.end(),
                     [](const OverlayEntry& a, const OverlayEntry& b) { return a.order < b.order; });
    return seq;
}

bool RenderSystem::Init(bool headless, int width, int height, const std::string& title) {
    if (renderer_) {
        LogError("render: Init called twice");
        return false;
    }
    // Only one system may run at a time; both checks return before touching anything, so the
    // running one is unharmed.
    if (instance_ && instance_ != this) {
        LogError("render: another render system is running");
        return false;
    }
    if (width <= 0 || height <= 0) {
        LogError("render: bad window size " + std::to_string(width) + "x" + std::to_string(height) +
                 ", using 540x960");
        width = 540;
        height = 960;
    }
    headless_ = headless;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Android's back button arrives as a key (SDLK_AC_BACK) instead of closing the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (headless) {
        initedEvents_ = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    } else {
        initedVideo_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (!initedVideo_) {
            LogError(std::string("render: video init failed: ") + SDL_GetError());
            return false;
        }
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                   height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window_) {
            Uint32 flags = SDL_RENDERER_ACCELERATED;
            if (Settings::Section("render").value("vsync", true)) flags |= SDL_RENDERER_PRESENTVSYNC;
            renderer_ = SDL_CreateRenderer(window_, -1, flags);
            if (!renderer_) {
                Log(std::string("render: no accelerated renderer (") + SDL_GetError() + "), using software");
                renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
            }
        }
    }
    if (!renderer_) {
        LogError(std::string("render: cannot create a renderer: ") + SDL_GetError());
        Shutdown();
        return false;
    }
    initedImage_ = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    if (!initedImage_) LogError(std::string("render: PNG support unavailable: ") + IMG_GetError());
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // A fresh number per renderer lets holders of textures, such as LiquidRenderer, notice that
    // theirs went away with an earlier one.
    generation_ = nextGeneration_++;
    textures_ = std::make_unique<TextureLibrary>(renderer_);
    instance_ = this;
    // Has to come before the art is loaded, because the density is chosen from width_.
    UpdateSize();

    // Baked art of the density that fits the output; atlases from settings may override its regions.
    textures_->LoadBakedArt(TextureLibrary::BakedArtDir(), TextureLibrary::DensityFor(width_));
    const Json& atlases = Settings::Section("render").value("atlases", Json::array());
    if (atlases.is_array())
        for (const Json& a : atlases)
            if (a.is_string()) textures_->LoadAtlas(a.get<std::string>());
    // A window shows the pictures soon: decode them while the first frames run.
    // Headless runs draw only for screenshots and load what those need.
    if (!headless_) textures_->PreloadPages();
    return true;
}

// Tears down in dependency order: textures before the renderer that owns them, and the renderer
// before the window or surface it draws into. Everything is nulled or reset, so a second call,
// such as the destructor's, does nothing more. The instance is cleared only if it is this one, so
// a system that was refused in Init doesn't unregister the running one.
void RenderSystem::Shutdown() {
    textures_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
    if (initedImage_) IMG_Quit();
    if (initedVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (initedEvents_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
    initedImage_ = initedVideo_ = initedEvents_ = false;
    pending_.clear();
    frameDrawn_ = false;
    if (instance_ == this) instance_ = nullptr;
}

void RenderSystem::UpdateSize() {
    if (!renderer_) return;
    int w = 0, h = 0;
    // A failed or empty size keeps the last good one.
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
    width_ = w;
    height_ = h;
    Screen::SetSize(w, h);
}

Vec2 RenderSystem::WindowToPixels(Vec2 p) const {
    if (!window_ || width_ <= 0) return p;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (ww <= 0 || wh <= 0) return p;
    // On a high density display the window is measured in points and the output in pixels: with a
    // 400 wide window and an 800 wide output, x = 100 becomes 200. Headless runs have no window
    // and return the point unchanged.
    return {p.x * float(width_) / float(ww), p.y * float(height_) / float(wh)};
}

bool RenderSystem::HandleEvent(const SDL_Event& e) {
    // Key repeats are ignored, or holding F1 would flip the overlay on and off.
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F1 && !e.key.repeat) {
        debug_.enabled = !debug_.enabled;
        return true;
    }
    if (e.type == SDL_WINDOWEVENT &&
        (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
        UpdateSize();
    return false;
}

void RenderSystem::SubmitQuad(std::string_view region, const std::array<Vec2, 4>& corners, Color color,
                              SortKey key) {
    // The first submission after a Render drops the set that frame showed; further ones add to the
    // new set. With no new submission the old triangles are drawn again.
    if (pendingDrawn_) pending_.clear();
    pendingDrawn_ = false;
    PendingTriangles p;
    p.region = std::string(region);
    p.points.assign(corners.begin(), corners.end());
    p.uvs = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    p.indices = {0, 1, 2, 0, 2, 3};
    p.color = color;
    p.key = key;
    pending_.push_back(std::move(p));
}

void RenderSystem::SubmitTriangles(std::string_view region, std::vector<Vec2> worldPoints,
                                   std::vector<Vec2> regionUvs, std::vector<int> indices, Color color,
                                   SortKey key) {
    // GatherWorld passes only the point count on, so a shorter uv list would be read past its end.
    // The check comes before the old set is cleared, so a rejected call changes nothing.
    if (regionUvs.size() != worldPoints.size()) {
        LogError("render: triangles for \"" + std::string(region) + "\" need one uv per point");
        return;
    }
    if (pendingDrawn_) pending_.clear();
    pendingDrawn_ = false;
    pending_.push_back(
        {std::string(region), std::move(worldPoints), std::move(regionUvs), std::move(indices), color, key});
}

int RenderSystem::AddWorldDrawSource(std::function<void(RenderQueue&)> source) {
    sources_.push_back({nextSourceId_, std::move(source)});
    return nextSourceId_++;
}

// An unknown id is ignored. Must not be called from inside a draw source, because GatherWorld is
// walking the list then; the same goes for adding one.
void RenderSystem::RemoveWorldDrawSource(int id) {
    std::erase_if(sources_, [id](const auto& s) { return s.first == id; });
}

void RenderSystem::GatherWorld(RenderQueue& q) {
    q.SetRectCopies(rectCopies_);
    auto renderers = WorldRenderer::Active();  // copy: a Submit must not invalidate the walk
    for (WorldRenderer* r : renderers)
        if (r->isActiveAndEnabled()) r->Submit(q);
    // Submit order breaks ties between equal keys, so sources land above world renderers and
    // pending triangles above both.
    for (auto& s : sources_)
        if (s.second) s.second(q);
    for (const PendingTriangles& p : pending_) {
        const AtlasRegion* r = textures_->Find(p.region);
        if (!r) continue;
        // Region uvs become texture uvs: a region at x = 64, 32 wide, in a 256 wide texture maps u
        // = 0.5 to (64 + 16) / 256 = 0.3125.
        const float tw = float(r->textureWidth), th = float(r->textureHeight);
        std::vector<Vec2> uvs;
        uvs.reserve(p.uvs.size());
        for (Vec2 uv : p.uvs)
            uvs.push_back({(float(r->rect.x) + uv.x * float(r->rect.w)) / tw,
                           (float(r->rect.y) + uv.y * float(r->rect.h)) / th});
        q.Triangles(p.key, r->texture, p.points.data(), uvs.data(), int(p.points.size()), p.indices.data(),
                    int(p.indices.size()), p.color);
    }
}

void RenderSystem::DrawWorld() {
    Camera* cam = Camera::main();
    if (!cam) return;
    RenderQueue q(cam, Screen::size());
    GatherWorld(q);
    q.Draw(renderer_);
    // Drawn after the queue, with the same camera mapping, so the shapes line up with the world
    // below them.
    debug_.Draw(renderer_, q);
}

// Gathers and sorts as DrawWorld does but draws nothing, and returns the number of items.
size_t RenderSystem::BuildWorldDrawList() {
    Camera* cam = Camera::main();
    if (!cam || !renderer_) return 0;
    RenderQueue q(cam, Screen::size());
    GatherWorld(q);
    q.Sort();
    return q.itemCount();
}

void RenderSystem::DrawFrame() {
    if (!renderer_) return;
    Camera* cam = Camera::main();
    SDL_Color bg = cam ? ToSdl(cam->backgroundColor) : SDL_Color{0, 0, 0, 255};
    // A render target or clip rectangle left set by earlier drawing must not carry over into this
    // frame.
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, bg.a);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    DrawWorld();
    // Walks a copy, so a pass may register another one, which first runs in the next frame.
    auto passes = Overlays();
    for (auto& p : passes)
        if (p.pass) p.pass(*this);
    SDL_RenderSetClipRect(renderer_, nullptr);
    frameDrawn_ = true;
}

void RenderSystem::Render() {
    if (!renderer_) return;
    // Done before drawing, so pages decoded since the last frame can be used in this one.
    textures_->AdoptDecodedPages();
    DrawFrame();
    pendingDrawn_ = true;
    if (!headless_) SDL_RenderPresent(renderer_);
}

void RenderSystem::OnReset() {
    pending_.clear();
}

SDL_Color RenderSystem::ReadPixel(int x, int y) {
    SDL_Color out{0, 0, 0, 0};
    if (!renderer_ || x < 0 || y < 0 || x >= width_ || y >= height_) return out;
    // A headless surface keeps its picture, so one drawn frame can be read again and again. A
    // window's back buffer is undefined after presenting, so there the frame is drawn anew before
    // each read.
    if (!headless_ || !frameDrawn_) DrawFrame();
    Uint8 px[4] = {0, 0, 0, 0};
    SDL_Rect r{x, y, 1, 1};
    if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, px, 4) != 0) return out;
    // RGBA32 names the byte order in memory, so px[0] is red whatever the processor's endianness.
    return {px[0], px[1], px[2], px[3]};
}

bool RenderSystem::Screenshot(const std::string& path) {
    if (!renderer_) {
        LogError("render: screenshot without a renderer");
        return false;
    }
    if (!headless_ || !frameDrawn_) DrawFrame();
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) {
        LogError(std::string("render: screenshot surface failed: ") + SDL_GetError());
        return false;
    }
    bool ok =
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0;
    if (ok) {
        std::error_code ec;
        auto parent = std::filesystem::path(path).parent_path();
        // An error here is left to the save below, which then fails and is logged.
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
        ok = IMG_SavePNG(shot, path.c_str()) == 0;
    }
    if (!ok) LogError("render: cannot write screenshot " + path + ": " + SDL_GetError());
    SDL_FreeSurface(shot);
    return ok;
}

void RenderSystem::FillRect(const SDL_FRect& r, Color c) {
    SDL_Color s = ToSdl(c);
    if (s.a == 0) return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, s.r, s.g, s.b, s.a);
    SDL_RenderFillRectF(renderer_, &r);
}

// A null src takes the whole texture. The tint is set on the texture itself, so it is put back to
// neutral for the next user.
void RenderSystem::DrawTexture(SDL_Texture* tex, const SDL_Rect* src, const SDL_FRect& dst, Color c) {
    if (!tex) return;
    SDL_Color s = ToSdl(c);
    if (s.a == 0) return;
    SDL_SetTextureColorMod(tex, s.r, s.g, s.b);
    SDL_SetTextureAlphaMod(tex, s.a);
    SDL_RenderCopyF(renderer_, tex, src, &dst);
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
}

// A null idx is fine: SDL then takes the vertices in order, three per triangle.
void RenderSystem::DrawGeometry(SDL_Texture* tex, const SDL_Vertex* v, int n, const int* idx, int ni) {
    if (n > 0) SDL_RenderGeometry(renderer_, tex, v, n, idx, ni);
}

}  // namespace qe
