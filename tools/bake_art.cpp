// quillo-bake-art: SVG sources to PNG atlases with JSON manifests.
//   quillo-bake-art --src assets/art --out build/art [--densities 1,2] [--page 2048] [--padding 2]
//                   [--jobs N] [--stamp FILE] [--rsvg rsvg-convert]
// Every SVG under --src becomes one region named after its file stem; names must be unique.
// 100 SVG pixels are one world unit: density D renders at zoom D into <out>/<D>x/ with
// pixelsPerUnit 100 * D. Pictures of one top-level folder share pages (kit, ui, bg, ...),
// so a scene pulls in only the pages it uses. A picture too big for a page is rendered
// smaller and its region gets its own pixelsPerUnit, so its world size stays the same.
// An optional data-pivot="x y" (0..1 from the bottom left) on the root <svg> sets the pivot.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Settings as parsed by main, which checks them before any baking starts: page is at least 16,
// padding is not negative and every density lies between 1 and 4.
struct Options {
    fs::path src, out, stamp;
    std::vector<int> densities{1, 2};
    int page = 2048;
    int padding = 2;
    // Zero or less means one worker per hardware thread, resolved in BakeDensity.
    int jobs = 0;
    std::string rsvg = "rsvg-convert";
};

// One SVG found under --src. rel is its path below the source folder; it fixes the sort order and
// the place of the picture's PNG in the cache. BakeDensity keeps pointers to these, so the vector
// holding them must not change while a density is baked.
struct Picture {
    std::string name, group;
    fs::path svg, rel;
    std::optional<std::pair<float, float>> pivot;
};

// One rendered picture of one density, placed on a page.
struct Placed {
    const Picture* pic = nullptr;
    // Owned by the entry: LoadRgba hands it over, and BakeDensity frees it at its end or when a
    // picture of that density fails.
    SDL_Surface* surface = nullptr;
    float pixelsPerUnit = 100;
    // Index into the pages of the picture's group, -1 until the packer finds a place.
    int page = -1;
    // Top left corner of the picture itself on the page, past the padding that surrounds it.
    int x = 0, y = 0;
};

void Fail(const std::string& msg) {
    std::cerr << "bake_art: " << msg << "\n";
}

// Wraps an argument in single quotes for the shell that std::system runs. A quote inside the text
// closes the string, adds an escaped quote and opens the string again, so it's.svg becomes
// 'it'\''s.svg'.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

std::optional<std::pair<float, float>> ReadPivot(const fs::path& svg) {
    std::ifstream in(svg);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    size_t open = text.find("<svg");
    if (open == std::string::npos) return std::nullopt;
    // Only the opening svg tag is searched, up to its first '>', so a data-pivot on an inner
    // element has no effect.
    size_t close = text.find('>', open);
    const std::string root = text.substr(open, close == std::string::npos ? std::string::npos : close - open);
    // Takes two numbers parted by spaces, commas or both, in either kind of quote: "0.5 0.25" and
    // "0.5, 0.25" give the same pivot.
    static const std::regex re(R"re(data-pivot\s*=\s*["']\s*([-0-9.]+)[\s,]+([-0-9.]+)\s*["'])re");
    std::smatch m;
    if (!std::regex_search(root, m, re)) return std::nullopt;
    // The pattern lets through text that is not a number, such as a lone "-", and std::stof then
    // throws. The picture is still baked, just without a pivot.
    try {
        return std::make_pair(std::stof(m[1].str()), std::stof(m[2].str()));
    } catch (const std::exception&) {
        Fail("ignoring a malformed data-pivot in " + svg.string());
        return std::nullopt;
    }
}

