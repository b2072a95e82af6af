#pragma once
#include <memory>

#include "platform/services/http_transfer.hpp"

namespace qe {

// One HTTP transfer made by the browser (fetch), for builds where no thread
// may block on a socket. Start() returns at once; the caller polls Done() from
// its frame and takes the answer once. The same bounds as HttpTransfer hold:
// a time limit and a body size limit. Cancelling only forgets the answer; the
// browser ends the request within its time limit.
class BrowserFetch final {
public:
    struct State;
    class Handle final {
    public:
        explicit Handle(std::shared_ptr<State> state) : state_(std::move(state)) {}
        bool Done() const;
        // The answer once Done(); an empty, failed response before.
        HttpTransfer::Response Take();
        void Cancel();

    private:
        std::shared_ptr<State> state_;
    };

    // Outside a browser build this fails at once with an error response.
    static Handle Start(const HttpTransfer::Request& request);
};

}  // namespace qe
