#pragma once
#include <vector>

#include "economy/item_skin_char.hpp"
#include "platform/core/type_registry.hpp"

namespace quillo {

// The sale list of one character; entry k sells skin k + 1.
struct ListitemSkinChar {
    std::vector<itemSkinChar> itemSkin;
    static void Describe(qe::RecordDescriber<ListitemSkinChar>& d) {
        d.Field("itemSkin", &ListitemSkinChar::itemSkin);
    }
};

}  // namespace quillo