// Fills out with the SVGs in a fixed order and returns false when the folder is missing or a name
// occurs twice. Duplicates are all reported before it returns, so one run shows every clash.
bool FindPictures(const fs::path& src, std::vector<Picture>& out) {
    std::error_code ec;
    if (!fs::is_directory(src, ec)) {
        Fail("no source folder " + src.string());
        return false;
    }
    for (auto it = fs::recursive_directory_iterator(src, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".svg") continue;
        Picture p;
        p.svg = it->path();
        p.rel = fs::relative(p.svg, src);
        p.name = p.svg.stem().string();
        // A path with more than one component belongs to its first folder: kit/panel/star.svg goes
        // to group "kit" under the name "star". A file directly in the source folder goes to
        // "misc".
        p.group = std::distance(p.rel.begin(), p.rel.end()) > 1 ? p.rel.begin()->string() : "misc";
        out.push_back(std::move(p));
    }
    // Directory iteration has no specified order. Sorting by relative path keeps the packing, and
    // so the atlases, the same from run to run.
    std::sort(out.begin(), out.end(), [](const Picture& a, const Picture& b) { return a.rel < b.rel; });
    // Points into out, so out must not grow or be reordered while this map is in use.
    std::map<std::string, const Picture*> seen;
    bool ok = true;
    for (const Picture& p : out) {
        auto [it, fresh] = seen.emplace(p.name, &p);
        if (!fresh) {
            Fail("duplicate picture name \"" + p.name + "\": " + it->second->rel.string() + " and " +
                 p.rel.string() + " (region names are file stems and must be unique)");
            ok = false;
        }
    }
    for (Picture& p : out) p.pivot = ReadPivot(p.svg);
    return ok;
}

// Renders through rsvg-convert into the cache unless the cached PNG is newer than the SVG.
bool Rasterise(const Options& o, const Picture& p, int density, int fitWidth, int fitHeight,
               const fs::path& png) {
    std::error_code ec;
    // Only zoom renders are reused. The size of a fitted render depends on --page and --padding,
    // which the file times do not reflect, so it is rendered anew each time. Density needs no
    // check because each one has its own cache folder.
    if (fitWidth == 0 && fs::exists(png, ec) && fs::last_write_time(png, ec) >= fs::last_write_time(p.svg, ec))
        return true;
    fs::create_directories(png.parent_path(), ec);
    std::string cmd = Quote(o.rsvg) + " --format=png";
    if (fitWidth > 0)
        cmd += " --width=" + std::to_string(fitWidth) + " --height=" + std::to_string(fitHeight);
    else
        cmd += " --zoom=" + std::to_string(density);
    cmd += " --output=" + Quote(png.string()) + " " + Quote(p.svg.string());
    if (std::system(cmd.c_str()) != 0) {
        Fail("rsvg-convert failed on " + p.svg.string());
        // A partly written PNG would be newer than its SVG and would pass for a valid cache entry
        // on the next run.
        fs::remove(png, ec);
        return false;
    }
    return true;
}

// Returns a surface the caller must free, or null when loading or converting fails. The fixed
// 32-bit format is what lets Compose copy whole pixels as Uint32.
SDL_Surface* LoadRgba(const fs::path& png) {
    SDL_Surface* s = IMG_Load(png.string().c_str());
    if (!s) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return rgba;
}

// MaxRects with best-short-side fit: free rectangles of one page.
class Page {
  public:
    explicit Page(int size) : size_(size) { free_.push_back({0, 0, size, size}); }

    // Tries every free rectangle and takes the one that leaves the smallest gap on its tighter
    // side, with the longer gap as tie-break. A 100x60 picture prefers a 110x200 space (gaps 10
    // and 140) to a 130x90 one (gaps 30 and 30). When nothing fits it returns false and leaves
    // outX and outY alone.
    bool Insert(int w, int h, int& outX, int& outY) {
        int best = -1, bestShort = 1 << 30, bestLong = 1 << 30;
        for (size_t i = 0; i < free_.size(); ++i) {
            const SDL_Rect& f = free_[i];
            if (w > f.w || h > f.h) continue;
            int shortSide = std::min(f.w - w, f.h - h), longSide = std::max(f.w - w, f.h - h);
            if (shortSide < bestShort || (shortSide == bestShort && longSide < bestLong)) {
                best = int(i);
                bestShort = shortSide;
                bestLong = longSide;
            }
        }
        if (best < 0) return false;
        // Copied out before Split, which rebuilds free_ and makes the index best meaningless.
        SDL_Rect used{free_[best].x, free_[best].y, w, h};
        Split(used);
        outX = used.x;
        outY = used.y;
        // The furthest right and bottom edges in use, from which BakeDensity trims the page.
        usedW_ = std::max(usedW_, used.x + w);
        usedH_ = std::max(usedH_, used.y + h);
        return true;
    }
    int usedWidth() const { return usedW_; }
    int usedHeight() const { return usedH_; }

