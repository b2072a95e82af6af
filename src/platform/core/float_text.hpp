#pragma once
#include <string>

namespace qe {

// Text for numbers that must read back exactly.
class FloatText final {
public:
    // The shortest fixed-point text that reads back as the same float
    // ("15000", "1234.5"); non-finite values as std::to_string writes them.
    static std::string Shortest(float v);
    // The same text without float std::to_chars, which older standard
    // libraries (the browser build's) lack: the fewest decimals that read back.
    static std::string ShortestBySearch(float v);
};

}  // namespace qe
