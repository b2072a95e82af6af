#pragma once
#include <string>
#include <vector>

#include "platform/core/math.hpp"

namespace qe {

class Skeleton;

enum class CurveType { Linear, Stepped };

struct RotateKey {
    float time = 0;
    float angle = 0;
    CurveType curve = CurveType::Linear;
};
struct Vec2Key {
    float time = 0;
    Vec2 value;
    CurveType curve = CurveType::Linear;
};
struct AttachmentKey {
    float time = 0;
    std::string name;  // empty: no attachment
};
struct ColorKey {
    float time = 0;
    Color color;
    CurveType curve = CurveType::Linear;
};

struct BoneTimeline {
    int bone = 0;
    std::vector<RotateKey> rotate;
    std::vector<Vec2Key> translate;
    std::vector<Vec2Key> scale;
};
struct SlotTimeline {
    int slot = 0;
    std::vector<AttachmentKey> attachment;
    std::vector<ColorKey> color;
};

// A named event keyed in an animation, with its payload.
struct AnimationEvent {
    float time = 0;
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

class Animation {
  public:
    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;
    std::vector<AnimationEvent> events;  // ascending time

    // Poses the keyed bones and slots at a time inside [0, duration].
    void Apply(Skeleton& skeleton, float time) const;
    // Puts what this animation keys back to the setup pose (it stopped playing).
    void ResetKeyed(Skeleton& skeleton) const;

    static float Sample(const std::vector<RotateKey>& keys, float time);
    static Vec2 Sample(const std::vector<Vec2Key>& keys, float time);
    static Color Sample(const std::vector<ColorKey>& keys, float time);
    static const std::string& Sample(const std::vector<AttachmentKey>& keys, float time);
};

}  // namespace qe
