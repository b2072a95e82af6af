/*
 * Defines the scene object: a named, tagged node that owns its components and embeds its
 * transform. The template searches look at the object itself, up the parents or down the children
 * through the transform, and match by dynamic_cast, so asking for a base class finds its derived
 * types. Components enter through Attach, which hands them to the world; as a friend, the world
 * can also write the private state that has no setter here. Pointers returned by the searches do
 * not own anything.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/transform.hpp"

namespace qe {

class GameObject {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject();
    // No copies: transform_ is constructed with a reference to this object, and outside pointers
    // rely on its address.
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";

    uint64_t id() const { return id_; }
    int layer() const { return layer_; }
    void SetLayer(int layer);  // 0..31; physics re-filters at once
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    bool IsDestroyed() const { return destroyed_; }
    bool IsDestroyQueued() const { return destroyQueued_; }
    const LifeToken& Life() const { return life_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    int sceneIndex() const { return sceneIndex_; }
    bool keptAcrossLoads() const { return keep_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        // Taken before the move, which leaves c empty.
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    Component* AddComponentOwned(std::unique_ptr<Component> c) {
        Component* raw = c.get();
        Attach(std::move(c));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        // Destroyed components can still sit in the list, so they are filtered before the cast. Of
        // several matches the first in list order wins.
        for (auto& c : components_)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) {
        // Checked at each level, so an inactive child cuts off its whole branch even when deeper
        // objects have their own flag set.
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* ch : transform_.children())
            if (auto* t = ch->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() {
        // Starts at this object, then climbs; inactive objects are searched too, unlike the
        // default in the child search.
        for (Transform* t = &transform_; t; t = t->parent())
            if (auto* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    // By registered type name, including base types that are registered.
    Component* GetComponentByTypeName(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Creates a new active root object in the current scene.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // First active object of that name (a '/' path searches below a root).
    static GameObject* Find(std::string_view name);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class World;
    friend class Transform;
    // One vector is passed through the whole recursion, so results come parent first, then child
    // by child in depth-first order.
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (Transform* ch : transform_.children())
            ch->gameObject().CollectInChildren<T>(out, includeInactive);
    }
    void Attach(std::unique_ptr<Component> c);

    uint64_t id_ = 0;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    bool destroyQueued_ = false;
    bool keep_ = false;
    int sceneIndex_ = 0;
    int enabledComponents_ = 0;
    LifeToken life_;
    Transform transform_;
    // Declared after transform_ and life_, and so destroyed before them: component destructors
    // still find both intact.
    std::vector<std::unique_ptr<Component>> components_;
};

// Free helpers in the engine's vocabulary.
void Destroy(GameObject* obj, float delaySeconds = 0);
void Destroy(Component* c, float delaySeconds = 0);
void DontDestroyOnLoad(GameObject* obj);

template <class T>
T* FindObjectOfType(bool includeInactive = false);

}  // namespace qe
