/*
 * Seeds the stored hearts, hints and date stamps on a first run and charges a heart for a level
 * that was interrupted.
 */
#include "progress/progress_boot.hpp"

#include <algorithm>

#include "platform/prefs/prefs.hpp"
#include "platform/time/time.hpp"
#include "progress/date_stamp.hpp"
#include "progress/keysave.hpp"

namespace quillo {

void ProgressBoot::FirstRunInit() {
    if (qe::Prefs::GetInt(Keysave::isGameStart, 0) == 0) {
        qe::Prefs::Group firstRun;
        qe::Prefs::SetInt(Keysave::heath, 5);
        qe::Prefs::SetInt(Keysave::totalHind, 3);
        // Each character and then the global clock start from now, so elapsed time counts from
        // this run.
        for (int m = 0; m < Keysave::countMain; ++m) DateStamp::Write(m);
        DateStamp::Write();
    }
    qe::Prefs::SetInt(Keysave::sceneBack, 1);
    qe::Time::SetTargetFrameRate(60);
}

void ProgressBoot::AbandonedLevelPenalty() {
    if (qe::Prefs::GetInt(Keysave::playing, 0) != 1) return;
    qe::Prefs::Group penalty;  // killed between the two, a second start would take another heart
    // The floor holds at zero: 1 heart becomes 0, and 0 stays 0.
    qe::Prefs::SetInt(Keysave::heath, std::max(qe::Prefs::GetInt(Keysave::heath, 0) - 1, 0));
    qe::Prefs::SetInt(Keysave::playing, 0);
}

}  // namespace quillo
