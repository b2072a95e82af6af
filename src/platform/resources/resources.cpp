/*
 * Turns resource paths into asset files, parses them under size, depth and duplicate-key limits,
 * and hands the documents to TemplateLoader to make objects. LabelFor normalises a path to a
 * label, and that label is the key of both the document cache and the file stamps, so spellings
 * that give the same label share one entry. Instantiating goes from Load through Build, which
 * records the first error for LastError. Validation by path takes its own route, reading the file
 * past the cache and discarding what it builds.
 */
#include "platform/resources/resources.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <unordered_map>

#include "platform/core/log.hpp"
#include "platform/core/settings.hpp"
#include "platform/core/world.hpp"
#include "platform/resources/template_loader.hpp"

namespace qe {
namespace {

std::unordered_map<std::string, std::shared_ptr<const Json>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<const Json>> cache;
    return cache;
}
// When each document read from a file was read: its file's time and size.
// A document without a stamp was provided.
struct FileStamp {
    std::string file;  // the asset root may have moved since
    std::filesystem::file_time_type time;
    uintmax_t size = 0;
};
std::unordered_map<std::string, FileStamp>& Stamps() {
    static std::unordered_map<std::string, FileStamp> stamps;
    return stamps;
}
bool StampOf(const std::string& file, FileStamp& out) {
    std::error_code ec;
    out.file = file;
    out.time = std::filesystem::last_write_time(file, ec);
    if (ec) return false;
    out.size = std::filesystem::file_size(file, ec);
    return !ec;
}
std::string& LastErrorText() {
    static std::string e;
    return e;
}

// Thrown from the parse callback to end a parse early. Neither this nor TooDeep derives from
// std::exception, so ReadDocument catches each by its own type.
struct DuplicateKey {
    std::string key;
};
struct TooDeep {};

// Reads and parses one file with the size, depth and duplicate-key limits.
bool ReadDocument(const std::string& file, const std::string& label, Json& out, std::string& err) {
    namespace fs = std::filesystem;
    std::error_code ec;
    auto st = fs::status(file, ec);
    if (ec || !fs::exists(st)) {
        err = label + ": file not found";
        return false;
    }
    if (!fs::is_regular_file(st)) {
        err = label + ": not a regular file";
        return false;
    }
    // Checked before the text buffer is allocated. The limit 16u << 20 is 16777216 bytes, and
    // shifting it back by 20 prints it as 16 MiB.
    auto size = fs::file_size(file, ec);
    if (ec || size > Resources::kMaxFileBytes) {
        err = label + ": file is larger than " + std::to_string(Resources::kMaxFileBytes >> 20) + " MiB";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        err = label + ": cannot open file";
        return false;
    }
    std::string text(size, '\0');
    in.read(text.data(), std::streamsize(size));
    text.resize(size_t(in.gcount()));

    // Keys seen per open object: a repeated key would silently drop data.
    std::vector<std::set<std::string>> open;
    // Each open object has its own set, pushed at its start and popped at its end, so {"a": {"a":
    // 1}} passes while {"a": 1, "a": 2} throws at the second key. Returning true keeps every
    // parsed value.
    auto check = [&open](int depth, Json::parse_event_t ev, Json& parsed) {
        if (depth > TemplateLoader::kMaxJsonDepth) throw TooDeep{};
        switch (ev) {
            case Json::parse_event_t::object_start:
                open.emplace_back();
                break;
            case Json::parse_event_t::object_end:
                if (!open.empty()) open.pop_back();
                break;
            case Json::parse_event_t::key:
                if (!open.empty() && !open.back().insert(parsed.get<std::string>()).second)
                    throw DuplicateKey{parsed.get<std::string>()};
                break;
            default:
                break;
        }
        return true;
    };
    try {
        // The last two arguments turn on exceptions, which the handlers below rely on, and let the
        // file contain comments.
        out = Json::parse(text, check, true, true);
    } catch (const Json::parse_error& e) {
        std::string what = e.what();
        // Cuts the library's tag, such as "[json.exception.parse_error.101] ", and leaves the
        // readable rest.
        if (auto p = what.find("] "); what.rfind("[json.exception", 0) == 0 && p != std::string::npos)
            what = what.substr(p + 2);
        err = label + ": not valid JSON: " + what;
        return false;
    } catch (const DuplicateKey& d) {
        err = label + ": not valid JSON: key \"" + d.key + "\" appears twice in one object";
        return false;
    } catch (const TooDeep&) {
        err = label + ": nested deeper than " + std::to_string(TemplateLoader::kMaxJsonDepth) + " levels";
        return false;
    } catch (const std::exception& e) {
        err = label + ": cannot be read: " + e.what();
        return false;
    }
    return true;
}

// An empty text clears the last error without logging, which is how Build marks success.
void SetError(const std::string& e) {
    LastErrorText() = e;
    if (!e.empty()) LogError(e);
}

// The label is set before loading, so the loader can compare it with the files already being
// built; documents come from the same cache as Load.
TemplateLoader::PrefabSource Prefabs() {
    return [](const std::string& name, std::string& label, std::string& err) -> std::shared_ptr<const Json> {
        label = Resources::LabelFor(name);
        if (label.empty()) {
            err = "not a valid prefab name";
            return nullptr;
        }
        return Resources::Load(name, err);
    };
}

const char* const kFolders[] = {"levels", "prefabs", "scenes", "skeletons", "audio", "art", "fonts"};

}  // namespace

