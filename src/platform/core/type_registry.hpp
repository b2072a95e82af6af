/*
 * Describes component classes as data: named fields that go to and from JSON, and operations
 * called with JSON arguments. QE_REGISTER_COMPONENT leads to TypeRegistry::Register, which stores
 * a TypeInfo and hands a Describer to the class's Describe function to fill it. Each described
 * member gets its FieldCodec by C++ type at compile time and is then reached through type-erased
 * functions. Loading has two stages: Read fills plain values at once, while object references are
 * queued in LoadContext::fixups and set when those run. Until then the objects being loaded must
 * stay at the same address.
 */
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"

namespace qe {

using Json = nlohmann::json;

// Reference resolution while one file is loaded.
struct LoadContext {
    std::string file;
    std::string object;
    // Maps an id written in the file to the object made for it.
    std::function<GameObject*(const Json& id)> resolveId;
    // Run after every object of the file exists (references).
    std::vector<std::function<bool(std::string& err)>> fixups;
};

// How one field type is read from and written to JSON. Specialised below for
// the supported kinds; Read returns false with a message on a wrong type.
template <class V, class = void>
struct FieldCodec;

// Both functions take a void* that must hold what FieldList::Cast expects: a Component* for
// components, the record's own address for records. A pointer to the derived class turned straight
// into void* could be off by the base's offset.
struct FieldInfo {
    std::string name;
    std::string kind;
    std::function<bool(void* obj, const Json&, LoadContext&, std::string& err)> read;
    std::function<Json(const void* obj)> write;
};

struct OperationInfo {
    std::string name;
    // Filled from the method's parameter types; stays empty for operations given as a
    // std::function.
    std::vector<std::string> argKinds;
    std::function<bool(Component&, const Json& args, std::string& err)> call;
};

struct TypeInfo {
    std::string name;
    std::string baseName;
    // type_index has no default constructor, so it starts as void until Register sets the real
    // type.
    std::type_index type = typeid(void);
    // Also empty when the type has no default constructor, so test it before calling.
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> ops;

    const TypeInfo* Base() const;
    const FieldInfo* FindField(std::string_view n) const;
    const OperationInfo* FindOperation(std::string_view n) const;
    bool IsA(std::string_view typeName) const;
    // Base fields first.
    void ForEachField(const std::function<void(const FieldInfo&)>& f) const;
    Json Inspect(const Component& c) const;
};

class TypeRegistry {
public:
    static TypeRegistry& Get();
    template <class T>
    bool Register(const char* name);
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index t) const;
    std::vector<const TypeInfo*> All() const;
    // Calls "Type.Operation" on a component with JSON arguments.
    static bool Call(Component& c, std::string_view opName, const Json& args, std::string& err);

private:
    TypeInfo& Add(TypeInfo info);
    // Owns the entries; the two maps hold plain pointers to them.
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

// ---- describing fields ----

template <class Owner>
class FieldList {
public:
    explicit FieldList(std::vector<FieldInfo>& out) : out_(out) {}
    template <class V>
    FieldList& Field(const char* name, V Owner::*member) {
        FieldInfo f;
        f.name = name;
        f.kind = FieldCodec<V>::Kind();
        f.read = [member](void* obj, const Json& j, LoadContext& ctx, std::string& err) {
            return FieldCodec<V>::Read(j, Cast(obj)->*member, ctx, err);
        };
        f.write = [member](const void* obj) { return FieldCodec<V>::Write(Cast(const_cast<void*>(obj))->*member); };
        out_.push_back(std::move(f));
        return *this;
    }

