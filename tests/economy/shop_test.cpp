/*
 * Opens the real shop on prepared prefs, calls the handlers behind its offers and compares the
 * stored prefs with the shop's fields, labels and popups. Most tests run a table of cases in one
 * body, so each case resets the world and wipes the prefs before it stores its own values and
 * opens the shop again. That order matters, because the shop takes up the stored tab, purse and
 * skins as it opens. The first half covers tabs, hearts, hints and leaving; the second covers
 * selling skins and the carousel of characters.
 */
#include "economy/item_heath_shop.hpp"
#include "economy/item_skin.hpp"
#include "economy/pop_up_complite_buy.hpp"
#include "economy/pop_up_fail_buy.hpp"
#include "economy/shop_text.hpp"
#include "economy_fixture.hpp"
#include "platform/anim/skeleton_animation.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "progress/keysave.hpp"

using namespace quillo;
using qe::Prefs;

namespace {

// Needs the shop scene to be loaded, since the object is looked up by name and used at once. The
// answer comes from the popup's own flag, not from the object that carries the component.
bool FailShown() {
    auto* p = qe::GameObject::Find("PopUpFailBuy")->GetComponent<PopUpFailBuy>();
    return p->popup->activeSelf();
}
// Together with FailShown this tells three outcomes apart: bought, refused, and neither, as when
// the hearts are already at the cap.
bool RewardShown() {
    auto* p = qe::GameObject::Find("PopUpCompliteBuy")->GetComponent<PopUpCompliteBuy>();
    return p->popup->activeSelf();
}

TEST_F(EconomyTest, OpeningTakesTheAskedTabOnceAndShowsItsHeaders) {
    struct Case {
        int stored, tab;
        bool header, characterName;
    };
    // Tab 0 shows no headers, tab 1 only the common one, and tab 3 the character's name too. A
    // stored value without a page, such as 2 or -4, opens tab 0.
    for (Case c : {Case{3, 3, true, true}, Case{0, 0, false, false}, Case{1, 1, true, false},
                   Case{2, 0, false, false} /* no such page */, Case{-4, 0, false, false}}) {
        SCOPED_TRACE(c.stored);
        // The previous shop is destroyed before the prefs are wiped, so nothing it stores on its
        // way out can reach this case's values.
        qe::World::Get().Reset();
        Prefs::DeleteAll();
        Prefs::SetInt(Keysave::indextabShop, c.stored);
        ShopManager* shop = OpenShop();
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->indextab, c.tab);
        EXPECT_EQ(Shown(shop->HeaderTab.Get()), c.header);
        EXPECT_EQ(Shown(shop->goTextChar.Get()), c.characterName);
        // Slots in the page list can be empty, hence the null check; of the pages that exist, only
        // the chosen one may show.
        for (size_t i = 0; i < shop->L_tab.size(); ++i)
            if (shop->L_tab[i]) {
                EXPECT_EQ(Shown(shop->L_tab[i].Get()), int(i) == c.tab) << "page " << i;
            }
        // The fallback of -1 tells a stored 0 from a key that is missing; the checks further down
        // use it the same way.
        EXPECT_EQ(Prefs::GetInt(Keysave::indextabShop, -1), 0)
            << "consumed: the next opening starts on tab 0";
    }
    // Reopened with nothing asked: tab 0 without the headers.
    qe::World::Get().Reset();
    ShopManager* again = OpenShop();
    EXPECT_EQ(again->indextab, 0);
    EXPECT_FALSE(Shown(again->goTextChar.Get()));
}

