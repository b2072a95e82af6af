/*
 * Checks the map's nodes, gates, star pops, character jumps and popups by storing a player's
 * progress as preferences, building the scene and stepping time. Nodes count from 0 and their
 * labels from 1; "Level" is the index of the newest node, so the nodes below it are won, and
 * "LevelHere" is the node the character stands on. Progress is stored before Build, because the
 * map sets itself up from it. Many tests then let 1.5 seconds pass, so that the opening jump and
 * its popup are over before they act. Parameterized suites run one test body over a table of
 * cases, and two plain tests check static tables without a scene.
 */
#include <string>
#include <vector>

#include "map/map_layout.hpp"
#include "map_fixture.hpp"
#include "platform/ui/image.hpp"

using namespace quillo;
using qe::Prefs;

namespace {

// Stores no progress at all, so "Level" and "LevelHere" are absent, and level index 0 must be in
// play by the time Build returns.
TEST_F(MapTest, AFreshInstallSkipsTheMapAndStartsLevelOne) {
    Build();
    EXPECT_NE(hub->OldLevel.Get(), nullptr) << "level 1 is in play";
    EXPECT_EQ(hub->indexlevel, 0);
    EXPECT_FALSE(mapRoot->activeSelf());
    EXPECT_FALSE(popupRoot->activeSelf()) << "no level-start popup for the first level";
}

// One row of stored progress and the look expected of one node. The text in what serves readers of
// the table; test names are made from the index, because GoogleTest does not accept spaces or
// punctuation in them.
struct NodeCase {
    const char* what;
    int level, node;
    int stars;  // "StarGetInlevel_" + node
    bool label, playable, done;
    int starsShown;  // -1: the star slots stay hidden
};

// MapTest already derives from ::testing::Test, so the parameter is added through
// WithParamInterface; TestWithParam would bring in a second Test base.
class MapNodes : public MapTest, public ::testing::WithParamInterface<NodeCase> {};

TEST_P(MapNodes, SetUpFollowsTheFrontierAndTheGates) {
    const NodeCase& c = GetParam();
    Prefs::SetInt("Level", c.level);
    Prefs::SetInt("LevelHere", 1);
    Prefs::SetInt("StarGetInlevel_" + std::to_string(c.node), c.stars);
    Build();
    ASSERT_EQ(map->NodeCount(), 250);
    CHooseLevel* n = Node(c.node);
    EXPECT_EQ(LabelShown(c.node), c.label);
    if (c.label) {
        EXPECT_EQ(n->_textLevel->text, std::to_string(c.node + 1));
    }
    EXPECT_EQ(n->setClick, c.playable);
    EXPECT_EQ(n->icon->sprite == map->doneLvl, c.done);
    for (int i = 0; i < 3; ++i) {
        // The three slots are shown or hidden together; earned stars differ from missing ones by
        // sprite, not by visibility. They fill from slot 0: with two stars, slots 0 and 1 carry
        // _star and slot 2 carries _starMask.
        EXPECT_EQ(StarShown(c.node, i), c.starsShown >= 0);
        if (c.starsShown >= 0) {
            EXPECT_EQ(n->starMask[size_t(i)]->sprite, i < c.starsShown ? map->_star : map->_starMask) << i;
        }
    }
}

// With "Level" 3, node 0 is won, node 3 is the newest and node 4 lies beyond it. With "Level" 8,
// node 8 is the newest, but "UnlockGate_8" is not stored, so it gets its label and refuses clicks.
// With "Level" 250 no newest node exists, as the last index is 249, and that one shows as won.
INSTANTIATE_TEST_SUITE_P(
    Cases, MapNodes,
    ::testing::Values(NodeCase{"done", 3, 0, 2, true, true, true, 2},
                      NodeCase{"newest: playable, plain", 3, 3, 0, true, true, false, -1},
                      NodeCase{"beyond the frontier: locked", 3, 4, 0, false, false, false, -1},
                      NodeCase{"behind a closed gate: label only", 8, 8, 0, true, false, false, -1},
                      NodeCase{"all done: the last node is set up", 250, 249, 3, true, true, true, 3}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(MapTest, AtTheEndTheTopPanelShowsInsteadOfANewNode) {
    Prefs::SetInt("Level", 250);
    Prefs::SetInt("LevelHere", 249);
    Build();
    // Both objects are first put in the state opposite to the expected one, so the checks pass
    // only if unlockLevelInMap switches them itself.
    top->SetActive(false);
    map->unclick->SetActive(true);
    map->unlockLevelInMap(250);
    EXPECT_TRUE(top->activeSelf());
    EXPECT_FALSE(map->unclick->activeSelf());
}

TEST_F(MapTest, TheCharacterWaitsAtAClosedGate) {
    Prefs::SetInt("Level", 8);
    Prefs::SetInt("LevelHere", 8);
    Build();
    Seconds(1.5f);
    const qe::Vec2 gate = MapLayout::GatePosition(8);
    EXPECT_EQ(Character().x, gate.x);
    EXPECT_EQ(Character().y, gate.y + SelectMap::kCharLift);
    EXPECT_FALSE(popupRoot->activeSelf()) << "no level is offered behind the gate";
    // Despite its name, checkLOckGATE returns true when the way is open: false at the closed gate,
    // true where there is no gate and for 250, one past the last node.
    EXPECT_FALSE(map->checkLOckGATE(8));
    EXPECT_TRUE(map->checkLOckGATE(7)) << "no gate there";
    EXPECT_TRUE(map->checkLOckGATE(250));
}

struct PopCase {
    const char* what;
    int before, after;          // stars held before the win and after it
    std::vector<float> popsAt;  // seconds after the popup closed
    float jumpAt;
};

class StarPops : public MapTest, public ::testing::WithParamInterface<PopCase> {};

// The player has just won level 2 (index 1): the win raised "Level" and the
// popup hands the node to the map.
TEST_P(StarPops, NewStarsPopOneByOneThenTheCharacterJumps) {
    const PopCase& c = GetParam();
    Prefs::SetInt("Level", 2);
    Prefs::SetInt("LevelHere", 1);
    Prefs::SetInt("StarGetInlevel_1", c.before);
    Build();
    Seconds(1.5f);  // the opening jump and popup
    // The opening popup is closed by hand, so that the popup seen at the end can only come from
    // the jump after the stars. Time in the table counts from the CullemStar call below.
    popupRoot->SetActive(false);
    Prefs::SetInt("StarGetInlevel_1", c.after);
    Prefs::SetInt("Level", 3);
    map->unlockLevelInMap(3);
    map->CullemStar(1);
    float t = 0;
    // Takes an absolute time and steps only the difference, so the checks can use the table's
    // times directly. Those times and the 0.05 s margins are multiples of three frames, so the
    // rounding does not add up to a drift.
    auto advanceTo = [&](float s) {
        Frames(int((s - t) * 60 + 0.5f));
        t = s;
    };
    for (size_t i = 0; i < c.popsAt.size(); ++i) {
        // New stars go into the slots after those already held: going from 2 to 3 stars, the only
        // pop is in slot 2.
        const int slot = c.before + int(i);
        advanceTo(c.popsAt[i] - 0.05f);
        EXPECT_FALSE(StarShown(1, slot)) << "slot " << slot << " before " << c.popsAt[i];
        advanceTo(c.popsAt[i] + 0.05f);
        EXPECT_TRUE(StarShown(1, slot)) << "slot " << slot << " after " << c.popsAt[i];
    }
    for (int i = 0; i < c.before; ++i) EXPECT_TRUE(StarShown(1, i)) << "held stars stay";
    advanceTo(c.jumpAt - 0.05f);
    // "LevelHere" changes when the jump starts, not when it lands, which is why it is checked just
    // before and just after jumpAt, and the popup a second later.
    EXPECT_EQ(Prefs::GetInt("LevelHere"), 1);
    advanceTo(c.jumpAt + 0.05f);
    EXPECT_EQ(Prefs::GetInt("LevelHere"), 2) << "the jump to the next node has begun";
    advanceTo(c.jumpAt + 1.0f);
    EXPECT_TRUE(popupRoot->activeSelf()) << "the next level is offered on landing";
}

// The first new star pops at 0.5 s and the next one 0.3 s later; the jump follows 0.3 s after the
// last pop. Two stars give 0.5 + 2 * 0.3 = 1.1 s, one gives 0.8 s, and a replay without new stars
// jumps at 0.5 s.
INSTANTIATE_TEST_SUITE_P(Cases, StarPops,
                         ::testing::Values(PopCase{"two new", 0, 2, {0.5f, 0.8f}, 1.1f},
                                           PopCase{"one more", 2, 3, {0.5f}, 0.8f},
                                           PopCase{"replay, none new", 3, 3, {}, 0.5f}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(MapTest, NoJumpPastTheLastNode) {
    Prefs::SetInt("Level", 250);
    Prefs::SetInt("LevelHere", 249);
    Build();
    Seconds(1.5f);
    const qe::Vec2 at = Character();
    // 249 is the last index, so going on from it would need a node 250. The position was read
    // after the opening jump had its time, so a difference could come only from this call.
    map->level_valjump = 249;
    map->jumpminichar();
    Seconds(1);
    EXPECT_EQ(Prefs::GetInt("LevelHere"), 249);
    EXPECT_EQ(Character().x, at.x);
}

// Node 10 lies beyond "Level" 3 and must leave the character, the popup and the input blocker
// alone. Node 1 lies behind the character, which shows that a won node can be picked directly and
// that the hub then gets its index.
TEST_F(MapTest, ALockedNodeOnlyClicks) {
    Prefs::SetInt("Level", 3);
    Prefs::SetInt("LevelHere", 2);
    Build();
    Seconds(1.5f);
    popupRoot->SetActive(false);
    Node(10)->play();
    EXPECT_FALSE(map->unclick->activeSelf());
    Seconds(1);
    EXPECT_EQ(Prefs::GetInt("LevelHere"), 2);
    EXPECT_FALSE(popupRoot->activeSelf());
    Node(1)->play();
    EXPECT_TRUE(map->unclick->activeSelf()) << "input is blocked while the character jumps";
    Seconds(1);
    EXPECT_FALSE(map->unclick->activeSelf());
    EXPECT_EQ(Prefs::GetInt("LevelHere"), 1);
    EXPECT_TRUE(popupRoot->activeSelf());
    EXPECT_EQ(hub->indexlevel, 1);
}

struct HeartCase {
    int coins;
    int heartsAfter, coinsAfter;
};
class MoreHearts : public MapTest, public ::testing::WithParamInterface<HeartCase> {};

// The opening jump ends in an offer of five hearts for 1000 coins in place of the level popup. The
// purchase closes the offer whether or not the coins suffice, so only the stored hearts and coins
// tell the outcomes apart.
TEST_P(MoreHearts, WithoutHeartsTheJumpEndsInTheMoreHeartsPopup) {
    const HeartCase& c = GetParam();
    Prefs::SetInt("Heath", 0);
    Prefs::SetFloat("TimeHeath", 1800);  // no heart falls due during the test
    Prefs::SetInt("Coin", c.coins);
    Prefs::SetInt("Level", 3);
    Prefs::SetInt("LevelHere", 2);
    Build();
    Seconds(1.5f);
    ASSERT_TRUE(moreHearts->activeSelf());
    EXPECT_FALSE(popupRoot->activeSelf());
    EXPECT_EQ(map->val_tempHeath, 5);
    EXPECT_EQ(map->txtCoinGetHeathInMoreHeath->text, "1000");
    EXPECT_EQ(hub->txtHeathInMoreHeath->text, "0");
    map->CoinGetHeathInMoreHeath();
    EXPECT_EQ(Prefs::GetInt("Heath"), c.heartsAfter);
    EXPECT_EQ(Prefs::GetInt("Coin"), c.coinsAfter);
    EXPECT_FALSE(moreHearts->activeSelf());
}

// Exactly 1000 coins are enough and leave 0; 999 buy nothing and stay untouched; 1500 leave 500.
INSTANTIATE_TEST_SUITE_P(Cases, MoreHearts,
                         ::testing::Values(HeartCase{1000, 5, 0}, HeartCase{999, 0, 999},
                                           HeartCase{1500, 5, 500}));

TEST_F(MapTest, MovingOnWithoutHeartsOffersHeartsNotTheLevel) {
    Prefs::SetInt("Heath", 0);
    Prefs::SetFloat("TimeHeath", 1800);
    Prefs::SetInt("Level", 3);
    Prefs::SetInt("LevelHere", 1);
    Build();
    Seconds(1.5f);
    // The opening jump has already brought up this popup. It is closed so that seeing it again
    // proves the move from node 1 to node 2 opened it.
    moreHearts->SetActive(false);
    map->checkLevelInMap(1);
    Seconds(1.5f);
    EXPECT_EQ(Prefs::GetInt("LevelHere"), 2);
    EXPECT_TRUE(moreHearts->activeSelf());
    EXPECT_FALSE(popupRoot->activeSelf());
    EXPECT_FALSE(map->unclick->activeSelf());
}

TEST_F(MapTest, TheMoreHeartsButtonsAppearOneByOneEachTimeThePopupOpens) {
    Prefs::SetInt("Heath", 0);
    Prefs::SetFloat("TimeHeath", 1800);
    Prefs::SetInt("Level", 3);
    Prefs::SetInt("LevelHere", 2);
    Build();
    Seconds(1.5f);
    ASSERT_TRUE(moreHearts->activeSelf());
    qe::Transform* video = moreHearts->transform().Find("Panel/Video");
    qe::Transform* coins = moreHearts->transform().Find("Panel/Coins");
    ASSERT_TRUE(video && coins);
    // Closing and reopening must hide both buttons again and restart their reveal. Counted from
    // here, the video button is there after 0.15 s and the coins button, still hidden then, after
    // 0.25 s.
    moreHearts->SetActive(false);
    moreHearts->SetActive(true);
    EXPECT_FALSE(video->gameObject().activeSelf());
    EXPECT_FALSE(coins->gameObject().activeSelf());
    Seconds(0.15f);
    EXPECT_TRUE(video->gameObject().activeSelf());
    EXPECT_FALSE(coins->gameObject().activeSelf());
    Seconds(0.1f);
    EXPECT_TRUE(coins->gameObject().activeSelf());
}

TEST_F(MapTest, AVideoInTheMoreHeartsPopupGivesThreeHearts) {
    Prefs::SetInt("Heath", 0);
    Prefs::SetFloat("TimeHeath", 1800);  // no heart falls due during the test
    Prefs::SetInt("Level", 3);
    Prefs::SetInt("LevelHere", 2);
    Build();
    Seconds(1.5f);
    // Build sets IsModeMaketing, so the reward is paid within this call and the hearts can be
    // checked without stepping a frame.
    map->videoGetHeathInMoreHeath();
    EXPECT_EQ(Prefs::GetInt("Heath"), 3);
    EXPECT_FALSE(moreHearts->activeSelf());
    map->BtnonMoreHeath();
    EXPECT_FALSE(moreHearts->activeSelf()) << "with hearts left the button does nothing";
}

// Progress, stars and coins before a click on the gate, the purchase to make, and what must be
// left afterwards. The stars here are the spendable ones in "Wallet_Star", not the best results
// kept per level.
struct GateCase {
    const char* what;
    int level;  // "Level": 8 puts the gate of level 9 before the newest level
    int stars, coins;
    const char* buy;  // "", "coins" or "video"
    bool popup, openButton, opened;
    int starsAfter, coinsAfter;
};
class Gates : public MapTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(Gates, BuyingAndOpening) {
    const GateCase& c = GetParam();
    Prefs::SetInt("Level", c.level);
    Prefs::SetInt("LevelHere", c.level - 1);
    Prefs::SetInt("Wallet_Star", c.stars);
    Prefs::SetInt("Coin", c.coins);
    Build();
    Seconds(1.5f);
    popupRoot->SetActive(false);
    LockGate* gate = Node(8)->lockGate.Get();
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->countStarUnlock, 12);
    gate->click();
    OpenGate* og = map->openGate.Get();
    EXPECT_EQ(og->gameObject().activeSelf(), c.popup);
    // For a gate that does not open its popup the test ends here, so the remaining columns of that
    // row are not compared.
    if (!c.popup) return;
    if (std::string(c.buy) == "coins") og->coinGetStar();
    if (std::string(c.buy) == "video") og->videoGetStar();
    Seconds(1);
    if (og->gameObject().activeSelf()) {
        EXPECT_EQ(og->open_gATE->activeSelf(), c.openButton);
        for (auto& b : og->lbtn) EXPECT_EQ(b->activeSelf(), !c.openButton) << "offers only when short";
        // The gate opens only through this button, even when the stars sufficed from the start.
        // The stored unlock and the node's setClick change at once; the walk to node 8 needs the
        // two seconds further down.
        if (c.openButton) og->oPEN();
    }
    EXPECT_EQ(Prefs::GetInt("UnlockGate_8"), c.opened ? 1 : 0);
    EXPECT_EQ(Node(8)->setClick, c.opened);
    EXPECT_EQ(Prefs::GetInt("Wallet_Star"), c.starsAfter);
    EXPECT_EQ(Prefs::GetInt("Coin"), c.coinsAfter);
    if (c.opened) {
        Seconds(2);
        EXPECT_EQ(Prefs::GetInt("LevelHere"), 8) << "the character walks through to the level";
        EXPECT_TRUE(popupRoot->activeSelf());
        EXPECT_EQ(hub->indexlevel, 8) << "the popup offers the level behind the gate";
    }
}

// The gate asks 12 stars, so 15 leave 3. With 5 stars 7 are missing, at 200 coins each 1400, and
// 1399 coins buy none, not even a part. A video adds 3: 10 + 3 - 12 = 1 stays. The first row holds
// 20 stars, so it is the position of the gate that refuses the click, not the price.
INSTANTIATE_TEST_SUITE_P(
    Cases, Gates,
    ::testing::Values(GateCase{"gate ahead ignores clicks", 5, 20, 0, "", false, false, false, 20, 0},
                      GateCase{"enough stars: open at once", 8, 15, 0, "", true, true, true, 3, 0},
                      GateCase{"short, no purchase", 8, 5, 0, "", true, false, false, 5, 0},
                      GateCase{"exactly enough coins", 8, 5, 1400, "coins", true, true, true, 0, 0},
                      GateCase{"a coin short", 8, 5, 1399, "coins", true, false, false, 5, 1399},
                      GateCase{"video surplus stays", 8, 10, 0, "video", true, true, true, 1, 0}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(MapTest, TheLevelStartPopupRevealsItsPanelAndStartsOnce) {
    Prefs::SetInt("Level", 4);
    Prefs::SetInt("LevelHere", 3);
    Build();
    Seconds(0.8f + 0.25f);  // landed: the popup has just opened
    ASSERT_TRUE(popupRoot->activeSelf());
    EXPECT_FALSE(popup->PopUp->activeSelf());
    Seconds(0.5f);
    EXPECT_TRUE(popup->PopUp->activeSelf());
    EXPECT_EQ(popup->txtContent->text, ". Collect  treasures\n. Collect 3 stars");
    popup->playGame();
    qe::GameObject* level = hub->OldLevel.Get();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(Prefs::GetInt("LogShow_LevelUp_4"), 1);
    popupRoot->SetActive(true);
    popup->on = false;
    popup->playGame();
    // Comparing with the first level's pointer, rather than with null, shows that the second press
    // did not replace the running level by a new one.
    EXPECT_EQ(hub->OldLevel.Get(), level) << "a second press starts nothing";
}

// Both functions take the index counted from 0, while the event names carry the level number:
// index 3 gives the name ending in 4. Indexes 9 and 29 have goal texts of their own, and an index
// without an event yields nullptr, which callers must expect.
TEST(LevelStartPopupTables, GoalTextsAndFirstStartEvents) {
    EXPECT_STREQ(popUpNewLevel::GoalText(9), ". Dezudo Vodoro\n. Collect 3 stars");
    EXPECT_STREQ(popUpNewLevel::GoalText(29), ". Dezudo Boga\n. Collect 3 stars");
    EXPECT_STREQ(popUpNewLevel::GoalText(10), ". Collect  treasures\n. Collect 3 stars");
    EXPECT_STREQ(popUpNewLevel::FirstStartEvent(3), "LogShow_LevelUp_4");
    EXPECT_STREQ(popUpNewLevel::FirstStartEvent(18), "LogShow_LevelUp_19");
    EXPECT_EQ(popUpNewLevel::FirstStartEvent(6), nullptr);
}

TEST_F(MapTest, TheSkinsButtonWaitsWhileTheCharacterHeadsForAGate) {
    Prefs::SetInt("Level", 3);
    Prefs::SetInt("LevelHere", 2);
    Build();
    qe::GameObject* skins = Obj("Skins", false);
    map->popUpSkin.Reset(skins);
    // The flag is set by hand instead of walking the character to a gate, so only the button's own
    // check is tested.
    map->isShowGate = true;
    map->OnpopUpSkin();
    EXPECT_FALSE(skins->activeSelf());
    map->isShowGate = false;
    map->OnpopUpSkin();
    EXPECT_TRUE(skins->activeSelf());
}

TEST_F(MapTest, ShopAndHomeButtonsLeaveOnlyForScenesThatShip) {
    Prefs::SetInt("Level", 3);
    Prefs::SetInt("LevelHere", 2);
    Build();
    map->OnSenceShop(2);
    // The expected values follow from whether scene 2 is among the assets, so the test holds
    // either way. Without it nothing may be stored, and both preferences read as 0.
    const bool shop = qe::Resources::Exists("Scenes/2");
    EXPECT_EQ(Prefs::GetInt("SceneBack"), shop ? 3 : 0);
    EXPECT_EQ(Prefs::GetInt("IndextabShop"), shop ? 2 : 0);
    EXPECT_EQ(qe::SceneManager::LoadPending(), shop);
}

// Gates: a careful player (two stars of three) never waits, one who takes a
// star a level must come back.
TEST(MapLayoutGates, PricesFitWhatPlayersEarn) {
    int careful = 0, hasty = 0, from = 0;
    bool hastyWaits = false;
    // Plays the gates in order, which must be ascending because each stretch is the distance from
    // the previous one. At the first gate, after 8 levels, the careful player has 16 stars, pays
    // 12 and keeps 4; the hasty one has 8 and must wait.
    for (const MapLayout::Gate& g : MapLayout::Gates()) {
        careful += 2 * (g.level - from);
        hasty += g.level - from;
        from = g.level;
        EXPECT_GE(careful, g.stars) << "gate before level " << g.level + 1;
        careful -= g.stars;
        if (hasty < g.stars) hastyWaits = true;
        // A hasty player who falls short is taken to have fetched just the missing stars, so the
        // balance goes on from 0 and not from a debt.
        hasty = std::max(0, hasty - g.stars);
        EXPECT_LE(g.stars, 3 * g.level);
    }
    EXPECT_TRUE(hastyWaits);
    EXPECT_EQ(MapLayout::GateStars(8), 12);
    EXPECT_EQ(MapLayout::GateStars(9), 0);
}

}  // namespace