    // Component fields receive the object as a Component*, records as themselves.
    static Owner* Cast(void* p) {
        // Goes through Component* so that static_cast can adjust the address when Component is not
        // the first base of Owner.
        if constexpr (std::is_base_of_v<Component, Owner>)
            return static_cast<Owner*>(static_cast<Component*>(p));
        else
            return static_cast<Owner*>(p);
    }

protected:
    std::vector<FieldInfo>& out_;
};

// Records get fields only; operations need a Describer.
template <class R>
using RecordDescriber = FieldList<R>;

namespace detail {
// Converts one operation argument. bool is tested before the integral case because bool is itself
// an integral type. An integer passes for a bool, with nonzero meaning true, and 3 passes for a
// float, but 3.0 is refused as an integer.
template <class A>
bool ArgFromJson(const Json& j, A& out, std::string& err) {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>) {
        if (j.is_boolean()) out = j.get<bool>();
        else if (j.is_number_integer()) out = j.get<int>() != 0;
        else { err = "expected a bool"; return false; }
    } else if constexpr (std::is_integral_v<D>) {
        if (!j.is_number_integer()) { err = "expected an integer"; return false; }
        out = j.get<D>();
    } else if constexpr (std::is_floating_point_v<D>) {
        if (!j.is_number()) { err = "expected a number"; return false; }
        out = j.get<D>();
    } else if constexpr (std::is_same_v<D, std::string>) {
        if (!j.is_string()) { err = "expected a string"; return false; }
        out = j.get<std::string>();
    } else {
        // The condition depends on D so that it fails just for types that reach this branch.
        static_assert(sizeof(D) == 0, "operation arguments are int, float, bool or string");
    }
    return true;
}
template <class A>
const char* ArgKind() {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>) return "bool";
    else if constexpr (std::is_integral_v<D>) return "int";
    else if constexpr (std::is_floating_point_v<D>) return "float";
    else return "string";
}
}  // namespace detail

template <class T>
class Describer : public FieldList<T> {
public:
    explicit Describer(TypeInfo& info) : FieldList<T>(info.fields), info_(info) {}

    // Keeps the chain a Describer so fields and operations mix freely.
    template <class V>
    Describer& Field(const char* name, V T::*member) {
        FieldList<T>::Field(name, member);
        return *this;
    }

    // Fields and operations of a registered base type are inherited by name.
    Describer& Base(const char* baseName) {
        info_.baseName = baseName;
        return *this;
    }

    // Wraps a member function so that it can be called with a JSON list. A... supplies both the
    // listed argument kinds and the conversions; the method's return value is dropped.
    template <class R, class... A>
    Describer& Op(const char* name, R (T::*fn)(A...)) {
        OperationInfo op;
        op.name = name;
        op.argKinds = {detail::ArgKind<A>()...};
        op.call = [fn](Component& c, const Json& args, std::string& err) {
            // The cast is unchecked, so c must really be a T. TypeRegistry::Call gets there by
            // looking the operation up through the component's own type and the bases it names.
            return CallWith<R, A...>(static_cast<T&>(c), fn, args, err, std::index_sequence_for<A...>{});
        };
        info_.ops.push_back(std::move(op));
        return *this;
    }
    // For operations that are not plain methods of T. JSON arguments are ignored, whatever their
    // number.
    Describer& Op(const char* name, std::function<void(T&)> fn) {
        OperationInfo op;
        op.name = name;
        op.call = [fn](Component& c, const Json&, std::string&) {
            fn(static_cast<T&>(c));
            return true;
        };
        info_.ops.push_back(std::move(op));
        return *this;
    }

private:
    template <class R, class... A, size_t... I>
    static bool CallWith(T& self, R (T::*fn)(A...), const Json& args, std::string& err, std::index_sequence<I...>) {
        constexpr size_t n = sizeof...(A);
        // null counts as an empty list, so an operation without parameters can be called with no
        // arguments at all.
        if (!args.is_array() && !args.is_null()) {
            err = "arguments must be a list";
            return false;
        }
        size_t given = args.is_array() ? args.size() : 0;
        if (given != n) {
            err = "expected " + std::to_string(n) + " argument(s), got " + std::to_string(given);
            return false;
        }
        // Decayed copies give parameters such as const std::string& something to bind to.
        // Everything is converted before the call, so a bad argument leaves the component
        // untouched; the && below stops at the first failure and keeps its message.
        std::tuple<std::decay_t<A>...> vals;
        bool ok = true;
        ((ok = ok && detail::ArgFromJson(args[I], std::get<I>(vals), err)), ...);
        if (!ok) return false;
        (self.*fn)(std::get<I>(vals)...);
        return true;
    }
    TypeInfo& info_;
};