TEST_F(EconomyTest, HeartOffersPayInWholeCoinsComparedAsDecimals) {
    struct Case {
        const char* name;
        int coins, hearts;
        float price;  // 0: the template's price for 5 hearts (200)
        int coinsAfter, heartsAfter;
        bool refused, silent;
    };
    // The comparison uses the full price and the payment its whole part: at 99.5, 99 coins are too
    // few, while 100 coins pay 99 and leave 1. Near the cap, 99999 + 5 is cut to 100000 but the
    // whole 200 coins are still taken. At 100000 hearts the call ends with no payment and no
    // popup.
    const Case cases[] = {
        {"short by 50", 150, 2, 0, 150, 2, true, false},
        {"exactly enough", 200, 2, 0, 0, 7, false, false},
        {"99.5 is more than 99", 99, 2, 99.5f, 99, 2, true, false},
        {"99.5 takes 99", 100, 2, 99.5f, 1, 7, false, false},
        {"clamped at the cap", 200, 99999, 0, 0, 100000, false, false},
        {"above 99999 nothing happens", 200, 100000, 0, 200, 100000, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qe::World::Get().Reset();
        Prefs::DeleteAll();
        Prefs::SetInt(Keysave::coin, c.coins);
        Prefs::SetInt(Keysave::heath, c.hearts);
        // 1000 seconds on the heart timer outlast the few frames of a case, so only the purchase
        // can change the hearts.
        Prefs::SetFloat(Keysave::timeheath, 1000.f);
        ShopManager* shop = OpenShop();
        // The sums in the table rest on the offer stored in the scene. Stopping here makes a
        // changed offer show up as such and not as wrong balances.
        ASSERT_EQ(shop->PriceHeath[0].Heath, 5);
        ASSERT_EQ(shop->PriceHeath[0].Dolla, 200);
        // getHeath reads the price when it is called, so it can still be changed after the shop
        // has opened.
        if (c.price > 0) shop->PriceHeath[0].Dolla = c.price;
        shop->getHeath(0);
        Frames(1);
        EXPECT_EQ(Prefs::GetInt(Keysave::coin, -1), c.coinsAfter);
        EXPECT_EQ(Prefs::GetInt(Keysave::heath, -1), c.heartsAfter);
        // The shop keeps its own copy of the total and a label; both must follow the stored purse
        // after a refusal as well as after a payment.
        EXPECT_EQ(shop->totalcoin, c.coinsAfter);
        EXPECT_EQ(TextOf(shop->txtTtalCoin.Get()), std::to_string(c.coinsAfter));
        EXPECT_EQ(FailShown(), c.refused);
        EXPECT_EQ(RewardShown(), !c.refused && !c.silent);
    }
}

// An offer the wallet cannot pay is drawn dimmed with its price in red; the
// look follows every payment.
TEST_F(EconomyTest, UnaffordableOffersLookDisabledAndFollowTheWallet) {
    Prefs::SetInt(Keysave::coin, 450);
    Prefs::SetFloat(Keysave::timeheath, 1000.f);
    ShopManager* shop = OpenShop();
    // Any red channel below 1 counts as dimmed, so the exact shade is left open. The colours are
    // read again on each call, which lets the same check run before and after a payment.
    auto dimmed = [&] {
        std::vector<bool> out;
        for (auto& row : shop->TabPriceHeath)
            out.push_back(row->gameObject().GetComponent<qe::Image>()->color.r < 1.0f);
        return out;
    };
    EXPECT_EQ(dimmed(), (std::vector<bool>{false, false, true, true})) << "200 and 450 of 450 coins";
    // Offer 1 takes all 450 coins. With 0 left, all four rows must dim at once, without a frame or
    // a new opening.
    shop->getHeath(1);
    EXPECT_EQ(dimmed(), (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(shop->TabPriceHeath[0]->Price->color, ShopText::kShort);
}

TEST_F(EconomyTest, HintOffersStopAtTheCap) {
    // 99998 + 3 would be 100001 and is cut to 100000, yet the full 150 coins are paid. At 100000
    // nothing is bought or paid, and no refusal appears either. With 149 coins the offer is one
    // short and refused; with 400, 250 remain.
    struct Case {
        int coins, hints, coinsAfter, hintsAfter;
        bool refused;
    };
    // Offer 0 of the template: 3 hints for 150 coins.
    for (Case c : {Case{150, 99998, 0, 100000, false}, Case{150, 100000, 150, 100000, false},
                   Case{149, 5, 149, 5, true}, Case{400, 5, 250, 8, false}}) {
        SCOPED_TRACE(c.hints);
        qe::World::Get().Reset();
        Prefs::DeleteAll();
        Prefs::SetInt(Keysave::coin, c.coins);
        Prefs::SetInt(Keysave::totalHind, c.hints);
        ShopManager* shop = OpenShop();
        ASSERT_EQ(shop->PriceHind[0].Hind, 3);
        ASSERT_EQ(shop->PriceHind[0].Coin, 150);
        shop->getHind(0);
        EXPECT_EQ(Prefs::GetInt(Keysave::totalHind, -1), c.hintsAfter);
        EXPECT_EQ(Prefs::GetInt(Keysave::coin, -1), c.coinsAfter);
        EXPECT_EQ(FailShown(), c.refused);
    }
}

TEST_F(EconomyTest, WalletPaymentsChangeNothingWhenShort) {
    struct Case {
        int wallet, price;
        bool paid;
        int after;
    };
    // Both purses hold the same amount, so each row checks coins and stars together. A price equal
    // to the purse is paid and leaves 0. Price 0 succeeds and takes nothing, while -3 is refused,
    // since subtracting it would raise the purse from 5 to 8.
    for (Case c :
         {Case{100, 100, true, 0}, Case{99, 100, false, 99}, Case{5, 0, true, 5}, Case{5, -3, false, 5}}) {
        SCOPED_TRACE(c.price);
        qe::World::Get().Reset();
        Prefs::DeleteAll();
        Prefs::SetInt(Keysave::coin, c.wallet);
        Prefs::SetInt(Keysave::walletstar, c.wallet);
        ShopManager* shop = OpenShop();
        EXPECT_EQ(shop->BuybyCoin(c.price), c.paid);
        EXPECT_EQ(shop->BuybyStar(c.price), c.paid);
        EXPECT_EQ(Prefs::GetInt(Keysave::coin, -1), c.after);
        EXPECT_EQ(Prefs::GetInt(Keysave::walletstar, -1), c.after);
        EXPECT_EQ(TextOf(shop->txtStar.Get()), std::to_string(c.after));
    }
}

TEST_F(EconomyTest, TheShopsOwnClockAddsTheFifthHeartAndShowsFull) {
    Prefs::SetInt(Keysave::heath, 4);
    Prefs::SetFloat(Keysave::timeheath, 10.f);
    ShopManager* shop = OpenShop();
    // With the frame from opening, 301 frames or about 5.02 seconds have passed. The 4.98 left are
    // cut to whole seconds, which gives 00:04.
    Seconds(5);
    EXPECT_EQ(TextOf(shop->txtTimeCountDown.Get()), "00:04");
    EXPECT_EQ(shop->heath, 4);
    // Another 306 frames bring the total to about 10.12 seconds, just past the 10 on the timer.
    // With the fifth heart the label changes from a time to Full.
    Seconds(5.1f);
    EXPECT_EQ(shop->heath, 5);
    EXPECT_EQ(Prefs::GetInt(Keysave::heath, -1), 5);
    EXPECT_EQ(TextOf(shop->txtTimeCountDown.Get()), "Full");
    EXPECT_EQ(TextOf(shop->txtHeath.Get()), "5");
}

TEST_F(EconomyTest, LeavingReturnsToTheStoredSceneAndSavesTheClock) {
    struct Case {
        int stored, loaded;
    };
    // Only the home screen and the map open the shop; anything else goes home.
    for (Case c : {Case{3, 3}, Case{1, 1}, Case{0, 1}, Case{2, 1}, Case{77, 1}}) {
        SCOPED_TRACE(c.stored);
        qe::World::Get().Reset();
        Prefs::DeleteAll();
        // With fewer than five hearts the timer runs, so the second spent in the shop takes it
        // from 100 to about 99. The tolerance below covers the extra frame from opening.
        Prefs::SetInt(Keysave::heath, 2);
        Prefs::SetFloat(Keysave::timeheath, 100.f);
        Prefs::SetInt(Keysave::sceneBack, c.stored);
        ShopManager* shop = OpenShop();
        Seconds(1);
        // The vector lives as long as the test, so it still holds the scene asked for by the
        // previous case.
        loads.clear();
        shop->OnMainMenu();
        // OnMainMenu only requests the scene; without this call the builder would not run and
        // loads would stay empty.
        qe::SceneManager::ProcessPending();
        EXPECT_EQ(loads, std::vector<int>{c.loaded});
        // Whatever was stored is replaced by 1, so a way back to the map is good for one visit.
        EXPECT_EQ(Prefs::GetInt(Keysave::sceneBack, -1), 1);
        EXPECT_NEAR(Prefs::GetFloat(Keysave::timeheath, 0), 99.0f, 0.05f) << "the clock left is saved";
        EXPECT_EQ(Prefs::GetInt("_YEAR", 0), 2026) << "with the moment it was saved";
    }
}

// ---- skins tab ----

std::vector<int> Listed(ShopManager& shop) {
    // Unused rows stay in skimItem switched off, so the flag decides and not the length of the
    // list. The result keeps the order of skimItem, which the comparisons rely on.
    std::vector<int> out;
    for (auto& r : shop.skimItem)
        if (r && r->gameObject().activeSelf()) out.push_back(r->IndexSkin);
    return out;
}

TEST_F(EconomyTest, SaleListLeavesOutOwnedSkinsButKeepsTheLentOne) {
    struct Case {
        const char* name;
        std::vector<int> owned;
        int lent;
        std::vector<int> listed;
        int rows;
    };
    // A lent skin is stored as owned too, so ownership alone would take it off sale. In the last
    // case skins 1 and 2 are both marked owned, but 2 stays listed because it is the one named as
    // lent. A lent value of 0 means no loan. Skins 1 and 2 fit in one row, and an empty list shows
    // no row.
    const Case cases[] = {
        {"nothing owned", {}, 0, {1, 2}, 1},
        {"skin 1 bought", {1}, 0, {2}, 1},
        {"both bought", {1, 2}, 0, {}, 0},
        {"skin 2 only lent", {1, 2}, 2, {2}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qe::World::Get().Reset();
        Prefs::DeleteAll();
        for (int s : c.owned) Prefs::SetInt(Keysave::SkinOwnedKey(0, s), 1);
        Prefs::SetInt(Keysave::SkinAdsKey(0), c.lent);
        Prefs::SetInt(Keysave::indextabShop, 3);
        ShopManager* shop = OpenShop();
        EXPECT_EQ(Listed(*shop), c.listed);
        int rows = 0;
        for (auto& r : shop->L_layer) rows += r->activeSelf() ? 1 : 0;
        EXPECT_EQ(rows, c.rows);
        // Checked for the lent skin as well, which must stay buyable with either currency while
        // the loan runs.
        for (auto& r : shop->skimItem) {
            if (!r->gameObject().activeSelf()) continue;
            EXPECT_TRUE(r->BtnBuyCoin->gameObject().activeSelf()) << "skin " << r->IndexSkin;
            EXPECT_TRUE(r->BtnBuyStar->gameObject().activeSelf()) << "skin " << r->IndexSkin;
        }
    }
}

TEST_F(EconomyTest, BuyingTheLentSkinEndsTheLoanAndKeepsTheSkin) {
    struct Case {
        const char* name;
        int buy;
        bool stars;
        int coins, starsHeld;
        bool bought, loanEnds;
    };
    // Character 0 has skin 2 lent; the template sells skin 1 for 1500 coins or
    // 15 stars and skin 2 for 3000 coins or 30 stars.
    const Case cases[] = {
        {"lent skin for coins", 2, false, 3000, 0, true, true},
        {"lent skin for stars", 2, true, 0, 30, true, true},
        {"another skin for coins", 1, false, 1500, 0, true, false},
        {"another skin for stars", 1, true, 0, 15, true, false},
        {"stars short", 2, true, 5000, 29, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qe::World::Get().Reset();
        Prefs::DeleteAll();
        Prefs::SetInt(Keysave::coin, c.coins);
        Prefs::SetInt(Keysave::walletstar, c.starsHeld);
        // A running loan is spread over several keys: skin 2 is lent, owned and worn, with 5000
        // seconds left. Buying that skin must clear the loan, its time and the ProcessSkinKey
        // value, but keep the ownership.
        Prefs::SetInt(Keysave::SkinAdsKey(0), 2);
        Prefs::SetInt(Keysave::SkinOwnedKey(0, 2), 1);
        Prefs::SetInt(Keysave::SkinKey(0), 2);
        Prefs::SetFloat(Keysave::TimeSkinAdsKey(0), 5000.f);
        Prefs::SetInt(Keysave::ProcessSkinKey(0), 2);
        Prefs::SetInt(Keysave::indextabShop, 3);
        ShopManager* shop = OpenShop();
        ItemSkin* item = nullptr;
        // The wanted skin is searched for by its number among the rows that are switched on; if it
        // is not on sale, item stays null and the assertion stops the test.
        for (auto& r : shop->skimItem)
            if (r->gameObject().activeSelf() && r->IndexSkin == c.buy) item = r.Get();
        ASSERT_NE(item, nullptr);
        c.stars ? item->BuyStar() : item->BuyCoin();
        // Holds for the refused case too, because skin 2 is already marked as owned through the
        // loan.
        EXPECT_EQ(Prefs::GetInt(Keysave::SkinOwnedKey(0, c.buy), 0), 1);
        // A purchase also puts the skin on. Buying skin 1 therefore changes the worn skin from 2
        // to 1, although the loan of skin 2 goes on.
        EXPECT_EQ(Prefs::GetInt(Keysave::SkinKey(0), -1), c.bought ? c.buy : 2);
        EXPECT_EQ(Prefs::GetInt(Keysave::SkinAdsKey(0), -1), c.loanEnds ? 0 : 2);
        EXPECT_EQ(Prefs::GetFloat(Keysave::TimeSkinAdsKey(0), -1), c.loanEnds ? 0.f : 5000.f);
        EXPECT_EQ(Prefs::GetInt(Keysave::ProcessSkinKey(0), -1), c.loanEnds ? 0 : 2);
        // Each successful case starts with exactly the price, so the purse used ends at 0 and the
        // other keeps its amount. In the last case 29 stars are one short of 30, and the 5000
        // coins must not be used in their place.
        EXPECT_EQ(Prefs::GetInt(Keysave::coin, -1), c.bought && !c.stars ? 0 : c.coins);
        EXPECT_EQ(Prefs::GetInt(Keysave::walletstar, -1), c.bought && c.stars ? 0 : c.starsHeld);
        // The same row object is read again: its coin button goes once the skin is bought and
        // stays after a refusal.
        EXPECT_EQ(item->BtnBuyCoin->gameObject().activeSelf(), !c.bought);
    }
}

TEST_F(EconomyTest, CarouselWrapsAroundTheFourCharacters) {
    Prefs::SetInt(Keysave::indextabShop, 3);
    ShopManager* shop = OpenShop();
    struct Step {
        int press, shows;
        const char* name;
    };
    // Starting at character 0, a step back wraps to 3 and a step forward from 3 returns to 0, so
    // both ends of the list are crossed.
    for (Step s : {Step{-1, 3, "Mia"}, Step{1, 0, "Quillo"}, Step{1, 1, "Finn"}, Step{1, 2, "Bruno"},
                   Step{1, 3, "Mia"}, Step{1, 0, "Quillo"}}) {
        shop->Next(s.press);
        EXPECT_FALSE(Shown(shop->ViewListSkin.Get())) << "the list waits for the slide";
        // Half a second is 30 frames, enough for the slide to end; the new character and its list
        // are checked only after that.
        Seconds(0.5f);
        EXPECT_EQ(shop->IndexMain, s.shows);
        EXPECT_EQ(TextOf(shop->NameChar.Get()), s.name);
        EXPECT_TRUE(Shown(shop->ViewListSkin.Get()));
        ASSERT_NE(shop->skinPreview.Get(), nullptr);
        EXPECT_TRUE(Shown(&shop->skinPreview->gameObject()));
        // Skin 0 is not sold, so each list is one shorter than the character's number of skins:
        // character 0 has three and lists two.
        EXPECT_EQ(Listed(*shop).size(), size_t(Keysave::totalSkin[size_t(s.shows)] - 1));
    }
}

}  // namespace
