/*
 * Stores the component types and finds them by name or C++ type, then uses the stored descriptions
 * to run operations and inspect components; the colour codec's parser is here too. Base types are
 * held as names and looked up through the registry during each walk, so a derived type may
 * register before its base. Field and operation searches start at the type itself and move up.
 */
#include "platform/core/type_registry.hpp"

#include <cstdio>

namespace qe {

TypeRegistry& TypeRegistry::Get() {
    // Created on first use, so registrations that run during static initialisation in other source
    // files find it ready.
    static TypeRegistry reg;
    return reg;
}

TypeInfo& TypeRegistry::Add(TypeInfo info) {
    // Two types under one name would make templates build the wrong one.
    if (byName_.count(info.name)) std::fprintf(stderr, "[error] component type \"%s\" registered twice\n", info.name.c_str());
    // Held by pointer so the address stays valid as types_ grows; both maps and the returned
    // reference rely on that.
    auto p = std::make_unique<TypeInfo>(std::move(info));
    TypeInfo* raw = p.get();
    types_.push_back(std::move(p));
    // After a duplicate name the later type wins name lookups, while All() still lists both.
    byName_[raw->name] = raw;
    byType_[raw->type] = raw;
    return *raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index t) const {
    auto it = byType_.find(t);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> out;
    for (auto& t : types_) out.push_back(t.get());
    return out;
}

bool TypeRegistry::Call(Component& c, std::string_view opName, const Json& args, std::string& err) {
    const TypeInfo* info = Get().Find(typeid(c));
    const OperationInfo* op = info ? info->FindOperation(opName) : nullptr;
    if (!op) {
        err = "no operation " + std::string(opName) + " on " + (info ? info->name : std::string("this component"));
        return false;
    }
    return op->call(c, args, err);
}

// Null for a type without a base, and also when the base name is not registered.
const TypeInfo* TypeInfo::Base() const {
    return baseName.empty() ? nullptr : TypeRegistry::Get().Find(baseName);
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->Base())
        for (auto& f : t->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->Base())
        for (auto& o : t->ops)
            if (o.name == n) return &o;
    return nullptr;
}

bool TypeInfo::IsA(std::string_view typeName) const {
    // The limit ends the walk if base names form a loop.
    int guard = 0;
    for (const TypeInfo* t = this; t && guard < 32; t = t->Base(), ++guard)
        if (t->name == typeName) return true;
    return false;
}

void TypeInfo::ForEachField(const std::function<void(const FieldInfo&)>& f) const {
    if (const TypeInfo* b = Base(); b && b != this) b->ForEachField(f);
    for (auto& fi : fields) f(fi);
}

Json TypeInfo::Inspect(const Component& c) const {
    Json o = Json::object();
    o["type"] = name;
    o["object"] = c.gameObject().name;
    Json fieldsJson = Json::object();
    // Base fields come first, so a derived field of the same name replaces the base value. The
    // pointer passed is a Component*, as FieldList::Cast expects.
    ForEachField([&](const FieldInfo& f) { fieldsJson[f.name] = f.write(static_cast<const void*>(&c)); });
    o["fields"] = std::move(fieldsJson);
    return o;
}

bool FieldCodec<Color>::Read(const Json& j, Color& v, LoadContext&, std::string& err) {
    if (j.is_string()) {
        auto s = j.get<std::string>();
        unsigned r = 0, g = 0, b = 0, a = 255;
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
            std::sscanf(s.c_str() + 1, "%02x%02x%02x", &r, &g, &b) == 3 &&
            (s.size() == 7 || std::sscanf(s.c_str() + 7, "%02x", &a) == 1)) {
            // "#ff8000" gives 1, about 0.502 and 0, with alpha left at 255 / 255 = 1.
            v = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
            return true;
        }
        err = "expected a colour \"#rrggbb\" or \"#rrggbbaa\"";
        return false;
    }
    // A list of three numbers leaves alpha at 1.
    float f[4] = {1, 1, 1, 1};
    if (!detail::ReadFloats(j, f, 3, 4, err)) return false;
    v = {f[0], f[1], f[2], f[3]};
    return true;
}

}  // namespace qe