// True when T::Describe accepts a Describer<T>&. Register skips the description otherwise, so a
// Describe with an unsuitable signature gives a type with no fields and no compile error.
template <class T>
concept Describable = requires(Describer<T>& d) { T::Describe(d); };

template <class T>
bool TypeRegistry::Register(const char* name) {
    TypeInfo info;
    info.name = name;
    info.type = typeid(T);
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info.create = [] { return std::unique_ptr<Component>(new T()); };
    // Added first, so that Describe fills the stored entry and not the local that was moved from.
    TypeInfo& stored = Add(std::move(info));
    if constexpr (Describable<T>) {
        Describer<T> d(stored);
        T::Describe(d);
    }
    return true;
}

// Two steps, because ## on its own would paste the word __LINE__ instead of its number.
#define QE_CONCAT_INNER(a, b) a##b
#define QE_CONCAT(a, b) QE_CONCAT_INNER(a, b)
// Registers a component type under a name for templates, the driver and the inspector.
#define QE_REGISTER_COMPONENT(T, NAME) \
    static const bool QE_CONCAT(qe_registered_, __LINE__) = ::qe::TypeRegistry::Get().Register<T>(NAME)

// ---- enum names ----
// Specialise to let templates name enum values: QE_ENUM_NAMES(Ease, "Linear", "OutQuad").
template <class E>
struct EnumNames {
    static constexpr bool defined = false;
};
// Use at global scope, before the enum's codec is first used. List the names in value order from 0
// without gaps, since the position is the value: in the example above "OutQuad" stands for 1.
#define QE_ENUM_NAMES(E, ...)                                                      \
    template <>                                                                    \
    struct qe::EnumNames<E> {                                                      \
        static constexpr bool defined = true;                                      \
        static constexpr auto names = std::to_array<const char*>({__VA_ARGS__});  \
    }

// ---- codecs ----

template <>
struct FieldCodec<int> {
    static const char* Kind() { return "int"; }
    static bool Read(const Json& j, int& v, LoadContext&, std::string& err) {
        if (!j.is_number_integer()) { err = "expected an integer"; return false; }
        v = j.get<int>();
        return true;
    }
    static Json Write(int v) { return v; }
};
template <>
struct FieldCodec<float> {
    static const char* Kind() { return "float"; }
    static bool Read(const Json& j, float& v, LoadContext&, std::string& err) {
        if (!j.is_number()) { err = "expected a number"; return false; }
        double d = j.get<double>();
        // Written as a negated range so that NaN fails too; 1e39 is refused before the cast to
        // float could overflow.
        if (!(d >= -3.4e38 && d <= 3.4e38)) { err = "number out of range"; return false; }
        v = float(d);
        return true;
    }
    static Json Write(float v) { return v; }
};
template <>
struct FieldCodec<double> {
    static const char* Kind() { return "float"; }
    static bool Read(const Json& j, double& v, LoadContext&, std::string& err) {
        if (!j.is_number()) { err = "expected a number"; return false; }
        v = j.get<double>();
        return true;
    }
    static Json Write(double v) { return v; }
};
template <>
struct FieldCodec<bool> {
    static const char* Kind() { return "bool"; }
    static bool Read(const Json& j, bool& v, LoadContext&, std::string& err) {
        // Stricter than an operation argument: the integers 0 and 1 pass, but 2 is refused.
        if (j.is_boolean()) v = j.get<bool>();
        else if (j.is_number_integer() && (j.get<int>() == 0 || j.get<int>() == 1)) v = j.get<int>() == 1;
        else { err = "expected a bool"; return false; }
        return true;
    }
    static Json Write(bool v) { return v; }
};
template <>
struct FieldCodec<std::string> {
    static const char* Kind() { return "string"; }
    static bool Read(const Json& j, std::string& v, LoadContext&, std::string& err) {
        if (!j.is_string()) { err = "expected a string"; return false; }
        v = j.get<std::string>();
        return true;
    }
    static Json Write(const std::string& v) { return v; }
};

