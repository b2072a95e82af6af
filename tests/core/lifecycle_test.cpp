#include <gtest/gtest.h>

#include "platform/core/world.hpp"

TEST(Smoke, Builds) { EXPECT_NE(qe::GameObject::Create("a"), nullptr); }
