/*
 * Ranks every function export in the catalogue by its case-insensitive edit distance to a given
 * name and joins the nearest three into one comma-separated line.
 */
#include "suggest.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "catalogue.h"

namespace host {

namespace {
// Levenshtein distance, letters compared without case.
std::size_t Distance(const std::string& a, const std::string& b) {
    // A single row holds the previous row of the table; it starts as j, the distance from an empty
    // prefix to b's first j letters.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // Keeps the old row[j-1] before it is overwritten, as the substitution cell.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            std::size_t above = row[j];
            bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                        std::tolower(static_cast<unsigned char>(b[j - 1]));
            // Deletion, insertion or substitution; e.g. "GETPOLI" against "getPoly" gives 1.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}
}  // namespace

std::string ClosestExports(const std::string& name) {
    std::vector<std::pair<std::size_t, const char*>> ranked;
    for (std::size_t i = 0; i < kFunctionCount; ++i) ranked.push_back({Distance(name, kFunctions[i].name), kFunctions[i].name});
    // A stable sort keeps catalogue order among equal distances.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string out;
    // Gives fewer than three names, or an empty string, when the catalogue is smaller.
    for (std::size_t i = 0; i < ranked.size() && i < 3; ++i) out += (i ? ", " : "") + std::string(ranked[i].second);
    return out;
}

}  // namespace host