  private:
    // Cuts the used area out of every free rectangle it touches, leaving up to four strips per
    // rectangle. The strips keep the full height or width and may overlap: placing 100x60 in the
    // corner of an empty 256 page leaves {100,0,156,256} and {0,60,256,196}, which share the lower
    // right area. An overlap means a placement can touch several free rectangles, so all of them
    // must be checked, not just the chosen one.
    void Split(const SDL_Rect& u) {
        std::vector<SDL_Rect> next;
        for (const SDL_Rect& f : free_) {
            if (u.x >= f.x + f.w || u.x + u.w <= f.x || u.y >= f.y + f.h || u.y + u.h <= f.y) {
                next.push_back(f);
                continue;
            }
            if (u.x > f.x) next.push_back({f.x, f.y, u.x - f.x, f.h});
            if (u.x + u.w < f.x + f.w) next.push_back({u.x + u.w, f.y, f.x + f.w - u.x - u.w, f.h});
            if (u.y > f.y) next.push_back({f.x, f.y, f.w, u.y - f.y});
            if (u.y + u.h < f.y + f.h) next.push_back({f.x, u.y + u.h, f.w, f.y + f.h - u.y - u.h});
        }
        // Drop rectangles contained in others.
        free_.clear();
        for (size_t i = 0; i < next.size(); ++i) {
            bool contained = false;
            for (size_t j = 0; j < next.size() && !contained; ++j) {
                if (i == j) continue;
                const SDL_Rect &a = next[i], &b = next[j];
                bool inside = a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h;
                // Of several identical rectangles the first is kept. Without the index test each
                // would count as contained in the other and the space would be lost.
                contained = inside && (!(a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h) || j < i);
            }
            if (!contained) free_.push_back(next[i]);
        }
    }
    int size_;
    std::vector<SDL_Rect> free_;
    int usedW_ = 0, usedH_ = 0;
};

// Copies the picture and repeats its edge pixels into the padding, so linear
// filtering at a region's border never samples a neighbour or transparency.
void Compose(SDL_Surface* page, const Placed& p, int pad) {
    SDL_Surface* s = p.surface;
    auto* dst = static_cast<Uint32*>(page->pixels);
    const auto* src = static_cast<const Uint32*>(s->pixels);
    // SDL gives the pitch in bytes, and rows may be longer than the width, so offsets use the
    // pitch in 4-byte pixels.
    const int dstPitch = page->pitch / 4, srcPitch = s->pitch / 4;
    // Coordinates run from -pad to size + pad and are clamped to the picture for reading. With pad
    // 2, columns -2 and -1 repeat column 0. The writes stay on the page because the packer
    // reserved the padding on all four sides and p.x and p.y lie past it.
    for (int y = -pad; y < s->h + pad; ++y) {
        int sy = std::clamp(y, 0, s->h - 1);
        for (int x = -pad; x < s->w + pad; ++x) {
            int sx = std::clamp(x, 0, s->w - 1);
            dst[(p.y + y) * dstPitch + (p.x + x)] = src[sy * srcPitch + sx];
        }
    }
}

