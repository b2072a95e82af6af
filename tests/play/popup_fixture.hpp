/*
 * Builds a hub with its win, lose, pause and confirm popups from bare objects, and steps the scene
 * so that tests can time what appears. MakeScene comes first: it stores the starting hearts, coins
 * and level, makes the hub and fills the pointers at the end of the class. Play then starts a
 * level and Watch records when objects show and settle. The popups share the hub's map, and all
 * but the pause and confirm pair share one end animation object, so what one popup changes there
 * is seen by the others.
 */
#pragma once
#include <map>
#include <string>
#include <vector>

#include "hub_fixture.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/slider.hpp"
#include "play/are_you_sure.hpp"
#include "play/lose_manager.hpp"
#include "play/pause_manager.hpp"
#include "play/winmanager.hpp"
#include "services/api.hpp"

// The hub with the three popups wired to plain objects, as the prefabs wire them.
class PopupTest : public HubTest {
protected:
    // Table tests call this again at the start of each row, so it also has to give a fresh state
    // in the middle of a test.
    void SetUp() override {
        HubTest::SetUp();
        // A long refill clock, so no heart arrives by itself during a test.
        qe::Prefs::SetFloat("TimeHeath", 10000);
    }

    qe::GameObject* Child(qe::GameObject* parent, const std::string& name, bool active = true) {
        qe::GameObject* go = qe::GameObject::Create(name, &parent->transform());
        go->SetActive(active);
        return go;
    }
    qe::Text* ChildLabel(qe::GameObject* parent, const std::string& name) {
        return Child(parent, name)->AddComponent<qe::Text>();
    }

    // Hub plus popups; the hub starts on the map of `level` with `hearts` and `coins`.
    void MakeScene(int hearts, int coins = 0, int level = 0) {
        // The store is filled before MakeHub, so the hub starts with these values.
        qe::Prefs::SetInt("Heath", hearts);
        qe::Prefs::SetInt("Coin", coins);
        qe::Prefs::SetInt("Level", level);
        MakeHub();
        top = Obj("TopPanel", false);
        hub->loseandwin.Reset(top);

        // The popup is made inactive, so its fields can be filled before it wakes.
        qe::GameObject* w = Obj("WinPopup", false);
        w->AddComponent<qe::Image>();
        win = w->AddComponent<quillo::Winmanager>();
        qe::GameObject* panel = Child(w, "Panel");
        win->gb.Reset(panel);
        for (int i = 0; i < 3; ++i) {
            // These names are also the keys under which tests look up the results of Watch.
            win->L_starUI.emplace_back(Child(panel, "Star" + std::to_string(i), false));
            win->l_effect.emplace_back(Child(panel, "Sparkle" + std::to_string(i), false));
            win->L_btn.emplace_back(Child(panel, "Button" + std::to_string(i), false));
        }
        win->calim.Reset(Child(panel, "Claim", false));
        win->effect.Reset(Child(panel, "Rays", false));
        win->effectpaper.Reset(Child(panel, "Confetti", false));
        win->cointxt.Reset(ChildLabel(panel, "Coins"));
        win->TXTindexLevel.Reset(ChildLabel(panel, "Title"));
        win->loseandwin.Reset(top);
        win->selectLevel = hub->SelectMap;
        win->UiControll = hub->GamePlayUI;
        // Win and lose share this object; tests read its tag to see which ending was chosen.
        end = Obj("AnimEndGame", false);
        win->animEndGame.Reset(end);
        hub->WinPopup.Reset(w);

        qe::GameObject* l = Obj("LosePopup", false);
        lose = l->AddComponent<quillo::LoseManager>();
        lose->popupReLive.Reset(Child(l, "Relive", false));
        lose->popupNonHeath.Reset(Child(l, "NoHearts", false));
        for (int i = 0; i < 3; ++i)
            lose->ibject.emplace_back(Child(lose->popupNonHeath.Get(), "Item" + std::to_string(i), false));
        lose->txtHearts.Reset(ChildLabel(l, "Hearts"));
        lose->animEndGame.Reset(end);
        lose->loseandwin.Reset(top);
        lose->selectLevel = hub->SelectMap;
        lose->gameplay_ui = hub->GamePlayUI;
        lose->t = 5;
        hub->LosePopup.Reset(l);

        // Unlike the other popups, this object already exists in the hub and only gets its
        // component and children here.
        qe::GameObject* p = hub->PausePopup.Get();
        pause = p->AddComponent<quillo::pauseManager>();
        qe::GameObject* c = Obj("AreYouSure", false);
        confirm = c->AddComponent<quillo::AreYouSure>();
        hub->ConfirmPopup.Reset(c);
        pause->AreYouSure.Reset(c);
        sound = Child(p, "SoundSlider")->AddComponent<qe::Slider>();
        pause->SlideIconSound.Reset(sound);
        for (auto* mb :
             std::initializer_list<qe::Ref<qe::GameObject>*>{&pause->loseandwin, &confirm->loseandwin})
            mb->Reset(top);
        pause->selectLevel = confirm->selectLevel = hub->SelectMap;
    }

    // The ads facade in capture mode: every rewarded video pays at once.
    void MakeFacade() {
        // Call this before pressing a button that needs a rewarded video.
        qe::GameObject* go = qe::GameObject::Create("API");
        go->AddComponent<quillo::API>()->IsModeMaketing = true;
    }

    // Starts the level the map offers and lets it settle.
    void Play() {
        hub->btnstartgaemplay();
        Frames(2);
    }

    // Steps frames and notes, per watched object, the first second it was on and
    // the first second it was on at scale 1 (landed), counted from now.
    struct Seen {
        // -1 means that it did not happen during the watch, so tests ask for shown >= 0 or shown <
        // 0.
        double shown = -1, landed = -1;
        float maxScale = 0;
    };
    // Results are kept by name, so objects watched together need different names. An empty list
    // simply lets the time pass.
    std::map<std::string, Seen> Watch(const std::vector<qe::GameObject*>& objs, double seconds) {
        std::map<std::string, Seen> seen;
        // The added half rounds to the nearest frame, so a product that falls a hair below a whole
        // number does not lose one: 1.5 s gives 90 frames.
        const int frames = int(seconds * 60 + 0.5);
        for (int f = 1; f <= frames; ++f) {
            Frames(1);
            const double t = f / 60.0;
            for (qe::GameObject* go : objs) {
                // The entry is made before the active check, so an object that stays hidden still
                // appears in the result, with -1.
                Seen& s = seen[go->name];
                if (!go->activeInHierarchy()) continue;
                const float sc = go->transform().localScale().x;
                s.maxScale = std::max(s.maxScale, sc);
                if (s.shown < 0) s.shown = t;
                // The comparison is exact: a scale that passes 1 between two frames on its way
                // does not count as landed.
                if (s.landed < 0 && sc == 1.0f) s.landed = t;
            }
        }
        return seen;
    }
    static double Seconds(int frames) { return frames / 60.0; }

    // None of these are owned here. They are null until MakeScene runs and point into the scene it
    // made last, so fetch them again after another SetUp and MakeScene.
    quillo::Winmanager* win = nullptr;
    quillo::LoseManager* lose = nullptr;
    quillo::pauseManager* pause = nullptr;
    quillo::AreYouSure* confirm = nullptr;
    qe::Slider* sound = nullptr;
    qe::GameObject* top = nullptr;
    qe::GameObject* end = nullptr;
};
