/*
 * Drives one level node on the map, from its locked look to playable and done. setLEVEL shows the
 * number, stops at a gate that is still closed, and otherwise sets the pictures and setClick, the
 * flag that play and playStart check before they hand the node to SelectMap. After a win
 * setIconDoneAnim compares the star count kept in totalStar with the saved one and lists the new
 * stars, and PopStar then brings each listed slot in. Level progress, gate flags and best stars
 * are read from Prefs at each call, so they must be saved before these methods run.
 */
#include "map/choose_level.hpp"

#include "map/lock_gate.hpp"
#include "map/select_map.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/tween/ease.hpp"
#include "platform/tween/tween.hpp"
#include "platform/tween/tweens.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "play/canvas_manager.hpp"
#include "progress/keysave.hpp"
#include "services/audio_manager.hpp"

namespace quillo {

namespace {
constexpr float kFirstPop = 0.5f;
// Shorter than kPopTime, so pops overlap: a star due at 0.5 s is still shrinking until 1.2 s when
// the next one starts at 0.8 s.
constexpr float kPopStep = 0.3f;
constexpr float kPopScale = 1.5f;
constexpr float kPopTime = 0.7f;
constexpr int kLabelChild = 3;
}  // namespace

void CHooseLevel::Describe(qe::Describer<CHooseLevel>& d) {
    d.Field("icon", &CHooseLevel::icon)
        .Field("lockGate", &CHooseLevel::lockGate)
        .Field("LEVEL", &CHooseLevel::LEVEL)
        .Field("setClick", &CHooseLevel::setClick)
        .Field("totalStar", &CHooseLevel::totalStar)
        .Field("starMask", &CHooseLevel::starMask)
        .Field("_textLevel", &CHooseLevel::_textLevel)
        .Field("lockIcon", &CHooseLevel::lockIcon)
        .Field("timeshowStar", &CHooseLevel::timeshowStar)
        .Field("openIcon", &CHooseLevel::openIcon)
        .Op("play", &CHooseLevel::play)
        .Op("playStart", &CHooseLevel::playStart);
}
QE_REGISTER_COMPONENT(CHooseLevel, "CHooseLevel");

void CHooseLevel::Awake() {
    // The label is the node's fourth child; hidden until the map sets the node up.
    if (!_textLevel) {
        const auto& kids = transform().children();
        if (int(kids.size()) > kLabelChild)
            _textLevel.Reset(kids[kLabelChild]->gameObject().GetComponent<qe::Text>());
    }
    if (qe::Text* t = _textLevel.Get(); t && !setUp_) t->gameObject().SetActive(false);
    if (!icon) icon.Reset(gameObject().GetComponent<qe::Image>());
}

void CHooseLevel::setLEVEL(int index, int levelMax, const std::string& done,
                           const std::string& starMaskSprite, const std::string& star) {
    (void)levelMax;
    setUp_ = true;
    // LEVEL counts from 0 and the label from 1, so index 0 reads "1". Prefs keys take the index.
    LEVEL = index;
    if (qe::Text* t = _textLevel.Get()) {
        t->SetText(std::to_string(index + 1));
        t->gameObject().SetActive(true);
    }
    if (qe::GameObject* l = lockIcon.Get()) l->SetActive(false);
    if (LockGate* gate = lockGate.Get()) {
        // The gate is refreshed before the early return, so it learns its level even while closed.
        // The node then shows its number, but setClick is not raised and a press does nothing
        // outside test mode.
        gate->checkGate(index);
        if (qe::Prefs::GetInt(Keysave::UnlockGate(index), 0) != 1) return;
    }
    // The open picture goes on first because setIconDone returns early for the newest level, which
    // must keep it; on other nodes the done picture replaces it.
    if (qe::Image* i = icon.Get()) i->SetSprite(openIcon);
    setIconDone(done, starMaskSprite, star);
    setClick = true;
}

void CHooseLevel::SetStars(int count, const std::string& starMaskSprite, const std::string& star) {
    for (size_t i = 0; i < starMask.size(); ++i) {
        qe::Image* s = starMask[i].Get();
        if (!s) continue;
        s->gameObject().SetActive(true);
        // Slots fill from the left: a count of 2 with three slots gives star, star, mask. An empty
        // reference is skipped but still uses up its index.
        s->SetSprite(int(i) < count ? star : starMaskSprite);
    }
}

void CHooseLevel::setIconDone(const std::string& done, const std::string& starMaskSprite,
                              const std::string& star) {
    // The saved level is the newest one, not yet won, so it gets neither stars nor the done
    // picture, and totalStar stays as it was.
    if (LEVEL == qe::Prefs::GetInt(Keysave::level, 0)) return;
    totalStar = qe::Prefs::GetInt(Keysave::StarGetInlevel(LEVEL), 0);
    SetStars(totalStar, starMaskSprite, star);
    if (qe::Image* i = icon.Get()) i->SetSprite(done);
}

bool CHooseLevel::setIconDoneAnim(int countLevel, const std::string& done, const std::string& starMaskSprite,
                                  const std::string& star, std::vector<StarPop>& pops) {
    // Cleared before the early return too, so a caller that reuses its list never replays pops
    // from an earlier win.
    pops.clear();
    if (countLevel == LEVEL) return false;
    // Taken before totalStar is overwritten, since the difference decides which stars are new.
    // With 1 star before and 3 saved now, slot 0 shows at once and slots 1 and 2 are listed at 0.5
    // and 0.8 s. A replay that earns nothing more leaves the list empty but still returns true.
    const int old = totalStar;
    timeshowStar = kFirstPop;
    totalStar = qe::Prefs::GetInt(Keysave::StarGetInlevel(LEVEL), 0);
    for (size_t i = 0; i < starMask.size(); ++i) {
        qe::Image* s = starMask[i].Get();
        if (!s) continue;
        s->gameObject().SetActive(true);
        if (int(i) < totalStar) {
            s->SetSprite(star);
            if (int(i) >= old) {
                // The sprite is already set, so PopStar only has to scale the slot and show it.
                s->gameObject().SetActive(false);
                pops.push_back({int(i), timeshowStar});
                timeshowStar += kPopStep;
            }
        } else {
            s->SetSprite(starMaskSprite);
        }
    }
    if (qe::Image* i = icon.Get()) i->SetSprite(done);
    return true;
}

void CHooseLevel::PopStar(int slot) {
    if (slot < 0 || slot >= int(starMask.size())) return;
    qe::Image* s = starMask[size_t(slot)].Get();
    if (!s) return;
    qe::Transform& t = s->transform();
    // The scale is set before the slot is shown, so the star does not appear at normal size before
    // it shrinks from 1.5 to 1.
    t.SetLocalScale({kPopScale, kPopScale, 1});
    s->gameObject().SetActive(true);
    qe::Tweens::Scale(t, qe::Vec3{1, 1, 1}, kPopTime)->SetEase(qe::Ease::Linear);
}

void CHooseLevel::play() {
    if (AudioManager* audio = AudioManager::Instance) audio->PlaySound(audio->soundBtnChoice);
    // Test mode lets a node that was never unlocked be played. The click sound above comes either
    // way, even for a refused press.
    const bool test = CanvasManager::Instance && CanvasManager::Instance->IsModeTest;
    if (!setClick && !test) return;
    if (SelectMap* map = SelectMap::Instance) map->playLevelOld(&gameObject(), LEVEL);
}

void CHooseLevel::playStart() {
    if (!setClick) return;
    if (SelectMap* map = SelectMap::Instance) map->playLevelOld(&gameObject(), LEVEL);
}

}  // namespace quillo
