/*
 * Turns a layer into a sortable rank: names are looked up in the settings on each Rank call, while
 * numeric layers return their stored value.
 */
#include "platform/render/sorting_layer.hpp"

#include <set>

#include "platform/core/log.hpp"
#include "platform/core/settings.hpp"

namespace qe {

int SortingLayer::Rank() const {
    return name_.empty() ? rank_ : RankOf(name_);
}

int SortingLayer::RankOf(const std::string& name) {
    const Json& render = Settings::Section("render");
    auto it = render.find("sortingLayers");
    if (it != render.end() && it->is_array()) {
        // The list position is the rank: in ["Back", "Default", "Front"], "Front" ranks 2.
        for (size_t i = 0; i < it->size(); ++i)
            if ((*it)[i].is_string() && (*it)[i].get<std::string>() == name) return int(i);
    } else if (name == "Default") {
        // Without a configured list, "Default" is valid and goes unreported.
        return 0;
    }
    static std::set<std::string> reported;
    if (reported.insert(name).second)
        LogError("render: unknown sorting layer \"" + name + "\", using rank 0");
    return 0;
}

}  // namespace qe