// Bakes one density in two stages: worker threads render and load all pictures, then this thread
// alone packs each group and writes its pages and manifests. Returns false if a picture or a page
// image failed.
bool BakeDensity(const Options& o, const std::vector<Picture>& pics, int density) {
    const std::string label = std::to_string(density) + "x";
    const fs::path outDir = o.out / label, cacheDir = o.out / "cache" / label;
    // The longest side a picture may have and still fit a full page with padding on both sides.
    const int maxInner = o.page - 2 * o.padding;
    std::vector<Placed> placed(pics.size());
    std::atomic<size_t> next{0};
    std::atomic<bool> ok{true};
    // Guards the image loading and conversion in LoadRgba. The slow rsvg-convert processes run
    // outside it, so they stay parallel.
    std::mutex sdlMutex;
    auto work = [&] {
        // The shared counter hands each index to exactly one worker, so placed[i] can be written
        // without a lock. A failure does not stop the loop; the remaining pictures are still tried
        // and their errors reported.
        for (size_t i = next++; i < pics.size(); i = next++) {
            const Picture& p = pics[i];
            fs::path png = cacheDir / p.rel;
            png.replace_extension(".png");
            if (!Rasterise(o, p, density, 0, 0, png)) {
                ok = false;
                continue;
            }
            SDL_Surface* s = nullptr;
            {
                std::lock_guard<std::mutex> lock(sdlMutex);
                s = LoadRgba(png);
            }
            if (!s) {
                Fail("cannot read " + png.string());
                ok = false;
                continue;
            }
            float ppu = 100.0f * float(density);
            if (s->w > maxInner || s->h > maxInner) {
                // Too big for a page: render to fit and keep the world size through pixelsPerUnit.
                const double k = double(maxInner) / double(std::max(s->w, s->h));
                const int w = std::max(1, int(s->w * k)), h = std::max(1, int(s->h * k));
                // Uses the width after truncation rather than k, so the region's world width
                // matches the pixels really rendered.
                ppu *= float(w) / float(s->w);
                SDL_FreeSurface(s);
                // A separate file, star.fit.png beside star.png, so the full-size render stays in
                // the cache and can be measured again next time.
                fs::path fitted = png;
                fitted.replace_extension(".fit.png");
                s = nullptr;
                if (Rasterise(o, p, density, w, h, fitted)) {
                    std::lock_guard<std::mutex> lock(sdlMutex);
                    s = LoadRgba(fitted);
                }
                if (!s) {
                    ok = false;
                    continue;
                }
            }
            placed[i].pic = &p;
            placed[i].surface = s;
            placed[i].pixelsPerUnit = ppu;
        }
    };
    int jobs = o.jobs > 0 ? o.jobs : int(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    for (int t = 0; t < jobs; ++t) threads.emplace_back(work);
    for (auto& t : threads) t.join();
    // Past this point every entry has a picture and a surface; the grouping and packing below
    // dereference both without a check.
    if (!ok) {
        for (Placed& p : placed)
            if (p.surface) SDL_FreeSurface(p.surface);
        return false;
    }

    // Pack each group on its own pages, tallest pictures first.
    std::map<std::string, std::vector<Placed*>> groups;
    // The groups hold pointers into placed, which must keep its size from here on.
    for (Placed& p : placed) groups[p.pic->group].push_back(&p);
    std::error_code ec;
    fs::create_directories(outDir, ec);
    // Pages are numbered, so a group that now needs fewer would leave stale files behind. The
    // clearing comes after the render check, which means a failed render leaves the earlier
    // atlases in place. The cache lies outside this folder.
    for (const auto& entry : fs::directory_iterator(outDir, ec))
        if (entry.path().extension() == ".png" || entry.path().extension() == ".json") fs::remove(entry.path(), ec);

    bool written = true;
    for (auto& [group, items] : groups) {
        // Pictures of equal size keep their path order, so the layout stays repeatable.
        std::stable_sort(items.begin(), items.end(), [](const Placed* a, const Placed* b) {
            if (a->surface->h != b->surface->h) return a->surface->h > b->surface->h;
            return a->surface->w > b->surface->w;
        });
        // The smallest square that takes the whole group, else as many full pages as needed.
        std::vector<Page> pages;
        // Tries sides 256, 512, 1024 and so on, capped at the page size; with --page 3000 the last
        // try is 3000. Each try packs from scratch. Below the cap only one page is allowed, and a
        // picture that does not fit moves the whole group to the next size. At the cap, new pages
        // are opened as needed.
        for (int side = 256;; side *= 2) {
            const int size = std::min(side, o.page);
            const bool last = size >= o.page;
            pages.clear();
            bool fits = true;
            for (Placed* p : items) {
                const int w = p->surface->w + 2 * o.padding, h = p->surface->h + 2 * o.padding;
                int x = 0, y = 0;
                p->page = -1;
                for (size_t i = 0; i < pages.size() && p->page < 0; ++i)
                    if (pages[i].Insert(w, h, x, y)) p->page = int(i);
                if (p->page < 0 && (pages.empty() || last)) {
                    pages.emplace_back(size);
                    if (!pages.back().Insert(w, h, x, y)) {
                        fits = false;
                        break;
                    }
                    p->page = int(pages.size()) - 1;
                }
                if (p->page < 0) {
                    fits = false;
                    break;
                }
                // The packer placed the padded box; the picture starts one padding further in.
                p->x = x + o.padding;
                p->y = y + o.padding;
            }
            if (fits || last) break;
        }
        for (size_t i = 0; i < pages.size(); ++i) {
            // Trimmed to what is used, rounded up to a multiple of 4.
            const int pw = (pages[i].usedWidth() + 3) / 4 * 4, ph = (pages[i].usedHeight() + 3) / 4 * 4;
            SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, pw, ph, 32, SDL_PIXELFORMAT_RGBA32);
            if (!surf) {
                Fail(std::string("cannot make a page surface: ") + SDL_GetError());
                written = false;
                continue;
            }
            SDL_FillRect(surf, nullptr, 0);
            nlohmann::ordered_json regions = nlohmann::ordered_json::object();
            const float pagePpu = 100.0f * float(density);
            std::vector<Placed*> onPage;
            for (Placed* p : items)
                if (p->page == int(i)) onPage.push_back(p);
            // The ordered JSON keeps insertion order, so this puts the regions in the manifest by
            // name whatever the packing order was.
            std::sort(onPage.begin(), onPage.end(),
                      [](const Placed* a, const Placed* b) { return a->pic->name < b->pic->name; });
            for (Placed* p : onPage) {
                Compose(surf, *p, o.padding);
                nlohmann::ordered_json rect = {p->x, p->y, p->surface->w, p->surface->h};
                // A region with nothing special is written as a bare [x, y, w, h]. One with a
                // pivot or a scale of its own becomes an object with "rect" and the extra keys, so
                // a reader of the manifest must accept both forms. The exact float comparison
                // holds because an unfitted picture gets its value from the same expression as
                // pagePpu.
                if (!p->pic->pivot && p->pixelsPerUnit == pagePpu) {
                    regions[p->pic->name] = rect;
                    continue;
                }
                nlohmann::ordered_json r = {{"rect", rect}};
                if (p->pic->pivot) r["pivot"] = {p->pic->pivot->first, p->pic->pivot->second};
                if (p->pixelsPerUnit != pagePpu) r["pixelsPerUnit"] = p->pixelsPerUnit;
                regions[p->pic->name] = r;
            }
            const std::string base = group + "_" + std::to_string(i);
            const fs::path png = outDir / (base + ".png");
            if (IMG_SavePNG(surf, png.string().c_str()) != 0) {
                Fail("cannot write " + png.string() + ": " + IMG_GetError());
                written = false;
            }
            SDL_FreeSurface(surf);
            nlohmann::ordered_json manifest = {{"image", base + ".png"},
                                               {"size", {pw, ph}},
                                               {"pixelsPerUnit", pagePpu},
                                               {"regions", regions}};
            std::ofstream(outDir / (base + ".json")) << manifest.dump(1) << "\n";
        }
    }
    for (Placed& p : placed) SDL_FreeSurface(p.surface);
    return written;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: quillo-bake-art --src DIR --out DIR [--densities 1,2] [--page 2048] [--padding 2]\n"
                 "                       [--jobs N] [--stamp FILE] [--rsvg PROGRAM]\n");
    return 2;
}

}  // namespace

