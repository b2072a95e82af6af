/*
 * Turns SDL events and injected pointers into press, drag, click and hover calls on components,
 * for one pointer at a time. HandleEvent converts positions to pixels and passes them to Down,
 * Move and Up. Down chooses the press and drag targets, and Move and Up work with those until the
 * release clears them. The shared data_ is brought up to date before the hooks are called, so its
 * fields are set in a deliberate order. Keys are kept apart in lists that the static queries read
 * through instance_.
 */
#include "platform/input/input_system.hpp"

#include <algorithm>
#include <vector>

#include "platform/core/game_object.hpp"
#include "platform/core/settings.hpp"
#include "platform/input/i_drag_handler.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/render_system.hpp"
#include "platform/render/screen.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"

namespace qe {

InputSystem::InputSystem() {
    instance_ = this;
    const Json& r = Settings::Section("render");
    // A missing, non-numeric or negative setting leaves the default threshold in place.
    if (auto it = r.find("dragThresholdPixels"); it != r.end() && it->is_number() && it->get<float>() >= 0)
        dragThreshold = it->get<float>();
}

InputSystem::~InputSystem() {
    // Checked so that destroying an older system doesn't unregister a newer one.
    if (instance_ == this) instance_ = nullptr;
}

void InputSystem::OnReset() {
    pressed_ = dragging_ = fingerActive_ = false;
    press_.Reset();
    drag_.Reset();
    hover_.Reset();
    data_ = {};
    keysDown_.clear();
    keysUp_.clear();
    keysHeld_.clear();
    // Dropped with the rest, so a filter has to be set again after a reset.
    pressFilter_ = nullptr;
}

void InputSystem::SetPressFilter(std::function<bool(GameObject&)> filter) {
    pressFilter_ = std::move(filter);
}

// Like the other key queries, answers false when no input system exists.
bool InputSystem::GetKeyDown(SDL_Keycode key) {
    if (!instance_) return false;
    const auto& keys = instance_->keysDown_;
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool InputSystem::GetKey(SDL_Keycode key) {
    if (!instance_) return false;
    const auto& keys = instance_->keysHeld_;
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool InputSystem::GetKeyUp(SDL_Keycode key) {
    if (!instance_) return false;
    const auto& keys = instance_->keysUp_;
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

void InputSystem::InjectKeyDown(SDL_Keycode key) {
    keysDown_.push_back(key);
    if (std::find(keysHeld_.begin(), keysHeld_.end(), key) == keysHeld_.end()) keysHeld_.push_back(key);
}

// Counts just for a key that is held. After a focus loss has let go of every key, a late release
// for one of them therefore isn't reported twice.
void InputSystem::InjectKeyUp(SDL_Keycode key) {
    if (std::erase(keysHeld_, key) > 0) keysUp_.push_back(key);
}

// ---- SDL events ----

bool InputSystem::HandleEvent(const SDL_Event& e) {
    // The result tells the caller whether the event was taken as pointer input.
    if (!enabled) return false;
    RenderSystem* rs = RenderSystem::Instance();
    auto toPixels = [rs](float x, float y) { return rs ? rs->WindowToPixels({x, y}) : Vec2{x, y}; };
    switch (e.type) {
        case SDL_KEYDOWN:
            if (!e.key.repeat) InjectKeyDown(e.key.keysym.sym);
            return false;  // others may use keys too
        case SDL_KEYUP:
            InjectKeyUp(e.key.keysym.sym);
            return false;
        case SDL_WINDOWEVENT:
            // Keys released while the window was away never send their release: let go of them all.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                while (!keysHeld_.empty()) InjectKeyUp(keysHeld_.back());
            return false;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID) return false;  // touch comes as finger events
            // SDL numbers buttons from 1 and this code from 0, so the left button, 1, becomes 0.
            // The pointer id -1 stands for the mouse. A second button pressed meanwhile is
            // ignored.
            if (!pressed_) Down(toPixels(float(e.button.x), float(e.button.y)), e.button.button - 1, -1);
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            // The real mouse must not pull along a press that belongs to a finger or an injected
            // pointer.
            if (!fingerActive_ && !injected_) Move(toPixels(float(e.motion.x), float(e.motion.y)));
            return true;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) return false;
            // The press ends with the button that began it; letting go of another one changes
            // nothing.
            if (pressed_ && !fingerActive_ && !injected_ && data_.button == e.button.button - 1)
                Up(toPixels(float(e.button.x), float(e.button.y)));
            return true;
        case SDL_FINGERDOWN:
            if (pressed_) return true;  // one pointer only
            fingerActive_ = true;
            activeFinger_ = int(e.tfinger.fingerId);
            // SDL gives finger positions as fractions of the window: x 0.5 on a screen 1080 wide
            // is 540.
            Down({e.tfinger.x * Screen::size().x, e.tfinger.y * Screen::size().y}, 0, activeFinger_);
            return true;
        case SDL_FINGERMOTION:
            if (fingerActive_ && int(e.tfinger.fingerId) == activeFinger_)
                Move({e.tfinger.x * Screen::size().x, e.tfinger.y * Screen::size().y});
            return true;
        case SDL_FINGERUP:
            if (fingerActive_ && int(e.tfinger.fingerId) == activeFinger_) {
                Vec2 p{e.tfinger.x * Screen::size().x, e.tfinger.y * Screen::size().y};
                Up(p);
                UpdateHover(nullptr);  // a lifted finger hovers nothing
                fingerActive_ = false;
            }
            return true;
        default:
            return false;
    }
}

void InputSystem::InjectPointerDown(Vec2 p, int button) {
    if (pressed_) return;
    Down(p, button, -1);
    // From here until the injected release, real mouse motion and button releases are ignored.
    injected_ = true;
}
void InputSystem::InjectPointerMove(Vec2 p) {
    Move(p);
}
void InputSystem::InjectPointerUp(Vec2 p) {
    if (!pressed_) return;
    injected_ = false;
    Up(p);
    UpdateHover(nullptr);  // injected pointers behave as touches: nothing hovers after release
}
// Press and release fall on the same point, so the drag threshold isn't crossed and a click can
// follow.
void InputSystem::InjectClick(Vec2 p) {
    InjectPointerDown(p);
    InjectPointerUp(p);
}

// ---- routing ----

InputSystem::Hit InputSystem::Raycast(Vec2 p) const {
    // UI hides the world: the picker is asked just when no UI element is hit, and it needs a main
    // camera to turn the point into world space.
    if (GameObject* ui = Canvas::Raycast(p)) return {ui, true};
    Camera* cam = Camera::main();
    if (picker_ && cam) return {picker_->PickAt(cam->ScreenToWorld(p)), false};
    return {};
}

// Climbs from the hit object to the nearest ancestor with an active pointer component, so that a
// hit on a label inside a button goes to the button. A null start gives null.
GameObject* InputSystem::FindHandler(GameObject* go) {
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent()) {
        for (auto& c : t->gameObject().components())
            if (!c->IsDestroyed() && c->isActiveAndEnabled() && c->HandlesPointer()) return &t->gameObject();
    }
    return nullptr;
}

namespace {
// The same climb, but the component must also be an IDragHandler. Null means none was found, and
// Down then falls back to the press handler.
GameObject* FindDragHandler(GameObject* go) {
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (!c->IsDestroyed() && c->isActiveAndEnabled() && c->HandlesPointer() &&
                dynamic_cast<IDragHandler*>(c.get()))
                return &t->gameObject();
    return nullptr;
}
}  // namespace

void InputSystem::Send(GameObject* go, Hook hook) {
    if (!go || go->IsDestroyed()) return;
    std::vector<Ref<Component>> targets;
    for (auto& c : go->components())
        if (!c->IsDestroyed() && c->isActiveAndEnabled() && c->HandlesPointer())
            targets.emplace_back(c.get());
    // Targets are collected first because a hook may add or remove components on the object. Each
    // is checked again before its turn, as an earlier hook may have disabled or destroyed it.
    for (auto& r : targets) {
        Component* c = r.Get();
        if (c && c->isActiveAndEnabled()) (c->*hook)(data_);
    }
}

void InputSystem::Fill(Vec2 p) {
    // Measured from the last stored position, so it must come before the overwrite: from x 100 to
    // 130 gives 30. A second call with the same point gives zero. Without a camera the world
    // position is just the screen point.
    data_.delta = p - data_.position;
    data_.position = p;
    Camera* cam = Camera::main();
    data_.worldPosition = cam ? cam->ScreenToWorld(p) : p;
    data_.pointerPress = press_.Get();
    data_.pointerDrag = drag_.Get();
    data_.dragging = dragging_;
}

void InputSystem::UpdateHover(GameObject* current) {
    GameObject* old = hover_.Get();
    data_.pointerCurrent = current;
    if (old == current) return;
    // Stored before the hooks run, so a nested call sees the new target. The old object's exit
    // comes before the new one's enter.
    hover_.Reset(current);
    if (old) Send(old, &Component::OnPointerExit);
    if (current) Send(current, &Component::OnPointerEnter);
}

void InputSystem::Down(Vec2 p, int button, int pointerId) {
    data_.position = p;
    Fill(p);
    data_.delta = {0, 0};
    data_.button = button;
    data_.pointerId = pointerId;
    data_.pressPosition = p;
    Hit hit = Raycast(p);
    GameObject* handler = FindHandler(hit.object);
    if (pressFilter_ && hit.object && !pressFilter_(handler ? *handler : *hit.object)) {
        // A refused press loses its target but still counts as pressed, so the pointer stays taken
        // until release and nothing gets a click.
        hit = {};
        handler = nullptr;
    }
    pressed_ = true;
    dragging_ = false;
    press_.Reset(handler);
    // Inside a scroll view, a press on a button keeps the button as press target while drags go to
    // the scroll view.
    drag_.Reset(hit.object ? (FindDragHandler(hit.object) ? FindDragHandler(hit.object) : handler) : nullptr);
    // These overwrite what Fill took from the previous press, and must be in place before the
    // hooks below are sent.
    data_.pressHit = hit.object;
    data_.pressOverUi = hit.ui;
    data_.eligibleForClick = handler != nullptr;
    data_.pointerPress = handler;
    data_.pointerDrag = drag_.Get();
    data_.dragging = false;
    UpdateHover(handler);
    Send(handler, &Component::OnPointerDown);
}

void InputSystem::Move(Vec2 p) {
    Fill(p);
    // The distance is from the press point and must exceed the threshold: with 10, a move of 10
    // isn't yet a drag. Starting one rules out the click for the rest of this press, even if the
    // pointer returns. OnDrag follows OnBeginDrag within the same call.
    if (pressed_ && !dragging_ && drag_ && Vec2::Distance(p, data_.pressPosition) > dragThreshold) {
        dragging_ = true;
        data_.dragging = true;
        data_.eligibleForClick = false;
        Send(drag_.Get(), &Component::OnBeginDrag);
    }
    if (dragging_) Send(drag_.Get(), &Component::OnDrag);
    // A finger that isn't pressing hovers nothing, while a mouse hovers without a press.
    if (pressed_ || !fingerActive_) UpdateHover(FindHandler(Raycast(p).object));
}

void InputSystem::Up(Vec2 p) {
    // A release at a new point is first handled as a move, so a quick flick with no motion event
    // in between can still begin a drag instead of counting as a click.
    if (Vec2::Distance(p, data_.position) > 0) Move(p);
    Fill(p);
    GameObject* current = FindHandler(Raycast(p).object);
    UpdateHover(current);
    GameObject* pressedObj = press_.Get();
    Send(pressedObj, &Component::OnPointerUp);
    // press_ is tested again because OnPointerUp may have destroyed the object. A click needs
    // press and release on the same handler with no drag between.
    if (pressedObj && press_ && data_.eligibleForClick && !dragging_ && current == pressedObj)
        Send(pressedObj, &Component::OnPointerClick);
    // Sent before the state is cleared, so the handler still sees the drag target and the dragging
    // flag.
    if (dragging_) Send(drag_.Get(), &Component::OnEndDrag);
    pressed_ = false;
    dragging_ = false;
    press_.Reset();
    drag_.Reset();
    data_.pointerPress = nullptr;
    data_.pointerDrag = nullptr;
    data_.dragging = false;
    data_.eligibleForClick = false;
}

// ---- coordinates ----

Vec2 InputSystem::ScreenPointOf(GameObject& obj) {
    // UI elements answer with the centre of their rectangle, others with their position seen
    // through the main camera, or the bare world position if there is none.
    if (auto* rt = obj.GetComponent<RectTransform>()) return rt->ScreenCenter();
    Camera* cam = Camera::main();
    return cam ? cam->WorldToScreen(obj.transform().position().xy()) : obj.transform().position().xy();
}

// Maps a point of the 1080 by 1920 layout into the canvas root on the screen. With a root at x 100
// and 540 wide, reference x 540 becomes 100 + 540 * 540 / 1080 = 370.
Vec2 InputSystem::ReferenceToScreen(Vec2 ref) {
    SDL_FRect root;
    float s;
    const Vec2 refSize{1080, 1920};
    Canvas::ComputeRoot(Screen::size(), refSize, 0.5f, true, root, s);
    return {root.x + ref.x * root.w / refSize.x, root.y + ref.y * root.h / refSize.y};
}

// The inverse of ReferenceToScreen, with the same ComputeRoot arguments, which must stay equal in
// both: x 370 gives (370 - 100) * 1080 / 540 = 540. It divides by the root's size, which must not
// be zero.
Vec2 InputSystem::ScreenToReference(Vec2 p) {
    SDL_FRect root;
    float s;
    const Vec2 refSize{1080, 1920};
    Canvas::ComputeRoot(Screen::size(), refSize, 0.5f, true, root, s);
    return {(p.x - root.x) * refSize.x / root.w, (p.y - root.y) * refSize.y / root.h};
}

}  // namespace qe
