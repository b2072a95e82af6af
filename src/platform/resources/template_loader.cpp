/*
 * Builds game objects from a JSON template and keeps either the whole tree or nothing. Build opens
 * an awake batch, walks the document through BuildRoots and BuildObject, runs the fixups that
 * connect references, checks the numbers, and destroys everything in made_ on any error before the
 * batch ends. BuildInstance recurses into prefab files, each with a FileScope of its own for ids
 * and pending references, while prefabChain_ guards against cycles and depth. Errors gather in
 * errors_ through Fail, and Stop() is consulted between steps to end the walk early.
 */
#include "platform/resources/template_loader.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <set>
#include <utility>

#include "platform/core/world.hpp"
#include "platform/resources/template_numbers.hpp"

namespace qe {

// One file being built: its ids and the refs waiting for them.
struct TemplateLoader::FileScope {
    std::string label;    // "levels/12.json"
    std::string context;  // where a prefab file was instanced from, for messages
    std::map<std::string, std::pair<GameObject*, std::string>> ids;  // id.dump() -> object, its description
    std::set<std::pair<const Component*, std::string>> fieldsSet;
    LoadContext ctx;

    explicit FileScope(std::string l, std::string c = {}) : label(std::move(l)), context(std::move(c)) {
        ctx.file = label;
        // Captures this, so the scope must stay where it is and outlive its fixups; a copy would
        // look ids up in the scope it was copied from.
        ctx.resolveId = [this](const Json& id) -> GameObject* {
            // dump() keeps the quotes of a string, so the ids 4 and "4" are different keys.
            auto it = ids.find(id.dump());
            return it == ids.end() ? nullptr : it->second.first;
        };
    }
    FileScope(const FileScope&) = delete;
    FileScope& operator=(const FileScope&) = delete;
};

struct TemplateLoader::Where {
    const FileScope* scope;
    std::string object;  // object "Pin" (id 4)
};

namespace {

bool IsValidId(const Json& id) {
    return id.is_number_integer() || id.is_string();
}

// The object's own name comes before the fallback, so a prefab root without a name is described by
// the name its instance gives it.
std::string DescribeObject(const Json& obj, const std::optional<std::string>& fallbackName) {
    std::string name = "GameObject";
    if (obj.is_object()) {
        if (auto it = obj.find("name"); it != obj.end() && it->is_string())
            name = it->get<std::string>();
        else if (fallbackName)
            name = *fallbackName;
    }
    std::string s = "object \"" + name + "\"";
    if (obj.is_object())
        if (auto it = obj.find("id"); it != obj.end() && IsValidId(*it)) s += " (id " + it->dump() + ")";
    return s;
}

const std::set<std::string>& ObjectKeys() {
    static const std::set<std::string> keys = {"id",         "name",     "tag",      "layer",
                                               "active",     "position", "rotation", "scale",
                                               "components", "children", "prefab",   "overrides"};
    return keys;
}

// Lets keys such as "_note" stand in objects and component entries without an unknown-key error.
// The keys inside "fields" and "overrides" get no such exemption.
bool Ignored(const std::string& key) {
    return !key.empty() && key[0] == '_';
}

}  // namespace

// Values set in o win and the rest stay: an instance that gives just a position moves the prefab
// root but leaves its name, tag and scale as the prefab has them.
void TemplateLoader::Attributes::Overlay(const Attributes& o) {
    if (o.name) name = o.name;
    if (o.tag) tag = o.tag;
    if (o.layer) layer = o.layer;
    if (o.active) active = o.active;
    if (o.position) position = o.position;
    if (o.scale) scale = o.scale;
    if (o.rotation) rotation = o.rotation;
}

TemplateLoader::TemplateLoader(PrefabSource prefabs, bool collectAll)
    : prefabs_(std::move(prefabs)), collectAll_(collectAll) {}

// Walks with an explicit stack, so a very deep document cannot exhaust the call stack here. The
// document itself is level 1: {"a": [1]} gives 3. Once past the limit it returns at once, so the
// result is then limit + 1 and not the true depth.
int TemplateLoader::Depth(const Json& j, int limit) {
    int deepest = 0;
    std::vector<std::pair<const Json*, int>> stack{{&j, 1}};
    while (!stack.empty()) {
        auto [v, d] = stack.back();
        stack.pop_back();
        deepest = std::max(deepest, d);
        if (deepest > limit) return deepest;
        if (v->is_structured())
            for (auto& e : *v) stack.push_back({&e, d + 1});
    }
    return deepest;
}

void TemplateLoader::Fail(const FileScope& scope, const std::string& text) {
    // Mutes follow-up errors after an abort, so the error that caused it has to be recorded before
    // aborted_ is set.
    if (aborted_) return;
    errors_.push_back(scope.label + ": " + text + scope.context);
}

void TemplateLoader::Fail(const Where& where, const std::string& detail) {
    Fail(*where.scope, where.object + ": " + detail);
}

// On failure, or with keep false, every object made is destroyed and roots stays empty; a true
// result with keep false means the document would build. BeginAwakeBatch and EndAwakeBatch must
// stay paired, so exceptions from the build steps are caught and nothing returns early.
bool TemplateLoader::Build(const Json& doc, const std::string& label, Transform* parent,
                           std::vector<GameObject*>& roots, bool keep) {
    errors_.clear();
    made_.clear();
    aborted_ = false;
    // The top file is the first link, so a prefab that includes it again is caught too.
    prefabChain_ = {label};
    roots.clear();
    std::vector<GameObject*> built;
    World& world = World::Get();
    world.BeginAwakeBatch();
    {
        FileScope scope(label);
        try {
            if (Depth(doc, kMaxJsonDepth) > kMaxJsonDepth) {
                Fail(scope, "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
            } else {
                BuildRoots(doc, scope, parent, built);
                // After all roots exist, so a reference may name an object that comes later in the
                // file.
                RunFixups(scope);
                // Numbers that parse may still crash Box2D or the renderer; refuse them here.
                if (errors_.empty()) {
                    std::vector<std::string> bad;
                    for (GameObject* root : built) TemplateNumbers::Check(*root, bad);
                    for (const std::string& e : bad) Fail(scope, e);
                }
            }
        } catch (const std::exception& e) {
            // An exception may arrive after an abort, and Fail would drop its message while the
            // flag is set.
            aborted_ = false;
            Fail(scope, std::string("build failed: ") + e.what());
        } catch (...) {
            aborted_ = false;
            Fail(scope, "build failed");
        }
    }
    const bool ok = errors_.empty();
    if (!ok || !keep) {
        // Before the batch ends: nothing of it was ever awake, so no hook runs.
        for (GameObject* go : made_) world.DestroyNow(go);
    }
    made_.clear();
    world.EndAwakeBatch();
    if (ok && keep) roots = std::move(built);
    return ok;
}

// Accepts exactly one of "root" (a single object) and "objects" (a list). Bad list entries are
// reported by index and skipped, so later ones can still be checked.
void TemplateLoader::BuildRoots(const Json& doc, FileScope& scope, Transform* parent,
                                std::vector<GameObject*>& out) {
    if (!doc.is_object()) {
        Fail(scope, "expected a JSON object at the top");
        return;
    }
    if (auto it = doc.find("name"); it != doc.end() && !it->is_string())
        Fail(scope, "\"name\": expected a string");
    auto root = doc.find("root");
    auto objects = doc.find("objects");
    if (root != doc.end() && objects != doc.end()) {
        Fail(scope, "holds both \"root\" and \"objects\"");
        return;
    }
    if (root != doc.end()) {
        if (!root->is_object()) {
            Fail(scope, "\"root\": expected an object");
            return;
        }
        if (GameObject* go = BuildObject(*root, scope, parent, nullptr)) out.push_back(go);
        return;
    }
    if (objects == doc.end()) {
        Fail(scope, "holds neither \"root\" nor \"objects\"");
        return;
    }
    if (!objects->is_array()) {
        Fail(scope, "\"objects\": expected a list");
        return;
    }
    for (size_t i = 0; i < objects->size() && !Stop(); ++i) {
        const Json& o = (*objects)[i];
        if (!o.is_object()) {
            Fail(scope, "objects[" + std::to_string(i) + "]: expected an object");
            continue;
        }
        if (GameObject* go = BuildObject(o, scope, parent, nullptr)) out.push_back(go);
    }
}

// A missing key leaves its optional empty, and so does a bad value after its error, so the caller
// can tell unset from default.
void TemplateLoader::ParseAttributes(const Json& obj, const Where& where, Attributes& a) {
    auto str = [&](const char* key, std::optional<std::string>& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return;
        if (it->is_string())
            out = it->get<std::string>();
        else
            Fail(where, std::string("\"") + key + "\": expected a string");
    };
    str("name", a.name);
    str("tag", a.tag);
    if (auto it = obj.find("layer"); it != obj.end()) {
        // Read as long long for the range test, so a large value such as 4294967296 is refused
        // instead of being cut down to 0 by an int.
        if (it->is_number_integer() && it->get<long long>() >= 0 && it->get<long long>() <= 31)
            a.layer = it->get<int>();
        else
            Fail(where, "\"layer\": expected an integer 0..31");
    }
    if (auto it = obj.find("active"); it != obj.end()) {
        if (it->is_boolean())
            a.active = it->get<bool>();
        else
            Fail(where, "\"active\": expected a bool");
    }
    if (auto it = obj.find("rotation"); it != obj.end()) {
        if (it->is_number() && std::fabs(it->get<double>()) <= 1e9)
            a.rotation = float(it->get<double>());
        else
            Fail(where, "\"rotation\": expected a number of degrees");
    }
    // Entries ReadFloats does not write keep the fill, so [2, 3] as a scale gives z = 1 and as a
    // position z = 0.
    auto vec = [&](const char* key, float fill, std::optional<Vec3>& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return;
        float f[3] = {fill, fill, fill};
        std::string err;
        if (detail::ReadFloats(*it, f, 2, 3, err))
            out = Vec3{f[0], f[1], f[2]};
        else
            Fail(where, std::string("\"") + key + "\": " + err);
    };
    vec("position", 0.0f, a.position);
    vec("scale", 1.0f, a.scale);
}

// Builds one object with its components and children. over carries the attributes of the prefab
// instance whose root this is, or null for an object written directly in the file; they win over
// the object's own.
GameObject* TemplateLoader::BuildObject(const Json& obj, FileScope& scope, Transform* parent,
                                        const Attributes* over) {
    if (Stop()) return nullptr;
    Where where{&scope, DescribeObject(obj, over ? over->name : std::nullopt)};
    // Counts the objects of the whole build, prefab contents included, so small files that
    // instance each other widely are bounded too.
    if (made_.size() >= kMaxObjects) {
        Fail(where, "the template makes more than " + std::to_string(kMaxObjects) + " objects");
        aborted_ = true;
        return nullptr;
    }
    for (auto it = obj.begin(); it != obj.end(); ++it)
        if (!ObjectKeys().count(it.key()) && !Ignored(it.key()))
            Fail(where, "unknown key \"" + it.key() + "\"");

    Attributes attrs;
    ParseAttributes(obj, where, attrs);
    if (over) attrs.Overlay(*over);

    // attrs already holds the overlay, so when a prefab's root is itself an instance, the
    // outermost file's values carry through to the object finally created.
    if (obj.contains("prefab")) return BuildInstance(obj, scope, parent, attrs, where);
    if (obj.contains("overrides")) Fail(where, "\"overrides\" needs a \"prefab\"");
    if (Stop()) return nullptr;

    GameObject* go = World::Get().CreateObject(attrs.name.value_or("GameObject"), parent);
    // Recorded at once, so that Build can destroy it whatever fails afterwards.
    made_.push_back(go);
    RegisterId(obj, *go, scope, where);
    if (attrs.tag) go->tag = *attrs.tag;
    if (attrs.layer) go->SetLayer(*attrs.layer);
    Transform& t = go->transform();
    if (attrs.position) t.SetLocalPosition(*attrs.position);
    if (attrs.rotation) t.SetLocalRotation(*attrs.rotation);
    if (attrs.scale) t.SetLocalScale(*attrs.scale);
    // Only ever switched off here: switching on would wake components inside the batch.
    if (attrs.active && !*attrs.active) go->SetActive(false);
    if (auto it = obj.find("components"); it != obj.end()) AddComponents(*go, *it, scope, where);
    if (auto it = obj.find("children"); it != obj.end()) AddChildren(*go, *it, scope, where);
    return go;
}

// Builds the prefab's root under parent, then applies what the instance adds. The order matters:
// overrides come before added components, so they are looked up among the prefab's own components
// and not the new ones.
GameObject* TemplateLoader::BuildInstance(const Json& obj, FileScope& scope, Transform* parent,
                                          const Attributes& attrs, const Where& where) {
    const Json& p = obj["prefab"];
    if (!p.is_string() || p.get<std::string>().empty()) {
        Fail(where, "\"prefab\": expected a prefab name");
        return nullptr;
    }
    const std::string name = p.get<std::string>();
    // The chain includes the top file, so with a limit of N its size reaches N + 1 after N nested
    // prefabs, and the next one is refused.
    if (int(prefabChain_.size()) > kMaxPrefabDepth) {
        Fail(where, "prefab \"" + name + "\": prefabs nested deeper than " + std::to_string(kMaxPrefabDepth));
        return nullptr;
    }
    std::string label, err;
    std::shared_ptr<const Json> doc = prefabs_ ? prefabs_(name, label, err) : nullptr;
    if (!doc) {
        Fail(where, "prefab \"" + name + "\": " + (err.empty() ? "not found" : err));
        return nullptr;
    }
    // Compares labels, not the names as written, so a second spelling of a file in the chain is
    // still recognised as a cycle.
    if (std::find(prefabChain_.begin(), prefabChain_.end(), label) != prefabChain_.end()) {
        std::string chain;
        for (auto& f : prefabChain_) chain += f + " -> ";
        Fail(where, "prefab \"" + name + "\" includes itself: " + chain + label);
        return nullptr;
    }
    const Json* root = nullptr;
    if (doc->is_object())
        if (auto it = doc->find("root"); it != doc->end() && it->is_object()) root = &*it;
    if (!root) {
        Fail(where, "prefab \"" + name + "\": " + label + " has no \"root\" object");
        return nullptr;
    }
    if (Stop()) return nullptr;

    GameObject* go = nullptr;
    {
        // A fresh scope lets every instance reuse the same ids without clashes. Its context grows
        // outwards, so an error in a nested prefab names each enclosing instance.
        FileScope inner(label,
                        " (in prefab instance " + where.object + " of " + scope.label + ")" + scope.context);
        prefabChain_.push_back(label);
        go = BuildObject(*root, inner, parent, &attrs);
        // Runs while inner is alive, since its references resolve through inner's ids. It also
        // comes before the overrides, so no pending reference still points at a value they
        // replace.
        RunFixups(inner);
        prefabChain_.pop_back();
    }
    if (!go) return nullptr;
    // The instance's id goes to the outer file, whose references then reach the prefab's root by
    // it.
    RegisterId(obj, *go, scope, where);
    if (auto it = obj.find("overrides"); it != obj.end()) ApplyOverrides(*go, *it, scope, where);
    if (auto it = obj.find("components"); it != obj.end()) AddComponents(*go, *it, scope, where);
    if (auto it = obj.find("children"); it != obj.end()) AddChildren(*go, *it, scope, where);
    return go;
}

void TemplateLoader::RegisterId(const Json& obj, GameObject& go, FileScope& scope, const Where& where) {
    auto it = obj.find("id");
    if (it == obj.end()) return;
    if (!IsValidId(*it)) {
        Fail(where, "\"id\": expected an integer or a string");
        return;
    }
    // try_emplace keeps the first holder of an id, so the error can name it and references go on
    // meaning that object.
    auto [slot, inserted] = scope.ids.try_emplace(it->dump(), &go, where.object);
    if (!inserted)
        Fail(where, "duplicate id " + it->dump() + " (already used by " + slot->second.second + ")");
}

void TemplateLoader::AddComponents(GameObject& go, const Json& list, FileScope& scope, const Where& where) {
    if (!list.is_array()) {
        Fail(where, "\"components\": expected a list");
        return;
    }
    for (size_t i = 0; i < list.size() && !Stop(); ++i) {
        const Json& e = list[i];
        const std::string at = "components[" + std::to_string(i) + "]";
        if (!e.is_object()) {
            Fail(where, at + ": expected an object");
            continue;
        }
        auto type = e.find("type");
        if (type == e.end() || !type->is_string()) {
            Fail(where, at + ": \"type\": expected a component type name");
            continue;
        }
        const std::string typeName = type->get<std::string>();
        bool bad = false;
        for (auto k = e.begin(); k != e.end(); ++k)
            if (k.key() != "type" && k.key() != "enabled" && k.key() != "fields" && !Ignored(k.key())) {
                Fail(where, "component " + typeName + ": unknown key \"" + k.key() + "\"");
                bad = true;
            }
        const TypeInfo* info = TypeRegistry::Get().Find(typeName);
        if (!info) {
            Fail(where, "unknown component type \"" + typeName + "\"");
            continue;
        }
        if (!info->create) {
            Fail(where, "component type \"" + typeName + "\" is abstract and cannot be created");
            continue;
        }
        bool enabled = true;
        if (auto en = e.find("enabled"); en != e.end()) {
            if (en->is_boolean())
                enabled = en->get<bool>();
            else {
                Fail(where, "component " + typeName + ": \"enabled\": expected a bool");
                bad = true;
            }
        }
        auto fields = e.find("fields");
        if (fields != e.end() && !fields->is_object()) {
            Fail(where, "component " + typeName + ": \"fields\": expected an object");
            bad = true;
        }
        // When collecting, a faulty entry is still created so that its fields get checked as well;
        // the recorded error makes Build discard it.
        if (bad && !collectAll_) return;
        std::unique_ptr<Component> c = info->create();
        // Before attaching: switching it off once attached would wake it inside the batch.
        if (!enabled) c->SetEnabled(false);
        Component* raw = go.AddComponentOwned(std::move(c));
        if (fields != e.end() && fields->is_object()) SetFields(*raw, *info, *fields, scope, where);
    }
}

void TemplateLoader::AddChildren(GameObject& go, const Json& list, FileScope& scope, const Where& where) {
    if (!list.is_array()) {
        Fail(where, "\"children\": expected a list");
        return;
    }
    for (size_t i = 0; i < list.size() && !Stop(); ++i) {
        if (!list[i].is_object()) {
            Fail(where, "children[" + std::to_string(i) + "]: expected an object");
            continue;
        }
        BuildObject(list[i], scope, &go.transform(), nullptr);
    }
}

// Overrides write through the outer scope, so their references use the ids of the file that holds
// the instance, and the fields the prefab set do not count as set twice.
void TemplateLoader::ApplyOverrides(GameObject& go, const Json& overrides, FileScope& scope,
                                    const Where& where) {
    if (!overrides.is_object()) {
        Fail(where, "\"overrides\": expected an object of component type names");
        return;
    }
    for (auto it = overrides.begin(); it != overrides.end() && !Stop(); ++it) {
        // "Type" names a component of the prefab's root, "Child/Path:Type" one further down.
        const std::string& key = it.key();
        // Splits at the last colon: "Arm/Hand:Sprite" gives the path "Arm/Hand" and the type
        // "Sprite"; without a colon the whole key is the type.
        const size_t colon = key.rfind(':');
        const std::string typeName = colon == std::string::npos ? key : key.substr(colon + 1);
        const GameObject* holder = &go;
        if (colon != std::string::npos) {
            Transform* t = go.transform().Find(key.substr(0, colon));
            if (!t) {
                Fail(where, "overrides: the prefab has no child \"" + key.substr(0, colon) + "\"");
                continue;
            }
            holder = &t->gameObject();
        }
        Component* c = holder->GetComponentByTypeName(typeName);
        if (!c) {
            Fail(where,
                 "overrides: " +
                     (TypeRegistry::Get().Find(typeName)
                          ? std::string(holder == &go ? "the prefab's root" : "\"" + holder->name + "\"") +
                                " has no component \""
                          : std::string("unknown component type \"")) +
                     typeName + "\"");
            continue;
        }
        if (!it.value().is_object()) {
            Fail(where, "overrides: " + key + ": expected an object of fields");
            continue;
        }
        const TypeInfo* info = TypeRegistry::Get().Find(typeid(*c));
        if (info) SetFields(*c, *info, it.value(), scope, where);
    }
}

void TemplateLoader::SetFields(Component& c, const TypeInfo& info, const Json& fields, FileScope& scope,
                               const Where& where) {
    for (auto it = fields.begin(); it != fields.end() && !Stop(); ++it) {
        const std::string& key = it.key();
        // Only messages need the field's description: a map sets tens of thousands of fields.
        const auto at = [&] { return "field \"" + key + "\" of " + info.name; };
        const FieldInfo* f = info.FindField(key);
        if (!f) {
            Fail(where, at() + ": unknown field");
            continue;
        }
        // A second write would leave the first one's pending refs pointing into a replaced value.
        if (!scope.fieldsSet.emplace(&c, key).second) {
            Fail(where, at() + ": set twice in this file");
            continue;
        }
        if (scope.ctx.object != where.object) scope.ctx.object = where.object;
        // Marks where this field's fixups begin: read may queue references that cannot be resolved
        // yet.
        const size_t before = scope.ctx.fixups.size();
        std::string err;
        if (!f->read(static_cast<void*>(&c), it.value(), scope.ctx, err)) Fail(where, at() + ": " + err);
        if (scope.ctx.fixups.size() == before) continue;
        const std::string prefix = where.object + ": " + at() + ": ";
        // Wraps each new fixup so that a failure names the object and field. The prefix is copied
        // in, because the fixup runs after where is gone.
        for (size_t i = before; i < scope.ctx.fixups.size(); ++i)
            scope.ctx.fixups[i] = [inner = std::move(scope.ctx.fixups[i]), prefix](std::string& e) {
                if (inner(e)) return true;
                e = prefix + e;
                return false;
            };
    }
}

void TemplateLoader::RunFixups(FileScope& scope) {
    // Moved out, so each fixup runs at most once and ctx is left empty even when the run stops
    // early.
    auto fixups = std::move(scope.ctx.fixups);
    scope.ctx.fixups.clear();
    if (Stop()) return;
    for (auto& fix : fixups) {
        std::string err;
        if (!fix(err)) {
            // The text already starts with the object and field, added by the wrapper in
            // SetFields.
            Fail(scope, err);
            if (Stop()) return;
        }
    }
}

}  // namespace qe
