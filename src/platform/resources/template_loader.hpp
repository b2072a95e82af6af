#pragma once
// Object templates: one JSON format for scenes, prefabs and levels.
//
//   { "name": "Level 12",                         optional, free text
//     "root": { ...object... }                    a level or a prefab: one root
//     (or "objects": [ ...objects... ])           a scene: any number of roots
//     ...                                         other top-level keys (a level's
//   }                                             solution) are left to their readers
//
// An object:
//   "id":       integer or string, unique within the file; refs name it
//   "name":     string (default "GameObject")
//   "tag":      string (default "Untagged")
//   "layer":    integer 0..31
//   "active":   bool (default true)
//   "position": [x, y] or [x, y, z], local to the parent
//   "rotation": degrees about z
//   "scale":    [x, y] or [x, y, z]
//   "components": [ { "type": "Pin", "enabled": true, "fields": { "speed": 2 } } ]
//   "children": [ ...objects... ]
//   "prefab":   "Hero" -> assets/prefabs/Hero.json, instantiated in place
//   "overrides": { "CharacterBase": { "speed": 2.5 },     prefab instances only
//                  "Body/Arm:Sprite": { "order": 3 } }   a component below the root
// Keys starting with '_' are ignored (notes, editor data); any other unknown
// key is an error, so a typo never passes silently.
//
// Fields are set by name through the component's Describe list, with the
// codec of their type: numbers, bools, strings, enums (name or index), vec2/3,
// colours, lists, records (JSON objects) and refs. A ref holds the id of an
// object of the same file (null for none); Ref<GameObject> takes the object,
// Ref<SomeComponent> that component of it. Refs resolve after every object of
// the file exists, so they may point forwards.
//
// A prefab instance builds the prefab's root in place. The prefab's ids are
// its own; the instance's "id" names the prefab's root in the outer file. The
// instance's name, tag, layer, active flag and transform replace the prefab
// root's, "overrides" sets fields of the root's components (the first
// component that is, or derives from, the named type; "Path:Type" reaches a
// descendant by its name path), and the instance may
// add "components" and "children" of its own. Overrides and added parts live
// in the outer file, so their refs name outer ids.
//
// Every object of one build is made inside an awake batch: Awake and
// OnEnable run only once all objects exist, every field is set and every ref
// resolved. A broken template is refused as a whole: what was made is
// destroyed before the batch ends, so no hook of it ever runs.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/game_object.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {

class TemplateLoader final {
public:
    // Finds a prefab by the name written in "prefab": fills its file label
    // ("prefabs/Hero.json") and document, or an error.
    using PrefabSource =
        std::function<std::shared_ptr<const Json>(const std::string& name, std::string& label, std::string& err)>;

    static constexpr int kMaxJsonDepth = 128;
    static constexpr int kMaxPrefabDepth = 16;
    static constexpr size_t kMaxObjects = 100000;

    // collectAll: keep going after an error and report every one (validation).
    TemplateLoader(PrefabSource prefabs, bool collectAll);

    // Builds every root of doc under parent. On success the objects are
    // awake and in roots; on failure nothing of them is left and errors()
    // holds the reason(s). keep = false builds, checks and discards without
    // waking anything.
    bool Build(const Json& doc, const std::string& label, Transform* parent, std::vector<GameObject*>& roots,
               bool keep = true);
    const std::vector<std::string>& errors() const { return errors_; }

    // Nesting depth of a JSON value, stopping once it exceeds limit.
    static int Depth(const Json& j, int limit);

private:
    struct FileScope;
    struct Where;
    // The attributes an object sets on itself; a prefab instance's replace its root's.
    struct Attributes {
        std::optional<std::string> name, tag;
        std::optional<int> layer;
        std::optional<bool> active;
        std::optional<Vec3> position, scale;
        std::optional<float> rotation;
        void Overlay(const Attributes& over);
    };

    void BuildRoots(const Json& doc, FileScope& scope, Transform* parent, std::vector<GameObject*>& out);
    GameObject* BuildObject(const Json& obj, FileScope& scope, Transform* parent, const Attributes* over);
    GameObject* BuildInstance(const Json& obj, FileScope& scope, Transform* parent, const Attributes& attrs,
                              const Where& where);
    void ParseAttributes(const Json& obj, const Where& where, Attributes& out);
    void AddComponents(GameObject& go, const Json& list, FileScope& scope, const Where& where);
    void AddChildren(GameObject& go, const Json& list, FileScope& scope, const Where& where);
    void ApplyOverrides(GameObject& go, const Json& overrides, FileScope& scope, const Where& where);
    void SetFields(Component& c, const TypeInfo& info, const Json& fields, FileScope& scope, const Where& where);
    void RegisterId(const Json& obj, GameObject& go, FileScope& scope, const Where& where);
    void RunFixups(FileScope& scope);
    void Fail(const FileScope& scope, const std::string& text);
    void Fail(const Where& where, const std::string& detail);
    bool Stop() const { return aborted_ || (!collectAll_ && !errors_.empty()); }

    PrefabSource prefabs_;
    bool collectAll_;
    std::vector<std::string> errors_;
    std::vector<std::string> prefabChain_;  // files being built, outermost first
    std::vector<GameObject*> made_;         // every object of this build, in creation order
    bool aborted_ = false;
};

}  // namespace qe
