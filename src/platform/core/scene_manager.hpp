#pragma once
#include <functional>
#include <memory>
#include <string>

namespace qe {

// A background scene load: progress climbs to 0.9 while loading and holds
// there until activation is allowed; then the scene replaces the current one
// at the end of the frame and the operation is done.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    float progress_ = 0;
    bool done_ = false;
    int buildIndex_ = -1;
    std::string name_;
    int framesLoading_ = 0;
};

// Scenes by build index (0 boot, 1 home, 2 shop, 3 map and gameplay) or by
// name for tools and testbeds. A load destroys everything not kept across loads.
class SceneManager {
public:
    // Fills the world with the scene's objects; false when it cannot be built.
    using Builder = std::function<bool(int buildIndex, const std::string& name)>;
    static void SetBuilder(Builder b);

    static void LoadScene(int buildIndex);
    static void LoadScene(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static int activeSceneIndex();
    static const std::string& activeSceneName();
    static bool LoadPending();

    // Called by the world at the end of each frame.
    static void ProcessPending();
    static void Reset();
    // Frames a background load takes before it reaches 0.9.
    static inline int asyncLoadFrames = 6;

private:
    static void Activate(int buildIndex, const std::string& name);
};

}  // namespace qe
