#include "platform/physics/collision_matrix.hpp"

#include <charconv>

#include "platform/core/log.hpp"

namespace qe {

// The "physics" section of settings.json:
//
//   "layerNames":       { "Default": 0, "Ground": 8, "PulledPin": 14, ... }
//   "collidesOnlyWith": { "PulledPin": [], "DeadFigure": ["Default", "Ground"] }
//   "triggersOnlyWith": { "Droplet": ["Reactor"] }
//   "ignore":           [ ["Character", "HotStone"] ]
//
// Layers are named through layerNames or written as numbers ("14" or 14).
// A layer not listed in collidesOnlyWith collides with every layer. A listed
// layer collides only with the layers of its list, so one side of a pair is
// enough to rule it out. triggersOnlyWith narrows what the trigger fixtures of
// a layer pair with (solid fixtures keep collidesOnlyWith). ignore removes
// single pairs. Without any of these keys the built-in defaults below apply.

namespace {
constexpr uint32_t kAll = 0xFFFFFFFFu;
uint32_t Bit(int layer) { return 1u << unsigned(layer & 31); }
}  // namespace

CollisionMatrix::CollisionMatrix() {
    solid_.fill(kAll);
    trigger_.fill(kAll);
    names_[0] = "Default";
}

CollisionMatrix CollisionMatrix::Defaults() {
    CollisionMatrix m;
    m.names_[4] = "Water";
    m.names_[5] = "LiquidSensor";
    m.names_[6] = "DeepWater";
    m.names_[8] = "Ground";
    m.names_[9] = "Character";
    m.names_[13] = "Lava";
    m.names_[14] = "PulledPin";
    m.names_[16] = "DeadFigure";
    m.names_[19] = "CooledStone";
    m.names_[20] = "HotStone";
    // The same matrix as the shipped settings, so a broken settings file
    // still plays by the game's rules.
    // A pulled pin slides out through everything.
    m.solid_[14] = m.trigger_[14] = 0;
    // A dead figure (or a turned lava droplet) only rests on the ground;
    // terrain on the default layer counts as ground. Deep water still sees it.
    m.solid_[16] = m.trigger_[16] = Bit(0) | Bit(8) | Bit(6);
    // Stones land on the ground, stop characters, hold liquids and pile up on
    // each other; a turned droplet's leftover sensor pairs with nothing.
    const uint32_t stone = Bit(0) | Bit(8) | Bit(9) | Bit(4) | Bit(13) | Bit(19) | Bit(20);
    m.solid_[19] = m.solid_[20] = stone;
    m.trigger_[19] = m.trigger_[20] = 0;
    // Droplet sensors pair only with what they react to (water: lava; lava:
    // hot stone and figures), never with each other.
    m.trigger_[4] = Bit(13);
    m.trigger_[13] = Bit(9) | Bit(20);
    // Liquid areas and sound sensors see droplet bodies; deep water sees figures.
    m.solid_[5] = 0;
    m.trigger_[5] = Bit(4) | Bit(13);
    m.solid_[6] = 0;
    m.trigger_[6] = Bit(9) | Bit(16);
    return m;
}

int CollisionMatrix::LayerIndex(std::string_view name) const {
    for (int i = 0; i < kLayers; ++i)
        if (!names_[size_t(i)].empty() && names_[size_t(i)] == name) return i;
    int n = -1;
    auto [p, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
    if (ec == std::errc() && p == name.data() + name.size() && n >= 0 && n < kLayers) return n;
    return -1;
}

const std::string& CollisionMatrix::LayerName(int layer) const { return names_[size_t(layer & 31)]; }

void CollisionMatrix::SetCollides(int a, int b, bool on) {
    for (auto* masks : {&solid_, &trigger_}) {
        if (on) {
            (*masks)[size_t(a & 31)] |= Bit(b);
            (*masks)[size_t(b & 31)] |= Bit(a);
        } else {
            (*masks)[size_t(a & 31)] &= ~Bit(b);
            (*masks)[size_t(b & 31)] &= ~Bit(a);
        }
    }
}

void CollisionMatrix::Load(const nlohmann::json& section) {
    *this = Defaults();
    if (!section.is_object()) {
        LogError("physics settings: expected an object, using the default collision matrix");
        return;
    }
    auto layerOf = [this](const nlohmann::json& j, const char* where) {
        int l = -1;
        if (j.is_number_integer()) l = j.get<int>();
        else if (j.is_string()) l = LayerIndex(j.get<std::string>());
        if (l < 0 || l >= kLayers) LogError(std::string("physics settings: ") + where + ": unknown layer " + j.dump());
        return l < kLayers ? l : -1;
    };

    if (auto it = section.find("layerNames"); it != section.end()) {
        if (!it->is_object()) {
            LogError("physics settings: layerNames must map names to layer numbers");
        } else {
            for (auto n = it->begin(); n != it->end(); ++n) {
                if (!n->is_number_integer() || n->get<int>() < 0 || n->get<int>() >= kLayers) {
                    LogError("physics settings: layerNames." + n.key() + " must be a layer number 0..31");
                    continue;
                }
                names_[size_t(n->get<int>())] = n.key();
            }
        }
    }

    const bool custom = section.contains("collidesOnlyWith") || section.contains("triggersOnlyWith") ||
                        section.contains("ignore");
    if (!custom) return;
    solid_.fill(kAll);
    trigger_.fill(kAll);

    auto readLists = [&](const char* key, bool solidToo) {
        auto it = section.find(key);
        if (it == section.end()) return;
        if (!it->is_object()) {
            LogError(std::string("physics settings: ") + key + " must map layers to lists of layers");
            return;
        }
        for (auto e = it->begin(); e != it->end(); ++e) {
            int l = LayerIndex(e.key());
            if (l < 0) {
                LogError(std::string("physics settings: ") + key + ": unknown layer \"" + e.key() + "\"");
                continue;
            }
            if (!e->is_array()) {
                LogError(std::string("physics settings: ") + key + "." + e.key() + " must be a list");
                continue;
            }
            uint32_t mask = 0;
            for (auto& other : *e)
                if (int o = layerOf(other, key); o >= 0) mask |= Bit(o);
            if (solidToo) solid_[size_t(l)] = mask;
            trigger_[size_t(l)] = mask;
        }
    };
    readLists("collidesOnlyWith", true);
    readLists("triggersOnlyWith", false);

    if (auto it = section.find("ignore"); it != section.end()) {
        if (!it->is_array()) {
            LogError("physics settings: ignore must be a list of layer pairs");
        } else {
            for (auto& pair : *it) {
                if (!pair.is_array() || pair.size() != 2) {
                    LogError("physics settings: ignore entry " + pair.dump() + " is not a pair of layers");
                    continue;
                }
                int a = layerOf(pair[0], "ignore"), b = layerOf(pair[1], "ignore");
                if (a >= 0 && b >= 0) SetCollides(a, b, false);
            }
        }
    }
}

}  // namespace qe
