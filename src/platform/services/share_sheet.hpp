#pragma once
#include <string>

namespace qe {

// The desktop's share sheet: the text and the address go to the clipboard,
// ready to paste (headless runs only log them).
class ShareSheet final {
public:
    static void Share(const std::string& text, const std::string& title, const std::string& url);
    static const std::string& LastShared();
};

}  // namespace qe