// Exit status 2 means bad arguments, 1 a failed scan or bake, 0 success.
int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Every option takes a value, so an option at the end of the line has none and is refused.
        if (i + 1 >= argc) return Usage();
        const std::string v = argv[++i];
        try {
            if (a == "--src") {
                o.src = v;
            } else if (a == "--out") {
                o.out = v;
            } else if (a == "--stamp") {
                o.stamp = v;
            } else if (a == "--rsvg") {
                o.rsvg = v;
            } else if (a == "--page") {
                o.page = std::stoi(v);
            } else if (a == "--padding") {
                o.padding = std::stoi(v);
            } else if (a == "--jobs") {
                o.jobs = std::stoi(v);
            } else if (a == "--densities") {
                // The list replaces the default 1,2 instead of adding to it. An empty item, as in
                // "1,,2", makes std::stoi throw and ends in the error below.
                o.densities.clear();
                std::stringstream ss(v);
                for (std::string d; std::getline(ss, d, ',');) o.densities.push_back(std::stoi(d));
            } else {
                return Usage();
            }
        } catch (const std::exception&) {
            Fail("bad value for " + a + ": " + v);
            return 2;
        }
    }
    if (o.src.empty() || o.out.empty() || o.page < 16 || o.padding < 0 || o.densities.empty()) return Usage();
    for (int d : o.densities)
        if (d < 1 || d > 4) {
            Fail("densities are 1 to 4");
            return 2;
        }

    std::vector<Picture> pics;
    if (!FindPictures(o.src, pics)) return 1;
    IMG_Init(IMG_INIT_PNG);
    bool ok = true;
    // BakeDensity stands before && so that the other densities are still baked after one has
    // failed.
    for (int d : o.densities) ok = BakeDensity(o, pics, d) && ok;
    IMG_Quit();
    if (!ok) return 1;
    // Written only when every density succeeded, so a new stamp means a complete bake.
    if (!o.stamp.empty()) std::ofstream(o.stamp) << pics.size() << " pictures\n";
    std::printf("bake_art: %zu pictures at %zu densities into %s\n", pics.size(), o.densities.size(),
                o.out.string().c_str());
    return 0;
}
