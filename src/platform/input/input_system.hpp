#pragma once
#include <SDL.h>

#include <functional>
#include <vector>

#include "platform/core/ref.hpp"
#include "platform/core/world.hpp"
#include "platform/input/i_world_picker.hpp"
#include "platform/input/pointer_event_data.hpp"

namespace qe {

// Turns mouse and touch (one pointer) into pointer events. A press goes to
// the top-most UI raycast target under it, else to the object the world
// picker finds through the main camera; the receiver is the first object
// from there up whose components handle pointers. Then: OnPointerDown;
// OnBeginDrag/OnDrag/OnEndDrag once the pointer moves past the drag
// threshold; OnPointerUp at release; OnPointerClick on release over the
// pressed object without a drag; OnPointerEnter/Exit as the handler under the
// pointer changes (so leaving the pressed object sends it OnPointerExit).
// Events are dispatched at once, from HandleEvent or the Inject calls.
class InputSystem final : public EngineSystem {
public:
    InputSystem();
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;
    static InputSystem* Instance() { return instance_; }

    void SetWorldPicker(IWorldPicker* picker) { picker_ = picker; }
    IWorldPicker* worldPicker() const { return picker_; }

    // SDL mouse and touch events; true when the event was a pointer event.
    bool HandleEvent(const SDL_Event& e);

    // Headless driver: the same path as real events, in screen pixels.
    void InjectPointerDown(Vec2 screen, int button = 0);
    void InjectPointerMove(Vec2 screen);
    void InjectPointerUp(Vec2 screen);
    // Down and up at one point.
    void InjectClick(Vec2 screen);

    // Where to press to hit an object: the centre of its UI rect, else its
    // position through the main camera.
    static Vec2 ScreenPointOf(GameObject& obj);
    // Reference pixels (1080 x 1920, origin top left) to window pixels and back,
    // through the same letterboxed rect the canvases use.
    static Vec2 ReferenceToScreen(Vec2 reference);
    static Vec2 ScreenToReference(Vec2 screen);

    struct Hit {
        GameObject* object = nullptr;
        bool ui = false;
    };
    Hit Raycast(Vec2 screen) const;
    // First object from go up with an enabled pointer-handling component.
    static GameObject* FindHandler(GameObject* go);

    // Keys pressed this frame (no auto-repeat), for desktop shortcuts.
    static bool GetKeyDown(SDL_Keycode key);
    // Keys held now, and keys released this frame.
    static bool GetKey(SDL_Keycode key);
    static bool GetKeyUp(SDL_Keycode key);
    // Headless driver: a press (held until released) and a release.
    void InjectKeyDown(SDL_Keycode key);
    void InjectKeyUp(SDL_Keycode key);

    // While set, a press whose target it refuses reaches nothing (a tutorial
    // step that lets only its own target be pressed). Empty: every press passes.
    static void SetPressFilter(std::function<bool(GameObject& target)> filter);

    bool pressed() const { return pressed_; }
    GameObject* pressedObject() const { return press_.Get(); }
    const PointerEventData& eventData() const { return data_; }
    float dragThreshold = 10.0f;  // pixels; settings "render.dragThresholdPixels"
    bool enabled = true;

    void OnReset() override;
    void EndOfFrame() override {
        keysDown_.clear();
        keysUp_.clear();
    }

private:
    void Down(Vec2 p, int button, int pointerId);
    void Move(Vec2 p);
    void Up(Vec2 p);
    void UpdateHover(GameObject* current);
    void Fill(Vec2 p);
    using Hook = void (Component::*)(PointerEventData&);
    void Send(GameObject* go, Hook hook);

    static inline InputSystem* instance_ = nullptr;
    IWorldPicker* picker_ = nullptr;
    PointerEventData data_;
    std::vector<SDL_Keycode> keysDown_;
    std::vector<SDL_Keycode> keysUp_;
    std::vector<SDL_Keycode> keysHeld_;
    static inline std::function<bool(GameObject&)> pressFilter_;
    bool pressed_ = false;
    bool dragging_ = false;
    int activeFinger_ = 0;
    bool fingerActive_ = false;
    bool injected_ = false;  // the driver holds the pointer; the real mouse waits
    Ref<GameObject> press_, drag_, hover_;
};

}  // namespace qe
