/*
 * Loads skeleton files into SkeletonData and looks up their parts by name. Load tries the cache,
 * LoadFile reads the text and parses the JSON, and FromJson has Parser check it and fill the data.
 * Parser takes bones, slots, skins, events and animations in that order, because later sections
 * refer by name to earlier ones, and most of those names become indices. Its steps return false at
 * the first problem and leave the place and reason in `where` and `what`, which FromJson logs.
 */
#include "platform/anim/skeleton_data.hpp"

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <map>
#include <sstream>

#include "platform/core/log.hpp"
#include "platform/core/settings.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {

using nlohmann::json;

// A slot index out of range, such as the -1 of a failed FindSlot, gives null. The result points
// into the map, so it is good only while the skin exists and keeps that entry.
const RegionAttachment* Skin::Find(int slot, const std::string& attachmentName) const {
    if (slot < 0 || slot >= int(attachments.size())) return nullptr;
    auto& m = attachments[size_t(slot)];
    auto it = m.find(attachmentName);
    return it == m.end() ? nullptr : &it->second;
}

// Scans in list order and gives -1 when nothing matches. The parser also calls it on the
// half-filled list, to detect duplicates and to accept only parents that are already listed.
int SkeletonData::FindBone(const std::string& n) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == n) return int(i);
    return -1;
}

int SkeletonData::FindSlot(const std::string& n) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == n) return int(i);
    return -1;
}

// The result points into the skins list, so it must not outlive the data or a change to that list.
// Whoever keeps it needs to hold the shared data as well.
const Skin* SkeletonData::FindSkin(const std::string& n) const {
    for (auto& s : skins)
        if (s.name == n) return &s;
    return nullptr;
}

const Animation* SkeletonData::FindAnimation(const std::string& n) const {
    for (auto& a : animations)
        if (a.name == n) return &a;
    return nullptr;
}

namespace {

// Reads one file's JSON into SkeletonData; the first problem stops it, with
// `where` naming the element ("animations.walk.bones.armL.rotate[2].time").
class Parser {
  public:
    std::string where;
    std::string what;

    // Returns false so that a check can report and leave in one statement. Callers pass that false
    // straight up, so no later message replaces the first.
    bool Fail(const std::string& path, const std::string& msg) {
        where = path;
        what = msg;
        return false;
    }

    // Also rejects anything that is not an object, so after a true result the caller can use find
    // on the value.
    bool Keys(const json& o, const std::string& path, std::initializer_list<const char*> allowed) {
        if (!o.is_object()) return Fail(path, "expected an object");
        for (auto it = o.begin(); it != o.end(); ++it) {
            bool ok =
                std::any_of(allowed.begin(), allowed.end(), [&](const char* k) { return it.key() == k; });
            if (!ok) return Fail(path, "unknown key \"" + it.key() + "\"");
        }
        return true;
    }

    // A missing key leaves `out` untouched, so the value the caller put there is the default. An
    // explicit null is an error here, unlike in an optional String.
    bool Number(const json& o, const char* key, const std::string& path, float& out) {
        auto it = o.find(key);
        if (it == o.end()) return true;
        if (!it->is_number()) return Fail(path + "." + key, "expected a number");
        out = it->get<float>();
        return true;
    }

    // An optional string that is missing or null leaves `out` as it was. A required one must be
    // present, be a string and not be empty; null then fails the type check below.
    bool String(const json& o, const char* key, const std::string& path, std::string& out, bool required) {
        auto it = o.find(key);
        if (it == o.end() || (!required && it->is_null())) {
            if (required) return Fail(path + "." + key, "missing");
            return true;
        }
        if (!it->is_string()) return Fail(path + "." + key, "expected a string");
        out = it->get<std::string>();
        if (required && out.empty()) return Fail(path + "." + key, "must not be empty");
        return true;
    }

    // FieldCodec decides which colour forms are valid, and its error text is reported under this
    // key's path. A missing key keeps the caller's colour, so a caller that needs one must check
    // for the key itself.
    bool ColorValue(const json& o, const char* key, const std::string& path, Color& out) {
        auto it = o.find(key);
        if (it == o.end()) return true;
        LoadContext ctx;
        std::string err;
        if (!FieldCodec<Color>::Read(*it, out, ctx, err)) return Fail(path + "." + key, err);
        return true;
    }