namespace detail {
// Writes just the entries present in j, so a caller with an optional tail must preset it. On
// failure out may be partly filled; the vector and colour codecs read into a local array, so their
// field keeps its old value.
inline bool ReadFloats(const Json& j, float* out, size_t minN, size_t maxN, std::string& err) {
    if (!j.is_array() || j.size() < minN || j.size() > maxN) {
        err = "expected a list of " + std::to_string(minN) + (minN == maxN ? "" : " to " + std::to_string(maxN)) +
              " numbers";
        return false;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) { err = "expected numbers"; return false; }
        out[i] = j[i].get<float>();
    }
    return true;
}
}  // namespace detail

template <>
struct FieldCodec<Vec2> {
    static const char* Kind() { return "vec2"; }
    static bool Read(const Json& j, Vec2& v, LoadContext&, std::string& err) {
        float f[2];
        if (!detail::ReadFloats(j, f, 2, 2, err)) return false;
        v = {f[0], f[1]};
        return true;
    }
    static Json Write(Vec2 v) { return Json::array({v.x, v.y}); }
};
template <>
struct FieldCodec<Vec3> {
    static const char* Kind() { return "vec3"; }
    static bool Read(const Json& j, Vec3& v, LoadContext&, std::string& err) {
        // z stays 0 when the list has two numbers.
        float f[3] = {0, 0, 0};
        if (!detail::ReadFloats(j, f, 2, 3, err)) return false;
        v = {f[0], f[1], f[2]};
        return true;
    }
    static Json Write(Vec3 v) { return Json::array({v.x, v.y, v.z}); }
};
// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
    static const char* Kind() { return "color"; }
    static bool Read(const Json& j, Color& v, LoadContext&, std::string& err);
    static Json Write(Color v) { return Json::array({v.r, v.g, v.b, v.a}); }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static const char* Kind() { return "enum"; }
    static bool Read(const Json& j, E& v, LoadContext&, std::string& err) {
        if (j.is_number_integer()) {
            int n = j.get<int>();
            if constexpr (EnumNames<E>::defined) {
                // With names defined, numbers are held to the named range: two names allow 0 and
                // 1. Without names any integer is taken.
                if (n < 0 || n >= int(EnumNames<E>::names.size())) {
                    err = "enum value " + std::to_string(n) + " out of range";
                    return false;
                }
            }
            v = E(n);
            return true;
        }
        if constexpr (EnumNames<E>::defined) {
            if (j.is_string()) {
                auto s = j.get<std::string>();
                for (size_t i = 0; i < EnumNames<E>::names.size(); ++i)
                    if (s == EnumNames<E>::names[i]) {
                        v = E(i);
                        return true;
                    }
                err = "unknown enum value \"" + s + "\"";
                return false;
            }
        }
        err = "expected an enum name or number";
        return false;
    }
    static Json Write(E v) {
        if constexpr (EnumNames<E>::defined) {
            // A negative value turns into a huge size_t, misses the names and is written as a
            // number below.
            size_t i = size_t(v);
            if (i < EnumNames<E>::names.size()) return EnumNames<E>::names[i];
        }
        return int(v);
    }
};

