#pragma once

namespace quillo {

// The store steps the boot component runs at every start.
class ProgressBoot {
public:
    // At creation of the boot component. Hearts, hints and stamps are written
    // only while "ISGAMESTART" is 0, so a first boot killed before its end
    // runs again; "SceneBack" and the frame rate are set on every start.
    static void FirstRunInit();
    // On the boot component's first frame: a level left running costs one heart.
    static void AbandonedLevelPenalty();
};

}  // namespace quillo
