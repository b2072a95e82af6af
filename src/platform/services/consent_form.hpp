#pragma once
#include <functional>
#include <optional>
#include <string>

namespace qe {

struct ConsentError {
    std::string message;
};

// A loaded consent form; Show asks the player and answers on the main thread.
class ConsentForm {
public:
    virtual ~ConsentForm() = default;
    virtual void Show(std::function<void(std::optional<ConsentError>)> done) = 0;
};

}  // namespace qe