    bool Curve(const json& o, const std::string& path, CurveType& out) {
        // Stays in place when the key is missing or null, which makes linear the default.
        std::string c = "linear";
        if (!String(o, "curve", path, c, false)) return false;
        if (c == "linear")
            out = CurveType::Linear;
        else if (c == "stepped")
            out = CurveType::Stepped;
        else
            return Fail(path + ".curve", "expected \"linear\" or \"stepped\", got \"" + c + "\"");
        return true;
    }

    // Common to every key list: an array of objects with ascending "time".
    template <class K, class F>
    bool KeyList(const json& arr, const std::string& path, std::vector<K>& out, float& lastTime,
                 F&& readRest) {
        if (!arr.is_array()) return Fail(path, "expected a list of keys");
        // Lies below every permitted time, so the first key passes the order test. That test
        // rejects only a step back: 0, 0.4, 0.4 is accepted, while 0.4, 0.2 is not.
        float prev = -1;
        for (size_t i = 0; i < arr.size(); ++i) {
            std::string p = path + "[" + std::to_string(i) + "]";
            const json& k = arr[i];
            if (!k.is_object()) return Fail(p, "expected an object");
            K key;
            auto t = k.find("time");
            if (t == k.end() || !t->is_number()) return Fail(p + ".time", "expected a number");
            key.time = t->get<float>();
            if (key.time < 0) return Fail(p + ".time", "must not be negative");
            if (key.time < prev) return Fail(p + ".time", "keys must be in ascending time");
            prev = key.time;
            // Runs with key.time already set. The callback also checks the allowed keys, so its
            // list has to include "time", and a callback that replaces the whole key must put the
            // time back.
            if (!readRest(k, p, key)) return false;
            out.push_back(std::move(key));
        }
        // The lists of one animation share lastTime, so it ends as the largest: lists ending at
        // 0.8 and 0.4 leave 0.8 in either order. An empty list does not change it.
        if (!out.empty()) lastTime = std::max(lastTime, out.back().time);
        return true;
    }

    bool Parse(const json& j, SkeletonData& d) {
        // "skeleton" is accepted as a key, but none of the sections below reads its contents.
        if (!Keys(j, "(top level)", {"skeleton", "bones", "slots", "skins", "events", "animations"}))
            return false;
        return Bones(j, d) && Slots(j, d) && Skins(j, d) && Events(j) && Animations(j, d);
    }

  private:
    // Declared events with their default payloads. They are needed only during parsing, since each
    // animation's event key takes its own copy.
    std::map<std::string, AnimationEvent> events_;

