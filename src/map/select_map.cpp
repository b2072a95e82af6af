/*
 * Builds the level map, keeps just the part near the view active, and moves the map character from
 * node to node. Awake creates scenery, nodes and gates and sets the hub's hooks; Start then reads
 * the saved progress, sets up the nodes and places the character. After a win the hub calls in
 * through a hook: stars pop in a sequence, the character jumps to the next node or its gate, and
 * the landing opens a popup or clicks the gate. Preferences carry the state between scenes,
 * level_valjump and pops_ from step to step.
 */
#include "map/select_map.hpp"

#include <algorithm>
#include <cmath>

#include "elements/effect_move.hpp"
#include "map/lock_gate.hpp"
#include "map/map_layout.hpp"
#include "map/open_gate.hpp"
#include "map/pop_up_new_level.hpp"
#include "map/scroll_rect_ensure_visible.hpp"
#include "map/select_map_hint.hpp"
#include "platform/anim/animation_state.hpp"
#include "platform/anim/skeleton_animation.hpp"
#include "platform/anim/track_entry.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/resources/resources.hpp"
#include "platform/tween/tween_manager.hpp"
#include "platform/tween/tweens.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "play/canvas_manager.hpp"
#include "progress/keysave.hpp"
#include "services/api.hpp"
#include "services/audio_manager.hpp"
#include "services/event_controller.hpp"

