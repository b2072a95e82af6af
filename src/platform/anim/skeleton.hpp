#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/bone.hpp"
#include "platform/anim/skeleton_data.hpp"
#include "platform/anim/slot.hpp"

namespace qe {

// One figure's pose: bones, slots and the skin in use, over shared data.
class Skeleton {
  public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& dataPtr() const { return data_; }
    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    // Draw order, back to front.
    std::vector<Slot>& slots() { return slots_; }
    const std::vector<Slot>& slots() const { return slots_; }

    Bone* FindBone(const std::string& name);
    Slot* FindSlot(const std::string& name);

    // Mirrors the whole skeleton about its origin.
    bool flipX = false;
    bool flipY = false;
    Color color;  // tints every slot

    // Unknown skin: logs and keeps the current one (false).
    bool SetSkin(const std::string& name);
    const Skin* skin() const { return skin_; }
    const std::string& skinName() const;
    // Looks in the current skin, then in "default".
    const RegionAttachment* GetAttachment(int slot, const std::string& attachmentName) const;
    // Empty name clears the slot. False for an unknown slot.
    bool SetAttachment(const std::string& slotName, const std::string& attachmentName);
    void SetAttachment(Slot& slot, const std::string& attachmentName);

    void SetToSetupPose();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();
    void UpdateWorldTransform();

  private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    const Skin* skin_ = nullptr;
};

}  // namespace qe
