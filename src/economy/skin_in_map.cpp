/*
 * Runs the skin screen opened over the map: it lists the skins that can be worn for the character
 * in IndexMain, the skins on offer as loans, and a sliding character preview. OnEnable hides the
 * map, ends loans that have run out and only then builds the lists; OnDisable brings the map back.
 * Ownership, loans and worn skins are asked of SkinWardrobe, and choiceSkin is just a copy that is
 * refreshed on each rebuild. Next changes the character, rebuilds both lists and swaps the two
 * holders.
 */
#include "economy/skin_in_map.hpp"

#include <algorithm>

#include "economy/item_skin_ads.hpp"
#include "economy/item_use_skin.hpp"
#include "economy/skin_wardrobe.hpp"
#include "platform/anim/skeleton_animation.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/tween/tweens.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "play/canvas_manager.hpp"
#include "progress/keysave.hpp"
#include "services/api.hpp"

namespace quillo {

QE_REGISTER_COMPONENT(SkinInMap, "SkinInMap");

SkinInMap* SkinInMap::Instance = nullptr;

namespace {
constexpr float kSlide = 0.4f;
constexpr float kCarouselShift = 600;  // canvas units a holder slides in and out

void Show(const qe::Ref<qe::GameObject>& r, bool on) {
    if (qe::GameObject* go = r.Get()) go->SetActive(on);
}
qe::RectTransform* Rect(qe::GameObject* go) {
    return go ? go->GetComponent<qe::RectTransform>() : nullptr;
}
void SlideX(qe::GameObject* go, float to, std::function<void()> done = {}) {
    qe::RectTransform* rt = Rect(go);
    if (!rt) return;
    qe::Ref<qe::RectTransform> ref(rt);
    // The tween drives x alone and takes y from the holder on each step, so its height is left to
    // others.
    auto t = qe::Tweens::Value(qe::TweenTarget(*go), rt->anchoredPosition.x, to, kSlide, [ref](float x) {
        if (qe::RectTransform* r = ref.Get()) r->SetAnchoredPosition({x, r->anchoredPosition.y});
    });
    if (done) t->OnComplete(std::move(done));
}
}  // namespace

void SkinInMap::Describe(qe::Describer<SkinInMap>& d) {
    d.Field("IndexMain", &SkinInMap::IndexMain)
        .Field("Total_skimItem", &SkinInMap::Total_skimItem)
        .Field("itemSkin", &SkinInMap::itemSkin)
        .Field("choiceSkin", &SkinInMap::choiceSkin)
        .Field("L_layer", &SkinInMap::L_layer)
        .Field("l_Skin", &SkinInMap::l_Skin)
        .Field("skinSkeleton", &SkinInMap::skinSkeleton)
        .Field("imgMain_0", &SkinInMap::imgMain_0)
        .Field("imgMain_1", &SkinInMap::imgMain_1)
        .Field("MainFirst", &SkinInMap::MainFirst)
        .Field("MainSec", &SkinInMap::MainSec)
        .Field("ViewListSkin", &SkinInMap::ViewListSkin)
        .Field("L_Name", &SkinInMap::L_Name)
        .Field("name", &SkinInMap::name)
        .Field("Map", &SkinInMap::Map)
        .Field("L_btn", &SkinInMap::L_btn)
        .Field("adsItems", &SkinInMap::adsItems)
        .Op("checkItemSkin", &SkinInMap::checkItemSkin)
        .Op("checkChoiceSkinIndex", &SkinInMap::checkChoiceSkinIndex)
        .Op("chooseMainInShopSkin", &SkinInMap::chooseMainInShopSkin)
        .Op("SelectSkin", &SkinInMap::SelectSkin)
        .Op("Next", &SkinInMap::Next)
        .Op("back", &SkinInMap::back)
        .Op("showInter", &SkinInMap::showInter);
}

void SkinInMap::Awake() {
    IndexMain = 0;
    // The first instance to wake keeps the shared pointer, and OnDestroy clears it only if it is
    // still the owner.
    if (!Instance) Instance = this;
}

void SkinInMap::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void SkinInMap::ShowMap(bool on) {
    Show(Map, on);
    for (auto& b : L_btn) Show(b, on);
}

void SkinInMap::OnEnable() {
    if (IndexMain >= 0 && IndexMain < int(L_Name.size()))
        if (qe::Text* t = name.Get()) t->SetText(L_Name[size_t(IndexMain)]);
    ShowMap(false);
    // Loans that ran out while the app was closed end before anything is
    // listed, so a spent skin is never offered to put on.
    for (int m = 0; m < Keysave::countMain; ++m)
        if (SkinWardrobe::Trial(m) != 0 && SkinWardrobe::TrialLeft(m) <= 0) SkinWardrobe::EndTrial(m);
    checkItemSkin();
    chooseMainInShopSkin();
    CheckAds();
}

// Restores the map however the screen is switched off, not only through back. Showing it twice
// does no harm, since ShowMap just sets a fixed state.
void SkinInMap::OnDisable() {
    ShowMap(true);
}

void SkinInMap::back() {
    ShowMap(true);
    gameObject().SetActive(false);
}

// Shows the ad only when the stored setting is exactly 1; a missing setting reads as 0 and leaves
// it off.
void SkinInMap::showInter() {
    if (qe::Prefs::GetInt(Keysave::config_showfull_each_action, 0) == 1 && API::Instance)
        API::Instance->ShowFull(nullptr);
}

void SkinInMap::checkChoiceSkinIndex() {
    // The list only grows, to at least one slot per character, because checkItemSkin reads the
    // slot of the current character without a bounds check.
    if (int(choiceSkin.size()) < Keysave::countMain) choiceSkin.resize(Keysave::countMain, 0);
    for (size_t i = 0; i < choiceSkin.size(); ++i) choiceSkin[i] = SkinWardrobe::Worn(int(i));
}

void SkinInMap::checkItemSkin() {
    checkChoiceSkinIndex();
    const int m = IndexMain;
    const ListitemSkinCharMap* data = m >= 0 && m < int(itemSkin.size()) ? &itemSkin[size_t(m)] : nullptr;
    // Without data for the character the count is 0 and each item is hidden in the loop, so data
    // is never dereferenced there while null.
    const int n = data ? data->CountItem : 0;
    const bool listAll = CanvasManager::Instance && CanvasManager::Instance->IsModeTest;
    int j = 0, highestRow = 0;
    for (size_t k = 0; k < Total_skimItem.size(); ++k) {
        ItemUseSkin* item = Total_skimItem[k].Get();
        if (!item) continue;
        // Slot and skin number are the same here, with skin 0 included, unlike the shop's list,
        // which starts at skin 1.
        const int s = int(k);
        if (s >= n) {
            item->gameObject().SetActive(false);
            continue;
        }
        // Skin 0 belongs to every character and is recorded as owned the first time it is found
        // missing. This comes before the ownership test below, so it is listed in the same pass.
        if (s == 0 && !SkinWardrobe::Owns(m, 0)) qe::Prefs::SetInt(Keysave::SkinOwnedKey(m, 0), 1);
        // In test mode the ownership test is skipped, so each skin within the count is listed.
        const bool shown = listAll || SkinWardrobe::Owns(m, s);
        item->gameObject().SetActive(shown);
        if (!shown) continue;
        item->IndexMain = m;
        const std::string picture = s < int(data->imgItem.size()) ? data->imgItem[size_t(s)] : std::string();
        item->check(picture, s);
        if (m < int(l_Skin.size()))
            if (qe::SkeletonAnimation* sa = l_Skin[size_t(m)].Get()) item->ShowFigure(sa->skeletonDataName());
        // The worn skin stays in the list but loses its use button.
        if (qe::Button* b = item->BtnUse.Get()) b->gameObject().SetActive(s != choiceSkin[size_t(m)]);
        // Every third shown item keeps its template place; the others fill the rows around it.
        int row = -1;
        qe::Vec2 at{};
        // j counts shown items only. Item 1 goes to row 0 on the right and item 2 to row 1 on the
        // left; item 4 then joins row 1 on the right and item 5 starts row 2. Items 0, 3 and 6 are
        // not moved.
        if (j % 3 == 1) {
            row = (j - 1) / 3;
            at = {230, 72};
        } else if (j % 3 == 2) {
            row = (j + 1) / 3;
            at = {-180, 72};
        }
        if (row >= 0 && row < int(L_layer.size()))
            if (qe::GameObject* r = L_layer[size_t(row)].Get()) {
                item->transform().SetParent(&r->transform(), false);
                if (qe::RectTransform* rt = Rect(&item->gameObject())) rt->SetAnchoredPosition(at);
                // Only a row that exists and received an item raises the mark. It starts at 0, so
                // the first row stays visible even when nothing was placed in it.
                highestRow = std::max(highestRow, row);
            }
        ++j;
    }
    for (size_t r = 0; r < L_layer.size(); ++r) Show(L_layer[r], int(r) <= highestRow);
    if (qe::SkeletonAnimation* sa = skinSkeleton.Get()) SkinWardrobe::Apply(*sa, SkinWardrobe::Worn(m));
}

void SkinInMap::CheckAds() {
    for (auto& r : adsItems) {
        ItemSkinAds* ads = r.Get();
        if (!ads) continue;
        const int m = ads->IndexMain, s = ads->IndexSkin;
        // A skin bought outright needs no loan.
        const bool offered = m == IndexMain && (!SkinWardrobe::Owns(m, s) || SkinWardrobe::Trial(m) == s);
        ads->gameObject().SetActive(offered);
        if (!offered) continue;
        const ListitemSkinCharMap* data = m < int(itemSkin.size()) ? &itemSkin[size_t(m)] : nullptr;
        ads->check(data && s < int(data->imgItem.size()) ? data->imgItem[size_t(s)] : std::string(), s);
        if (m < int(l_Skin.size()))
            if (qe::SkeletonAnimation* sa = l_Skin[size_t(m)].Get()) ads->ShowFigure(sa->skeletonDataName());
    }
}

void SkinInMap::setSkinChar(qe::GameObject* parent) {
    // A null result leaves the earlier skeleton in place, so SelectSkin still has something to
    // dress.
    if (qe::SkeletonAnimation* chosen = SkinWardrobe::ShowPreview(l_Skin, IndexMain, parent))
        skinSkeleton.Reset(chosen);
}

void SkinInMap::SelectSkin(int val) {
    if (qe::SkeletonAnimation* sa = skinSkeleton.Get()) SkinWardrobe::Apply(*sa, val);
}

void SkinInMap::chooseMainInShopSkin() {
    // The holders may have changed places in Next, so opening the screen sets them back to their
    // starting roles before centring the first.
    MainFirst = imgMain_0;
    setSkinChar(MainFirst.Get());
    MainSec = imgMain_1;
    if (qe::GameObject* first = MainFirst.Get()) {
        first->SetActive(true);
        if (qe::RectTransform* rt = Rect(first)) rt->SetAnchoredPosition({0, rt->anchoredPosition.y});
    }
}

void SkinInMap::Next(int val) {
    if (val != 1 && val != -1) return;
    // One slide at a time: the flag is set below and cleared on arrival, and a press in between is
    // dropped before IndexMain changes.
    if (carouselMoving_) return;
    IndexMain += val;
    if (IndexMain < 0) IndexMain = Keysave::countMain - 1;
    if (IndexMain > Keysave::countMain - 1) IndexMain = 0;
    if (IndexMain < int(L_Name.size()))
        if (qe::Text* t = name.Get()) t->SetText(L_Name[size_t(IndexMain)]);
    // Both lists depend on IndexMain, so they are rebuilt after the step and its wrap.
    checkItemSkin();
    CheckAds();
    qe::GameObject* old = MainFirst.Get();
    SlideX(old, float(val) * -kCarouselShift);
    // The spare holder becomes the incoming one, and the character is put into it before it is
    // shown at the edge.
    std::swap(MainFirst, MainSec);
    qe::GameObject* first = MainFirst.Get();
    setSkinChar(first);
    if (first && old) {
        first->SetActive(true);
        qe::RectTransform* rt = Rect(first);
        qe::RectTransform* ort = Rect(old);
        // The incoming holder starts 600 units off on the side the step comes from, at the height
        // of the old one, so both move along one line.
        if (rt && ort) rt->SetAnchoredPosition({float(val) * kCarouselShift, ort->anchoredPosition.y});
    }
    // Old tweens on the holder are ended before its new slide is created, as a later call would
    // end that one too.
    if (first) qe::Tweens::KillAll(*first);
    Show(ViewListSkin, false);
    carouselMoving_ = true;
    // The callback may run after this screen is destroyed, so it holds a Ref and tests it instead
    // of using this.
    qe::Ref<SkinInMap> self(this);
    auto arrived = [self] {
        if (SkinInMap* s = self.Get()) {
            s->carouselMoving_ = false;
            Show(s->ViewListSkin, true);
        }
    };
    if (first)
        SlideX(first, 0, arrived);
    else
        arrived();
}

}  // namespace quillo
