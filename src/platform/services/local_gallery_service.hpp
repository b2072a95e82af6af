#pragma once
#include "platform/services/gallery_service.hpp"

namespace qe {

// Desktop stand-in for the gallery: a desktop has no picker, so the picked
// picture and video are paths from the settings (capture.image_path,
// capture.video_path; empty is a cancel), and albums are folders of the data
// folder (<data dir>/<album>/<file>).
class LocalGalleryService final : public GalleryService {
public:
    static LocalGalleryService& Get();

    std::string PickImage(const std::string& title, const std::string& mime, Picked done) override;
    std::string PickVideo(const std::string& title, const std::string& mime, Picked done) override;
    std::string PickMedia(const std::string& title, Picked done) override;
    bool CanSelectMultipleMediaTypes() const override { return true; }
    MediaType MediaTypeOf(const std::string& path) const override;
    bool LoadImageAsSprite(const std::string& path, int maxSize, const std::string& spriteName) override;
    std::string SaveScreenToAlbum(const std::string& album, const std::string& fileName,
                                  std::function<void(bool, const std::string&)> done) override;

private:
    LocalGalleryService() = default;
    static std::string Setting(const char* key);
    static std::string Answer(const std::string& path, Picked done);
};

}  // namespace qe
