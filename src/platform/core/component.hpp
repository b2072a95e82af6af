#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ref.hpp"
#include "platform/sequence/sequence.hpp"

namespace qe {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;
struct PointerEventData;
template <class T>
class Describer;  // platform/core/type_registry.hpp

// Behaviour attached to a scene object. The engine calls the hooks; see
// World for the order within a frame.
class Component {
public:
    Component() : life_(MakeLifeToken()) {}
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const { return enableState_; }
    bool IsDestroyed() const { return destroyed_; }
    const LifeToken& Life() const { return life_; }
    // Registered type name ("CanvasManager"), or empty for unregistered types.
    std::string_view TypeName() const;

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}

    // Contacts, dispatched after the physics step.
    virtual void OnTriggerEnter2D(Collider2D& other) {}
    virtual void OnTriggerStay2D(Collider2D& other) {}
    virtual void OnTriggerExit2D(Collider2D& other) {}
    virtual void OnCollisionEnter2D(Collision2D& c) {}
    virtual void OnCollisionStay2D(Collision2D& c) {}
    virtual void OnCollisionExit2D(Collision2D& c) {}

    // Pointer events, routed by the input system.
    virtual void OnPointerDown(PointerEventData& e) {}
    virtual void OnPointerUp(PointerEventData& e) {}
    virtual void OnPointerClick(PointerEventData& e) {}
    virtual void OnPointerEnter(PointerEventData& e) {}
    virtual void OnPointerExit(PointerEventData& e) {}
    virtual void OnBeginDrag(PointerEventData& e) {}
    virtual void OnDrag(PointerEventData& e) {}
    virtual void OnEndDrag(PointerEventData& e) {}
    // Components that want pointer events say so, so the router can skip the rest.
    virtual bool HandlesPointer() const { return false; }

    // Timed sequences. The first part runs at once, up to its first wait.
    SequenceHandle StartSequence(Sequence s);
    void StopSequence(const SequenceHandle& h);
    void StopAllSequences();

    // Calls scheduled by name, on scaled time. They keep running while the
    // object is inactive and end with the component. Without fn the registered
    // operation of that name is called.
    void Invoke(const std::string& name, float delay, std::function<void()> fn = {});
    void InvokeRepeating(const std::string& name, float delay, float rate, std::function<void()> fn = {});
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;
    bool IsInvoking() const;

private:
    friend class World;
    friend class GameObject;
    GameObject* owner_ = nullptr;
    LifeToken life_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableState_ = false;  // OnEnable called and not yet matched by OnDisable
    bool destroyed_ = false;
    bool destroyQueued_ = false;
    std::vector<std::shared_ptr<SequenceState>> sequences_;
};

}  // namespace qe
