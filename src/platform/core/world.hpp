#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/game_object.hpp"

namespace qe {

// A piece of the engine that takes part in the frame (physics, input,
// tweens, rendering). Systems know nothing of the game.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void BeginFrame() {}         // before the fixed steps: input events
    virtual void FixedStep(float dt) {}  // after FixedUpdate: physics step and contact dispatch
    virtual void Update() {}             // after sequences and scheduled calls: tweens
    virtual void LateUpdate() {}         // after the components' LateUpdate
    virtual void EndOfFrame() {}         // after destruction and scene loads
    virtual void OnLayerChanged(GameObject& obj) {}
    virtual void OnSceneLoaded(int buildIndex) {}
    virtual void OnReset() {}  // the world was emptied (tests, shutdown)
};

// Every scene object of the running game, and the frame order:
// starts -> fixed steps (FixedUpdate, systems' FixedStep) -> Update ->
// sequences -> scheduled calls -> systems' Update (tweens) -> LateUpdate ->
// end-of-frame sequences -> destruction -> scene loads -> systems' EndOfFrame.
class World {
public:
    static World& Get();

    GameObject* CreateObject(std::string name, Transform* parent = nullptr);

    // One frame of game logic, without event polling or drawing.
    void Step(float unscaledDelta);
    // The phases, for hosts that need to interleave their own work.
    void RunStarts();
    void RunFixedSteps();
    void RunUpdate();
    void RunSequences(bool endOfFrame);
    void RunInvokes();
    void RunLateUpdate();
    void ProcessDestroys();

    void RefreshActiveState(GameObject& root);
    void QueueDestroy(GameObject* obj, float delay);
    void QueueDestroy(Component* c, float delay);
    void DestroyNow(GameObject* obj);
    void KeepAcrossLoads(GameObject* obj);
    // Destroys every object that is not kept across loads (scene unload).
    void UnloadSceneObjects();
    // Destroys everything and drops pending work (tests, shutdown).
    void Reset();

    // While held, new components wait for Awake/OnEnable until the batch ends
    // (templates: after every object exists and its fields are set).
    void BeginAwakeBatch();
    void EndAwakeBatch();

    void AddSystem(EngineSystem* s);
    void RemoveSystem(EngineSystem* s);
    const std::vector<EngineSystem*>& systems() const { return systems_; }
    void NotifyLayerChanged(GameObject& obj);

    void BroadcastApplicationPause(bool paused);
    void BroadcastApplicationQuit();
    // The game asks the host to end the run (the player confirmed quitting);
    // the host quits normally, saving, at the end of the frame.
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    template <class F>
    void ForEachComponent(F&& f) {
        for (size_t i = 0; i < objects_.size(); ++i) {
            GameObject* go = objects_[i].get();
            if (go->destroyed_) continue;
            for (size_t j = 0; j < go->components_.size(); ++j) {
                Component* c = go->components_[j].get();
                if (!c->destroyed_) f(c);
            }
        }
    }
    // Components that are enabled (OnEnable called), in the order ForEachComponent
    // visits them. Only objects holding one are walked: most of a scene (the map
    // under a level, closed popups) is inactive and costs nothing a frame. Objects
    // that become enabled during the walk are visited if they come later in
    // creation order, as in a walk over every object.
    template <class F>
    void ForEachEnabledComponent(F&& f) {
        size_t i = 0;
        while (i < enabledObjects_.size()) {
            GameObject* go = enabledObjects_[i];
            const uint64_t version = enabledVersion_;
            for (size_t j = 0; j < go->components_.size(); ++j) {
                Component* c = go->components_[j].get();
                if (c->enableState_ && !c->destroyed_) f(c);
            }
            i = version == enabledVersion_ ? i + 1 : EnabledIndexAfter(go->id_);
        }
    }

    int currentSceneIndex() const { return sceneIndex_; }
    void SetCurrentSceneIndex(int i) { sceneIndex_ = i; }

    // Sequences and scheduled calls (used by Component).
    SequenceHandle StartSequence(Component& owner, Sequence s);
    std::shared_ptr<SequenceState> StartChildSequence(Sequence s);
    void StopAllSequences(Component& owner);
    void Schedule(Component& owner, const std::string& name, float delay, float rate,
                  std::function<void()> fn);
    void CancelScheduled(const Component& owner, const std::string* name);
    bool IsScheduled(const Component& owner, const std::string* name) const;

private:
    friend class GameObject;
    friend class Component;
    void AttachComponent(GameObject& go, std::unique_ptr<Component> c);
    void RefreshComponent(Component& c, bool objectActive);
    void Resume(Component& owner, const std::shared_ptr<SequenceState>& s);
    bool Ready(const SequenceState& s, bool endOfFrame) const;
    void DisableForTeardown(GameObject& go);
    void DestroyComponentsForTeardown(GameObject& go);
    void MarkDestroyed(GameObject& go);
    void Compact();
    void SetEnableState(Component& c, bool on);
    size_t EnabledIndexAfter(uint64_t id) const;

    bool quitRequested_ = false;
    struct PendingDestroy {
        Ref<GameObject> obj;
        Ref<Component> comp;
        double at;
    };
    struct ScheduledCall {
        Component* owner;
        std::weak_ptr<const char> life;
        std::string name;
        double at;
        float rate;  // < 0: once
        std::function<void()> fn;
        bool cancelled = false;
    };

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<PendingDestroy> pendingDestroy_;
    std::vector<ScheduledCall> scheduled_;
    std::vector<EngineSystem*> systems_;
    std::vector<GameObject*> batchObjects_;
    // Objects with at least one enabled component, by id (= creation order).
    std::vector<GameObject*> enabledObjects_;
    uint64_t enabledVersion_ = 0;
    int awakeBatch_ = 0;
    bool needsCompact_ = false;
    uint64_t nextId_ = 1;
    int sceneIndex_ = 0;
    Component* resuming_ = nullptr;
};

template <class T>
T* FindObjectOfType(bool includeInactive) {
    for (auto& go : World::Get().objects()) {
        if (go->IsDestroyed() || (!includeInactive && !go->activeInHierarchy())) continue;
        if (auto* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (auto& go : World::Get().objects()) {
        if (go->IsDestroyed() || (!includeInactive && !go->activeInHierarchy())) continue;
        for (auto* c : go->GetComponents<T>()) out.push_back(c);
    }
    return out;
}

}  // namespace qe
