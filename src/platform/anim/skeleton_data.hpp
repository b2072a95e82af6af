#pragma once
// Skeleton files: assets/skeletons/<name>.json
//
// {
//   "bones": [                       list order: a parent comes before its children
//     {"name": "root"},
//     {"name": "body", "parent": "root", "x": 0, "y": 0.4, "rotation": 0,
//      "scaleX": 1, "scaleY": 1, "length": 0.5}
//   ],                               numbers are optional (0, or 1 for scales)
//   "slots": [                       list order is the draw order, back to front
//     {"name": "body", "bone": "body", "color": "#ffffffff", "attachment": "body"}
//   ],                               color: "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] in 0..1;
//                                    attachment: the setup attachment's name, optional
//   "skins": {                       "default" backs up every other skin
//     "default": {
//       "body": {                    slot name
//         "body": {"region": "hero_body", "x": 0, "y": 0, "rotation": 0,
//                  "scaleX": 1, "scaleY": 1, "width": 0.6, "height": 0.8}
//       }                            attachment name -> region attachment; region defaults
//     },                             to the attachment name; x, y, rotation place the
//     "Skin0": {...}, "Skin1": {...} region's centre in its bone's space
//   },
//   "events": {"step": {"int": 0, "float": 0, "string": ""}},   optional, default payloads
//   "animations": {
//     "walk": {
//       "duration": 0.8,             optional: defaults to the last key's time
//       "bones": {
//         "armL": {
//           "rotate":    [{"time": 0, "angle": 20}, {"time": 0.4, "angle": -20, "curve": "stepped"}],
//           "translate": [{"time": 0, "x": 0, "y": 0}],
//           "scale":     [{"time": 0, "x": 1, "y": 1}]
//         }
//       },
//       "slots": {
//         "head": {
//           "attachment": [{"time": 0, "name": "head"}, {"time": 0.5, "name": null}],
//           "color":      [{"time": 0, "color": "#ffffff"}]
//         }
//       },
//       "events": [{"time": 0.4, "name": "step", "int": 1}]
//     }
//   }
// }
//
// Keys of a timeline are in ascending time. "curve" says how a key blends to the
// next one: "linear" (default) or "stepped" (holds until the next key). Before
// its first key a timeline leaves the setup pose; after its last key it holds it.
// Rotate angles (degrees, counter-clockwise) and translations add to the bone's
// setup pose; scales multiply it; colours and attachments replace the slot's.
// Unknown keys are errors, so a typo does not silently do nothing.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/anim/animation.hpp"
#include "platform/core/math.hpp"

namespace qe {

struct BoneData {
    std::string name;
    int parent = -1;  // index into SkeletonData::bones, -1 for a root
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, length = 0;
};

struct SlotData {
    std::string name;
    int bone = 0;
    Color color;
    std::string attachment;  // setup attachment, empty for none
};

struct RegionAttachment {
    std::string name;
    std::string region;  // atlas region drawn for it
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 1, height = 1;
};

struct Skin {
    std::string name;
    // Per slot index: attachment name -> attachment.
    std::vector<std::unordered_map<std::string, RegionAttachment>> attachments;
    const RegionAttachment* Find(int slot, const std::string& attachmentName) const;
};

// Immutable once loaded; figures share one copy through the cache.
class SkeletonData {
  public:
    std::string name;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<Skin> skins;
    std::vector<Animation> animations;

    int FindBone(const std::string& n) const;
    int FindSlot(const std::string& n) const;
    const Skin* FindSkin(const std::string& n) const;
    const Skin* DefaultSkin() const { return FindSkin("default"); }
    const Animation* FindAnimation(const std::string& n) const;

    // Cached by name; a broken or missing file logs an error naming the file and
    // the element and gives null (not cached, so a fixed file loads next time).
    static std::shared_ptr<const SkeletonData> Load(const std::string& name);
    static std::shared_ptr<const SkeletonData> LoadFile(const std::string& path, const std::string& name);
    // sourceName appears in error messages.
    static std::shared_ptr<const SkeletonData> FromJson(const nlohmann::json& j, const std::string& name,
                                                        const std::string& sourceName);
    static void ClearCache();
};

}  // namespace qe
