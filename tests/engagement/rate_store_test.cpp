/*
 * Checks Rate on bare objects, without a scene: five stars must open the store page and close the
 * prompt, fewer must thank the player and leave it open. The fixture wires the objects and opens
 * the popup, then the tests call buttonStar and rate in the order a player would. The outcome is
 * read from the active flags, the saved preference and the last address handed to the browser.
 */
#include <gtest/gtest.h>

#include "engagement/rate.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/settings.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/services/browser.hpp"
#include "progress/keysave.hpp"

namespace {

// The store-page variant of the rating prompt, for builds whose store has no in-app dialog.
class RateStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        qe::World::Get().Reset();
        qe::Prefs::DeleteAll();
        ASSERT_TRUE(qe::Settings::Load());
        qe::Browser::ResetForTest();
        popup_ = qe::GameObject::Create("Rate");
        submit_ = qe::GameObject::Create("Submit");
        thanks_ = qe::GameObject::Create("ThankYou");
        rate_ = popup_->AddComponent<quillo::Rate>();
        rate_->buttonSubmit.Reset(submit_);
        rate_->textThankYou.Reset(thanks_);
        // A new object is already active, so it is switched off first to make the next line a real
        // opening. The references above must be set by then, because opening hides the objects
        // they point to.
        popup_->SetActive(false);
        popup_->SetActive(true);  // opened: submit and thanks hidden
        qe::World::Get().Step(1.0f / 60.0f);
    }
    void TearDown() override {
        qe::World::Get().Reset();
        qe::Prefs::DeleteAll();
    }
    qe::GameObject *popup_ = nullptr, *submit_ = nullptr, *thanks_ = nullptr;
    quillo::Rate* rate_ = nullptr;
};

TEST_F(RateStoreTest, FiveStarsOpenTheStorePageOnceAndHideThePrompt) {
    EXPECT_FALSE(submit_->activeSelf());
    // Stars count from 0, so 4 is the fifth; choosing it is what brings up the submit button.
    rate_->buttonStar(4);
    EXPECT_TRUE(submit_->activeSelf());
    rate_->rate();
    EXPECT_EQ(qe::Browser::LastOpened(), "market://details?id=com.quillo.pin");
    EXPECT_EQ(qe::Prefs::GetInt(quillo::Keysave::Rate), 1);
    EXPECT_FALSE(popup_->activeSelf());
}

TEST_F(RateStoreTest, FewerStarsThankAndKeepAsking) {
    rate_->buttonStar(2);
    rate_->rate();
    EXPECT_TRUE(thanks_->activeSelf());
    EXPECT_FALSE(submit_->activeSelf());
    EXPECT_TRUE(popup_->activeSelf());
    EXPECT_EQ(qe::Browser::LastOpened(), "");
    // SetUp deleted the preferences, so 0 means that no answer was recorded and the prompt may
    // return.
    EXPECT_EQ(qe::Prefs::GetInt(quillo::Keysave::Rate), 0);
}

}  // namespace
