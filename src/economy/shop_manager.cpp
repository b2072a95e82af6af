/*
 * Runs the shop scene on local copies of the wallet: Awake reads them from Prefs, the purchase
 * methods change a copy and write it straight back, and RefreshAffordable then updates the
 * buttons. Update counts down to the next heart and passes the gain through getHeaathTime, which
 * sets the heart count, its label and its stored value together. The remaining countdown is saved
 * only through checkTimeOut, on pause, quit and leaving, or when the hearts reach the limit. The
 * skins tab lists what is still for sale for the character in IndexMain, while two holders swap
 * roles to slide characters in and out.
 */
#include "economy/shop_manager.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "economy/item_heath_shop.hpp"
#include "economy/item_hind_shop.hpp"
#include "economy/item_skin.hpp"
#include "economy/pop_up_complite_buy.hpp"
#include "economy/pop_up_fail_buy.hpp"
#include "economy/skin_wardrobe.hpp"
#include "flow/heart_clock.hpp"
#include "platform/anim/skeleton_animation.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/transform.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/time/time.hpp"
#include "platform/tween/tweens.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "progress/keysave.hpp"
#include "services/api.hpp"
#include "services/audio_manager.hpp"

namespace quillo {

QE_REGISTER_COMPONENT(ShopManager, "ShopManager");

ShopManager* ShopManager::Instance = nullptr;

namespace {
constexpr int kMainScene = 1;
constexpr float kCarouselShift = 600;  // canvas units a holder slides in and out

void Show(const qe::Ref<qe::GameObject>& r, bool on) {
    if (qe::GameObject* go = r.Get()) go->SetActive(on);
}
void Write(const qe::Ref<qe::Text>& r, const std::string& s) {
    if (qe::Text* t = r.Get()) t->SetText(s);
}
// Takes a pointer to a string member of AudioManager, so a caller can name a clip without first
// checking that the manager exists.
void Play(std::string AudioManager::*clip) {
    if (AudioManager* a = AudioManager::Instance) a->PlaySound(a->*clip);
}
qe::RectTransform* Rect(qe::GameObject* go) {
    return go ? go->GetComponent<qe::RectTransform>() : nullptr;
}
// Slides a UI holder's x to `to`; `done` runs when it arrives.
void SlideX(qe::GameObject* go, float to, float seconds, std::function<void()> done = {}) {
    qe::RectTransform* rt = Rect(go);
    if (!rt) return;
    qe::Ref<qe::RectTransform> ref(rt);
    // Only x is animated: y is read again on each step, so a change of height during the slide is
    // kept. The Ref is tested each time because the holder may be gone before the tween ends.
    auto t = qe::Tweens::Value(qe::TweenTarget(*go), rt->anchoredPosition.x, to, seconds, [ref](float x) {
        if (qe::RectTransform* r = ref.Get()) r->SetAnchoredPosition({x, r->anchoredPosition.y});
    });
    if (done) t->OnComplete(std::move(done));
}
// The sum arrives as 64 bits, so adding a large offer to the current hearts cannot overflow before
// it is clamped to 0..limit_Heath.
int ClampHearts(int64_t v) {
    return int(std::clamp<int64_t>(v, 0, Keysave::limit_Heath));
}
// A template price must be a number a wallet can hold.
bool SanePrice(double p, const char* what, int index) {
    // Zero passes, so an offer may be free. NaN, infinities, negatives and values above INT32_MAX
    // are refused, which keeps the later cast of a float price to int within range and stops a
    // purchase from adding coins.
    if (std::isfinite(p) && p >= 0 && p <= double(INT32_MAX)) return true;
    qe::LogError(std::string("ShopManager: ") + what + " offer " + std::to_string(index) +
                 " has no usable price; it is not sold");
    return false;
}
}  // namespace

void ShopManager::Describe(qe::Describer<ShopManager>& d) {
    d.Field("indextab", &ShopManager::indextab)
        .Field("L_tabBtn", &ShopManager::L_tabBtn)
        .Field("L_tab", &ShopManager::L_tab)
        .Field("nameTab", &ShopManager::nameTab)
        .Field("txtnameTab", &ShopManager::txtnameTab)
        .Field("HeaderTab", &ShopManager::HeaderTab)
        .Field("goTextChar", &ShopManager::goTextChar)
        .Field("tabOnSprite", &ShopManager::tabOnSprite)
        .Field("tabOffSprite", &ShopManager::tabOffSprite)
        .Field("heath", &ShopManager::heath)
        .Field("totalcoin", &ShopManager::totalcoin)
        .Field("totalStar", &ShopManager::totalStar)
        .Field("hind", &ShopManager::hind)
        .Field("txtHeath", &ShopManager::txtHeath)
        .Field("txtTtalCoin", &ShopManager::txtTtalCoin)
        .Field("txtStar", &ShopManager::txtStar)
        .Field("txtHind", &ShopManager::txtHind)
        .Field("setTimeHeath", &ShopManager::setTimeHeath)
        .Field("timeHeath", &ShopManager::timeHeath)
        .Field("txtTimeCountDown", &ShopManager::txtTimeCountDown)
        .Field("PriceHeath", &ShopManager::PriceHeath)
        .Field("TabPriceHeath", &ShopManager::TabPriceHeath)
        .Field("PriceHind", &ShopManager::PriceHind)
        .Field("TabPriceHind", &ShopManager::TabPriceHind)
        .Field("IndexMain", &ShopManager::IndexMain)
        .Field("L_Name", &ShopManager::L_Name)
        .Field("NameChar", &ShopManager::NameChar)
        .Field("itemSkin", &ShopManager::itemSkin)
        .Field("skimItem", &ShopManager::skimItem)
        .Field("L_layer", &ShopManager::L_layer)
        .Field("l_Skin", &ShopManager::l_Skin)
        .Field("skinPreview", &ShopManager::skinPreview)
        .Field("imgMain_0", &ShopManager::imgMain_0)
        .Field("imgMain_1", &ShopManager::imgMain_1)
        .Field("MainFirst", &ShopManager::MainFirst)
        .Field("MainSec", &ShopManager::MainSec)
        .Field("ViewListSkin", &ShopManager::ViewListSkin)
        .Op("chooseBtnTAB", &ShopManager::chooseBtnTAB)
        .Op("getHeath", &ShopManager::getHeath)
        .Op("getHind", &ShopManager::getHind)
        .Op("BuybyCoin", &ShopManager::BuybyCoin)
        .Op("BuybyStar", &ShopManager::BuybyStar)
        .Op("getHeaathTime", &ShopManager::getHeaathTime)
        .Op("OnMainMenu", &ShopManager::OnMainMenu)
        .Op("checkTimeOut", &ShopManager::checkTimeOut)
        .Op("onSoundChoice", &ShopManager::onSoundChoice)
        .Op("onSoundBack", &ShopManager::onSoundBack)
        .Op("checkItemSkin", &ShopManager::checkItemSkin)
        .Op("chooseMainInShopSkin", &ShopManager::chooseMainInShopSkin)
        .Op("SelectSkin", &ShopManager::SelectSkin)
        .Op("Next", &ShopManager::Next);
}

void ShopManager::Awake() {
    IndexMain = 0;
    // The first shop to wake becomes the shared instance; a later one leaves it alone, and
    // OnDestroy clears it only for its owner.
    if (!Instance) Instance = this;
    indextab = qe::Prefs::GetInt(Keysave::indextabShop, 0);
    qe::Prefs::SetInt(Keysave::indextabShop, 0);  // the next opening starts on tab 0 unless asked otherwise
    // Start and chooseBtnTAB index with indextab and test only its upper end, so a stored value
    // that is negative, too large or points to an empty slot is replaced here.
    if (indextab < 0 || indextab >= int(L_tab.size()) || !L_tab[size_t(indextab)]) {
        qe::LogError("ShopManager: no tab " + std::to_string(indextab) + "; opening tab 0");
        indextab = 0;
    }
    // The wallet has to be loaded before OnEnable, which decides from heath whether the countdown
    // runs.
    heath = qe::Prefs::GetInt(Keysave::heath, 0);
    hind = qe::Prefs::GetInt(Keysave::totalHind, 0);
    totalcoin = qe::Prefs::GetInt(Keysave::coin, 0);
    totalStar = qe::Prefs::GetInt(Keysave::walletstar, 0);
}

void ShopManager::OnEnable() {
    setTimeHeath = heath < Keysave::limit_Heath;
    timeHeath = qe::Prefs::GetFloat(Keysave::timeheath, 0.f);
}

void ShopManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void ShopManager::Start() {
    if (AudioManager* a = AudioManager::Instance) a->MusicGameUI();
    for (size_t i = 0; i < L_tab.size(); ++i) Show(L_tab[i], int(i) == indextab);
    if (indextab < int(L_tabBtn.size()))
        if (qe::GameObject* b = L_tabBtn[size_t(indextab)].Get())
            qe::Tweens::Scale(b->transform(), 1.0f, kTabTween);
    ShowTabChrome(indextab);
    ShowWallet();
    chooseMainInShopSkin();
    checkItemSkin();
    // Rows and offers are paired by position and the shorter list ends the loop, so a spare row
    // keeps its template text and a spare offer is not displayed.
    for (size_t i = 0; i < TabPriceHeath.size() && i < PriceHeath.size(); ++i)
        if (itemHeathShop* row = TabPriceHeath[i].Get())
            row->setText(PriceHeath[i].Heath, PriceHeath[i].Dolla);
    for (size_t i = 0; i < TabPriceHind.size() && i < PriceHind.size(); ++i)
        if (itemHindShop* row = TabPriceHind[i].Get())
            row->setText(PriceHind[i].Hind, float(PriceHind[i].Coin));
    // Adding zero hearts changes no count within the limits; it brings the countdown flag, the
    // labels and the stored value in line with the hearts loaded in Awake.
    getHeaathTime(0);
    RefreshAffordable();
    if (API::Instance) API::Instance->HideBanner();
}

void ShopManager::ShowTabChrome(int val) {
    Show(goTextChar, val == kSkinsTab);
    if (val >= 0 && val < int(nameTab.size())) Write(txtnameTab, nameTab[size_t(val)]);
    // The header is hidden on tab 0 and shown on the others.
    Show(HeaderTab, val != 0);
    for (size_t i = 0; i < L_tabBtn.size(); ++i) {
        qe::GameObject* b = L_tabBtn[i].Get();
        if (!b) continue;
        // Faces change only when both sprite names are set; with just one, the buttons would
        // switch to it and never switch back.
        if (auto* img = b->GetComponent<qe::Image>(); img && !tabOnSprite.empty() && !tabOffSprite.empty())
            img->SetSprite(int(i) == val ? tabOnSprite : tabOffSprite);
    }
}

void ShopManager::ShowWallet() {
    Write(txtHeath, std::to_string(heath));
    Write(txtTtalCoin, std::to_string(totalcoin));
    Write(txtStar, std::to_string(totalStar));
    Write(txtHind, std::to_string(hind));
}

// A bad index is refused before anything changes, so the open tab stays open. Choosing the tab
// that is already open hides its page and shows it again.
void ShopManager::chooseBtnTAB(int val) {
    if (val < 0 || val >= int(L_tab.size()) || !L_tab[size_t(val)]) {
        qe::LogError("ShopManager: no tab " + std::to_string(val));
        return;
    }
    if (qe::GameObject* old = indextab < int(L_tab.size()) ? L_tab[size_t(indextab)].Get() : nullptr) {
        // Tweens on the outgoing page are stopped before it is hidden, so none goes on moving a
        // page that is no longer open.
        qe::Tweens::KillAll(*old);
        old->SetActive(false);
    }
    if (qe::GameObject* b = indextab < int(L_tabBtn.size()) ? L_tabBtn[size_t(indextab)].Get() : nullptr)
        qe::Tweens::Scale(b->transform(), 1.0f, kTabTween);
    indextab = val;
    // The check at the top has already ruled out an empty slot, so the page is used without
    // another null test.
    qe::GameObject* page = L_tab[size_t(val)].Get();
    qe::Tweens::KillAll(*page);
    if (qe::GameObject* b = val < int(L_tabBtn.size()) ? L_tabBtn[size_t(val)].Get() : nullptr)
        qe::Tweens::Scale(b->transform(), qe::Vec3{1.0f, 1.1f, 1.0f}, kTabTween);
    page->SetActive(true);
    ShowTabChrome(val);
}

// Changes the hearts by val and is the one place here that writes the heart count to Prefs; zero
// serves as a refresh. Below HeartClock::kFull the remaining time is left as it is, so buying a
// heart does not restart the wait for the next one.
void ShopManager::getHeaathTime(int val) {
    heath = ClampHearts(int64_t(heath) + val);
    if (heath < HeartClock::kFull) {
        if (qe::Text* t = txtTimeCountDown.Get()) t->gameObject().SetActive(true);
        setTimeHeath = true;
    } else {
        Write(txtTimeCountDown, "Full");
        setTimeHeath = false;
        // With full hearts the timer is put back to a whole period, so the next wait does not
        // begin with a leftover.
        timeHeath = HeartClock::Period();
    }
    Write(txtHeath, std::to_string(heath));
    qe::Prefs::SetInt(Keysave::heath, heath);
}

void ShopManager::Update() {
    // The shop shows no banner, also one the ads bring up after it opened.
    if (API::Instance) API::Instance->HideBanner();
    const float p = HeartClock::Period();
    // Above four hearts the timer is held at a full period, and neither the countdown nor its
    // label is touched in this frame.
    if (heath > 4) {
        timeHeath = p;
        return;
    }
    if (!setTimeHeath) return;
    timeHeath -= qe::Time::deltaTime();
    Write(txtTimeCountDown, HeartClock::Format(timeHeath));
    if (timeHeath <= 0) {
        // The group covers the heart count and, at the limit, the stored time, so the two writes
        // belong together.
        qe::Prefs::Group one;
        // Any overshoot is dropped: a timer that reaches -0.02 restarts at p, not at p - 0.02. One
        // expiry gives one heart, however long the frame was.
        timeHeath = p;
        getHeaathTime(1);
        if (heath >= Keysave::limit_Heath) {
            setTimeHeath = false;
            getHeaathTime(0);
            qe::Prefs::SetFloat(Keysave::timeheath, p);
        }
    }
}

// At the heart limit the press is ignored without a sound or popup, while getHind plays the error
// sound in the same case. The other checks also come before any change, so a refused purchase
// leaves hearts and coins as they were.
void ShopManager::getHeath(int val) {
    if (heath > Keysave::limit_Heath - 1) return;
    if (val < 0 || val >= int(PriceHeath.size())) {
        qe::LogError("ShopManager: no heart offer " + std::to_string(val));
        return;
    }
    const PriceDollaForHeath& offer = PriceHeath[size_t(val)];
    if (!SanePrice(offer.Dolla, "heart", val)) return;
    // The fraction counts here although it is not charged. A price of 99.5 is refused with 99
    // coins; with 100 coins it passes, 99 are taken and 1 is left.
    if (double(offer.Dolla) > double(totalcoin)) {
        PopUpFailBuy::showPopup().Invoke();
        Play(&AudioManager::soundBtnBuyError);
        return;
    }
    Play(&AudioManager::soundBtnBuyCompl);
    {
        // Hearts and payment are written inside one group, so the gain is not stored apart from
        // its cost. getHeaathTime writes the hearts, and the coins follow in the same scope.
        qe::Prefs::Group one;
        getHeaathTime(offer.Heath);
        totalcoin -= int(offer.Dolla);  // a fraction of a coin is not taken
        qe::Prefs::SetInt(Keysave::coin, totalcoin);
    }
    Write(txtTtalCoin, std::to_string(totalcoin));
    RefreshAffordable();
    // The picture comes from the row on screen; an offer without a row is still sold and reaches
    // the popup with an empty picture name.
    std::string picture;
    if (val < int(TabPriceHeath.size()))
        if (itemHeathShop* row = TabPriceHeath[size_t(val)].Get()) picture = row->Picture();
    PopUpCompliteBuy::showPopup().Invoke(offer.Heath, picture, typeGit::Heath);
}

void ShopManager::getHind(int val) {
    if (hind > Keysave::limit_Hind - 1) {
        Play(&AudioManager::soundBtnBuyError);
        return;
    }
    if (val < 0 || val >= int(PriceHind.size())) {
        qe::LogError("ShopManager: no hint offer " + std::to_string(val));
        return;
    }
    // The type is qualified because the member vector PriceHind hides the struct of the same name
    // inside this class.
    const quillo::PriceHind& offer = PriceHind[size_t(val)];
    if (!SanePrice(offer.Coin, "hint", val)) return;
    if (totalcoin < offer.Coin) {
        PopUpFailBuy::showPopup().Invoke();
        Play(&AudioManager::soundBtnBuyError);
        return;
    }
    Play(&AudioManager::soundBtnBuyCompl);
    {
        qe::Prefs::Group one;
        // The sum is made in 64 bits and then cut to 0..limit_Hind, so a large offer fills the
        // hints to the limit and cannot wrap round.
        hind = int(std::clamp<int64_t>(int64_t(hind) + offer.Hind, 0, Keysave::limit_Hind));
        qe::Prefs::SetInt(Keysave::totalHind, hind);
        totalcoin -= offer.Coin;
        qe::Prefs::SetInt(Keysave::coin, totalcoin);
    }
    Write(txtHind, std::to_string(hind));
    Write(txtTtalCoin, std::to_string(totalcoin));
    RefreshAffordable();
    std::string picture;
    if (val < int(TabPriceHind.size()))
        if (itemHindShop* row = TabPriceHind[size_t(val)].Get()) picture = row->Picture();
    PopUpCompliteBuy::showPopup().Invoke(offer.Hind, picture, typeGit::hind);
}

// Takes coins and reports whether it did; giving the goods and telling the player are left to the
// caller. A negative cost is refused because subtracting it would add coins, and a cost equal to
// the whole wallet is accepted.
bool ShopManager::BuybyCoin(int coin) {
    if (coin < 0 || totalcoin < coin) return false;
    totalcoin -= coin;
    qe::Prefs::SetInt(Keysave::coin, totalcoin);
    Write(txtTtalCoin, std::to_string(totalcoin));
    RefreshAffordable();
    return true;
}

bool ShopManager::BuybyStar(int star) {
    if (star < 0 || totalStar < star) return false;
    totalStar -= star;
    qe::Prefs::SetInt(Keysave::walletstar, totalStar);
    Write(txtStar, std::to_string(totalStar));
    RefreshAffordable();
    return true;
}

// Has to run after each change of totalcoin or totalStar, as the buttons keep the state they were
// last given. Heart prices are compared with their fraction, as in getHeath, so a 99.5 offer is
// dimmed at 99 coins.
void ShopManager::RefreshAffordable() {
    for (size_t i = 0; i < TabPriceHeath.size() && i < PriceHeath.size(); ++i)
        if (itemHeathShop* row = TabPriceHeath[i].Get())
            row->SetAffordable(double(PriceHeath[i].Dolla) <= totalcoin);
    for (size_t i = 0; i < TabPriceHind.size() && i < PriceHind.size(); ++i)
        if (itemHindShop* row = TabPriceHind[i].Get()) row->SetAffordable(PriceHind[i].Coin <= totalcoin);
    for (auto& r : skimItem)
        if (ItemSkin* item = r.Get()) item->SetAffordable(totalcoin, totalStar);
}

// Despite its name this tests nothing: it hands the hearts and the remaining time to HeartClock to
// be saved. Update does not store the running countdown, so each way out of the shop has to come
// through here.
void ShopManager::checkTimeOut() {
    HeartClock::Save(heath, timeHeath);
}

void ShopManager::OnApplicationPause(bool paused) {
    if (paused) checkTimeOut();
}

void ShopManager::OnApplicationQuit() {
    checkTimeOut();
}

void ShopManager::OnMainMenu() {
    int target = 0;
    {
        qe::Prefs::Group one;
        checkTimeOut();
        // The target is read before the key is overwritten. With 3 stored, the player goes to
        // scene 3 and the key is left at 1; with nothing stored, the default 0 fails the check
        // below and scene 1 is loaded.
        target = qe::Prefs::GetInt(Keysave::sceneBack, 0);
        qe::Prefs::SetInt(Keysave::sceneBack, kMainScene);
    }
    // Only the home screen and the map open the shop; anything else would
    // strand the player (the boot again, or the shop itself).
    if (target != 1 && target != 3) {
        qe::LogError("ShopManager: \"SceneBack\" is " + std::to_string(target) +
                     "; returning to the home screen");
        target = kMainScene;
    }
    qe::SceneManager::LoadScene(target);
}

void ShopManager::onSoundChoice() {
    Play(&AudioManager::soundBtnChoice);
}

void ShopManager::onSoundBack() {
    Play(&AudioManager::soundBtnBack);
}

// ---- skins tab ----

void ShopManager::checkItemSkin() {
    const int m = IndexMain;
    // A character without an entry in itemSkin gets a count of zero, which hides every item below.
    const int n = m < int(itemSkin.size()) ? int(itemSkin[size_t(m)].itemSkin.size()) : 0;
    if (m < int(L_Name.size())) Write(NameChar, L_Name[size_t(m)]);
    const int trial = SkinWardrobe::Trial(m);
    int listed = 0;
    for (size_t k = 0; k < skimItem.size(); ++k) {
        ItemSkin* item = skimItem[k].Get();
        if (!item) continue;
        // Slot k stands for skin k + 1, so skin 0 is never offered for sale, while prices and icon
        // are still read at k.
        const int s = int(k) + 1;
        // An owned skin leaves the list, except the one on trial, which can still be bought.
        const bool list = int(k) < n && (!SkinWardrobe::Owns(m, s) || trial == s);
        item->gameObject().SetActive(list);
        if (!list) continue;
        item->IndexMain = m;
        item->IndexSkin = s;
        const itemSkinChar& entry = itemSkin[size_t(m)].itemSkin[k];
        item->setText(entry.PriceCoin, entry.PriceStar, entry.Icon);
        if (m < int(l_Skin.size()))
            if (qe::SkeletonAnimation* sa = l_Skin[size_t(m)].Get()) item->ShowFigure(sa->skeletonDataName());
        // The list is rebuilt when the character changes, so each listed item is checked against
        // the wallet again here, after its new prices are set.
        item->SetAffordable(totalcoin, totalStar);
        // Two a row: the first of a pair opens the next row.
        const int row = listed / 2;
        if (row < int(L_layer.size()))
            if (qe::GameObject* r = L_layer[size_t(row)].Get()) {
                item->transform().SetParent(&r->transform(), false);
                if (qe::RectTransform* rt = Rect(&item->gameObject()))
                    rt->SetAnchoredPosition(listed % 2 == 0 ? qe::Vec2{-308.3f, 185.22f}
                                                            : qe::Vec2{155.2002f, 185.22f});
            }
        ++listed;
    }
    // Rounded up so that a half-filled row stays visible: three items need (3 + 1) / 2 = 2 rows,
    // and none need 0.
    const int rows = (listed + 1) / 2;
    for (size_t r = 0; r < L_layer.size(); ++r) Show(L_layer[r], int(r) < rows);
}

void ShopManager::setSkinChar(qe::GameObject* parent) {
    // When ShowPreview returns null the earlier preview is kept, so SelectSkin goes on working
    // with that one.
    if (qe::SkeletonAnimation* chosen = SkinWardrobe::ShowPreview(l_Skin, IndexMain, parent))
        skinPreview.Reset(chosen);
}

void ShopManager::SelectSkin(int val) {
    if (qe::SkeletonAnimation* sa = skinPreview.Get()) SkinWardrobe::Apply(*sa, val);
}

// Puts the carousel back to its starting roles: imgMain_0 is the holder on screen and imgMain_1
// waits for the next slide. Only x is centred; the height from the template stays.
void ShopManager::chooseMainInShopSkin() {
    MainFirst = imgMain_0;
    setSkinChar(MainFirst.Get());
    MainSec = imgMain_1;
    if (qe::GameObject* first = MainFirst.Get()) {
        first->SetActive(true);
        if (qe::RectTransform* rt = Rect(first)) rt->SetAnchoredPosition({0, rt->anchoredPosition.y});
    }
}

void ShopManager::Next(int val) {
    if (val != 1 && val != -1) return;
    if (carouselMoving_) return;  // one slide at a time: a second press would strand a holder off centre
    IndexMain += val;
    // The carousel is a ring: a step back from character 0 leads to the last one, and a step on
    // from the last leads to 0.
    if (IndexMain < 0) IndexMain = Keysave::countMain - 1;
    if (IndexMain > Keysave::countMain - 1) IndexMain = 0;
    // Reads IndexMain, so it has to follow the step above.
    checkItemSkin();
    qe::GameObject* old = MainFirst.Get();
    // The old holder leaves against the direction of the step. For val 1 it slides to -600 while
    // the new one comes from 600 to 0; for val -1 both signs turn round.
    SlideX(old, float(val) * -kCarouselShift, kTabTween);
    // From here MainFirst is the incoming holder, and the outgoing one becomes the spare for the
    // next press.
    std::swap(MainFirst, MainSec);
    qe::GameObject* first = MainFirst.Get();
    setSkinChar(first);
    if (first && old) {
        first->SetActive(true);
        qe::RectTransform* rt = Rect(first);
        qe::RectTransform* ort = Rect(old);
        if (rt && ort) rt->SetAnchoredPosition({float(val) * kCarouselShift, ort->anchoredPosition.y});
    }
    // Clears whatever still moves the incoming holder. It has to come before the slide below,
    // which it would otherwise stop as well.
    if (first) qe::Tweens::KillAll(*first);
    // The skin list is hidden during the slide and comes back in arrived, together with the
    // release of the carousel lock.
    Show(ViewListSkin, false);
    carouselMoving_ = true;
    qe::Ref<ShopManager> self(this);
    auto arrived = [self] {
        if (ShopManager* s = self.Get()) {
            s->carouselMoving_ = false;
            Show(s->ViewListSkin, true);
        }
    };
    if (first)
        SlideX(first, 0, kTabTween, arrived);
    else
        arrived();
}

}  // namespace quillo
