#pragma once
#include "platform/core/component.hpp"

namespace quillo {

// Makes sure the empty marker file exists in the data folder. Nothing reads it.
class save final : public qe::Component {
public:
    static save* Instance;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void createFileDat();
    static void Describe(qe::Describer<save>& d);
};

}  // namespace quillo
