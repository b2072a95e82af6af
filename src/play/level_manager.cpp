/*
 * Sorts a level's stars by saved progress when the level starts: a star whose stored value is
 * non-zero is hidden and counted, the others are shown and given their storage key and level
 * number. The hint lookup later walks the same list, so it can only pick from the stars this pass
 * left visible.
 */
#include "play/level_manager.hpp"

#include "elements/star.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/prefs.hpp"
#include "progress/keysave.hpp"

namespace quillo {

void LevelManager::Describe(qe::Describer<LevelManager>& d) {
    d.Field("indexLevel", &LevelManager::indexLevel)
        .Field("l_Star", &LevelManager::l_Star)
        .Field("indexstar", &LevelManager::indexstar)
        .Op("checkgetStar", &LevelManager::checkgetStar);
}
QE_REGISTER_COMPONENT(LevelManager, "LevelManager");

// checkgetStar only adds to this count, so it has to be zero before Start runs.
void LevelManager::Awake() { indexstar = 0; }

void LevelManager::Start() { checkgetStar(); }

void LevelManager::checkgetStar() {
    for (size_t i = 0; i < l_Star.size(); ++i) {
        star* s = l_Star[i].Get();
        if (!s) continue;
        // The key comes from the position in l_Star, so reordering the list ties saved progress to
        // different stars.
        std::string key = Keysave::StartL(indexLevel, int(i));
        if (qe::Prefs::GetInt(key, 0) != 0) {
            ++indexstar;
            s->gameObject().SetActive(false);
        } else {
            s->namestar = key;
            s->level = indexLevel;
            s->gameObject().SetActive(true);
        }
    }
}

qe::GameObject* LevelManager::Hind() {
    for (auto& ref : l_Star) {
        star* s = ref.Get();
        if (s && s->isActiveAndEnabled() && !s->setClick) {
            s->hind = true;
            return &s->gameObject();
        }
    }
    return nullptr;
}

}  // namespace quillo