namespace quillo {

SelectMap* SelectMap::Instance = nullptr;

namespace {
constexpr float kCullMargin = 240;  // canvas units beyond the view kept drawn (the widest node art)
constexpr float kNodeHalf = 110;
constexpr float kDotSize = 34;
constexpr float kDividerWidth = 128;

void Show(const qe::Ref<qe::GameObject>& r, bool on) {
    if (qe::GameObject* go = r.Get()) go->SetActive(on);
}
bool Active(const qe::Ref<qe::GameObject>& r) {
    qe::GameObject* go = r.Get();
    return go && go->activeInHierarchy();
}
qe::RectTransform* Rect(qe::GameObject* go) {
    return go ? go->GetComponent<qe::RectTransform>() : nullptr;
}

// Anchors in the parent's zero corner and a centred pivot make pos the middle of the new object.
// Callers that stretch it change the anchors afterwards.
qe::RectTransform* MakeRect(const std::string& name, qe::Transform* parent, qe::Vec2 pos, qe::Vec2 size) {
    qe::GameObject* go = qe::GameObject::Create(name, parent);
    auto* rt = go->AddComponent<qe::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
}
}  // namespace

void SelectMap::Describe(qe::Describer<SelectMap>& d) {
    d.Field("loseAndwin", &SelectMap::loseAndwin)
        .Field("popupPlayLevel", &SelectMap::popupPlayLevel)
        .Field("unclick", &SelectMap::unclick)
        .Field("MoreHEATH", &SelectMap::MoreHEATH)
        .Field("popUpSkin", &SelectMap::popUpSkin)
        .Field("openGate", &SelectMap::openGate)
        .Field("txtCoinGetHeathInMoreHeath", &SelectMap::txtCoinGetHeathInMoreHeath)
        .Field("txtHeathGet_Reward_MoreHeath", &SelectMap::txtHeathGet_Reward_MoreHeath)
        .Field("L_playlevel", &SelectMap::L_playlevel)
        .Field("doneLvl", &SelectMap::doneLvl)
        .Field("_starMask", &SelectMap::_starMask)
        .Field("_star", &SelectMap::_star)
        .Field("countLevel", &SelectMap::countLevel)
        .Field("miniCHar", &SelectMap::miniCHar)
        .Field("miniCHarAnim", &SelectMap::miniCHarAnim)
        .Field("contentMap", &SelectMap::contentMap)
        .Field("losemanager", &SelectMap::losemanager)
        .Field("animEndGame", &SelectMap::animEndGame)
        .Field("level_valjump", &SelectMap::level_valjump)
        .Field("isShowGate", &SelectMap::isShowGate)
        .Field("val_tempHeath", &SelectMap::val_tempHeath)
        .Field("nodePrefab", &SelectMap::nodePrefab)
        .Field("gatePrefab", &SelectMap::gatePrefab)
        .Field("regionLayer", &SelectMap::regionLayer)
        .Field("pathLayer", &SelectMap::pathLayer)
        .Field("nodeLayer", &SelectMap::nodeLayer)
        .Field("ensureVisible", &SelectMap::ensureVisible)
        .Op("OnLevelPlayInMap", &SelectMap::OnLevelPlayInMap)
        .Op("checkLOckGATE", &SelectMap::checkLOckGATE)
        .Op("unlockLevelInMap", &SelectMap::unlockLevelInMap)
        .Op("CullemStar", &SelectMap::CullemStar)
        .Op("checkLevelInMap", &SelectMap::checkLevelInMap)
        .Op("checkLevelInMapWithGate", &SelectMap::checkLevelInMapWithGate)
        .Op("onMoreHeath", &SelectMap::onMoreHeath)
        .Op("hind", &SelectMap::hind)
        .Op("Back", &SelectMap::Back)
        .Op("OnSenceShop", &SelectMap::OnSenceShop)
        .Op("onSceneShopCoin", &SelectMap::onSceneShopCoin)
        .Op("BtnonMoreHeath", &SelectMap::BtnonMoreHeath)
        .Op("CoinGetHeathInMoreHeath", &SelectMap::CoinGetHeathInMoreHeath)
        .Op("videoGetHeathInMoreHeath", &SelectMap::videoGetHeathInMoreHeath)
        .Op("offMoreHeath", &SelectMap::offMoreHeath)
        .Op("OnpopUpSkin", &SelectMap::OnpopUpSkin)
        .Op("onSound", &SelectMap::onSound)
        .Op("onSoundHind", &SelectMap::onSoundHind)
        .Op("onSoundBack", &SelectMap::onSoundBack);
}
QE_REGISTER_COMPONENT(SelectMap, "SelectMap");

// ---- building ----

void SelectMap::Awake() {
    // The first map to wake owns Instance; a second one leaves with nothing built and no hooks
    // set. Build comes before SetHooks because the hooks look up the nodes and gates it creates.
    if (!Instance) Instance = this;
    if (Instance != this) return;
    Build();
    SetHooks();
    WireHubTexts();
}

void SelectMap::WireHubTexts() {
    // The more-hearts popup is a prefab of its own: the hub's texts in it are
    // found by their place in it.
    CanvasManager* hub = CanvasManager::Instance;
    qe::GameObject* popup = MoreHEATH.Get();
    if (!popup) return;
    auto find = [popup](const char* path) -> qe::Text* {
        qe::Transform* t = popup->transform().Find(path);
        qe::Text* text = t ? t->gameObject().GetComponent<qe::Text>() : nullptr;
        if (!text) qe::LogError(std::string("SelectMap: the more-hearts popup has no text ") + path);
        return text;
    };
    if (hub && !hub->txtHeathInMoreHeath) hub->txtHeathInMoreHeath.Reset(find("Panel/Hearts/Count"));
    if (hub && !hub->txtTimeGetHeathInMoreHeath) hub->txtTimeGetHeathInMoreHeath.Reset(find("Panel/Time"));
    if (hub && !hub->txtTimeGetHeath) hub->txtTimeGetHeath.Reset(find("Panel/Badge/TimeSmall"));
    if (!txtCoinGetHeathInMoreHeath) txtCoinGetHeathInMoreHeath.Reset(find("Panel/Coins/Price"));
    if (!txtHeathGet_Reward_MoreHeath) txtHeathGet_Reward_MoreHeath.Reset(find("Panel/Video/Amount"));
}

void SelectMap::OnDestroy() {
    // A duplicate map must not clear the hooks of the one in charge. They are reached through a
    // static accessor and can outlive the map.
    if (Instance != this) return;
    Instance = nullptr;
    auto& h = CanvasManager::hooks();
    h.openMoreHearts = nullptr;
    h.unlockLevelInMap = nullptr;
    h.gateOpen = nullptr;
    h.mapMoveOn = nullptr;
    h.mapAfterWin = nullptr;
    h.popupShowsStars = nullptr;
    h.popupSetReplay = nullptr;
    h.popupSetNext = nullptr;
}

// The lambdas capture nothing and look up Instance at each call, so a late call finds null instead
// of a destroyed map.
void SelectMap::SetHooks() {
    auto& h = CanvasManager::hooks();
    h.openMoreHearts = [] {
        if (Instance) Instance->onMoreHeath();
    };
    h.unlockLevelInMap = [](int level) {
        if (Instance) Instance->unlockLevelInMap(level);
    };
    h.gateOpen = [](int level) { return !Instance || Instance->checkLOckGATE(level); };
    // level is the one just finished, not the destination: the jump goes to level + 1.
    h.mapMoveOn = [](int level, bool toGate) {
        if (!Instance) return;
        if (toGate)
            Instance->checkLevelInMapWithGate(level);
        else
            Instance->checkLevelInMap(level);
    };
    // After a win: the won node's new stars pop, then the character moves on.
    h.mapAfterWin = [](int level, bool toGate) {
        if (!Instance) return;
        if (toGate)
            Instance->checkLevelInMapWithGate(level);
        else
            Instance->checkLevelInMap(level);
    };
    h.popupShowsStars = [](int n) {
        if (Instance && Instance->popupPlayLevel) Instance->popupPlayLevel->showStar(n);
    };
    h.popupSetReplay = [](bool v) {
        if (Instance && Instance->popupPlayLevel) Instance->popupPlayLevel->setReplay = v;
    };
    h.popupSetNext = [](bool v) {
        if (Instance && Instance->popupPlayLevel) Instance->popupPlayLevel->setNEXTlEVEL = v;
    };
}

// The span is computed once from the position at the time of the call, so the object has to be
// placed first. A node at x 500 with a half width of 110 covers 390 to 610.
void SelectMap::AddCulled(qe::GameObject& go, float halfWidth) {
    const float x = Rect(&go) ? Rect(&go)->anchoredPosition.x : 0;
    culled_.push_back({&go, x - halfWidth, x + halfWidth});
}

void SelectMap::Build() {
    if (built_) return;
    // Set before the content check, so a map without content is reported once and not tried again.
    built_ = true;
    qe::GameObject* content = contentMap.Get();
    if (!content) {
        qe::LogError("SelectMap: no map content; the map stays empty");
        return;
    }
    qe::Transform* regions = regionLayer ? &regionLayer->transform() : &content->transform();
    qe::Transform* path = pathLayer ? &pathLayer->transform() : &content->transform();
    qe::Transform* nodes = nodeLayer ? &nodeLayer->transform() : &content->transform();
    const int total = Keysave::totalLevel;
    const float width = MapLayout::ContentWidth(total);
    if (qe::RectTransform* rt = Rect(content)) rt->sizeDelta.x = width;
    const float height = Rect(content) ? Rect(content)->rectSize().y : 1920;
    // The end marker sits as far from the content's right edge as the start marker from its left.
    if (ScrollRectEnsureVisible* ev = ensureVisible.Get())
        if (qe::RectTransform* a = Rect(ev->a.Get()))
            if (qe::RectTransform* b = Rect(ev->b.Get()))
                b->anchoredPosition.x = width - a->anchoredPosition.x;

    // Backgrounds: each tile shows the picture of the levels under it.
    for (float x = 0; x < width; x += MapLayout::kRegionWidth) {
        const int bg = MapLayout::BackgroundAt(x + MapLayout::kRegionWidth * 0.5f);
        qe::RectTransform* rt =
            MakeRect("Region" + std::to_string(int(x / MapLayout::kRegionWidth)), regions,
                     {x + MapLayout::kRegionWidth * 0.5f, 0}, {MapLayout::kRegionWidth, height});
        rt->anchorMin = {0, 0};
        rt->anchorMax = {0, 1};
        // The anchors now span the parent's height, so 0 in y means exactly that height; the
        // height given to MakeRect would be added on top of it.
        rt->sizeDelta = {MapLayout::kRegionWidth + 2, 0};  // a pixel of overlap: no seams while scrolling
        auto* img = rt->gameObject().AddComponent<qe::Image>();
        img->sprite = "bg" + std::to_string(bg);
        img->raycastTarget = false;
        AddCulled(rt->gameObject(), MapLayout::kRegionWidth * 0.5f);
    }
    // Where the scenery changes, a rock column hides the seam between the two pictures.
    for (float x = MapLayout::kRegionWidth; x < width; x += MapLayout::kRegionWidth) {
        const float half = MapLayout::kRegionWidth * 0.5f;
        // x is the boundary of two tiles, and the two samples are their centres. With tiles 1000
        // wide, the boundary at 2000 compares 1500 with 2500.
        if (MapLayout::BackgroundAt(x - half) == MapLayout::BackgroundAt(x + half)) continue;
        qe::RectTransform* rt = MakeRect("RegionEdge", regions, {x, 0}, {kDividerWidth, 0});
        rt->anchorMin = {0, 0};
        rt->anchorMax = {0, 1};
        auto* img = rt->gameObject().AddComponent<qe::Image>();
        img->sprite = "map_region_divider";
        img->raycastTarget = false;
        AddCulled(rt->gameObject(), kDividerWidth * 0.5f);
    }
    // The trail between nodes.
    for (int i = 0; i + 1 < total; ++i) {
        const qe::Vec2 a = MapLayout::NodePosition(i), b = MapLayout::NodePosition(i + 1);
        for (int k = 1; k <= 2; ++k) {
            // Two dots split the way into thirds: between nodes at x 0 and 300 they fall at 100
            // and 200.
            const float t = float(k) / 3.0f;
            qe::RectTransform* rt =
                MakeRect("Dot", path, {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}, {kDotSize, kDotSize});
            auto* img = rt->gameObject().AddComponent<qe::Image>();
            img->sprite = "map_path_dot";
            img->raycastTarget = false;
            AddCulled(rt->gameObject(), kDotSize);
        }
    }
    // The nodes, in level order.
    L_playlevel.clear();
    for (int i = 0; i < total; ++i) {
        qe::GameObject* go = qe::Resources::Instantiate(nodePrefab, nodes);
        auto* node = go ? go->GetComponent<CHooseLevel>() : nullptr;
        if (!node) {
            qe::LogError("SelectMap: node template \"" + nodePrefab + "\" did not build; the map has " +
                         std::to_string(i) + " nodes");
            if (go) qe::Destroy(go);
            // Stopping, rather than skipping one node, keeps the index in L_playlevel equal to the
            // level, which Node relies on. OnLevelPlayInMap clamps to what was built.
            break;
        }
        go->name = "Node" + std::to_string(i);
        if (qe::RectTransform* rt = Rect(go)) rt->anchoredPosition = MapLayout::NodePosition(i);
        node->LEVEL = i;
        L_playlevel.emplace_back(node);
        AddCulled(*go, kNodeHalf);
    }
    // Gates stand in front of their nodes.
    for (const MapLayout::Gate& g : MapLayout::Gates()) {
        CHooseLevel* node = Node(g.level);
        if (!node) continue;
        qe::GameObject* go = qe::Resources::Instantiate(gatePrefab, nodes);
        auto* gate = go ? go->GetComponent<LockGate>() : nullptr;
        if (!gate) {
            qe::LogError("SelectMap: gate template \"" + gatePrefab + "\" did not build; level " +
                         std::to_string(g.level + 1) + " stays open");
            if (go) qe::Destroy(go);
            continue;
        }
        go->name = "Gate" + std::to_string(g.level);
        if (qe::RectTransform* rt = Rect(go)) rt->anchoredPosition = MapLayout::GatePosition(g.level);
        gate->countStarUnlock = g.stars;
        // This link is what makes a level gated: checkLOckGATE takes a node without it as open and
        // ignores the saved flag.
        node->lockGate.Reset(gate);
        AddCulled(*go, kNodeHalf);
    }
    // The map character is drawn over the nodes.
    if (qe::GameObject* c = miniCHar.Get()) c->transform().SetAsLastSibling();
    std::sort(culled_.begin(), culled_.end(), [](const Culled& a, const Culled& b) { return a.x0 < b.x0; });
}

void SelectMap::LateUpdate() {
    // Only what the view shows stays active: the canvas then walks and draws
    // a dozen nodes instead of all of them.
    qe::RectTransform* content = Rect(contentMap.Get());
    qe::RectTransform* view =
        content && content->gameObject().transform().parent()
            ? content->gameObject().transform().parent()->gameObject().GetComponent<qe::RectTransform>()
            : nullptr;
    if (!content || !view) return;
    // Scrolling right makes the content's x negative. With x at -1000, a view 1080 wide and a
    // margin of 240, the kept span is 760 to 2320.
    const float left = -content->anchoredPosition.x - kCullMargin;
    const float right = left + view->rectSize().x + 2 * kCullMargin;
    int shown = 0;
    for (const Culled& c : culled_) {
        const bool on = c.x1 >= left && c.x0 <= right;
        // Culling owns the active flag of the listed objects: a node in view that other code hides
        // comes back on the next pass. Objects already in the right state are not switched.
        if (c.object->activeSelf() != on) c.object->SetActive(on);
        shown += on;
    }
    visible_ = shown;
}

// Null for an index outside the map as well as for an empty reference, so callers may pass level +
// 1 without testing for the last level first.
CHooseLevel* SelectMap::Node(int index) const {
    if (index < 0 || index >= int(L_playlevel.size())) return nullptr;
    return L_playlevel[size_t(index)].Get();
}

// ---- life ----

void SelectMap::OnEnable() {
    Show(loseAndwin, true);
    qe::SkeletonAnimation* anim = miniCHarAnim.Get();
    if (!anim || !anim->state()) return;
    qe::AnimationState* state = anim->state();
    // OnEnable can run again; without the removal, handlers would pile up and one finished idle
    // would restart the animation several times.
    if (completeHandler_) state->onComplete.Remove(completeHandler_);
    qe::Ref<qe::SkeletonAnimation> ref(anim);
    completeHandler_ = state->onComplete.Add([ref](qe::TrackEntry* e) {
        qe::SkeletonAnimation* a = ref.Get();
        // A finished idle starts free_style with idle queued behind it on the same track, so the
        // two alternate. The name test ignores the end of free_style, leaving the queued idle to
        // take over.
        if (!a || !e || e->animationName() != "idle") return;
        a->state()->SetAnimation(0, "free_style", true);
        a->state()->AddAnimation(0, "idle", true, 0);
    });
}

void SelectMap::Start() {
    if (Instance != this) return;
    // The map character wears the hero's chosen outfit.
    if (qe::SkeletonAnimation* anim = miniCHarAnim.Get()) {
        const int skin = qe::Prefs::GetInt(Keysave::SkinKey(0), 0);
        if (!anim->SetSkin("Skin" + std::to_string(skin))) anim->SetSkin("Skin0");
    }
    OnLevelPlayInMap();
    if (qe::Text* t = txtHeathGet_Reward_MoreHeath.Get())
        t->SetText("x" + std::to_string(Keysave::HeathGet_Reward_MoreHeath));
    // A key not yet saved and a stored 0 read alike, so a character standing on node 0 takes the
    // first-level route too. Other nodes get playStart, after OnLevelPlayInMap has set them up.
    const int here = qe::Prefs::GetInt(Keysave::LevelHere, 0);
    if (here != 0) {
        if (CHooseLevel* node = Node(here)) node->playStart();
    } else if (CanvasManager* hub = CanvasManager::Instance) {
        // A new player goes straight into the first level.
        hub->btnstartLevel0();
        hub->indexlevel = 0;
    }
}

void SelectMap::PlayAnim(const std::string& name, bool loop) {
    if (qe::SkeletonAnimation* a = miniCHarAnim.Get())
        if (a->state()) a->state()->SetAnimation(0, name, loop);
}

qe::Vec2 SelectMap::CharacterTarget(qe::GameObject& over) const {
    qe::RectTransform* rt = Rect(&over);
    const qe::Vec2 p = rt ? rt->anchoredPosition : qe::Vec2{};
    return {p.x, p.y + kCharLift};
}

void SelectMap::PlaceCharacter(qe::Vec2 at) {
    if (qe::RectTransform* rt = Rect(miniCHar.Get())) rt->anchoredPosition = at;
}

void SelectMap::OnLevelPlayInMap() {
    countLevel = qe::Prefs::GetInt(Keysave::level, 0);
    // Progress equal to the level count has no node of its own, so the last node is used: with 50
    // levels, 7 gives 7 and 50 gives 49.
    int levelMax = countLevel < Keysave::totalLevel ? countLevel : countLevel - 1;
    if (CanvasManager::Instance && CanvasManager::Instance->IsModeTest) levelMax = Keysave::totalLevel - 1;
    if (levelMax < 0 || levelMax >= NodeCount()) {
        qe::Log("SelectMap: \"Level\" " + std::to_string(countLevel) +
                " is outside the map; showing what fits");
        // With no nodes the upper bound would be -1, below the lower one, which std::clamp does
        // not allow; max keeps it at 0, and Node(0) is then null.
        levelMax = std::clamp(levelMax, 0, std::max(0, NodeCount() - 1));
    }
    for (int i = 0; i <= levelMax; ++i)
        if (CHooseLevel* node = Node(i)) node->setLEVEL(i, levelMax, doneLvl, _starMask, _star);
    CHooseLevel* last = Node(levelMax);
    // With the way open the character stands on the saved node, held to levelMax: 12 saved with 9
    // reachable gives 9. A shut gate at levelMax overrides the saved node, and the character waits
    // there.
    if (checkLOckGATE(levelMax)) {
        const int here = std::clamp(qe::Prefs::GetInt(Keysave::LevelHere, 0), 0, levelMax);
        if (CHooseLevel* node = Node(here)) PlaceCharacter(CharacterTarget(node->gameObject()));
    } else if (last && last->lockGate) {
        PlaceCharacter(CharacterTarget(last->lockGate->gameObject()));
    }
    PlayAnim("idle", true);
    // Scrolls at once, without a tween, and follows the placement because it measures the
    // character's position.
    if (ScrollRectEnsureVisible* ev = ensureVisible.Get())
        if (qe::GameObject* c = miniCHar.Get()) ev->setTran(*c);
}

// True means open. Levels past the end, nodes without a gate and nodes that were not built all
// pass; for the rest, the flag saved under the level's UnlockGate key has to be 1.
bool SelectMap::checkLOckGATE(int level) {
    if (level >= Keysave::totalLevel) return true;
    CHooseLevel* node = Node(level);
    if (!node || !node->lockGate) return true;
    return qe::Prefs::GetInt(Keysave::UnlockGate(level), 0) == 1;
}

void SelectMap::unlockLevelInMap(int level) {
    countLevel = qe::Prefs::GetInt(Keysave::level, 0);
    if (level < Keysave::totalLevel) {
        if (CHooseLevel* node = Node(level)) node->setLEVEL(level, countLevel, doneLvl, _starMask, _star);
        return;
    }
    Show(unclick, false);
    Show(loseAndwin, true);
}

// ---- moving on ----

void SelectMap::JumpCharacter(qe::Vec2 to, std::function<void()> landed) {
    qe::RectTransform* rt = Rect(miniCHar.Get());
    // With no character to move, the landing step runs straight away, so that what waits for it
    // still happens.
    if (!rt) {
        if (landed) landed();
        return;
    }
    // Ends the earlier jump before the position is read: the new one starts where the character
    // is, and no two tweens write its position.
    if (jump_) jump_->Kill(false);
    const qe::Vec2 from = rt->anchoredPosition;
    qe::Ref<qe::RectTransform> ref(rt);
    jump_ = qe::Tweens::Value(rt, 0, 1, kJumpTime, [ref, from, to](float t) {
        // The last term is a parabola on top of the straight line: 0 at both ends and the full
        // kJumpHeight at t = 0.5. With a height of 100, t = 0.25 adds 75.
        if (qe::RectTransform* r = ref.Get())
            r->anchoredPosition = {from.x + (to.x - from.x) * t,
                                   from.y + (to.y - from.y) * t + 4 * kJumpHeight * t * (1 - t)};
    });
    jump_->OnComplete(std::move(landed));
}

// The level starts on landing, not when this is called. unclick is shown for the length of the
// jump and hidden by the landing step.
void SelectMap::playLevelOld(qe::GameObject* node, int level) {
    if (!node) return;
    Show(unclick, true);
    if (ScrollRectEnsureVisible* ev = ensureVisible.Get()) ev->setTranMove(*node);
    PlayAnim("idle", false);
    // Saved before the jump, so a map left halfway reopens with the destination as the saved node.
    qe::Prefs::SetInt(Keysave::LevelHere, level);
    qe::Ref<SelectMap> self(this);
    JumpCharacter(CharacterTarget(*node), [self, level] {
        SelectMap* map = self.Get();
        if (!map) return;
        if (CanvasManager* hub = CanvasManager::Instance) hub->PlayLevelInSelectMap(level);
        Show(map->unclick, false);
    });
}

// Uses the countLevel already held, while checkLevelInMap reads it from the preferences first.
void SelectMap::CullemStar(int level) {
    level_valjump = level;
    StarsThenJump(level, false);
}

void SelectMap::checkLevelInMap(int level) {
    level_valjump = level;
    countLevel = qe::Prefs::GetInt(Keysave::level, 0);
    StarsThenJump(level, false);
}

// Differs from checkLevelInMap in where the jump ends: at the next node's gate, if it has one.
void SelectMap::checkLevelInMapWithGate(int level) {
    level_valjump = level;
    countLevel = qe::Prefs::GetInt(Keysave::level, 0);
    StarsThenJump(level, true);
}

void SelectMap::StarsThenJump(int level, bool toGate) {
    CHooseLevel* node = Node(level);
    // A false result ends the move here, without a jump. Otherwise pops_ lists the stars to pop,
    // and the node's timeshowStar is the time of the jump.
    if (!node || !node->setIconDoneAnim(countLevel, doneLvl, _starMask, _star, pops_)) return;
    // Two sequences running side by side would each make the character jump.
    StopSequence(stars_);
    stars_ = StartSequence(PopThenJump(qe::Ref<CHooseLevel>(node), pops_, node->timeshowStar, toGate));
}

// Delays count from the start of the sequence, so each wait is the difference to the time already
// spent: pops at 0.3 and 0.8 with jumpAt 1.5 wait 0.3, 0.5 and 0.7. The list has to be in rising
// order of delay. It is taken by value because pops_ may be refilled while the sequence is
// suspended.
qe::Sequence SelectMap::PopThenJump(qe::Ref<CHooseLevel> node, std::vector<CHooseLevel::StarPop> pops,
                                    float jumpAt, bool toGate) {
    float t = 0;
    for (const CHooseLevel::StarPop& p : pops) {
        co_await qe::WaitSeconds(p.delay - t);
        t = p.delay;
        if (CHooseLevel* n = node.Get()) n->PopStar(p.slot);
    }
    co_await qe::WaitSeconds(jumpAt - t);
    if (toGate)
        jumpminicharGate();
    else
        jumpminichar();
}

void SelectMap::OfferAfterJump(int n) {
    CanvasManager* hub = CanvasManager::Instance;
    // The popup offers the node the character stands on. After a win the hub
    // is there already; after a gate opened from a fresh map it is not.
    if (hub) hub->indexlevel = n;
    Show(unclick, false);
    // Without hearts no level is offered: the way on ends in the more-hearts popup, as a tap does.
    if (hub && hub->heath <= 0) {
        onMoreHeath();
        return;
    }
    if (hub) hub->checkRate();
    if (popUpNewLevel* popup = popupPlayLevel.Get()) {
        // The stars go in before the popup is activated, so they are set when its OnEnable runs.
        popup->showStar(qe::Prefs::GetInt(Keysave::StarGetInlevel(n), 0));
        popup->gameObject().SetActive(true);
    }
    Show(unclick, false);
    // With the hub's setRate on or the skin popup open, the level popup gives way and is switched
    // off again.
    if ((hub && hub->setRate) || Active(popUpSkin))
        if (popUpNewLevel* popup = popupPlayLevel.Get()) popup->gameObject().SetActive(false);
}

void SelectMap::jumpminichar() {
    // level_valjump holds the finished level: after index 4 the character goes to node 5.
    const int n = level_valjump + 1;
    CHooseLevel* node = Node(n);
    if (!node) return;  // past the last node
    if (ScrollRectEnsureVisible* ev = ensureVisible.Get()) ev->setTranMove(node->gameObject());
    PlayAnim("idle", true);
    qe::Prefs::SetInt(Keysave::LevelHere, n);
    qe::Ref<SelectMap> self(this);
    JumpCharacter(CharacterTarget(node->gameObject()), [self, n] {
        if (SelectMap* map = self.Get()) map->OfferAfterJump(n);
    });
}

void SelectMap::jumpminicharGate() {
    const int n = level_valjump + 1;
    CHooseLevel* node = Node(n);
    if (!node) return;
    LockGate* gate = node->lockGate.Get();
    // A node without a gate gets the ordinary jump, level popup included.
    if (!gate) {
        jumpminichar();
        return;
    }
    // Keeps OnpopUpSkin from opening its popup until the character has landed at the gate.
    isShowGate = true;
    if (ScrollRectEnsureVisible* ev = ensureVisible.Get()) ev->setTranMove(gate->gameObject());
    PlayAnim("idle", true);
    // The gated level is saved although the character stops at the gate. While that gate is shut
    // and the level is the highest, OnLevelPlayInMap puts it back there.
    qe::Prefs::SetInt(Keysave::LevelHere, n);
    qe::Ref<SelectMap> self(this);
    qe::Ref<LockGate> gateRef(gate);
    JumpCharacter(CharacterTarget(gate->gameObject()), [self, gateRef] {
        if (LockGate* g = gateRef.Get()) g->click();
        if (SelectMap* map = self.Get()) map->isShowGate = false;
    });
}

// ---- more hearts ----

void SelectMap::OpenMoreHearts(int h) {
    Show(MoreHEATH, true);
    // The purchase fills the hearts up to the limit: with a limit of 5, none left and 100 coins
    // each, 5 hearts cost 500. The buy button charges by this stored value, so it matches the
    // price shown.
    val_tempHeath = Keysave::limit_Heath_InMoreHeath - h;
    if (qe::Text* t = txtCoinGetHeathInMoreHeath.Get())
        t->SetText(std::to_string(Keysave::CoinGetHeathInMoreHeath * val_tempHeath));
    CanvasManager* hub = CanvasManager::Instance;
    qe::GameObject* lose = losemanager ? losemanager.Get() : (hub ? hub->LosePopup.Get() : nullptr);
    // A lose popup still open is closed here, and the hub's nextlevelInWin runs in that case
    // alone, not whenever hearts are offered.
    if (lose && lose->activeSelf()) {
        lose->SetActive(false);
        if (hub) hub->nextlevelInWin();
        Show(animEndGame, false);
    }
}

void SelectMap::onMoreHeath() {
    const int h = qe::Prefs::GetInt(Keysave::heath, 0);
    if (h <= 0)
        OpenMoreHearts(h);
    else
        Show(MoreHEATH, false);
}

// Unlike onMoreHeath, this leaves the popup as it is between the bounds: with a limit of 5, 0
// hearts opens it, 5 closes it and 3 changes nothing.
void SelectMap::BtnonMoreHeath() {
    const int h = qe::Prefs::GetInt(Keysave::heath, 0);
    if (h <= 0)
        OpenMoreHearts(h);
    else if (h >= Keysave::limit_Heath_InMoreHeath)
        Show(MoreHEATH, false);
}

void SelectMap::CoinGetHeathInMoreHeath() {
    CanvasManager* hub = CanvasManager::Instance;
    if (!hub || val_tempHeath <= 0) return;
    const int price = Keysave::CoinGetHeathInMoreHeath * val_tempHeath;
    // The balance is checked before hearts or coins change, so a refusal costs nothing. Exactly
    // the price is enough.
    if (qe::Prefs::GetInt(Keysave::coin, 0) < price) {
        qe::Log("more hearts: " + std::to_string(price) + " coins needed, " +
                std::to_string(qe::Prefs::GetInt(Keysave::coin, 0)) + " owned");
        if (AudioManager* audio = AudioManager::Instance) audio->PlaySound(audio->soundBtnBuyError);
        Show(MoreHEATH, false);
        return;
    }
    // Lives to the end of the function, so the heart and coin changes fall in one group.
    qe::Prefs::Group purchase;
    hub->SetHeath(val_tempHeath);
    hub->SetCoin(-price);
}

void SelectMap::videoGetHeathInMoreHeath() {
    if (!API::Instance) {
        qe::Log("more hearts: no ads facade, no video to watch");
        return;
    }
    API::Instance->ShowVideo([] {
        // The hub is looked up when the callback runs, as the scene may have changed by then. The
        // claim event is sent even without a hub.
        if (CanvasManager* hub = CanvasManager::Instance) hub->SetHeath(Keysave::HeathGet_Reward_MoreHeath);
        EventController::VIDEO_CLAIM_HEART();
    });
}

void SelectMap::offMoreHeath() {
    Show(MoreHEATH, false);
}

// ---- other buttons ----

bool SelectMap::LoadSceneIfShipped(int index) {
    if (!qe::Resources::Exists("Scenes/" + std::to_string(index))) {
        qe::Log("SelectMap: scene " + std::to_string(index) + " is not in this build; staying on the map");
        return false;
    }
    qe::SceneManager::LoadSceneAsync(index);
    return true;
}

// checkTimeOut and reCoin run before the load is requested, and also when scene 1 turns out to be
// absent.
void SelectMap::Back() {
    if (CanvasManager* hub = CanvasManager::Instance) hub->checkTimeOut();
    if (EffectMove::Instance) EffectMove::Instance->reCoin();
    LoadSceneIfShipped(1);
}

void SelectMap::OnSenceShop(int tab) {
    // Tested ahead of LoadSceneIfShipped, so that without this scene neither the hub nor the
    // preferences are touched.
    if (!qe::Resources::Exists("Scenes/2")) {
        qe::Log("SelectMap: scene 2 is not in this build; staying on the map");
        return;
    }
    if (CanvasManager* hub = CanvasManager::Instance) hub->checkTimeOut();
    if (EffectMove::Instance) EffectMove::Instance->reCoin();
    {
        // The inner braces end the group before the scene is requested, so both values are set by
        // the time it loads.
        qe::Prefs::Group leave;
        qe::Prefs::SetInt(Keysave::sceneBack, 3);
        qe::Prefs::SetInt(Keysave::indextabShop, tab);
    }
    LoadSceneIfShipped(2);
    if (EventController* ev = EventController::Instance)
        ev->LogShow_Shopping(qe::Prefs::GetInt(Keysave::LevelHere, 0), qe::Prefs::GetInt(Keysave::heath, 0),
                             qe::Prefs::GetInt(Keysave::coin, 0), qe::Prefs::GetInt(Keysave::walletstar, 0),
                             "Select_Map");
}

void SelectMap::onSceneShopCoin() {
    OnSenceShop(1);
}

void SelectMap::OnpopUpSkin() {
    // Refused during a jump to a gate. Once open, this popup in turn makes OfferAfterJump keep the
    // level popup closed.
    if (isShowGate || !popUpSkin) return;
    Show(popUpSkin, true);
    if (EventController* ev = EventController::Instance)
        ev->LogShow_Use_Clothes(qe::Prefs::GetInt(Keysave::level, 0),
                                qe::Prefs::GetInt(Keysave::walletstar, 0),
                                qe::Prefs::GetInt(Keysave::heath, 0), qe::Prefs::GetInt(Keysave::coin, 0));
}

void SelectMap::hind() {
    if (SelectMapHint* h = SelectMapHint::Instance) h->hind();
}

// Like the two handlers below, this stays silent when there is no audio manager.
void SelectMap::onSound() {
    if (AudioManager* a = AudioManager::Instance) a->PlaySound(a->soundBtnChoice);
}
void SelectMap::onSoundHind() {
    if (AudioManager* a = AudioManager::Instance) a->PlaySound(a->soundButtonHind);
}
void SelectMap::onSoundBack() {
    if (AudioManager* a = AudioManager::Instance) a->PlaySound(a->soundBtnBack);
}

}  // namespace quillo
