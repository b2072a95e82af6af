#pragma once
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {
class Image;
class Text;
}  // namespace qe

namespace quillo {

class LockGate;

// One level node of the map: its picture, label, star slots and, for some,
// the star gate in front of it. Locked (label hidden, cannot be played) until
// the map sets it up.
class CHooseLevel final : public qe::Component {
public:
    qe::Ref<qe::Image> icon;
    qe::Ref<LockGate> lockGate;
    int LEVEL = 0;
    bool setClick = false;
    int totalStar = 0;
    std::vector<qe::Ref<qe::Image>> starMask;
    qe::Ref<qe::Text> _textLevel;
    qe::Ref<qe::GameObject> lockIcon;  // the padlock of the locked look
    float timeshowStar = 0;
    std::string openIcon = "map_node";  // a playable node's picture before it is done

    // A star slot that must pop in after a win, `delay` seconds from now.
    struct StarPop {
        int slot;
        float delay;
    };

    void Awake() override;

    void setLEVEL(int index, int levelMax, const std::string& done, const std::string& starMaskSprite,
                  const std::string& star);
    // Done icon and best stars (the newest level keeps its plain look).
    void setIconDone(const std::string& done, const std::string& starMaskSprite, const std::string& star);
    // After a win: done look, with the stars earned now hidden and listed to
    // pop in. False when the node is the newest level (nothing to show yet).
    bool setIconDoneAnim(int countLevel, const std::string& done, const std::string& starMaskSprite,
                         const std::string& star, std::vector<StarPop>& pops);
    // Scales a star slot in from 1.5 times its size.
    void PopStar(int slot);

    // The node's button: click sound, then the jump when it can be played.
    void play();
    // The same without the sound and without the test-mode exception.
    void playStart();

    static void Describe(qe::Describer<CHooseLevel>& d);

private:
    bool setUp_ = false;  // set up before its first frame: Awake keeps the label
    void SetStars(int count, const std::string& starMaskSprite, const std::string& star);
};

}  // namespace quillo
