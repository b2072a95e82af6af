/*
 * Draws many levels as captioned thumbnails on one PNG. Write has worker processes render each
 * level to a numbered file in a temporary folder, then pastes the files into a grid in list order
 * and removes the folder. Workers report back through one string per level, and the index ties
 * level, result and thumbnail together. A level that fails does not stop the sheet, but makes the
 * result false.
 */
#include "levels/contact_sheet.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>

#include "levels/level_replay.hpp"
#include "levels/process_pool.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/font_library.hpp"

namespace quillo {

namespace fs = std::filesystem;

namespace {
constexpr int kGap = 8, kCaption = 40;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
}  // namespace

std::string ContactSheet::Caption(const std::string& levelFile) {
    const std::string stem = fs::path(levelFile).stem().string();
    // Four digits at most keep stoi in range. A file 0007.json is captioned 8, while 12345.json
    // and intro.json keep their file names.
    if (!stem.empty() && stem.size() <= 4 &&
        std::all_of(stem.begin(), stem.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::to_string(std::stoi(stem) + 1);
    return fs::path(levelFile).filename().string();
}

bool ContactSheet::Write(const std::string& pngPath, const std::vector<std::string>& levelFiles,
                         const SheetOptions& options, std::string& error) {
    if (levelFiles.empty() || options.columns < 1 || options.thumbWidth < 1 || options.thumbHeight < 1) {
        error = "a contact sheet needs levels and a positive size";
        return false;
    }
    // The process id keeps sheets made at the same time apart; ids are reused, so leftovers of an
    // earlier run are cleared first.
    const fs::path dir = fs::temp_directory_path() / ("quillo-sheet-" + std::to_string(getpid()));
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    auto thumb = [&](size_t i) { return (dir / (std::to_string(i) + ".png")).string(); };
    // Each thumbnail starts the game afresh: one process each, side by side.
    const std::vector<std::string> made = ProcessPool::Run(
        int(levelFiles.size()), options.workers > 0 ? options.workers : ProcessPool::Cores(), [&](int i) {
            qe::SetLogEcho(false);
            std::string err;
            return LevelReplay::Thumbnail(levelFiles[size_t(i)], thumb(size_t(i)), {}, err)
                       ? std::string("ok")
                       : "error: " + err;
        });

    const int n = int(levelFiles.size());
    // Never more columns than levels, and rows round up: 10 levels in 4 columns give 13 / 4 = 3
    // rows.
    const int cols = std::min(options.columns, n), rows = (n + cols - 1) / cols;
    const int cellW = options.thumbWidth + kGap, cellH = options.thumbHeight + kCaption + kGap;
    // Each cell carries the gap to its right and below; the extra kGap is the left and top edge.
    // Three columns of 200 make 3 * 208 + 8 = 632 pixels.
    Surface sheet(SDL_CreateRGBSurfaceWithFormat(0, cols * cellW + kGap, rows * cellH + kGap, 32,
                                                 SDL_PIXELFORMAT_RGBA32));
    if (!sheet) {
        error = std::string("cannot make the sheet: ") + SDL_GetError();
        fs::remove_all(dir, ec);
        return false;
    }
    SDL_FillRect(sheet.get(), nullptr, SDL_MapRGBA(sheet->format, 40, 34, 48, 255));
    TTF_Font* font = qe::FontLibrary::Get("", 30);
    int missing = 0;
    for (int i = 0; i < n; ++i) {
        const int x = kGap + (i % cols) * cellW, y = kGap + (i / cols) * cellH;
        SDL_Rect dst{x, y, options.thumbWidth, options.thumbHeight};
        // Stays null when the worker failed or its file cannot be loaded; both cases get the red
        // card.
        Surface pic(made[size_t(i)] == "ok" ? IMG_Load(thumb(size_t(i)).c_str()) : nullptr);
        if (pic) {
            Surface rgba(SDL_ConvertSurfaceFormat(pic.get(), SDL_PIXELFORMAT_RGBA32, 0));
            if (rgba) SDL_BlitScaled(rgba.get(), nullptr, sheet.get(), &dst);
        } else {
            // A level that cannot be drawn shows as a red card, so it is not missed.
            SDL_FillRect(sheet.get(), &dst, SDL_MapRGBA(sheet->format, 150, 30, 30, 255));
            qe::LogError(
                "sheet: " + levelFiles[size_t(i)] + ": " +
                (made[size_t(i)].empty() ? std::string("the thumbnail process failed") : made[size_t(i)]));
            ++missing;
        }
        // Without a font the sheet is still made, only without captions.
        if (!font) continue;
        Surface text(
            TTF_RenderUTF8_Blended(font, Caption(levelFiles[size_t(i)]).c_str(), {255, 240, 200, 255}));
        if (!text) continue;
        SDL_Rect at{x + (options.thumbWidth - text->w) / 2,
                    y + options.thumbHeight + (kCaption - text->h) / 2, text->w, text->h};
        SDL_BlitSurface(text.get(), nullptr, sheet.get(), &at);
    }
    // The pictures are already copied onto the sheet, so the folder can go before the save, which
    // may fail and return.
    fs::remove_all(dir, ec);
    if (IMG_SavePNG(sheet.get(), pngPath.c_str()) != 0) {
        error = "cannot write " + pngPath + ": " + IMG_GetError();
        return false;
    }
    // The PNG is already written here: a false result with this error still leaves a sheet on
    // disk.
    if (missing) {
        error = std::to_string(missing) + " of " + std::to_string(n) +
                " levels could not be drawn (red on the sheet)";
        return false;
    }
    return true;
}

}  // namespace quillo
