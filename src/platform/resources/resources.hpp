#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/game_object.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {

// Loading by resource path from the asset root, and instantiating object
// templates (format: platform/resources/template_loader.hpp).
//   "Levels/12"      -> levels/12.json
//   "Prefabs/Hero"   -> prefabs/Hero.json, and a bare "Hero" likewise
//   "Scenes/3"       -> scenes/3.json
// The first folder name is matched without regard to case; anything else is
// taken as written below the asset root. Paths that climb out ("..") or are
// absolute are refused.
class Resources final {
public:
    static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

    // Asset-relative file ("levels/12.json"), or empty for a refused path.
    static std::string LabelFor(const std::string& path);
    // Full file path, or empty for a refused path.
    static std::string FileFor(const std::string& path);
    static bool Exists(const std::string& path);

    // Parsed document, cached by path; null with err naming the file.
    static std::shared_ptr<const Json> Load(const std::string& path, std::string& err);
    static void ClearCache();
    // Drops what Provide served and every document whose file changed since it
    // was read; keeps the rest parsed (a level replay's next start).
    static void ClearProvidedAndChanged();
    // Serves doc for path until the cache is cleared, whether or not the file
    // exists: tools play a level file under work as if it shipped.
    static void Provide(const std::string& path, const Json& doc);

    // Builds a template under parent and returns its (first) root; nullptr
    // and LastError() when the file is broken, with nothing of it left behind.
    static GameObject* Instantiate(const std::string& path, Transform* parent = nullptr);
    static GameObject* Instantiate(const Json& doc, const std::string& fileLabel,
                                   Transform* parent = nullptr);
    // Every root, for files with "objects".
    static bool InstantiateAll(const std::string& path, Transform* parent, std::vector<GameObject*>& roots);
    static std::string LastError();

    // SceneManager builder: scenes/<name>.json when named and present, else scenes/<buildIndex>.json.
    static bool BuildScene(int buildIndex, const std::string& name);

    // Checks a file as Instantiate would (its objects are made and discarded
    // without waking) and reports every error found; true when clean.
    static bool Validate(const std::string& path, std::vector<std::string>& errors);
    static bool Validate(const Json& doc, const std::string& fileLabel, std::vector<std::string>& errors);

    // Inspector views: a component's registered fields, an object tree.
    static Json Describe(const Component& c);
    static Json DescribeObject(const GameObject& go);

    // Builds an already parsed document (a scene file given by path).
    static bool Build(const Json& doc, const std::string& label, Transform* parent,
                      std::vector<GameObject*>& roots);
};

}  // namespace qe
