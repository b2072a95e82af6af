/*
 * Lends out existing objects from three lists in rotation, so a burst creates nothing new. animate
 * and animateStar each describe a Burst and hand it to Fly, which gives every item two tweens: a
 * short scatter around the start, then the flight to the end. On landing the item is hidden and
 * put back under this object, sometimes leaving a wave from Sparkle. Items sit under a borrowed
 * parent while they fly, so reCoin has to run before that parent is destroyed.
 */
#include "elements/effect_move.hpp"

#include "platform/core/world.hpp"
#include "platform/time/random.hpp"
#include "platform/tween/tweens.hpp"
#include "services/audio_manager.hpp"

namespace quillo {

EffectMove* EffectMove::Instance = nullptr;

void EffectMove::Describe(qe::Describer<EffectMove>& d) {
    d.Field("L_CoinMove", &EffectMove::L_CoinMove)
        .Field("L_StarMove", &EffectMove::L_StarMove)
        .Field("effectWave", &EffectMove::effectWave)
        .Field("VodoroDie", &EffectMove::VodoroDie)
        .Field("indexCoin", &EffectMove::indexCoin)
        .Field("indexStar", &EffectMove::indexStar)
        .Field("indexEff", &EffectMove::indexEff)
        .Op("animate", &EffectMove::animateAt)
        .Op("animateStar", &EffectMove::animateStarAt)
        .Op("animateVodoroDie", &EffectMove::animateVodoroDieAt)
        .Op("reCoin", &EffectMove::reCoin);
}
QE_REGISTER_COMPONENT(EffectMove, "EffectMove");

namespace {
// Takes a pointer to member so that the clip name is read only once an AudioManager is known to
// exist.
void PlayGameSound(std::string AudioManager::*clip) {
    if (AudioManager* am = AudioManager::Instance) am->PlaySound(am->*clip);
}
// An empty path and a path that finds nothing both give null, which Fly takes as no parent.
qe::Transform* FindParent(const std::string& path) {
    if (path.empty()) return nullptr;
    qe::GameObject* go = qe::GameObject::Find(path);
    return go ? &go->transform() : nullptr;
}
}  // namespace

void EffectMove::Awake() {
    if (Instance && Instance != this) {
        qe::Destroy(&gameObject());
        return;
    }
    Instance = this;
    qe::DontDestroyOnLoad(&gameObject());
    indexCoin = indexStar = indexEff = 0;
}

void EffectMove::OnDestroy() {
    // A duplicate removed by Awake is not Instance, so its destruction leaves the pointer to the
    // first one in place.
    if (Instance == this) Instance = nullptr;
}

// Returns the entry at index and moves index on, wrapping at the end: in a pool of 10, 9 is
// followed by 0. The result is null for an empty pool or an entry whose object is gone. The index
// passes over such an entry too, so callers just skip it and the next call tries the following
// one.
qe::GameObject* EffectMove::Next(std::vector<qe::Ref<qe::GameObject>>& pool, int& index) {
    if (pool.empty()) return nullptr;
    // The indexes are registered fields and may hold a value that does not fit the pool; counting
    // then restarts at 0.
    if (index < 0 || index >= int(pool.size())) index = 0;
    qe::GameObject* go = pool[size_t(index)].Get();
    index = index + 1 >= int(pool.size()) ? 0 : index + 1;
    return go;
}

void EffectMove::animate(qe::Vec3 start, qe::Vec3 end, qe::Transform* parent) {
    PlayGameSound(&AudioManager::soundCoinMoveFirst);
    Fly({&L_CoinMove, &indexCoin, kCoinsPerBurst, false}, start, end, parent);
    // One end sound for a run of bursts, after the last of them.
    CancelInvoke(kCoinEndSound);
    Invoke(kCoinEndSound, kCoinEndSoundDelay, [] { PlayGameSound(&AudioManager::soundCoinMoveEnd); });
}

void EffectMove::animateStar(qe::Vec3 start, qe::Vec3 end, qe::Transform* parent) {
    PlayGameSound(&AudioManager::soundStarOpenGate);
    Fly({&L_StarMove, &indexStar, kStarsPerBurst, true}, start, end, parent);
}

void EffectMove::Fly(const Burst& b, qe::Vec3 start, qe::Vec3 end, qe::Transform* parent) {
    // The tweens may end after the pool, the item or the parent is gone, so the callbacks hold
    // references and test each before use.
    qe::Ref<EffectMove> self(this);
    qe::Ref<qe::GameObject> parentRef(parent ? &parent->gameObject() : nullptr);
    // Copied out because b refers to a temporary of the caller that no longer exists when the
    // callbacks run.
    const bool localEnd = b.localEnd;
    for (int i = 0; i < b.count; ++i) {
        qe::GameObject* item = Next(*b.pool, *b.index);
        if (!item) continue;
        item->SetActive(true);
        // The parent comes first, so that the scale of 1 applies within it and the world position
        // set afterwards is final.
        item->transform().SetParent(parent);
        item->transform().SetLocalScale({1, 1, 1});
        item->transform().SetPosition(start);
        // A pool smaller than the burst hands out an entry still in flight: restart it.
        qe::Tweens::KillAll(*item);
        // A start at (2, 3) scatters to x between 1.5 and 2.5 and y between 2.5 and 3.5.
        const qe::Vec3 spread{start.x + qe::Random::Range(-0.5f, 0.5f),
                              start.y + qe::Random::Range(-0.5f, 0.5f), 0};
        qe::Ref<qe::GameObject> ref(item);
        // The random durations of both legs pull the items apart; together they take between 0.55
        // and 1.1 seconds.
        qe::Tweens::Move(item->transform(), spread, qe::Random::Range(0.3f, 0.6f))
            ->SetEase(qe::Ease::OutBack)
            ->OnComplete([self, ref, parentRef, end, localEnd] {
                qe::GameObject* go = ref.Get();
                if (!go) return;
                const float t = qe::Random::Range(0.25f, 0.5f);
                auto leg = localEnd ? qe::Tweens::LocalMove(go->transform(), end, t)
                                    : qe::Tweens::Move(go->transform(), end, t);
                leg->SetEase(qe::Ease::Linear)->OnComplete([self, ref, parentRef] {
                    qe::GameObject* g = ref.Get();
                    EffectMove* pool = self.Get();
                    if (!g) return;
                    if (pool && qe::Random::Range(0, 2) == 0) {
                        qe::GameObject* p = parentRef.Get();
                        pool->Sparkle(g->transform().position(), p ? &p->transform() : nullptr);
                    }
                    g->SetActive(false);
                    // Without the pool the item is still hidden, but stays under the parent it
                    // flew in.
                    if (pool) g->transform().SetParent(&pool->transform());
                });
            });
    }
}

void EffectMove::Sparkle(qe::Vec3 at, qe::Transform* parent) {
    qe::GameObject* wave = Next(effectWave, indexEff);
    if (!wave) return;
    wave->transform().SetParent(parent);
    wave->transform().SetPosition(at);
    wave->transform().SetLocalScale({kWaveScale, kWaveScale, 1});
    // Shown last, so that the wave appears already in place and at its size.
    wave->SetActive(true);
}

// There is a single effect object, so a second death moves the same one.
void EffectMove::animateVodoroDie(qe::Vec3 position) {
    if (qe::GameObject* fx = VodoroDie.Get()) {
        fx->transform().SetPosition(position);
        fx->SetActive(true);
    }
}

// Children are destroyed along with their parent, which would leave empty references in these
// lists. Only the waves are hidden here; coins and stars are hidden when their own flight ends.
void EffectMove::reCoin() {
    for (auto* pool : {&L_CoinMove, &L_StarMove, &effectWave})
        for (auto& r : *pool)
            if (qe::GameObject* go = r.Get()) go->transform().SetParent(&transform());
    for (auto& r : effectWave)
        if (qe::GameObject* go = r.Get()) go->SetActive(false);
}

void EffectMove::animateAt(float sx, float sy, float ex, float ey, std::string parentPath) {
    animate({sx, sy, 0}, {ex, ey, 0}, FindParent(parentPath));
}

void EffectMove::animateStarAt(float sx, float sy, float ex, float ey, std::string parentPath) {
    animateStar({sx, sy, 0}, {ex, ey, 0}, FindParent(parentPath));
}

void EffectMove::animateVodoroDieAt(float x, float y, float z) {
    animateVodoroDie({x, y, z});
}

}  // namespace quillo
