#pragma once
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/type_registry.hpp"

namespace quillo {

// A collectible star of a level. The level runtime names it; collecting,
// hidden stars and the hint arrive with the stars' own behaviour.
class star : public qe::Component {
public:
    int level = 0;
    std::string namestar;
    bool hind = false;
    bool setClick = false;
    bool setColec = false;

    static void Describe(qe::Describer<star>& d);
};

}  // namespace quillo
