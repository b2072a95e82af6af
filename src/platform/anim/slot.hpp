#pragma once
#include <string>

#include "platform/anim/skeleton_data.hpp"

namespace qe {

// A slot's current colour and attachment. The attachment is kept by name and
// resolved against the skeleton's skin, so a skin swap only re-resolves names.
struct Slot {
    const SlotData* data = nullptr;
    int index = 0;
    int bone = 0;
    Color color;
    std::string attachmentName;                    // empty: nothing shown
    const RegionAttachment* attachment = nullptr;  // null when the name is not in the skin
};

}  // namespace qe
