/*
 * Records scene requests in one shared state and carries them out later, in ProcessPending, so the
 * caller's scene is not torn down inside its own call. A plain load is handled first, then the
 * background loads are stepped in the order they were asked for; both end in Activate, which
 * clears the old objects, runs the builder and tells the world's systems.
 */
#include "platform/core/scene_manager.hpp"

#include <vector>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace qe {
namespace {
struct State {
    SceneManager::Builder builder;
    int active = -1;
    std::string activeName;
    bool syncPending = false;
    int syncIndex = -1;
    std::string syncName;
    std::vector<std::shared_ptr<AsyncOperation>> async;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void SceneManager::SetBuilder(Builder b) { S().builder = std::move(b); }

void SceneManager::LoadScene(int buildIndex) {
    // There is one slot, so a later call before the next ProcessPending replaces the earlier one.
    S().syncPending = true;
    S().syncIndex = buildIndex;
    S().syncName.clear();
}

void SceneManager::LoadScene(const std::string& name) {
    S().syncPending = true;
    S().syncIndex = -1;
    S().syncName = name;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    op->buildIndex_ = buildIndex;
    S().async.push_back(op);
    return op;
}

int SceneManager::activeSceneIndex() { return S().active; }
const std::string& SceneManager::activeSceneName() { return S().activeName; }
bool SceneManager::LoadPending() { return S().syncPending || !S().async.empty(); }

void SceneManager::Activate(int buildIndex, const std::string& name) {
    World& w = World::Get();
    w.UnloadSceneObjects();
    // Set before the builder runs, so code it calls already reads the new scene. A failed build
    // does not bring the old objects back.
    S().active = buildIndex;
    S().activeName = name.empty() ? std::to_string(buildIndex) : name;
    w.SetCurrentSceneIndex(buildIndex);
    bool ok = false;
    if (S().builder) {
        try {
            ok = S().builder(buildIndex, name);
        } catch (const std::exception& e) {
            LogError(std::string("scene build failed: ") + e.what());
        }
    }
    if (!ok) LogError("scene " + S().activeName + " could not be built; it stays empty");
    for (auto* s : w.systems()) s->OnSceneLoaded(buildIndex);
}

void SceneManager::ProcessPending() {
    State& s = S();
    if (s.syncPending) {
        // Cleared first, so a load requested during the build stays pending for the next call.
        s.syncPending = false;
        Activate(s.syncIndex, s.syncName);
    }
    for (size_t i = 0; i < s.async.size();) {
        auto op = s.async[i];
        if (op->progress_ < 0.9f) {
            ++op->framesLoading_;
            // With 6 frames the first call gives 0.15 and the third 0.45; max keeps a setting of 0
            // from dividing by zero.
            op->progress_ = std::min(0.9f, 0.9f * float(op->framesLoading_) / float(std::max(1, asyncLoadFrames)));
        }
        if (op->progress_ >= 0.9f && op->allowSceneActivation) {
            // Erased before Activate, because the builder may add loads and reallocate the vector;
            // op keeps the operation alive. The next entry now sits at index i, hence the continue
            // without ++i.
            s.async.erase(s.async.begin() + long(i));
            Activate(op->buildIndex_, op->name_);
            op->progress_ = 1.0f;
            op->done_ = true;
            continue;
        }
        ++i;
    }
}

void SceneManager::Reset() {
    State& s = S();
    // The builder is kept. Dropped operations no longer advance, so a caller still holding one
    // does not see it finish.
    s.active = -1;
    s.activeName.clear();
    s.syncPending = false;
    s.async.clear();
}

}  // namespace qe
