/*
 * Measures levels by replaying them: it works out what a player could do in a level, plays many
 * ordered combinations of those actions headless and counts the wins and losses. Offers builds the
 * level asleep and turns its objects into slots, Orders picks the sequences, and Candidates joins
 * the two into action lists. Solve puts these, the idle run and the recorded plays into one job
 * list for the process pool, gets the outcomes back as JSON text and folds them into one report
 * per file. Jobs, results and labels are matched by position, so they must be read back in the
 * order they were appended.
 */
#include "levels/level_solver.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "characters/character_base.hpp"
#include "characters/enemy_spider.hpp"
#include "elements/buttonlever.hpp"
#include "elements/door_btn.hpp"
#include "elements/flyflower.hpp"
#include "elements/gravitation_button.hpp"
#include "elements/lever.hpp"
#include "elements/lever_wheel.hpp"
#include "elements/pin.hpp"
#include "elements/star.hpp"
#include "elements/wheel.hpp"
#include "levels/level_replay.hpp"
#include "levels/process_pool.hpp"
#include "levels/screen_rules.hpp"
#include "platform/core/json_reader.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/resources/resources.hpp"
#include "progress/keysave.hpp"

namespace quillo {

using Json = nlohmann::json;

namespace {
constexpr double kStarWait = 0.3;         // after tapping a hidden star, before the next action
constexpr float kPixelsPerUnit = 192.0f;  // reference pixels (1080 x 1920) per world unit
// Fixed, so the same level with the same options is measured with the same sample on every run and
// its numbers can be compared.
constexpr uint32_t kSampleSeed = 20261224;
// Above this many ordered selections they are drawn at random (seeded) rather than listed.
constexpr double kListLimit = 200000;

// One thing the player can do: a tap, a swipe or a wheel turn (several chords).
struct Slot {
    std::string label;
    Json steps;  // a list of driver steps
};

// Turns a place relative to the level's root into reference pixels, with the origin at (540, 960)
// and y growing downwards, rounded to a tenth. For example x = 1 gives 540 + 192 = 732, and y +
// rootY = 1 gives 960 - 192 = 768.
Json RefPoint(float x, float y) {
    const float rootY = ScreenRules::Shipped().rootY;
    return Json::array({std::round((540.0f + x * kPixelsPerUnit) * 10) / 10,
                        std::round((960.0f - (y + rootY) * kPixelsPerUnit) * 10) / 10});
}

// One drag of 250 pixels in a quarter of a second, 40 pixels above or below the centre. Clockwise
// over the top starts at (cx - 125, cy - 40) and moves right; clockwise under the bottom starts at
// (cx + 125, cy + 40) and moves left. Anticlockwise swaps the two directions.
Json Chord(float x, float y, bool clockwise, bool top) {
    // Left to right over the centre turns a wheel clockwise, right to left under it too.
    const Json c = RefPoint(x, y);
    const float cx = c[0].get<float>(), cy = c[1].get<float>();
    const float dy = top ? -40.0f : 40.0f;
    const bool leftToRight = clockwise == top;
    return {{"drag",
             {{"from", Json::array({leftToRight ? cx - 125 : cx + 125, cy + dy})},
              {"by", Json::array({leftToRight ? 250 : -250, 0})},
              {"seconds", 0.25}}}};
}

void Walk(qe::GameObject& go, const std::function<void(qe::GameObject&)>& f) {
    f(go);
    for (qe::Transform* c : go.transform().children()) Walk(c->gameObject(), f);
}

bool ReadLevel(const std::string& path, Json& doc, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot open";
        return false;
    }
    if (!qe::JsonReader::ParseFile(path, path, doc, &error)) return false;
    if (!doc.is_object()) {
        error = path + ": not a JSON object";
        return false;
    }
    return true;
}

// What a level offers: the hidden stars (tapped first in every play) and the other actions.
bool Offers(const std::string& file, std::vector<Slot>& stars, std::vector<Slot>& slots, std::string& error) {
    Json doc;
    if (!ReadLevel(file, doc, error)) return false;
    std::vector<std::string> errors;
    if (!qe::Resources::Validate(doc, file, errors)) {
        error = errors.empty() ? file + ": does not load" : errors.front();
        return false;
    }
    qe::World& world = qe::World::Get();
    // The level is built only to be looked at, so the batch keeps it from waking; the failure path
    // below has to close the batch too.
    world.BeginAwakeBatch();
    qe::GameObject* root = qe::Resources::Instantiate(doc, file);
    if (!root) {
        world.EndAwakeBatch();
        error = qe::Resources::LastError();
        return false;
    }
    const qe::Vec3 origin = root->transform().position();
    std::map<std::string, int> names;
    // Names are counted over the whole tree before any slot is made, because the tap helper must
    // know whether a name is unique when it meets the first object bearing it.
    Walk(*root, [&](qe::GameObject& go) { ++names[go.name]; });
    // By name when it is the only one, else by its place on screen.
    auto tap = [&](qe::GameObject& go, float up = 0) {
        const qe::Vec3 p = go.transform().position();
        // A tap by name is looked up when the play reaches it, so it follows an object that has
        // moved. A tap by place is fixed to where the object starts. An offset also forces a
        // place, since a name cannot carry one: 0.3 units up is 57.6 pixels.
        if (names[go.name] == 1 && up == 0) return Json::array({{{"tap", go.name}}});
        return Json::array({{{"tap", RefPoint(p.x - origin.x, p.y - origin.y + up)}}});
    };
    std::vector<qe::GameObject*> figures;
    bool skill = false, carrier = false;
    // The branches are exclusive and the first match wins, so an object carrying several of these
    // components gets the slots of just one branch. Slots are appended in hierarchy order, which
    // fixes the indices that Orders permutes.
    Walk(*root, [&](qe::GameObject& go) {
        const qe::Vec3 p = go.transform().position();
        const float x = p.x - origin.x, y = p.y - origin.y;
        if (go.GetComponent<Flyflower>()) {
            // Just under its origin: the rider's feet stand on the origin and would take the press.
            slots.push_back({go.name, tap(go, -0.1f)});
            carrier = true;
        } else if (go.GetComponent<pin>() || go.GetComponent<Buttonlever>() || go.GetComponent<DoorBtn>() ||
                   go.GetComponent<Gravitation_button>()) {
            slots.push_back({go.name, tap(go)});
        } else if (auto* l = go.GetComponent<lever>()) {
            // Swiped as a player does, each way: a swipe towards where the platform already is does nothing.
            const bool across = l->type == lever::typelever::X;
            // A direction of 1 is right or up and -1 is left or down; the vertical drag is negated
            // because pixel y grows downwards. Both swipes are separate slots, so one play can
            // move the platform there and back.
            for (int dir : {1, -1}) {
                const Json from = names[go.name] == 1 ? Json(go.name) : RefPoint(x, y);
                const Json by = across ? Json::array({220 * dir, 0}) : Json::array({0, -220 * dir});
                slots.push_back({go.name + (across ? (dir > 0 ? " swipe right" : " swipe left")
                                                   : (dir > 0 ? " swipe up" : " swipe down")),
                                 Json::array({{{"drag", {{"from", from}, {"by", by}, {"seconds", 0.3}}}}})});
            }
        } else if (auto* s = go.GetComponent<star>();
                   s &&
                   (s->type == star::physicType::Down || (s->starMain && s->starMain->orderInLayer == 0))) {
            // Hidden (it decides so at its start, from its picture's order): a tap brings it out.
            stars.push_back({go.name, tap(go)});
        } else if (go.GetComponent<Lever_wheel>() || go.GetComponent<Wheel>()) {
            // Six pairs of chords over and under the centre make one slot of twelve drags. In the
            // replay a drag of 0.25 s takes 15 moving frames plus one for the press and one for
            // the release, so the slot lasts 12 x 17 = 204 frames, or 3.4 s.
            for (bool cw : {true, false}) {
                Json steps = Json::array();
                for (int i = 0; i < 6; ++i) {
                    steps.push_back(Chord(x, y, cw, true));
                    steps.push_back(Chord(x, y, cw, false));
                }
                slots.push_back({go.name + (cw ? " clockwise" : " anticlockwise"), steps});
            }
        } else if (go.GetComponent<EnemySpider>()) {
            // Its body, above the origin on the floor's edge, where the rock would take the press.
            slots.push_back({go.name, tap(go, 0.3f)});
        } else if (auto* c = go.GetComponent<CharacterBase>();
                   c && (go.tag == Keysave::player || go.tag == Keysave::umbru)) {
            // These pointers are good only until the root is destroyed at the end of this
            // function.
            figures.push_back(&go);
            if (go.tag == Keysave::umbru || c->HaveUmbru) skill = true;
        }
    });
    // A carrier takes whoever stands on it: the player walks onto it first.
    if (carrier) {
        // Short walks offered as slots, so that they can come before the carrier's tap in an
        // order; the long walk that Candidates appends comes too late for that.
        slots.push_back({"step right", Json::array({{{"hold", "RightButton"}, {"seconds", 1.0}}})});
        slots.push_back({"step left", Json::array({{{"hold", "LeftButton"}, {"seconds", 1.0}}})});
    }
    // With a single figure there is nobody to switch to, and a select slot would only multiply the
    // orders.
    if (figures.size() > 1)
        for (qe::GameObject* f : figures) slots.push_back({"select " + f->name, tap(*f)});
    // One slot however many figures have the skill, since they share the button.
    if (skill) slots.push_back({"ActionButton", Json::array({{{"tap", "ActionButton"}}})});
    // The slots hold names and coordinates rather than pointers, so they outlive the objects.
    // Destroying the root before the batch closes leaves nothing to wake.
    world.DestroyNow(root);
    world.EndAwakeBatch();
    world.ProcessDestroys();
    return true;
}

// Ordered selections of k out of n: Permutations(5, 2) = 5 x 4 = 20, and k = 0 gives 1. A double,
// because the counts soon outgrow an int.
double Permutations(int n, int k) {
    double r = 1;
    for (int i = 0; i < k; ++i) r *= n - i;
    return r;
}

// Every ordered selection of slots (longest first, then in index order), or a seeded sample of at most
// `limit` of them.
std::vector<std::vector<int>> Orders(int n, int limit) {
    // Sums the selections of every length, the empty one included: three slots give 1 + 3 + 6 + 6
    // = 16. Eight slots give 109601 and are still listed; nine give 986410 and go to random
    // drawing. With no slots the total is 1, the empty order, so a play that just walks is still
    // made.
    double total = 0;
    for (int k = 0; k <= n; ++k) total += Permutations(n, k);
    std::vector<std::vector<int>> all;
    if (total <= kListLimit) {
        for (int k = n; k >= 0; --k) {
            std::vector<int> pick(static_cast<size_t>(k));
            std::vector<bool> used(static_cast<size_t>(n));
            // Backtracking: each depth tries the unused slots in index order and frees its choice
            // afterwards. For n = 3 and k = 2 this gives 01, 02, 10, 12, 20, 21.
            std::function<void(int)> rec = [&](int depth) {
                if (depth == k) {
                    all.push_back(pick);
                    return;
                }
                for (int i = 0; i < n; ++i) {
                    if (used[size_t(i)]) continue;
                    used[size_t(i)] = true;
                    pick[size_t(depth)] = i;
                    rec(depth + 1);
                    used[size_t(i)] = false;
                }
            };
            rec(0);
        }
        if (int(all.size()) <= limit) return all;
        // A seeded partial Fisher-Yates over the indices (mt19937's output is the same everywhere).
        std::mt19937 rng(kSampleSeed);
        std::vector<size_t> idx(all.size());
        for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
        // Only the first `limit` places are shuffled; each draws from the indices not yet placed,
        // so no order is picked twice. The plain remainder is used because the standard
        // distributions may give different numbers in different libraries.
        for (size_t i = 0; i < size_t(limit); ++i) std::swap(idx[i], idx[i + rng() % (idx.size() - i)]);
        idx.resize(size_t(limit));
        // Sorting the drawn indices brings the sample back into list order, longest orders first.
        std::sort(idx.begin(), idx.end());
        std::vector<std::vector<int>> out;
        for (size_t i : idx) out.push_back(all[i]);
        return out;
    }
    // Too many to list: random whole orders, cut at a random length.
    std::mt19937 rng(kSampleSeed);
    std::set<std::vector<int>> seen;
    std::vector<std::vector<int>> out;
    // Repeated draws are thrown away, so the number of tries is capped at 50 per wanted order; the
    // result can then be shorter than `limit`.
    for (int tries = 0; int(out.size()) < limit && tries < limit * 50; ++tries) {
        std::vector<int> p(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) p[size_t(i)] = i;
        // A full Fisher-Yates shuffle: place i swaps with one of the places 0 to i.
        for (int i = n - 1; i > 0; --i) std::swap(p[size_t(i)], p[rng() % uint32_t(i + 1)]);
        // Drops between none and three slots from the end (fewer than three if n is smaller). Ten
        // slots give orders of 7 to 10, so short orders do not come up in this branch.
        p.resize(size_t(n - int(rng() % uint32_t(std::min(n, 3) + 1))));
        if (seen.insert(p).second) out.push_back(p);
    }
    return out;
}

// Carries just what the report needs out of the replay; frames, stars and bodies are left behind.
// Seconds are rounded to hundredths, so wins closer than that can tie when the shortest is chosen.
Json OutcomeJson(const ReplayResult& r) {
    return {
        {"won", r.won}, {"lost", r.lost}, {"seconds", std::round(r.seconds * 100) / 100}, {"error", r.error}};
}

PlayOutcome OutcomeFrom(const std::string& text) {
    PlayOutcome o;
    // Parsing with exceptions off turns empty or cut-off text into a value that is not an object,
    // so a replay that ended badly becomes an error here instead of a throw.
    const Json j = Json::parse(text, nullptr, false);
    if (!j.is_object()) {
        o.error = "the replay process ended without a result";
        return o;
    }
    o.error = j.value("error", std::string());
    // Whether the play ran is not sent by OutcomeJson; it is derived from the error being empty.
    o.ran = o.error.empty();
    o.won = j.value("won", false);
    o.lost = j.value("lost", false);
    o.seconds = j.value("seconds", 0.0);
    return o;
}

Json PlayJson(const PlayOutcome& o) {
    return {{"ran", o.ran}, {"won", o.won}, {"lost", o.lost}, {"seconds", o.seconds}, {"error", o.error}};
}

// Reads back what PlayJson writes. A report lacking the whole entry arrives here as null and
// yields a default outcome.
PlayOutcome PlayFrom(const Json& j) {
    PlayOutcome o;
    if (!j.is_object()) return o;
    o.ran = j.value("ran", false);
    o.won = j.value("won", false);
    o.lost = j.value("lost", false);
    o.seconds = j.value("seconds", 0.0);
    o.error = j.value("error", std::string());
    return o;
}

std::string Seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f s", s);
    return buf;
}
}  // namespace

