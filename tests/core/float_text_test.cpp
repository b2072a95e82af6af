/*
 * Checks the text FloatText makes of floats, both from Shortest and from ShortestBySearch, which
 * have to agree. Hand-picked values come first, then random ones that must also survive a round
 * trip, then infinity and NaN.
 */
#include "platform/core/float_text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

using qe::FloatText;

namespace {

struct Case {
    float value;
    const char* text;
};

TEST(FloatText, ShortestFixedTextForTypicalValues) {
    // The last two literals are not exact floats. Near 16777217 floats are 2 apart and the tie
    // rounds to 16777216; near 123456789 they are 8 apart, which gives 123456792.
    const Case cases[] = {{15000.f, "15000"},
                          {1234.5f, "1234.5"},
                          {0.1f, "0.1"},
                          {-2.25f, "-2.25"},
                          {0.f, "0"},
                          {1e-7f, "0.0000001"},
                          {3e9f, "3000000000"},
                          {16777217.f, "16777216"},
                          {123456789.f, "123456792"}};
    for (const Case& c : cases) {
        EXPECT_EQ(FloatText::Shortest(c.value), c.text) << c.value;
        EXPECT_EQ(FloatText::ShortestBySearch(c.value), c.text) << c.value;
    }
}

// The browser build has only the search: it must write what the standard
// conversion writes, and every text must read back as the same float.
TEST(FloatText, SearchMatchesTheStandardConversionAndReadsBack) {
    std::mt19937 gen(7);
    std::uniform_real_distribution<float> mantissa(-1.f, 1.f);
    // Drawing the exponent separately spreads the values over many magnitudes, up to about 1e9; a
    // plain uniform range would give almost only large ones.
    std::uniform_int_distribution<int> exponent(-30, 30);
    for (int i = 0; i < 5000; ++i) {
        const float v = std::ldexp(mantissa(gen), exponent(gen));
        const std::string text = FloatText::ShortestBySearch(v);
        ASSERT_EQ(text, FloatText::Shortest(v)) << v;
        ASSERT_EQ(std::strtof(text.c_str(), nullptr), v) << text;
    }
}

TEST(FloatText, NonFiniteValuesFallBackToTheLibraryText) {
    // Compared as text because NaN does not equal itself.
    EXPECT_EQ(FloatText::ShortestBySearch(INFINITY), std::to_string(INFINITY));
    EXPECT_EQ(FloatText::Shortest(NAN), std::to_string(NAN));
}

}  // namespace
