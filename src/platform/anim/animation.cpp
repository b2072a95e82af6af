/*
 * Samples keyframe timelines and writes the result into a skeleton's bones and slots. Each
 * Sample() overload asks KeyAt() for the key in force and a blend factor, then blends or holds.
 * Apply() combines bone samples with the setup pose and replaces slot values outright, while
 * ResetKeyed() undoes it for the same properties. Keys must be in ascending time, since the lookup
 * is a binary search.
 */
#include "platform/anim/animation.hpp"

#include <algorithm>

#include "platform/anim/skeleton.hpp"

namespace qe {

namespace {

// Index of the key in force at `time` (the last one not after it), and the
// blend factor towards the next key; -1 before the first key.
template <class K>
int KeyAt(const std::vector<K>& keys, float time, float& t) {
    t = 0;
    // With keys at 0, 1 and 3 and time 2, the search stops at index 2, so i is 1 and t is (2 - 1)
    // / 2 = 0.5. Of keys sharing one time, the last wins.
    auto it =
        std::upper_bound(keys.begin(), keys.end(), time, [](float v, const K& k) { return v < k.time; });
    int i = int(it - keys.begin()) - 1;
    // On the last key t stays 0, so callers hold its value and do not read the key after it.
    if (i < 0 || i + 1 >= int(keys.size())) return i;
    // Attachment keys have no curve member, so this test is compiled only for the key types that
    // do.
    if constexpr (requires { keys[0].curve; }) {
        if (keys[size_t(i)].curve == CurveType::Stepped) return i;
    }
    float span = keys[size_t(i) + 1].time - keys[size_t(i)].time;
    t = span > 0 ? (time - keys[size_t(i)].time) / span : 0;
    return i;
}

}  // namespace

float Animation::Sample(const std::vector<RotateKey>& keys, float time) {
    if (keys.empty()) return 0;
    float t;
    int i = KeyAt(keys, time, t);
    if (i < 0) return keys.front().angle;
    if (t <= 0) return keys[size_t(i)].angle;
    return Lerp(keys[size_t(i)].angle, keys[size_t(i) + 1].angle, t);
}

Vec2 Animation::Sample(const std::vector<Vec2Key>& keys, float time) {
    if (keys.empty()) return {};
    float t;
    int i = KeyAt(keys, time, t);
    if (i < 0) return keys.front().value;
    Vec2 a = keys[size_t(i)].value;
    if (t <= 0) return a;
    Vec2 b = keys[size_t(i) + 1].value;
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)};
}

Color Animation::Sample(const std::vector<ColorKey>& keys, float time) {
    if (keys.empty()) return {};
    float t;
    int i = KeyAt(keys, time, t);
    if (i < 0) return keys.front().color;
    Color a = keys[size_t(i)].color;
    if (t <= 0) return a;
    Color b = keys[size_t(i) + 1].color;
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

const std::string& Animation::Sample(const std::vector<AttachmentKey>& keys, float time) {
    // The result is a reference, so the empty case needs a string that outlives the call.
    static const std::string none;
    if (keys.empty()) return none;
    float t;
    int i = KeyAt(keys, time, t);
    return keys[size_t(std::max(i, 0))].name;
}

namespace {
// Before its first key a timeline leaves the setup value in place.
template <class K>
bool Keyed(const std::vector<K>& keys, float time) {
    return !keys.empty() && time >= keys.front().time;
}
}  // namespace

void Animation::Apply(Skeleton& skeleton, float time) const {
    auto& bones = skeleton.bones();
    for (const auto& tl : this->bones) {
        Bone& b = bones[size_t(tl.bone)];
        const BoneData& setup = b.data();
        // Bone keys are relative to the setup pose: a setup rotation of 30 with a sampled 15 gives
        // 45, and a setup scale of 2 with a sampled 1.5 gives 3. Before the first key the neutral
        // 0 or 1 is still written, which clears the previous pass's pose when a loop wraps.
        if (!tl.rotate.empty())
            b.rotation = setup.rotation + (Keyed(tl.rotate, time) ? Sample(tl.rotate, time) : 0);
        if (!tl.translate.empty()) {
            Vec2 v = Keyed(tl.translate, time) ? Sample(tl.translate, time) : Vec2{0, 0};
            b.x = setup.x + v.x;
            b.y = setup.y + v.y;
        }
        if (!tl.scale.empty()) {
            Vec2 v = Keyed(tl.scale, time) ? Sample(tl.scale, time) : Vec2{1, 1};
            b.scaleX = setup.scaleX * v.x;
            b.scaleY = setup.scaleY * v.y;
        }
    }
    auto& slots = skeleton.slots();
    for (const auto& tl : this->slots) {
        Slot& s = slots[size_t(tl.slot)];
        if (!tl.attachment.empty())
            skeleton.SetAttachment(
                s, Keyed(tl.attachment, time) ? Sample(tl.attachment, time) : s.data->attachment);
        if (!tl.color.empty()) s.color = Keyed(tl.color, time) ? Sample(tl.color, time) : s.data->color;
    }
}

// The emptiness tests must match those in Apply(): a property reset here but not keyed would wipe
// out a value set elsewhere, and one left out would stay stuck in its last pose.
void Animation::ResetKeyed(Skeleton& skeleton) const {
    auto& bones = skeleton.bones();
    for (const auto& tl : this->bones) {
        Bone& b = bones[size_t(tl.bone)];
        const BoneData& setup = b.data();
        if (!tl.rotate.empty()) b.rotation = setup.rotation;
        if (!tl.translate.empty()) {
            b.x = setup.x;
            b.y = setup.y;
        }
        if (!tl.scale.empty()) {
            b.scaleX = setup.scaleX;
            b.scaleY = setup.scaleY;
        }
    }
    auto& slots = skeleton.slots();
    for (const auto& tl : this->slots) {
        Slot& s = slots[size_t(tl.slot)];
        if (!tl.attachment.empty()) skeleton.SetAttachment(s, s.data->attachment);
        if (!tl.color.empty()) s.color = s.data->color;
    }
}

}  // namespace qe
