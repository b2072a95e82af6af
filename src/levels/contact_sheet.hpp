#pragma once
#include <string>
#include <vector>

namespace quillo {

struct SheetOptions {
    int columns = 10;
    int thumbWidth = 180, thumbHeight = 320;  // each level's picture, a third of the 540 x 960 thumbnail
    int workers = 0;                          // processes drawing thumbnails; 0: the machine's cores
};

// One PNG with every given level's first frame, in the order given, each
// under its player number (the file's level number + 1, else its file name),
// for reviewing many levels at a glance.
class ContactSheet final {
public:
    static bool Write(const std::string& pngPath, const std::vector<std::string>& levelFiles,
                      const SheetOptions& options, std::string& error);
    // What a level is called under its picture: "12" for 11.json, else the file's name.
    static std::string Caption(const std::string& levelFile);
};

}  // namespace quillo
