#pragma once
#include <string>

#include "platform/core/type_registry.hpp"

namespace qe {

// A sorting layer, written in scene files as a rank (int) or a name from
// settings "render.sortingLayers" (drawn in list order, "Default" when unset).
class SortingLayer {
  public:
    SortingLayer() = default;
    SortingLayer(int rank) : rank_(rank) {}
    SortingLayer(std::string name) : name_(std::move(name)) {}

    int Rank() const;
    const std::string& name() const { return name_; }

    // Rank of a layer name; unknown names log once and rank as 0.
    static int RankOf(const std::string& name);

  private:
    std::string name_;
    int rank_ = 0;
};

template <>
struct FieldCodec<SortingLayer> {
    static const char* Kind() { return "sortingLayer"; }
    static bool Read(const Json& j, SortingLayer& v, LoadContext&, std::string& err) {
        if (j.is_number_integer())
            v = SortingLayer(j.get<int>());
        else if (j.is_string())
            v = SortingLayer(j.get<std::string>());
        else {
            err = "expected a sorting layer name or number";
            return false;
        }
        return true;
    }
    static Json Write(const SortingLayer& v) {
        if (!v.name().empty()) return v.name();
        return v.Rank();
    }
};

}  // namespace qe