    bool Bones(const json& j, SkeletonData& d) {
        auto it = j.find("bones");
        // Bones are the one required section; the others may be absent.
        if (it == j.end() || !it->is_array() || it->empty())
            return Fail("bones", "expected a non-empty list");
        for (size_t i = 0; i < it->size(); ++i) {
            const json& b = (*it)[i];
            std::string p = "bones[" + std::to_string(i) + "]";
            if (!Keys(b, p, {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY", "length"}))
                return false;
            BoneData bd;
            if (!String(b, "name", p, bd.name, true)) return false;
            // Messages use the list index until the name is known and the name from then on, so
            // "bones[2]" becomes "bones.armL".
            p = "bones." + bd.name;
            if (d.FindBone(bd.name) >= 0) return Fail(p, "duplicate bone name");
            std::string parent;
            if (!String(b, "parent", p, parent, false)) return false;
            if (!parent.empty()) {
                // Only bones already stored can match, so a parent's index is always lower than
                // its child's, and a bone cannot be its own parent. Skeleton::UpdateWorldTransform
                // relies on this to finish in one pass. With root stored first, a body under it
                // gets parent 0.
                bd.parent = d.FindBone(parent);
                if (bd.parent < 0)
                    return Fail(p + ".parent", "\"" + parent + "\" is not a bone listed before it");
            }
            // Fields that the file leaves out keep the defaults of BoneData, such as a scale of 1.
            if (!Number(b, "x", p, bd.x) || !Number(b, "y", p, bd.y) ||
                !Number(b, "rotation", p, bd.rotation) || !Number(b, "scaleX", p, bd.scaleX) ||
                !Number(b, "scaleY", p, bd.scaleY) || !Number(b, "length", p, bd.length))
                return false;
            d.bones.push_back(std::move(bd));
        }
        return true;
    }

    bool Slots(const json& j, SkeletonData& d) {
        auto it = j.find("slots");
        if (it == j.end()) return true;
        if (!it->is_array()) return Fail("slots", "expected a list");
        for (size_t i = 0; i < it->size(); ++i) {
            const json& s = (*it)[i];
            std::string p = "slots[" + std::to_string(i) + "]";
            if (!Keys(s, p, {"name", "bone", "color", "attachment"})) return false;
            SlotData sd;
            if (!String(s, "name", p, sd.name, true)) return false;
            p = "slots." + sd.name;
            if (d.FindSlot(sd.name) >= 0) return Fail(p, "duplicate slot name");
            std::string bone;
            if (!String(s, "bone", p, bone, true)) return false;
            sd.bone = d.FindBone(bone);
            if (sd.bone < 0) return Fail(p + ".bone", "unknown bone \"" + bone + "\"");
            // The setup attachment's name is stored without a lookup, because skins are read
            // later. At run time a name that no skin in use provides simply resolves to null.
            if (!ColorValue(s, "color", p, sd.color) || !String(s, "attachment", p, sd.attachment, false))
                return false;
            d.slots.push_back(std::move(sd));
        }
        return true;
    }

    bool Skins(const json& j, SkeletonData& d) {
        auto it = j.find("skins");
        if (it == j.end()) return true;
        if (!it->is_object()) return Fail("skins", "expected an object of skins by name");
        // The library's default object type sorts its keys, so skins are stored by name and not in
        // file order. Slots come from a list and keep the file's order, which is the draw order.
        for (auto sk = it->begin(); sk != it->end(); ++sk) {
            std::string p = "skins." + sk.key();
            if (!sk->is_object()) return Fail(p, "expected an object of slots by name");
            Skin skin;
            skin.name = sk.key();
            // One map for each slot, including those this skin leaves empty, so a slot index
            // addresses the list directly. Slots must therefore be complete before skins are read.
            skin.attachments.resize(d.slots.size());
            for (auto sl = sk->begin(); sl != sk->end(); ++sl) {
                std::string ps = p + "." + sl.key();
                int slot = d.FindSlot(sl.key());
                if (slot < 0) return Fail(ps, "unknown slot");
                if (!sl->is_object()) return Fail(ps, "expected an object of attachments by name");
                for (auto at = sl->begin(); at != sl->end(); ++at) {
                    std::string pa = ps + "." + at.key();
                    const json& a = *at;
                    if (!Keys(a, pa, {"region", "x", "y", "rotation", "scaleX", "scaleY", "width", "height"}))
                        return false;
                    RegionAttachment ra;
                    ra.name = at.key();
                    // Set before the optional "region" is read, so an attachment without one draws
                    // the region that shares its name.
                    ra.region = at.key();
                    if (!String(a, "region", pa, ra.region, false) || !Number(a, "x", pa, ra.x) ||
                        !Number(a, "y", pa, ra.y) || !Number(a, "rotation", pa, ra.rotation) ||
                        !Number(a, "scaleX", pa, ra.scaleX) || !Number(a, "scaleY", pa, ra.scaleY) ||
                        !Number(a, "width", pa, ra.width) || !Number(a, "height", pa, ra.height))
                        return false;
                    // Zero sizes pass. Scales have no such limit, so a negative scaleX or scaleY
                    // can mirror the region.
                    if (ra.width < 0 || ra.height < 0)
                        return Fail(pa, "width and height must not be negative");
                    skin.attachments[size_t(slot)].emplace(ra.name, std::move(ra));
                }
            }
            d.skins.push_back(std::move(skin));
        }
        return true;
    }

    bool Events(const json& j) {
        auto it = j.find("events");
        if (it == j.end()) return true;
        if (!it->is_object()) return Fail("events", "expected an object of events by name");
        for (auto e = it->begin(); e != it->end(); ++e) {
            std::string p = "events." + e.key();
            AnimationEvent ev;
            ev.name = e.key();
            if (!EventPayload(*e, p, ev)) return false;
            events_[ev.name] = ev;
        }
        return true;
    }

    // Writes only the fields that are present, which lets it serve twice: first for a declaration,
    // then over a key that already holds the declared values. If "step" declares int 0 and a key
    // gives int 1, the key gets 1 and keeps the declared float and string.
    bool EventPayload(const json& e, const std::string& p, AnimationEvent& ev) {
        if (!e.is_object()) return Fail(p, "expected an object");
        if (auto i = e.find("int"); i != e.end()) {
            // A number written as 1.0 is parsed as floating point and fails here; it has to be
            // written as 1.
            if (!i->is_number_integer()) return Fail(p + ".int", "expected an integer");
            ev.intValue = i->get<int>();
        }
        return Number(e, "float", p, ev.floatValue) && String(e, "string", p, ev.stringValue, false);
    }

    bool Animations(const json& j, SkeletonData& d) {
        auto it = j.find("animations");
        if (it == j.end()) return true;
        if (!it->is_object()) return Fail("animations", "expected an object of animations by name");
        for (auto an = it->begin(); an != it->end(); ++an) {
            Animation a;
            a.name = an.key();
            if (!AnimationBody(*an, "animations." + a.name, d, a)) return false;
            d.animations.push_back(std::move(a));
        }
        return true;
    }

    bool AnimationBody(const json& an, const std::string& p, const SkeletonData& d, Animation& a) {
        if (!Keys(an, p, {"duration", "bones", "slots", "events"})) return false;
        // Latest key time over all of this animation's bone, slot and event lists, gathered by
        // KeyList. It becomes the default duration.
        float last = 0;
        if (auto bs = an.find("bones"); bs != an.end()) {
            if (!bs->is_object()) return Fail(p + ".bones", "expected an object of bones by name");
            for (auto b = bs->begin(); b != bs->end(); ++b) {
                std::string pb = p + ".bones." + b.key();
                BoneTimeline tl;
                tl.bone = d.FindBone(b.key());
                if (tl.bone < 0) return Fail(pb, "unknown bone");
                if (!Keys(*b, pb, {"rotate", "translate", "scale"})) return false;
                if (auto r = b->find("rotate"); r != b->end()) {
                    bool ok = KeyList(*r, pb + ".rotate", tl.rotate, last,
                                      [&](const json& k, const std::string& pk, RotateKey& key) {
                                          // The key check comes first, so a misspelt "angle" is
                                          // reported as unknown instead of passing as a missing
                                          // one.
                                          return Keys(k, pk, {"time", "angle", "curve"}) &&
                                                 Number(k, "angle", pk, key.angle) && Curve(k, pk, key.curve);
                                      });
                    if (!ok) return false;
                }
                for (const char* kind : {"translate", "scale"}) {
                    auto t = b->find(kind);
                    if (t == b->end()) continue;
                    // Compared as a std::string, because == on two char pointers would compare
                    // addresses and not text.
                    bool isScale = std::string(kind) == "scale";
                    auto& keys = isScale ? tl.scale : tl.translate;
                    bool ok = KeyList(*t, pb + "." + kind, keys, last,
                                      [&](const json& k, const std::string& pk, Vec2Key& key) {
                                          // The neutral value for an axis that is left out: scales
                                          // multiply, so 1; translations add, so 0. A key with
                                          // only x 2 reads as (2, 1) for scale and (2, 0) for
                                          // translate.
                                          key.value = isScale ? Vec2{1, 1} : Vec2{0, 0};
                                          return Keys(k, pk, {"time", "x", "y", "curve"}) &&
                                                 Number(k, "x", pk, key.value.x) &&
                                                 Number(k, "y", pk, key.value.y) && Curve(k, pk, key.curve);
                                      });
                    if (!ok) return false;
                }
                a.bones.push_back(std::move(tl));
            }
        }
        if (auto ss = an.find("slots"); ss != an.end()) {
            if (!ss->is_object()) return Fail(p + ".slots", "expected an object of slots by name");
            for (auto s = ss->begin(); s != ss->end(); ++s) {
                std::string ps = p + ".slots." + s.key();
                SlotTimeline tl;
                tl.slot = d.FindSlot(s.key());
                if (tl.slot < 0) return Fail(ps, "unknown slot");
                if (!Keys(*s, ps, {"attachment", "color"})) return false;
                if (auto at = s->find("attachment"); at != s->end()) {
                    bool ok = KeyList(*at, ps + ".attachment", tl.attachment, last,
                                      [&](const json& k, const std::string& pk, AttachmentKey& key) {
                                          if (!Keys(k, pk, {"time", "name"})) return false;
                                          auto n = k.find("name");
                                          // The optional String below would let a missing name
                                          // pass as no attachment, so presence is tested first.
                                          // Hiding the attachment takes an explicit null, which
                                          // leaves key.name as it was built.
                                          if (n == k.end())
                                              return Fail(pk + ".name", "missing (null for none)");
                                          return String(k, "name", pk, key.name, false);
                                      });
                    if (!ok) return false;
                }
                if (auto c = s->find("color"); c != s->end()) {
                    bool ok =
                        KeyList(*c, ps + ".color", tl.color, last,
                                [&](const json& k, const std::string& pk, ColorKey& key) {
                                    if (!Keys(k, pk, {"time", "color", "curve"})) return false;
                                    // ColorValue accepts a missing key, so without this test a key
                                    // that lacks its colour would silently use the default one.
                                    if (!k.contains("color")) return Fail(pk + ".color", "missing");
                                    return ColorValue(k, "color", pk, key.color) && Curve(k, pk, key.curve);
                                });
                    if (!ok) return false;
                }
                a.slots.push_back(std::move(tl));
            }
        }
        if (auto es = an.find("events"); es != an.end()) {
            bool ok =
                KeyList(*es, p + ".events", a.events, last,
                        [&](const json& k, const std::string& pk, AnimationEvent& key) {
                            if (!Keys(k, pk, {"time", "name", "int", "float", "string"})) return false;
                            std::string n;
                            if (!String(k, "name", pk, n, true)) return false;
                            auto def = events_.find(n);
                            if (def == events_.end())
                                return Fail(pk + ".name", "event \"" + n + "\" is not declared in events");
                            // The assignment below replaces the whole key, including the time
                            // KeyList has read. Without saving and restoring it, the key would
                            // carry the declaration's time and also upset the last-time result.
                            // The key's own payload goes on top afterwards.
                            float t = key.time;
                            key = def->second;
                            key.time = t;
                            return EventPayload(k, pk, key);
                        });
            if (!ok) return false;
        }
        // Number keeps this value when the file gives no duration: keys ending at 0.8 make it 0.8,
        // and an animation without keys gets 0. A given duration replaces it.
        a.duration = last;
        if (!Number(an, "duration", p, a.duration)) return false;
        if (a.duration < 0) return Fail(p + ".duration", "must not be negative");
        return true;
    }
};

std::map<std::string, std::shared_ptr<const SkeletonData>>& Cache() {
    // Created on the first call, so a load does not depend on the order in which static objects
    // are initialised.
    static std::map<std::string, std::shared_ptr<const SkeletonData>> cache;
    return cache;
}

}  // namespace

// The data is filled in place but dropped on failure, so a caller gets either a complete skeleton
// or null. A bad parent is logged with a path such as "bones.armL.parent" after sourceName.
std::shared_ptr<const SkeletonData> SkeletonData::FromJson(const json& j, const std::string& name,
                                                           const std::string& sourceName) {
    auto d = std::make_shared<SkeletonData>();
    d->name = name;
    Parser p;
    if (!p.Parse(j, *d)) {
        LogError("skeleton " + sourceName + ": " + p.where + ": " + p.what);
        return nullptr;
    }
    return d;
}

// Does not touch the cache, so each call reads the file again and returns a separate copy.
std::shared_ptr<const SkeletonData> SkeletonData::LoadFile(const std::string& path, const std::string& name) {
    std::ifstream in(path);
    if (!in) {
        LogError("skeleton " + path + ": cannot open the file");
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    json j;
    // Malformed text makes parse throw; turning that into a log line and null gives callers the
    // same failure result as a file that cannot be opened.
    try {
        j = json::parse(ss.str());
    } catch (const json::parse_error& e) {
        LogError("skeleton " + path + ": not valid JSON (byte " + std::to_string(e.byte) + ")");
        return nullptr;
    }
    return FromJson(j, name, path);
}

std::shared_ptr<const SkeletonData> SkeletonData::Load(const std::string& name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    if (name.empty()) {
        LogError("skeleton: no skeleton name given");
        return nullptr;
    }
    // The name becomes part of the path: "hero" reads skeletons/hero.json below the asset folder.
    auto d = LoadFile(AssetPath("skeletons/" + name + ".json"), name);
    if (d) cache[name] = d;
    return d;
}

// Drops only the cache's own references. Existing figures keep their data through their shared
// pointers, while the next Load reads the file again, so old and new copies of one name can exist
// side by side.
void SkeletonData::ClearCache() {
    Cache().clear();
}

}  // namespace qe
