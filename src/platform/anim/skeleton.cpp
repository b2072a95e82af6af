/*
 * Turns shared skeleton data into one figure's live pose. The constructor makes a bone and a slot
 * for each data entry in the same order, so an index from the data also addresses the live lists.
 * Slots and the current skin point into the shared data, which data_ keeps alive. Changes to bones
 * or to the flips show in world poses only after UpdateWorldTransform runs again.
 */
#include "platform/anim/skeleton.hpp"

#include "platform/core/log.hpp"

namespace qe {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    // Null data becomes an empty skeleton, so the code below can dereference data_ without checks.
    if (!data_) data_ = std::make_shared<SkeletonData>();
    bones_.reserve(data_->bones.size());
    for (size_t i = 0; i < data_->bones.size(); ++i) bones_.emplace_back(data_->bones[i], int(i));
    slots_.resize(data_->slots.size());
    for (size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].data = &data_->slots[i];
        slots_[i].index = int(i);
        slots_[i].bone = data_->slots[i].bone;
    }
    SetToSetupPose();
    UpdateWorldTransform();
}

Bone* Skeleton::FindBone(const std::string& name) {
    for (auto& b : bones_)
        if (b.name() == name) return &b;
    return nullptr;
}

Slot* Skeleton::FindSlot(const std::string& name) {
    for (auto& s : slots_)
        if (s.data->name == name) return &s;
    return nullptr;
}

const std::string& Skeleton::skinName() const {
    static const std::string none;
    return skin_ ? skin_->name : none;
}

bool Skeleton::SetSkin(const std::string& name) {
    const Skin* s = data_->FindSkin(name);
    if (!s) {
        LogError("skeleton " + data_->name + ": unknown skin \"" + name + "\", keeping \"" + skinName() +
                 "\"");
        return false;
    }
    skin_ = s;
    // Slots keep their attachment names; only the pointers are looked up again. A name found in
    // neither the new skin nor "default" gives null but stays stored, so a later skin can bring it
    // back.
    for (auto& slot : slots_) slot.attachment = GetAttachment(slot.index, slot.attachmentName);
    return true;
}

const RegionAttachment* Skeleton::GetAttachment(int slot, const std::string& attachmentName) const {
    if (attachmentName.empty()) return nullptr;
    if (skin_)
        if (auto* a = skin_->Find(slot, attachmentName)) return a;
    if (const Skin* d = data_->DefaultSkin()) return d->Find(slot, attachmentName);
    return nullptr;
}

bool Skeleton::SetAttachment(const std::string& slotName, const std::string& attachmentName) {
    Slot* s = FindSlot(slotName);
    if (!s) return false;
    SetAttachment(*s, attachmentName);
    return true;
}

void Skeleton::SetAttachment(Slot& slot, const std::string& attachmentName) {
    // Skips the lookup only if the name is already resolved or empty; a name that gave null before
    // is tried again.
    if (slot.attachmentName == attachmentName && (slot.attachment || attachmentName.empty())) return;
    slot.attachmentName = attachmentName;
    slot.attachment = GetAttachment(slot.index, attachmentName);
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    for (auto& b : bones_) b.SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
    for (auto& s : slots_) {
        s.color = s.data->color;
        s.attachmentName = s.data->attachment;
        s.attachment = GetAttachment(s.index, s.attachmentName);
    }
}

void Skeleton::UpdateWorldTransform() {
    // The flip acts as the parent of every root, so it carries down the tree: with flipX, a root
    // at x 2 lands at -2.
    Pose2D flip{flipX ? -1.0f : 1.0f, 0, 0, flipY ? -1.0f : 1.0f, 0, 0};
    // Parents precede their children in the data, so one pass suffices.
    for (auto& b : bones_) {
        const Pose2D& parent = b.parent() >= 0 ? bones_[size_t(b.parent())].world : flip;
        b.world = parent * b.LocalPose();
    }
}

}  // namespace qe
