/*
 * Answers gallery requests from settings and files instead of a picker. The pick methods look up a
 * configured path and hand it to Answer, which returns the permission at once and posts the path
 * to the main thread. Saving a screen reports its result the same way, while loading a sprite
 * works synchronously and needs an initialized render system.
 */
#include "platform/services/local_gallery_service.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/core/log.hpp"
#include "platform/core/settings.hpp"
#include "platform/render/render_system.hpp"
#include "platform/render/texture_library.hpp"
#include "platform/services/main_thread.hpp"
#include "platform/services/services_config.hpp"

namespace qe {
namespace fs = std::filesystem;
namespace {
GalleryService* gCurrent = nullptr;
}

GalleryService& GalleryService::Current() {
    // Without a service set, or after SetCurrent(nullptr), the local one answers. The pointer is
    // not owned, so a service must stay alive while it is set.
    return gCurrent ? *gCurrent : LocalGalleryService::Get();
}
void GalleryService::SetCurrent(GalleryService* service) {
    gCurrent = service;
}

LocalGalleryService& LocalGalleryService::Get() {
    static LocalGalleryService service;
    return service;
}

// A missing key or a value that is not a string reads as empty, which the callback receives as a
// cancel.
std::string LocalGalleryService::Setting(const char* key) {
    const auto& c = Settings::Section("capture");
    return c.contains(key) && c[key].is_string() ? c[key].get<std::string>() : std::string();
}

// The callback runs from the main thread queue, so the caller has the returned permission before
// the path arrives.
std::string LocalGalleryService::Answer(const std::string& path, Picked done) {
    MainThread::Post([path, done = std::move(done)] {
        if (done) done(path);
    });
    return "Granted";
}

std::string LocalGalleryService::PickImage(const std::string&, const std::string&, Picked done) {
    return Answer(Setting("image_path"), std::move(done));
}

std::string LocalGalleryService::PickVideo(const std::string&, const std::string&, Picked done) {
    return Answer(Setting("video_path"), std::move(done));
}

std::string LocalGalleryService::PickMedia(const std::string&, Picked done) {
    std::string path = Setting("image_path");
    // The image wins when both paths are set; the video is used only if there is no image.
    if (path.empty()) path = Setting("video_path");
    return Answer(path, std::move(done));
}

// Judges by the extension alone, without opening the file: "Clip.MOV" becomes ".mov" and is a
// Video, a name without extension is Other.
MediaType LocalGalleryService::MediaTypeOf(const std::string& path) const {
    std::string ext = fs::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".bmp" || ext == ".webp")
        return MediaType::Image;
    if (ext == ".mp4" || ext == ".webm" || ext == ".mov" || ext == ".mkv") return MediaType::Video;
    return MediaType::Other;
}

// Scales down only, keeping proportions: 4096x2048 with maxSize 1024 gives k = 0.25 and 1024x512.
// A maxSize of 0 or less keeps the original size.
bool LocalGalleryService::LoadImageAsSprite(const std::string& path, int maxSize,
                                            const std::string& spriteName) {
    RenderSystem* rs = RenderSystem::Instance();
    if (!rs || !rs->initialized()) return false;
    SDL_Surface* src = IMG_Load(path.c_str());
    if (!src) return false;
    SDL_Surface* img = src;
    const int longer = std::max(src->w, src->h);
    if (maxSize > 0 && longer > maxSize) {
        const float k = float(maxSize) / float(longer);
        // At least one pixel per side, as a very thin picture would otherwise round down to zero.
        const int w = std::max(1, int(float(src->w) * k)), h = std::max(1, int(float(src->h) * k));
        img = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (img) {
            // Without blending the alpha is copied as it is instead of being mixed into the empty
            // target.
            SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
            SDL_Rect dst{0, 0, w, h};
            SDL_BlitScaled(src, nullptr, img, &dst);
        }
        // From here img is a separate surface; when no scaling took place it is src itself, so the
        // free at the end releases it exactly once.
        SDL_FreeSurface(src);
        if (!img) return false;
    }
    const bool ok = rs->textures().AddSurface(spriteName, img, 100.0f);
    SDL_FreeSurface(img);
    return ok;
}

std::string LocalGalleryService::SaveScreenToAlbum(const std::string& album, const std::string& fileName,
                                                   std::function<void(bool, const std::string&)> done) {
    const std::string dir = ServicesConfig::DataPath(album);
    bool ok = false;
    std::string path;
    // With no data folder nothing is drawn or saved, and done gets false with an empty path.
    if (!dir.empty()) {
        std::error_code ec;
        fs::create_directories(dir, ec);
        path = (fs::path(dir) / fileName).string();
        RenderSystem* rs = RenderSystem::Instance();
        if (rs) rs->DrawFrame();  // the screen as it is now, not the last frame drawn
        ok = rs && rs->Screenshot(path);
    }
    MainThread::Post([ok, path, done = std::move(done)] {
        if (done) done(ok, path);
    });
    return "Granted";
}

}  // namespace qe
