/*
 * Leads the player through a list of steps, with index naming the one on show. OnEnable connects
 * each step's detector to _action and hides the visuals; Start blocks input and shows the first
 * step after a delay. Each _action moves on by one, and the last one stores completion in the
 * preferences and switches the object off. Meanwhile a global press filter limits what can be
 * pressed, so each way out must lift it. One instance at a time serves the hooks through which
 * CanvasManager asks about the tutorial or hides it.
 */
#include "characters/toturial.hpp"

#include <algorithm>

#include "characters/action_toturial.hpp"
#include "platform/core/game_object.hpp"
#include "platform/input/input_system.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/rect_transform.hpp"
#include "play/canvas_manager.hpp"
#include "progress/keysave.hpp"
#include "services/event_controller.hpp"

namespace quillo {

QE_REGISTER_COMPONENT(Toturial, "Toturial");

Toturial* Toturial::instance = nullptr;

void itemToturial::Describe(qe::RecordDescriber<itemToturial>& d) {
    d.Field("actionT", &itemToturial::actionT)
        .Field("L_item", &itemToturial::L_item)
        .Field("targets", &itemToturial::targets)
        .Field("targetNames", &itemToturial::targetNames);
}

void Toturial::Describe(qe::Describer<Toturial>& d) {
    d.Field("itemToturial", &Toturial::itemToturial)
        .Field("indexToturial", &Toturial::indexToturial)
        .Field("index", &Toturial::index)
        .Op("checkToturial", &Toturial::checkToturial)
        .Op("showStep", &Toturial::showStep)
        .Op("_action", &Toturial::_action)
        .Op("Hide", &Toturial::Hide);
}

namespace {
void SetActive(const qe::Ref<qe::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

void Toturial::Awake() {
    if (instance && instance != this) {
        // Marks this object so that OnEnable, Start and Running ignore it if they are still called
        // before it is destroyed.
        duplicate_ = true;
        qe::Destroy(&gameObject());
        return;
    }
    instance = this;
    index = 0;
    auto& h = CanvasManager::hooks();
    // The hooks capture nothing and look up instance at each call, so they hold no pointer to a
    // particular tutorial.
    h.tutorialRunning = [] { return instance && instance->Running(); };
    h.hideTutorial = [] {
        if (instance) instance->Hide();
    };
}

void Toturial::OnDestroy() {
    // A duplicate going away must not clear the instance and hooks of the tutorial that is
    // running.
    if (instance != this) return;
    instance = nullptr;
    // The level went with its tutorial running: its skip button goes too.
    if (CanvasManager* hub = CanvasManager::Instance) SetActive(hub->ButtonSkipToturial, false);
    auto& h = CanvasManager::hooks();
    h.tutorialRunning = nullptr;
    h.hideTutorial = nullptr;
}

bool Toturial::Completed() const {
    // A key that was never stored reads as 0, which means not completed.
    return qe::Prefs::GetInt(Keysave::CheckToturialKey(indexToturial), 0) != 0;
}

bool Toturial::Running() const {
    return !duplicate_ && gameObject().activeInHierarchy() && !Completed();
}

void Toturial::checkToturial() {
    gameObject().SetActive(!Completed());
}

void Toturial::OnEnable() {
    if (duplicate_) return;
    checkToturial();
    // checkToturial may just have switched this very object off, and then there is nothing to
    // connect.
    if (!gameObject().activeInHierarchy()) return;
    qe::Ref<Toturial> self(this);
    for (size_t i = 0; i < itemToturial.size(); ++i) {
        if (actionToturial* detector = itemToturial[i].actionT.Get())
            detector->a = [self] {
                if (self) self->_action();
            };
        // Each step starts hidden; showStep later brings out one at a time.
        ShowItem(i, false);
    }
}

void Toturial::OnDisable() {
    // Visuals may have moved to the canvas: they go with the tutorial.
    for (size_t i = 0; i < itemToturial.size(); ++i) ShowItem(i, false);
    // A filter left behind would go on blocking presses without a tutorial. The test keeps a
    // duplicate from lifting the running one's filter.
    if (instance == this) qe::InputSystem::SetPressFilter(nullptr);
}

void Toturial::Start() {
    if (duplicate_) return;
    CanvasManager* hub = CanvasManager::Instance;
    // Without a stored setting the default of 1 offers the skip button.
    const bool offerSkip = qe::Prefs::GetInt(Keysave::config_Skip_Tutorial, 1) == 1 && !Completed();
    if (hub) SetActive(hub->ButtonSkipToturial, offerSkip);
    if (Completed() || itemToturial.empty()) return;
    // Until the first step shows, the level waits for the player to look.
    waiting_ = true;
    // With no step given, the filter refuses the level and the HUD apart from the skip and pause
    // buttons.
    GuardInput(nullptr);
    qe::Ref<Toturial> self(this);
    Invoke("showStep", kFirstStepDelay, [self] {
        if (!self || !self->Running()) return;  // skipped meanwhile
        self->waiting_ = false;
        self->showStep();
    });
}

void Toturial::ShowItem(size_t i, bool on) {
    if (i >= itemToturial.size()) return;
    if (actionToturial* detector = itemToturial[i].actionT.Get()) detector->gameObject().SetActive(on);
    for (auto& v : itemToturial[i].L_item) SetActive(v, on);
}

void Toturial::showStep() {
    if (index >= int(itemToturial.size())) return;
    // Hiding the previous step is enough, since index grows by one at a time.
    if (index >= 1) ShowItem(size_t(index - 1), false);
    ShowItem(size_t(index), true);
    GuardInput(&itemToturial[size_t(index)]);
}

void Toturial::_action() {
    // Drops signals that come before the first step shows, or after completion.
    if (waiting_ || !Running()) return;
    // With three steps, index is 0, 1 and 2 while they show; the third action makes it 3 and falls
    // through to the ending.
    index += 1;
    if (index < int(itemToturial.size())) {
        showStep();
        return;
    }
    // For an empty list the subtraction wraps to a huge index, which ShowItem's range test
    // rejects.
    ShowItem(itemToturial.size() - 1, false);
    qe::InputSystem::SetPressFilter(nullptr);
    // Must come before checkToturial, which reads this value back to decide that the object goes
    // off.
    qe::Prefs::SetInt(Keysave::CheckToturialKey(indexToturial), 1);
    if (CanvasManager* hub = CanvasManager::Instance) SetActive(hub->ButtonSkipToturial, false);
    if (EventController::Instance)
        EventController::Instance->LogShow_TutoCmplete(qe::Prefs::GetInt(Keysave::heath, 0),
                                                       qe::Prefs::GetInt(Keysave::walletstar, 0));
    checkToturial();
}

// Unlike the end of _action, this stores no completion, so Completed keeps its answer.
void Toturial::Hide() {
    for (size_t i = 0; i < itemToturial.size(); ++i) ShowItem(i, false);
    qe::InputSystem::SetPressFilter(nullptr);
    gameObject().SetActive(false);
}

// The skip and pause buttons always answer; otherwise only the step's targets
// (or nothing, while the first step is on its way) among the level's objects
// and the HUD's controls. Popups and overlays above them stay free.
void Toturial::GuardInput(const quillo::itemToturial* step) {
    // A step that names no targets leaves all input free, unlike a null step, which blocks it.
    if (step && step->targets.empty() && step->targetNames.empty()) {
        qe::InputSystem::SetPressFilter(nullptr);
        return;
    }
    std::vector<qe::Ref<qe::GameObject>> targets;
    std::vector<std::string> names = {"PauseButton"};
    if (step) {
        targets = step->targets;
        names.insert(names.end(), step->targetNames.begin(), step->targetNames.end());
    }
    qe::Ref<qe::GameObject> hud;
    if (CanvasManager* hub = CanvasManager::Instance) {
        targets.push_back(hub->ButtonSkipToturial);
        hud = hub->GamePlayUI;
    }
    // The filter owns copies of its lists, so it does not depend on the step or the tutorial
    // staying alive.
    qe::InputSystem::SetPressFilter([targets, names, hud](qe::GameObject& pressed) {
        bool inHud = false;
        // Walking up the parents lets a press on a child, such as a button's icon, count for the
        // allowed object above it.
        for (qe::Transform* t = &pressed.transform(); t; t = t->parent()) {
            qe::GameObject& go = t->gameObject();
            for (const auto& allowed : targets)
                if (allowed.Get() == &go) return true;
            if (std::find(names.begin(), names.end(), go.name) != names.end()) return true;
            inHud = inHud || hud.Get() == &go;
        }
        const bool ui = pressed.GetComponent<qe::RectTransform>() != nullptr;
        // A level object has no RectTransform and is refused, as is a control under the HUD; a
        // popup's button outside the HUD passes.
        return ui && !inHud;
    });
}

}  // namespace quillo
