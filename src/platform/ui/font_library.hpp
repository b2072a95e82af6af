#pragma once
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <utility>

namespace qe {

// Fonts by asset name and pixel size. A name is looked up under
// assets/fonts/ (.ttf, .otf, .woff2); an empty or unknown name falls back to
// settings "render.defaultFont", the first font in assets/fonts/, then the
// system's DejaVu Sans. When nothing loads it logs once and returns null.
class FontLibrary {
  public:
    static TTF_Font* Get(const std::string& name, int pixelSize);
    // The file a name resolves to, or empty.
    static std::string Resolve(const std::string& name);
    static void Clear();

  private:
    static std::map<std::pair<std::string, int>, TTF_Font*>& Cache();
};

}  // namespace qe
