#pragma once
#include <string>
#include <vector>

// Small level files under tests/fixtures/levels/<family>/ that show one element
// or enemy at work, each with a recorded "solution" and "wrongOrder".
std::vector<std::string> FixtureLevels(const std::string& family);

// Plays the file's "solution" (must win) and "wrongOrder" (must lose) through
// the game's own level replay, which opens it as the map does; adds a gtest
// failure naming the file and the run otherwise.
void ExpectRecordedOutcomes(const std::string& levelFile);