// The error comes first, because the other fields mean nothing for a play that did not run. "no
// outcome" is a play that ran to its time limit undecided.
std::string PlayOutcome::Describe() const {
    if (!ran) return "error: " + error;
    if (won) return "WIN " + Seconds(seconds);
    if (lost) return "LOSE " + Seconds(seconds);
    return "no outcome";
}

// The keys have to stay in step with FromJson, which replaces a missing one with a default without
// complaint.
Json LevelReport::ToJson() const {
    return {{"file", file},
            {"error", error},
            {"candidates", candidates},
            {"won", won},
            {"lost", lost},
            {"shortestWin", shortestWin},
            {"shortestPlay", shortestPlay},
            {"idle", PlayJson(idle)},
            {"solution", PlayJson(solution)},
            {"hasWrongOrder", hasWrongOrder},
            {"wrongOrder", PlayJson(wrongOrder)},
            {"stretched", PlayJson(stretched)},
            {"failures", failures}};
}

LevelReport LevelReport::FromJson(const Json& j) {
    LevelReport r;
    if (!j.is_object()) {
        r.error = "not a level report";
        return r;
    }
    r.file = j.value("file", std::string());
    r.error = j.value("error", std::string());
    r.candidates = j.value("candidates", 0);
    r.won = j.value("won", 0);
    r.lost = j.value("lost", 0);
    // A negative time stands for "no win", so a report without this key must not fall back to 0,
    // which would read as an instant win.
    r.shortestWin = j.value("shortestWin", -1.0);
    r.shortestPlay = j.value("shortestPlay", std::string());
    r.idle = PlayFrom(j.value("idle", Json()));
    r.solution = PlayFrom(j.value("solution", Json()));
    r.hasWrongOrder = j.value("hasWrongOrder", false);
    r.wrongOrder = PlayFrom(j.value("wrongOrder", Json()));
    r.stretched = PlayFrom(j.value("stretched", Json()));
    if (j.contains("failures") && j["failures"].is_array())
        for (const Json& f : j["failures"])
            if (f.is_string()) r.failures.push_back(f.get<std::string>());
    return r;
}

