/*
 * Helpers for tests that wait on work done outside the test's own thread: one steps the world
 * against a wall-clock deadline, the other makes a fresh temporary directory.
 */
#pragma once
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "platform/core/world.hpp"

// Runs frames (which drain the main-thread queue) until `done` or the time is up.
inline bool PumpFramesUntil(const std::function<bool()>& done, double seconds = 10) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        qe::World::Get().Step(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

inline std::filesystem::path MakeTempDir() {
    // mkdtemp rewrites the trailing X characters in place, so it needs this writable string; an
    // empty path tells the caller it failed.
    std::string templ = (std::filesystem::temp_directory_path() / "quillo_services_XXXXXX").string();
    char* made = mkdtemp(templ.data());
    return made ? std::filesystem::path(made) : std::filesystem::path();
}