// "Art/Hero" becomes "art/Hero.json", while "Mods/x" keeps its case and becomes "Mods/x.json". An
// empty result means refused, and callers must test for it.
std::string Resources::LabelFor(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
        path.find('\0') != std::string::npos)
        return {};
    // Refuse any ".." segment.
    size_t start = 0;
    // The <= lets a trailing slash yield a last empty segment: for "a/" the second round starts at
    // 2, finds "" and refuses the path. "a//b" fails the same way.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string seg = path.substr(start, end - start);
        if (seg == ".." || seg.empty()) return {};
        start = end + 1;
    }
    std::string rel;
    size_t slash = path.find('/');
    if (slash == std::string::npos) {
        rel = "prefabs/" + path;
    } else {
        std::string first = path.substr(0, slash);
        std::string lower = first;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        bool known = std::find(std::begin(kFolders), std::end(kFolders), lower) != std::end(kFolders);
        rel = (known ? lower : first) + path.substr(slash);
    }
    // The length test comes first because size() - 5 would wrap around for a shorter string.
    if (rel.size() < 5 || rel.compare(rel.size() - 5, 5, ".json") != 0) rel += ".json";
    return rel;
}

std::string Resources::FileFor(const std::string& path) {
    std::string rel = LabelFor(path);
    return rel.empty() ? std::string() : AssetPath(rel);
}

bool Resources::Exists(const std::string& path) {
    // A cached label counts as present, which covers provided documents that have no file.
    if (std::string label = LabelFor(path); !label.empty() && Cache().count(label)) return true;
    std::string file = FileFor(path);
    std::error_code ec;
    return !file.empty() && std::filesystem::is_regular_file(file, ec);
}

std::shared_ptr<const Json> Resources::Load(const std::string& path, std::string& err) {
    std::string label = LabelFor(path);
    if (label.empty()) {
        err = "\"" + path + "\" is not a valid resource path";
        return nullptr;
    }
    auto& cache = Cache();
    if (auto it = cache.find(label); it != cache.end()) return it->second;
    auto doc = std::make_shared<Json>();
    const std::string file = AssetPath(label);
    FileStamp stamp;
    // Stamped before reading: if the file changes during the read, the older stamp no longer
    // matches and ClearProvidedAndChanged drops the document. Stamping afterwards could pair old
    // content with a new time.
    const bool stamped = StampOf(file, stamp);
    // A failed read leaves the cache alone, so the next call tries the file again.
    if (!ReadDocument(file, label, *doc, err)) return nullptr;
    cache[label] = doc;
    if (stamped) Stamps()[label] = stamp;
    return doc;
}

void Resources::ClearCache() {
    Cache().clear();
    Stamps().clear();
}

void Resources::ClearProvidedAndChanged() {
    auto& stamps = Stamps();
    std::erase_if(Cache(), [&stamps](const auto& entry) {
        auto it = stamps.find(entry.first);
        FileStamp now;
        // Kept only if the label has a stamp and path, time and size all still match. The path is
        // worked out afresh, so a moved asset root also drops the entry.
        const bool keep = it != stamps.end() && StampOf(AssetPath(entry.first), now) &&
                          now.file == it->second.file && now.time == it->second.time &&
                          now.size == it->second.size;
        if (!keep && it != stamps.end()) stamps.erase(it);
        return !keep;
    });
}

