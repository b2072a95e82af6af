#pragma once
#include <string>
#include <vector>

#include "platform/core/type_registry.hpp"

namespace quillo {

// What the map's skin screen shows of one character: how many skins (skin 0
// included) and a picture per skin number.
struct ListitemSkinCharMap {
    int CountItem = 0;
    std::vector<std::string> imgItem;
    static void Describe(qe::RecordDescriber<ListitemSkinCharMap>& d) {
        d.Field("CountItem", &ListitemSkinCharMap::CountItem).Field("imgItem", &ListitemSkinCharMap::imgItem);
    }
};

}  // namespace quillo
