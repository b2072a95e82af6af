/*
 * Tests the map's skin screen and the loans of skins for watching a video, along with a portrait
 * lookup and a strip of buttons. A loan is followed from ac_Use, which stores the lent, owned and
 * worn skin with the time left, through closing the screen and moving the clock, to the return to
 * skin 0. Time passes in two ways here: frames count it down on screen, and Clock::Advance stands
 * for the app being away.
 */
#include "economy/item_skin_ads.hpp"
#include "economy/item_use_skin.hpp"
#include "economy/more_heath.hpp"
#include "economy/skin_wardrobe.hpp"
#include "economy_fixture.hpp"
#include "platform/ui/button.hpp"
#include "play/controll_gameplay.hpp"
#include "progress/date_stamp.hpp"
#include "progress/keysave.hpp"

using namespace quillo;
using qe::Prefs;

namespace {

std::vector<int> Listed(SkinInMap& screen) {
    std::vector<int> out;
    for (auto& r : screen.Total_skimItem)
        if (r && r->gameObject().activeSelf()) out.push_back(r->IndexSkin);
    return out;
}
// The offer switched on for the character now shown, or null if there is none. It has to be
// fetched again after moving to another character.
ItemSkinAds* Offer(SkinInMap& screen) {
    for (auto& r : screen.adsItems)
        if (r && r->gameObject().activeSelf()) return r.Get();
    return nullptr;
}
// Only steps forward, so m must be a character that pressing on reaches, or the loop does not end.
// The 30 frames let each slide finish before the next press.
void ShowCharacter(SkinInMap& screen, int m) {
    while (screen.IndexMain != m) {
        screen.Next(1);
        for (int i = 0; i < 30; ++i) qe::World::Get().Step(1.0f / 60.0f);
    }
}
qe::Vec2 At(ItemUseSkin* item) {
    return item->gameObject().GetComponent<qe::RectTransform>()->anchoredPosition;
}

TEST_F(EconomyTest, SkinScreenAlwaysListsSkinZeroAndStoresItOwned) {
    SkinInMap* screen = OpenSkinScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(map->activeSelf()) << "the map hides behind the screen";
    for (int m = 0; m < Keysave::countMain; ++m) {
        ShowCharacter(*screen, m);
        EXPECT_EQ(Listed(*screen), std::vector<int>{0}) << "character " << m;
        // The prefs start out empty, so this 1 was written by the screen when it showed the
        // character.
        EXPECT_EQ(Prefs::GetInt(Keysave::SkinOwnedKey(m, 0), 0), 1);
        EXPECT_FALSE(screen->Total_skimItem[0]->BtnUse->gameObject().activeSelf()) << "skin 0 is worn";
    }
    CloseSkinScreen();
    EXPECT_TRUE(map->activeSelf());
}

// Every third shown item keeps its template place; the others fill the rows
// around it: j % 3 == 1 at (230, 72) of row (j - 1) / 3, j % 3 == 2 at (-180, 72)
// of row (j + 1) / 3.
TEST_F(EconomyTest, SkinScreenLaysOutOwnedSkinsAroundEveryThirdItem) {
    struct Case {
        std::vector<int> owned;
        std::vector<int> listed;
        int rows;
    };
    // With skins 0 to 3 shown, j = 1 goes to row 0 and j = 2 to row (2 + 1) / 3 = 1, so two rows
    // are needed. With two items j ends at 1 and row 1 stays hidden. Owning only skin 3 puts it at
    // j = 1, which shows that the place follows the position in the list and not the skin's
    // number.
    for (const Case& c : {Case{{1, 2, 3}, {0, 1, 2, 3}, 2}, Case{{3}, {0, 3}, 1}, Case{{2}, {0, 2}, 1}}) {
        SCOPED_TRACE(c.listed.size());
        qe::World::Get().Reset();
        Prefs::DeleteAll();
        // The reset destroyed the screen this still points to; null makes OpenSkinScreen build a
        // new one.
        skinRoot = nullptr;
        for (int s : c.owned) Prefs::SetInt(Keysave::SkinOwnedKey(2, s), 1);
        SkinInMap* screen = OpenSkinScreen();
        ShowCharacter(*screen, 2);
        ASSERT_EQ(Listed(*screen), c.listed);
        qe::GameObject* row0 = screen->L_layer[0].Get();
        qe::GameObject* row1 = screen->L_layer[1].Get();
        for (size_t j = 0; j < c.listed.size(); ++j) {
            // Total_skimItem is indexed by skin number, while j counts only the items shown.
            ItemUseSkin* item = screen->Total_skimItem[size_t(c.listed[j])].Get();
            qe::GameObject* parent = &item->transform().parent()->gameObject();
            if (j % 3 == 1) {
                EXPECT_EQ(parent, row0);
                EXPECT_EQ(At(item), (qe::Vec2{230, 72}));
            } else if (j % 3 == 2) {
                EXPECT_EQ(parent, row1);
                EXPECT_EQ(At(item), (qe::Vec2{-180, 72}));
            }
        }
        EXPECT_TRUE(row0->activeSelf());
        EXPECT_EQ(row1->activeSelf(), c.rows == 2);
    }
}

TEST_F(EconomyTest, PuttingOnAnOwnedSkinIsTheOneKeyEveryFigureReads) {
    Prefs::SetInt(Keysave::SkinOwnedKey(1, 2), 1);
    SkinInMap* screen = OpenSkinScreen();
    ShowCharacter(*screen, 1);
    ItemUseSkin* item = screen->Total_skimItem[2].Get();
    ASSERT_TRUE(item->BtnUse->gameObject().activeSelf());
    // No frame runs after this call, so the stored key, both buttons and choiceSkin have to be
    // updated within it.
    item->OnUse();
    EXPECT_EQ(Prefs::GetInt(Keysave::SkinKey(1), -1), 2);
    EXPECT_FALSE(item->BtnUse->gameObject().activeSelf());
    EXPECT_TRUE(screen->Total_skimItem[0]->BtnUse->gameObject().activeSelf()) << "skin 0 can be put back on";
    EXPECT_EQ(screen->choiceSkin[1], 2);
}

TEST_F(EconomyTest, VideoLoanCountsDownInHoursThenMinutesAndSeconds) {
    struct Case {
        double left;
        const char* text;
    };
    // From 3600 seconds up the text shows hours and minutes with an h, below that minutes and
    // seconds with an s. Fractions are cut, not rounded: 3599.5 gives 59:59, and 0.4 gives 00:00.
    for (Case c : {Case{86400 - 1.0 / 60, "23:59 h"}, Case{3600, "01:00 h"}, Case{3599.5, "59:59 s"},
                   Case{61, "01:01 s"}, Case{0.4, "00:00 s"}})
        EXPECT_EQ(SkinWardrobe::FormatLeft(c.left), c.text) << c.left;

    SkinInMap* screen = OpenSkinScreen();
    ItemSkinAds* offer = Offer(*screen);
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(offer->BtnUse->gameObject().activeSelf());
    offer->ac_Use();  // the video paid out
    // Read from the offer instead of being written out, so the checks hold for whichever skin it
    // proposes.
    const int m = offer->IndexMain, s = offer->IndexSkin;
    EXPECT_EQ(Prefs::GetInt(Keysave::SkinAdsKey(m), -1), s);
    EXPECT_EQ(Prefs::GetInt(Keysave::SkinOwnedKey(m, s), -1), 1);
    EXPECT_EQ(Prefs::GetInt(Keysave::SkinKey(m), -1), s);
    // Still exactly a full day, because no frame has run since ac_Use.
    EXPECT_EQ(Prefs::GetFloat(Keysave::TimeSkinAdsKey(m), -1), 86400.f);
    // The set clock stands on the first day of the month, so 1 shows that the moment was stamped
    // under this character's own key.
    EXPECT_EQ(Prefs::GetInt(DateStamp::Key("_DAY", m), 0), 1);
    Frames(1);
    EXPECT_EQ(offer->txtTime->text, "23:59 h");
    EXPECT_FALSE(offer->BtnUse->gameObject().activeSelf());
    EXPECT_EQ(Listed(*screen), (std::vector<int>{0, s})) << "the lent skin is owned while it lasts";
}

TEST_F(EconomyTest, AnotherLoanOfTheSameCharacterTakesTheFirstBack) {
    Prefs::SetInt(Keysave::SkinAdsKey(0), 1);
    Prefs::SetInt(Keysave::SkinOwnedKey(0, 1), 1);
    Prefs::SetFloat(Keysave::TimeSkinAdsKey(0), 4000.f);
    // Stamps the loan with the present moment of the set clock, so opening the screen finds it
    // still running and not spent.
    DateStamp::Write(0);
    SkinInMap* screen = OpenSkinScreen();
    ItemSkinAds* offer = Offer(*screen);
    ASSERT_NE(offer, nullptr);
    // Skin 1 is already lent, which leaves skin 2 as the one to offer.
    ASSERT_EQ(offer->IndexSkin, 2);
    offer->ac_Use();
    // The loan key holds a single skin per character. Once it names skin 2, nothing would record
    // that skin 1 was only lent, so its ownership has to be withdrawn at the same time.
    EXPECT_EQ(Prefs::GetInt(Keysave::SkinOwnedKey(0, 1), -1), 0);
    EXPECT_EQ(Prefs::GetInt(Keysave::SkinAdsKey(0), -1), 2);
}

// A loan ends back in skin 0, with the skin no longer owned, whether its day
// ran out on screen, while the app was closed, or between two openings.
TEST_F(EconomyTest, SpentLoanGoesBackToSkinZero) {
    struct Case {
        const char* name;
        double closedFor;  // seconds the app was away before the screen opens again
        float onScreen;    // seconds watched with the screen open before that
        bool ended;
    };
    // An hour away leaves 86400 - 3600 = 82800 seconds, so the skin stays on. In the last case
    // 86398 seconds away and 3 on screen make 86401, and the loan ends while the screen is open.
    for (Case c : {Case{"a day closed", 86400, 0, true}, Case{"an hour closed", 3600, 0, false},
                   Case{"last second on screen", 86398, 3, true}}) {
        SCOPED_TRACE(c.name);
        qe::World::Get().Reset();
        Prefs::DeleteAll();
        qe::Clock::SetLocal("2026-05-01T12:00:00");
        skinRoot = nullptr;
        SkinInMap* screen = OpenSkinScreen();
        ItemSkinAds* offer = Offer(*screen);
        ASSERT_NE(offer, nullptr);
        const int m = offer->IndexMain, s = offer->IndexSkin;
        offer->ac_Use();
        CloseSkinScreen();
        // The screen is closed before the clock jumps, so the time away must be worked out from
        // what was stored and not from counted frames.
        qe::Clock::Advance(c.closedFor);
        // Switches the same screen object on again, which is why the pointer taken before closing
        // is still valid below.
        OpenSkinScreen();
        Seconds(c.onScreen);
        EXPECT_EQ(Prefs::GetInt(Keysave::SkinKey(m), -1), c.ended ? 0 : s);
        EXPECT_EQ(Prefs::GetInt(Keysave::SkinOwnedKey(m, s), -1), c.ended ? 0 : 1);
        EXPECT_EQ(Prefs::GetInt(Keysave::SkinAdsKey(m), -1), c.ended ? 0 : s);
        EXPECT_EQ(Listed(*screen).size(), c.ended ? 1u : 2u);
    }
}

TEST_F(EconomyTest, PausingWithAnUnopenedOfferKeepsTheLoan) {
    // A loan of character 1 from an earlier run; this run the screen shows
    // character 0 only, so character 1's offer never loaded its timer.
    Prefs::SetInt(Keysave::SkinAdsKey(1), 2);
    Prefs::SetInt(Keysave::SkinOwnedKey(1, 2), 1);
    Prefs::SetInt(Keysave::SkinKey(1), 2);
    Prefs::SetFloat(Keysave::TimeSkinAdsKey(1), 5000.f);
    DateStamp::Write(1);
    SkinInMap* screen = OpenSkinScreen();
    // The offers are indexed by character, so this is the one for character 1.
    ItemSkinAds* idle = screen->adsItems[1].Get();
    idle->gameObject().SetActive(true);
    // Both handlers are called directly on an item whose timer was not loaded. Storing that timer
    // would overwrite the 5000 seconds and with them the loan.
    idle->OnApplicationPause(true);
    idle->OnApplicationQuit();
    EXPECT_EQ(Prefs::GetInt(Keysave::SkinAdsKey(1), -1), 2);
    EXPECT_EQ(Prefs::GetFloat(Keysave::TimeSkinAdsKey(1), -1), 5000.f);
    EXPECT_EQ(Prefs::GetInt(Keysave::SkinKey(1), -1), 2);
}

TEST_F(EconomyTest, HudPortraitFollowsTheWornSkin) {
    struct Case {
        int character, worn;
        const char* skin0;
        const char* shown;
    };
    // The result keeps the name given for skin 0 and changes the number at its end. Skin 3 exists
    // for character 2 and gets its own portrait, while for character 0 it is out of range and skin
    // 0's picture is used.
    for (Case c : {Case{0, 0, "quillo_portrait_0", "quillo_portrait_0"},
                   Case{0, 2, "quillo_portrait_0", "quillo_portrait_2"},
                   Case{0, 3, "quillo_portrait_0", "quillo_portrait_0"} /* quillo has skins 0..2 */,
                   Case{2, 3, "companion_portrait_0", "companion_portrait_3"}}) {
        Prefs::SetInt(Keysave::SkinKey(c.character), c.worn);
        EXPECT_EQ(ControllGameplay::PortraitFor(c.skin0, c.character), c.shown);
    }
}

TEST_F(EconomyTest, MoreHeartsButtonsAppearOneByOne) {
    qe::GameObject* strip = qe::GameObject::Create("Strip");
    // Kept inactive while it is put together, so the strip first becomes active with its list of
    // buttons filled.
    strip->SetActive(false);
    MoreHeath* more = strip->AddComponent<MoreHeath>();
    std::vector<qe::GameObject*> buttons;
    for (int i = 0; i < 3; ++i) {
        buttons.push_back(qe::GameObject::Create("Button" + std::to_string(i), &strip->transform()));
        more->lbtn.emplace_back(buttons.back());
    }
    auto shownCount = [&] {
        int n = 0;
        for (auto* b : buttons) n += b->activeSelf() ? 1 : 0;
        return n;
    };
    // The second opening starts with all three buttons left on by the first, so activating the
    // strip must hide them again before they appear in turn.
    for (int opening = 0; opening < 2; ++opening) {
        strip->SetActive(true);
        EXPECT_EQ(shownCount(), 0);
        for (int expected = 1; expected <= 3; ++expected) {
            // Six frames per button: one more must be showing after each 0.1 s.
            Seconds(0.1f);
            EXPECT_EQ(shownCount(), expected);
        }
        strip->SetActive(false);
    }
}

}  // namespace