void Resources::Provide(const std::string& path, const Json& doc) {
    if (std::string label = LabelFor(path); !label.empty()) {
        // Stores a copy under a new pointer, so holders of the earlier document keep theirs
        // unchanged. Erasing the stamp is what marks the entry as provided.
        Cache()[label] = std::make_shared<const Json>(doc);
        Stamps().erase(label);
    }
}

std::string Resources::LastError() {
    return LastErrorText();
}

bool Resources::Build(const Json& doc, const std::string& label, Transform* parent,
                      std::vector<GameObject*>& roots) {
    TemplateLoader loader(Prefabs(), false);
    if (!loader.Build(doc, label, parent, roots)) {
        SetError(loader.errors().empty() ? label + ": could not be built" : loader.errors().front());
        return false;
    }
    SetError({});
    return true;
}

bool Resources::InstantiateAll(const std::string& path, Transform* parent, std::vector<GameObject*>& roots) {
    roots.clear();
    std::string err;
    auto doc = Load(path, err);
    if (!doc) {
        SetError(err);
        return false;
    }
    return Build(*doc, LabelFor(path), parent, roots);
}

GameObject* Resources::Instantiate(const std::string& path, Transform* parent) {
    std::vector<GameObject*> roots;
    if (!InstantiateAll(path, parent, roots)) return nullptr;
    return roots.empty() ? nullptr : roots.front();
}

GameObject* Resources::Instantiate(const Json& doc, const std::string& fileLabel, Transform* parent) {
    std::vector<GameObject*> roots;
    if (!Build(doc, fileLabel, parent, roots)) return nullptr;
    return roots.empty() ? nullptr : roots.front();
}

// A name wins when its file exists or when there is no index to fall back on. For index 3 and
// "Intro", a missing scenes/Intro.json leads to scenes/3.json; for index -1 it stays with "Intro"
// and the load error names that file.
bool Resources::BuildScene(int buildIndex, const std::string& name) {
    std::string path =
        "Scenes/" +
        (!name.empty() && (buildIndex < 0 || Exists("Scenes/" + name)) ? name : std::to_string(buildIndex));
    std::vector<GameObject*> roots;
    return InstantiateAll(path, nullptr, roots);
}

// Same loader as Build but collecting all errors, and the final false makes it discard the objects
// even on success.
bool Resources::Validate(const Json& doc, const std::string& fileLabel, std::vector<std::string>& errors) {
    TemplateLoader loader(Prefabs(), true);
    std::vector<GameObject*> roots;
    bool ok = loader.Build(doc, fileLabel, nullptr, roots, false);
    for (auto& e : loader.errors()) {
        LogError(e);
        errors.push_back(e);
    }
    return ok;
}

bool Resources::Validate(const std::string& path, std::vector<std::string>& errors) {
    std::string label = LabelFor(path);
    std::string err;
    Json doc;
    // Read afresh: a tool validates the file as it is on disk now.
    if (label.empty())
        err = "\"" + path + "\" is not a valid resource path";
    else
        ReadDocument(AssetPath(label), label, doc, err);
    if (!err.empty()) {
        LogError(err);
        errors.push_back(err);
        return false;
    }
    return Validate(doc, label, errors);
}

Json Resources::Describe(const Component& c) {
    Json o;
    // typeid of the reference gives the dynamic type, so a subclass is shown with its own
    // registered fields. An unregistered type still gets an entry, with an empty type name.
    if (const TypeInfo* info = TypeRegistry::Get().Find(typeid(c))) {
        o = info->Inspect(c);
    } else {
        o = {{"type", ""}, {"object", c.gameObject().name}, {"fields", Json::object()}};
    }
    o["enabled"] = c.enabled();
    return o;
}

Json Resources::DescribeObject(const GameObject& go) {
    const Transform& t = go.transform();
    Vec3 p = t.localPosition(), s = t.localScale();
    Json o = {{"name", go.name},
              {"tag", go.tag},
              {"layer", go.layer()},
              {"active", go.activeSelf()},
              {"position", {p.x, p.y, p.z}},
              {"rotation", t.localRotation()},
              {"scale", {s.x, s.y, s.z}}};
    Json comps = Json::array();
    // Destroyed components can still be in the list, so they are filtered here, as destroyed
    // children are below.
    for (auto& c : go.components())
        if (!c->IsDestroyed()) comps.push_back(Describe(*c));
    o["components"] = std::move(comps);
    Json children = Json::array();
    for (Transform* ch : t.children())
        if (!ch->gameObject().IsDestroyed()) children.push_back(DescribeObject(ch->gameObject()));
    o["children"] = std::move(children);
    return o;
}

}  // namespace qe
