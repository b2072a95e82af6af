#pragma once
#include <string>
#include <vector>

#include "map/choose_level.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"
#include "platform/sequence/sequence.hpp"
#include "platform/tween/tween.hpp"

namespace qe {
class Text;
class SkeletonAnimation;
class RectTransform;
}  // namespace qe

namespace quillo {

class popUpNewLevel;
class OpenGate;
class LockGate;
class ScrollRectEnsureVisible;

// The level-select map: 250 nodes along a scrolling path, the star gates, the
// map character that jumps from node to node, and the map's buttons. It sets
// the hub's map hooks while it lives.
class SelectMap final : public qe::Component {
public:
    static SelectMap* Instance;
    static constexpr float kCharLift = 110;  // the map character stands this far above a node
    static constexpr float kJumpHeight = 300;
    static constexpr float kJumpTime = 0.8f;

    qe::Ref<qe::GameObject> loseAndwin;
    qe::Ref<popUpNewLevel> popupPlayLevel;
    qe::Ref<qe::GameObject> unclick, MoreHEATH, popUpSkin;
    qe::Ref<OpenGate> openGate;
    qe::Ref<qe::Text> txtCoinGetHeathInMoreHeath, txtHeathGet_Reward_MoreHeath;
    std::vector<qe::Ref<CHooseLevel>> L_playlevel;
    std::string doneLvl = "map_node_done", _starMask = "mark_star_empty", _star = "mark_star_filled";
    int countLevel = 0;
    qe::Ref<qe::GameObject> miniCHar;
    qe::Ref<qe::SkeletonAnimation> miniCHarAnim;
    qe::Ref<qe::GameObject> contentMap;
    qe::Ref<qe::GameObject> losemanager, animEndGame;
    int level_valjump = 0;
    bool isShowGate = false;
    int val_tempHeath = 0;
    // How the map is built: node and gate templates, and the content's layers.
    std::string nodePrefab = "MapNode", gatePrefab = "MapGate";
    qe::Ref<qe::GameObject> regionLayer, pathLayer, nodeLayer;
    qe::Ref<ScrollRectEnsureVisible> ensureVisible;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void OnLevelPlayInMap();
    bool checkLOckGATE(int level);
    void unlockLevelInMap(int level);
    void CullemStar(int level);
    void checkLevelInMap(int level);
    void checkLevelInMapWithGate(int level);
    void playLevelOld(qe::GameObject* node, int level);
    void jumpminichar();
    void jumpminicharGate();
    void onMoreHeath();
    void hind();
    void PlayAnim(const std::string& name, bool loop);
    // Buttons.
    void Back();
    void OnSenceShop(int tab);
    void onSceneShopCoin();
    void BtnonMoreHeath();
    void CoinGetHeathInMoreHeath();
    void videoGetHeathInMoreHeath();
    void offMoreHeath();
    void OnpopUpSkin();
    void onSound();
    void onSoundHind();
    void onSoundBack();

    CHooseLevel* Node(int index) const;
    int NodeCount() const { return int(L_playlevel.size()); }
    // Objects drawn this frame out of those the map culls (tests, bench).
    int VisibleCount() const { return visible_; }

    static void Describe(qe::Describer<SelectMap>& d);

private:
    struct Culled {
        qe::GameObject* object;
        float x0, x1;
    };
    void Build();
    void AddCulled(qe::GameObject& go, float halfWidth);
    void SetHooks();
    void WireHubTexts();
    void OpenMoreHearts(int hearts);
    void PlaceCharacter(qe::Vec2 at);
    qe::Vec2 CharacterTarget(qe::GameObject& over) const;
    void JumpCharacter(qe::Vec2 to, std::function<void()> landed);
    void StarsThenJump(int level, bool toGate);
    qe::Sequence PopThenJump(qe::Ref<CHooseLevel> node, std::vector<CHooseLevel::StarPop> pops, float jumpAt,
                             bool toGate);
    void OfferAfterJump(int n);
    bool LoadSceneIfShipped(int index);

    std::vector<Culled> culled_;
    std::vector<CHooseLevel::StarPop> pops_;
    qe::TweenPtr jump_;
    qe::SequenceHandle stars_;
    int completeHandler_ = 0;
    int visible_ = 0;
    bool built_ = false;
};

}  // namespace quillo
