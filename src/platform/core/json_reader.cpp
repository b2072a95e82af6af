/*
 * Reads JSON through a row of checks that each can end the attempt: file type and size, nesting
 * depth, then the parser. ParseFile loads the bytes and passes them to Parse, which runs Depth
 * first; each refusal leaves through Refuse, so the reason reaches either the caller's string or
 * the log, not both.
 */
#include "platform/core/json_reader.hpp"

#include <filesystem>
#include <fstream>

#include "platform/core/log.hpp"

namespace qe {
namespace {

bool Refuse(const std::string& why, std::string* err) {
    if (err)
        *err = why;
    else
        LogError(why);
    return false;
}

}  // namespace

// The text [{"a":"]"}] gives 2, since the bracket inside the string is skipped. With stopAbove at
// 128 the scan ends at the 129th open level and returns 129.
int JsonReader::Depth(std::string_view text, int stopAbove) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (++depth > deepest) deepest = depth;
                if (deepest > stopAbove) return deepest;
                break;
            case ']':
            case '}':
                // A stray closing bracket does not push the count below zero; the parser reports
                // it later.
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return deepest;
}

bool JsonReader::Parse(std::string_view text, const std::string& label, nlohmann::json& out, std::string* err,
                       int maxDepth) {
    if (Depth(text, maxDepth) > maxDepth)
        return Refuse(label + ": nested deeper than " + std::to_string(maxDepth) + " levels", err);
    try {
        // A failing parse throws before the assignment, so out keeps its old value.
        out = nlohmann::json::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        std::string what = e.what();
        if (auto p = what.find("] "); what.rfind("[json.exception", 0) == 0 && p != std::string::npos)
            what = what.substr(p + 2);
        return Refuse(label + ": not valid JSON: " + what, err);
    }
    return true;
}

bool JsonReader::ParseFile(const std::string& path, const std::string& label, nlohmann::json& out,
                           std::string* err, int maxDepth) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return Refuse(label + ": cannot open the file", err);
    const auto size = fs::file_size(path, ec);
    if (ec || size > kMaxFileBytes)
        return Refuse(label + ": larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB", err);
    std::ifstream in(path, std::ios::binary);
    if (!in) return Refuse(label + ": cannot open the file", err);
    std::string text(size, '\0');
    in.read(text.data(), std::streamsize(size));
    // A file that shrank since its size was taken yields fewer bytes; the zero padding must not
    // reach the parser.
    text.resize(size_t(in.gcount()));
    return Parse(text, label, out, err, maxDepth);
}

}  // namespace qe
