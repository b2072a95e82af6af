/*
 * Resets the engine's global state around each animation test and offers helpers to parse inline
 * skeletons and query the log. Echo is off while a test runs, so provoked errors stay out of the
 * output but can still be read from the recorded lines.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/anim/skeleton_data.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/time/time.hpp"

// Clean world, clock, log and skeleton cache for every test.
class AnimTest : public ::testing::Test {
  protected:
    void SetUp() override {
        qe::World::Get().Reset();
        qe::Time::Reset();
        qe::SkeletonData::ClearCache();
        qe::SetLogEcho(false);
        qe::ClearLog();
    }
    void TearDown() override {
        qe::World::Get().Reset();
        qe::Time::Reset();
        qe::SetLogEcho(true);
    }

    // Malformed JSON throws from the parse, while a rejected skeleton only records a failure, so
    // null can still reach the caller.
    static std::shared_ptr<const qe::SkeletonData> Parse(const char* text) {
        auto d = qe::SkeletonData::FromJson(nlohmann::json::parse(text), "inline", "inline");
        EXPECT_NE(d, nullptr) << LastError();
        return d;
    }
    // Searches from the newest line back; the result is empty when no error was logged.
    static std::string LastError() {
        for (auto it = qe::LogLines().rbegin(); it != qe::LogLines().rend(); ++it)
            if (it->error) return it->text;
        return {};
    }
    static int ErrorCount() {
        int n = 0;
        for (auto& l : qe::LogLines()) n += l.error ? 1 : 0;
        return n;
    }
};