// With one hidden star and the order A, B the play is: tap the star, wait 0.3 s, A, settle, B,
// settle, then the long walk. Its label reads "A, B, walk right"; the star taps are left out
// because all plays of the level share them.
bool LevelSolver::Candidates(const std::string& levelFile, const SolveOptions& options,
                             std::vector<Candidate>& out, std::string& error) {
    std::vector<Slot> stars, slots;
    if (!Offers(levelFile, stars, slots, error)) return false;
    // Two plays per order, walking each way.
    const int orders = std::max(1, options.maxCandidates / 2);
    // Halving gives the number of orders: a maximum of 400 allows 200 orders and so 400 plays,
    // while 5 allows 2 orders and 4 plays. At least one order is kept, so even a maximum of 0
    // yields two plays.
    for (const std::vector<int>& order : Orders(int(slots.size()), orders)) {
        for (int dir : {1, -1}) {
            Candidate c;
            c.actions = Json::array();
            for (const Slot& s : stars) {
                for (const Json& step : s.steps) c.actions.push_back(step);
                c.actions.push_back({{"wait", kStarWait}});
            }
            for (int i : order) {
                const Slot& s = slots[size_t(i)];
                for (const Json& step : s.steps) c.actions.push_back(step);
                // The level gets this time to come to rest, so the next slot does not act on
                // things still in motion.
                c.actions.push_back({{"wait", options.settle}});
                c.label += s.label + ", ";
            }
            c.actions.push_back(
                {{"hold", dir > 0 ? "RightButton" : "LeftButton"}, {"seconds", options.walk}});
            c.label += dir > 0 ? "walk right" : "walk left";
            out.push_back(std::move(c));
        }
    }
    return true;
}

