#pragma once
#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/world.hpp"
#include "platform/render/debug_overlay.hpp"
#include "platform/render/render_queue.hpp"
#include "platform/render/texture_library.hpp"

namespace qe {

// Owns the window and renderer and draws a frame: clear with the main
// camera's background, the world pass (renderers, draw sources, quads
// submitted this frame) sorted by SortKey, the debug overlay, then the
// overlay passes (UI). The app loop calls Render() after World::Step.
// Headless mode draws with the software renderer into an RGBA surface.
class RenderSystem final : public EngineSystem {
public:
    RenderSystem() = default;
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // The initialised render system, or null.
    static RenderSystem* Instance() { return instance_; }

    bool Init(bool headless, int width = 540, int height = 960, const std::string& title = "Quillo");
    void Shutdown();
    bool initialized() const { return renderer_ != nullptr; }
    bool headless() const { return headless_; }

    // Clear, draw world then overlays, present when windowed.
    void Render();
    // Draws the frame into the back buffer without presenting.
    void DrawFrame();
    // Gathers and sorts the world pass as a frame would, without rasterising
    // it; the number of items (benchmarks of the engine's own frame work).
    size_t BuildWorldDrawList();
    // Writes the current frame as PNG (drawn first unless this frame was drawn
    // headless already; a presented back buffer is undefined). False with a log line on failure.
    bool Screenshot(const std::string& path);
    // RGBA of one output pixel of the current frame.
    SDL_Color ReadPixel(int x, int y);

    // Window events (resize) and the F1 debug toggle; true when consumed.
    bool HandleEvent(const SDL_Event& e);

    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Window* window() const { return window_; }
    TextureLibrary& textures() { return *textures_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Window coordinates (mouse events) to output pixels (differs on high-DPI displays).
    Vec2 WindowToPixels(Vec2 windowPoint) const;
    // Changes whenever a renderer is created, so cached textures know they are stale.
    uint64_t generation() const { return generation_; }

    // Debug overlay of colliders, toggled with F1.
    void SetDebugShapeSource(std::function<void(DebugShapeSink&)> source) {
        debug_.SetSource(std::move(source));
    }
    void SetDebugDraw(bool on) { debug_.enabled = on; }
    // Upright unrotated pictures are copied as rectangles rather than drawn as
    // geometry (same pixels, far cheaper in software); off draws everything as geometry.
    void SetRectCopies(bool on) { rectCopies_ = on; }
    bool rectCopies() const { return rectCopies_; }
    bool debugDraw() const { return debug_.enabled; }

    // A textured quad from an atlas region for this frame only (skeleton
    // attachments): kept until the next frame begins or the first submission
    // after a Render, so a screenshot of the frame still shows it. Corners in world space: bottom left,
    // bottom right, top right, top left.
    void SubmitQuad(std::string_view region, const std::array<Vec2, 4>& corners, Color color, SortKey key);
    // Textured triangles from an atlas region for this frame only; uvs are 0..1 within the region.
    void SubmitTriangles(std::string_view region, std::vector<Vec2> worldPoints, std::vector<Vec2> regionUvs,
                         std::vector<int> indices, Color color, SortKey key);
    // Called every frame during the world pass; returns an id for removal.
    int AddWorldDrawSource(std::function<void(RenderQueue&)> source);
    void RemoveWorldDrawSource(int id);

    // Screen-space passes drawn after the world in ascending order (UI registers here).
    using OverlayPass = std::function<void(RenderSystem&)>;
    static int RegisterOverlayPass(int order, OverlayPass pass);

    // Screen-space helpers for overlay passes.
    void FillRect(const SDL_FRect& r, Color c);
    void DrawTexture(SDL_Texture* tex, const SDL_Rect* src, const SDL_FRect& dst, Color c);
    void DrawGeometry(SDL_Texture* tex, const SDL_Vertex* v, int n, const int* idx, int ni);

    // A new frame's state: what was drawn before is stale.
    void BeginFrame() override {
        pending_.clear();
        frameDrawn_ = false;
    }
    void OnReset() override;

private:
    void UpdateSize();
    void DrawWorld();
    void GatherWorld(RenderQueue& q);
    struct PendingTriangles {
        std::string region;
        std::vector<Vec2> points, uvs;
        std::vector<int> indices;
        Color color;
        SortKey key;
    };
    struct OverlayEntry {
        int order;
        int seq;
        OverlayPass pass;
    };
    static std::vector<OverlayEntry>& Overlays();

    static inline RenderSystem* instance_ = nullptr;
    static inline uint64_t nextGeneration_ = 1;

    bool headless_ = false;
    bool initedVideo_ = false, initedEvents_ = false, initedImage_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    std::unique_ptr<TextureLibrary> textures_;
    int width_ = 0, height_ = 0;
    uint64_t generation_ = 0;
    bool frameDrawn_ = false;
    bool rectCopies_ = true;
    bool pendingDrawn_ = false;
    DebugOverlay debug_;
    std::vector<PendingTriangles> pending_;
    std::vector<std::pair<int, std::function<void(RenderQueue&)>>> sources_;
    int nextSourceId_ = 1;
};

}  // namespace qe
