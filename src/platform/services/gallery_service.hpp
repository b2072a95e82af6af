#pragma once
#include <functional>
#include <string>

namespace qe {

enum class MediaType { Image, Video, Other };

// What the capture mode needs of the phone's gallery: pick a picture or a
// video, load a picture as a sprite, save the screen to an album. Picks answer
// on the main thread; an empty path means the player cancelled.
class GalleryService {
public:
    using Picked = std::function<void(const std::string& path)>;
    virtual ~GalleryService() = default;

    // Each returns the permission result, as the platform names it.
    virtual std::string PickImage(const std::string& title, const std::string& mime, Picked done) = 0;
    virtual std::string PickVideo(const std::string& title, const std::string& mime, Picked done) = 0;
    virtual std::string PickMedia(const std::string& title, Picked done) = 0;
    virtual bool CanSelectMultipleMediaTypes() const = 0;
    virtual MediaType MediaTypeOf(const std::string& path) const = 0;
    // Loads a picture, scaled down to at most maxSize pixels on its longer side,
    // as the sprite `spriteName`. False with a log line when it cannot.
    virtual bool LoadImageAsSprite(const std::string& path, int maxSize, const std::string& spriteName) = 0;
    // Saves the current screen to the album; done(success, path) on the main thread.
    virtual std::string SaveScreenToAlbum(const std::string& album, const std::string& fileName,
                                          std::function<void(bool, const std::string&)> done) = 0;

    static GalleryService& Current();
    static void SetCurrent(GalleryService* service);
};

}  // namespace qe