// Works in three passes: collect the jobs of all files, run them in the pool, then sort the
// results into the reports and judge them. One shared list keeps the workers busy across levels
// instead of waiting for the last replay of each. The reports come back in the order of the files.
std::vector<LevelReport> LevelSolver::Solve(const std::vector<std::string>& files,
                                            const SolveOptions& options) {
    // Every replay of every level is one job: the idle run, the recorded plays, then the candidates.
    enum Kind { kIdle, kSolution, kWrong, kStretched, kCandidate };
    struct Job {
        size_t level;
        Kind kind;
        Json actions;
        double timeLimit;
    };
    // The reports, labels and remaining counts are all indexed by the file's position in `files`.
    std::vector<LevelReport> reports(files.size());
    std::vector<Job> jobs;
    std::vector<std::vector<std::string>> labels(files.size());
    std::vector<int> remaining(files.size());
    for (size_t l = 0; l < files.size(); ++l) {
        LevelReport& r = reports[l];
        r.file = files[l];
        Json doc;
        if (!ReadLevel(files[l], doc, r.error)) {
            // An unreadable file gets no jobs; its error doubles as its one failure, and the
            // judging pass skips it.
            r.failures.push_back(r.error);
            continue;
        }
        jobs.push_back({l, kIdle, Json::array(), options.idle});
        Json solution;
        std::string err;
        if (LevelReplay::ReadActions(files[l], "solution", solution, err)) {
            jobs.push_back({l, kSolution, solution, 30.0});
            jobs.push_back({l, kStretched, LevelReplay::Stretch(solution, options.stretch), 30.0});
        } else {
            // No job will fill in these two outcomes, so the reason is stored in them directly.
            r.solution.error = err;
            r.stretched.error = err;
        }
        Json wrong;
        // This list is optional: when it is absent, the error text is ignored and nothing is
        // judged.
        if (LevelReplay::ReadActions(files[l], "wrongOrder", wrong, err)) {
            r.hasWrongOrder = true;
            jobs.push_back({l, kWrong, wrong, 30.0});
        }
        if (options.search) {
            std::vector<Candidate> cands;
            if (!Candidates(files[l], options, cands, err)) {
                // Stored as a failure and not as the report's error, so the idle run and the
                // recorded plays of this level are still judged.
                r.failures.push_back(err);
            }
            for (Candidate& c : cands) {
                // Labels are appended in step with the candidate jobs and are found again by
                // counting, so neither may be added without the other.
                labels[l].push_back(c.label);
                jobs.push_back({l, kCandidate, std::move(c.actions), options.tail});
            }
            r.candidates = int(cands.size());
        }
    }
    // Files without jobs are counted as done at the start, since no finished job would ever count
    // them and the progress could not reach the full number of files.
    for (const Job& j : jobs) ++remaining[j.level];
    int levelsDone = 0;
    for (size_t l = 0; l < files.size(); ++l)
        if (remaining[l] == 0) ++levelsDone;
    const int workers = options.workers > 0 ? options.workers : ProcessPool::Cores();
    const std::vector<std::string> results = ProcessPool::Run(
        int(jobs.size()), workers,
        [&](int i) {
            // The outcome goes back as text and the reports are left alone here; they are filled
            // once the pool has returned.
            qe::SetLogEcho(false);
            ReplayOptions o;
            o.timeLimit = jobs[size_t(i)].timeLimit;
            const ReplayResult r = LevelReplay::Run(files[jobs[size_t(i)].level], jobs[size_t(i)].actions, o);
            return OutcomeJson(r).dump();
        },
        [&](int i, int finished) {
            // A level is done when its last outstanding job finishes, whatever order the jobs
            // finish in.
            if (--remaining[jobs[size_t(i)].level] == 0) ++levelsDone;
            if (options.progress) options.progress(finished, int(jobs.size()), levelsDone, int(files.size()));
        });
    // Counts the candidates met so far per level. Since jobs are visited in the order they were
    // added, a level's third candidate job finds its label at index 2.
    std::vector<int> seen(files.size());
    for (size_t i = 0; i < jobs.size(); ++i) {
        const Job& j = jobs[i];
        LevelReport& r = reports[j.level];
        const PlayOutcome o = OutcomeFrom(results[i]);
        switch (j.kind) {
            case kIdle:
                r.idle = o;
                break;
            case kSolution:
                r.solution = o;
                break;
            case kWrong:
                r.wrongOrder = o;
                break;
            case kStretched:
                r.stretched = o;
                break;
            case kCandidate: {
                const std::string& label = labels[j.level][size_t(seen[j.level]++)];
                if (o.won) {
                    ++r.won;
                    // A negative value means no win yet. The strict comparison keeps the earlier
                    // candidate on a tie.
                    if (r.shortestWin < 0 || o.seconds < r.shortestWin) {
                        r.shortestWin = o.seconds;
                        r.shortestPlay = label;
                    }
                } else if (o.lost) {
                    // A candidate that runs out of time is counted neither here nor as a win, so
                    // the two can add up to less than the number of candidates.
                    ++r.lost;
                } else if (!o.ran && o.error.find("no active object named") == std::string::npos) {
                    // A play that names a figure or element the level has already used up (the umbrella
                    // figure taken by the hero, Bumbi blown up) is simply not a play; anything else is a fault.
                    r.failures.push_back("candidate \"" + label + "\" could not be played: " + o.error);
                }
                break;
            }
        }
    }
    for (LevelReport& r : reports) {
        if (!r.error.empty()) continue;
        // A level whose only known win is its recorded solution is hard, not broken: the search covers
        // taps and one walk, not a walk between taps; the curve scores it as hardest.
        if (options.search && r.won == 0 && !r.solution.won) r.failures.push_back("no candidate play wins");
        // Losing or staying undecided while idle is fine; only a run that could not be made, or a
        // level that wins by itself, is a failure.
        if (!r.idle.ran)
            r.failures.push_back("the idle run could not be played: " + r.idle.error);
        else if (r.idle.won)
            r.failures.push_back("doing nothing for " + Seconds(options.idle) + " wins");
        // A time-out counts against a recorded play just as the opposite outcome does: the
        // solution has to win and the wrong order has to lose.
        if (!r.solution.won)
            r.failures.push_back("the recorded solution does not win (" + r.solution.Describe() + ")");
        if (r.hasWrongOrder && !r.wrongOrder.lost)
            r.failures.push_back("the recorded wrong order does not lose (" + r.wrongOrder.Describe() + ")");
        // Judged only when the plain solution wins; otherwise the same fault would be reported
        // twice.
        if (r.solution.won && !r.stretched.won) {
            std::ostringstream f;
            f << "the solution with every wait x" << options.stretch << " does not win ("
              << r.stretched.Describe() << ")";
            r.failures.push_back(f.str());
        }
    }
    return reports;
}

// One summary line, then one indented line per failure. An unreadable level gets its error alone,
// as its outcomes were never filled in.
std::string LevelSolver::Format(const LevelReport& r) {
    std::ostringstream o;
    if (!r.error.empty()) {
        o << "FAIL " << r.file << ": " << r.error << "\n";
        return o.str();
    }
    o << (r.failures.empty() ? "ok   " : "FAIL ") << r.file << ": ";
    // Without candidates, as when the search is off, the search part is left out rather than shown
    // as 0/0.
    if (r.candidates) {
        o << r.won << "/" << r.candidates << " candidates win, " << r.lost << " lose";
        if (r.shortestWin >= 0)
            o << "; shortest win " << Seconds(r.shortestWin) << " (" << r.shortestPlay << ")";
        o << "; ";
    }
    o << "idle: " << r.idle.Describe() << "; solution: " << r.solution.Describe()
      << "; wrong order: " << (r.hasWrongOrder ? r.wrongOrder.Describe() : std::string("none recorded"))
      << "; stretched solution: " << r.stretched.Describe() << "\n";
    for (const std::string& f : r.failures) o << "  FAIL " << r.file << ": " << f << "\n";
    return o.str();
}

}  // namespace quillo