template <class V>
struct FieldCodec<std::vector<V>> {
    static const char* Kind() { return "list"; }
    static bool Read(const Json& j, std::vector<V>& v, LoadContext& ctx, std::string& err) {
        if (!j.is_array()) { err = "expected a list"; return false; }
        v.clear();
        // Sized once before reading, since a Ref element queues a pointer to its own slot and
        // growing the list step by step would move those slots. For the same reason the list must
        // not be resized until the fixups have run.
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i)
            if (!FieldCodec<V>::Read(j[i], v[i], ctx, err)) {
                // Each level puts its own place in front, which builds messages such as "points:
                // [2]: x: expected a number".
                err = "[" + std::to_string(i) + "]: " + err;
                return false;
            }
        return true;
    }
    static Json Write(const std::vector<V>& v) {
        Json a = Json::array();
        for (auto& e : v) a.push_back(FieldCodec<V>::Write(e));
        return a;
    }
};

// A reference to an object of the same file, written as its id (null: none).
// Ref<SomeComponent> takes that component of the referenced object.
template <class T>
struct FieldCodec<Ref<T>> {
    static const char* Kind() { return "ref"; }
    static bool Read(const Json& j, Ref<T>& v, LoadContext& ctx, std::string& err) {
        if (j.is_null()) {
            // null needs no other object, so it takes effect at once and queues nothing.
            v.Reset();
            return true;
        }
        if (!j.is_string() && !j.is_number_integer()) { err = "expected an object id"; return false; }
        // Points into the object being loaded, which must neither move nor be destroyed before the
        // fixup runs. The id and the resolver are copied, so j and ctx.resolveId need not live
        // that long. Read succeeds for any well-formed id; a missing object or component is
        // reported by the fixup.
        Ref<T>* slot = &v;
        Json id = j;
        auto resolve = ctx.resolveId;
        ctx.fixups.push_back([slot, id, resolve](std::string& e) {
            GameObject* go = resolve ? resolve(id) : nullptr;
            if (!go) {
                e = "dangling reference to id " + id.dump();
                return false;
            }
            if constexpr (std::is_same_v<T, GameObject>) {
                slot->Reset(go);
            } else {
                T* c = go->GetComponent<T>();
                if (!c) {
                    e = "object " + id.dump() + " (" + go->name + ") lacks the referenced component";
                    return false;
                }
                slot->Reset(c);
            }
            return true;
        });
        return true;
    }
    // Gives the referenced object's name, not the id that Read takes, or null for an empty
    // reference.
    static Json Write(const Ref<T>& v) {
        if (!v) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) return v->name;
        else return v->gameObject().name;
    }
};

// Plain records: types with static void Describe(RecordDescriber<R>&).
template <class R>
concept DescribedRecord = requires(RecordDescriber<R>& d) { R::Describe(d); } && !std::is_base_of_v<Component, R>;

template <DescribedRecord R>
struct FieldCodec<R> {
    // Built on first use and then shared by every read and write of R, so Describe runs once per
    // record type.
    static const std::vector<FieldInfo>& Fields() {
        static const std::vector<FieldInfo> fields = [] {
            std::vector<FieldInfo> f;
            RecordDescriber<R> d(f);
            R::Describe(d);
            return f;
        }();
        return fields;
    }
    static const char* Kind() { return "record"; }
    static bool Read(const Json& j, R& v, LoadContext& ctx, std::string& err) {
        if (!j.is_object()) { err = "expected an object"; return false; }
        // Walks the keys present in j, not the declared fields: a missing key keeps the value v
        // already had, and an unknown one is an error, which catches misspelled names. Fields read
        // before a failure stay changed.
        for (auto it = j.begin(); it != j.end(); ++it) {
            const FieldInfo* f = nullptr;
            for (auto& fi : Fields())
                if (fi.name == it.key()) f = &fi;
            if (!f) { err = "unknown field \"" + it.key() + "\""; return false; }
            // Records pass their own address, matching the non-Component branch of
            // FieldList::Cast.
            if (!f->read(&v, it.value(), ctx, err)) {
                err = it.key() + ": " + err;
                return false;
            }
        }
        return true;
    }
    static Json Write(const R& v) {
        Json o = Json::object();
        for (auto& f : Fields()) o[f.name] = f.write(&v);
        return o;
    }
};

}  // namespace qe
