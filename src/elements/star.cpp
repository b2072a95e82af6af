#include "elements/star.hpp"

namespace quillo {

void star::Describe(qe::Describer<star>& d) {
    d.Field("level", &star::level)
        .Field("namestar", &star::namestar)
        .Field("hind", &star::hind)
        .Field("setClick", &star::setClick)
        .Field("setColec", &star::setColec);
}
QE_REGISTER_COMPONENT(star, "star");

}  // namespace quillo
