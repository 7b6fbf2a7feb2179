#include "spelling.hpp"

#include <algorithm>

namespace {

constexpr std::size_t farthest = 2;

// Edits from a to b, counting a swap of two neighbours as one; more than `farthest` is reported
// as farthest + 1, which keeps the work small for long words.
std::size_t editDistance(const std::string& a, const std::string& b) {
    const std::size_t n = a.size();
    const std::size_t m = b.size();
    if ((n > m ? n - m : m - n) > farthest) {
        return farthest + 1;
    }
    std::vector<std::vector<std::size_t>> d(n + 1, std::vector<std::size_t>(m + 1));
    for (std::size_t i = 0; i <= n; ++i) {
        d[i][0] = i;
    }
    for (std::size_t j = 0; j <= m; ++j) {
        d[0][j] = j;
    }
    for (std::size_t i = 1; i <= n; ++i) {
        for (std::size_t j = 1; j <= m; ++j) {
            std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return std::min(d[n][m], farthest + 1);
}

} // namespace

std::string closestWord(const std::string& word, const std::vector<std::string>& allowed) {
    std::string best;
    std::size_t bestDistance = farthest + 1;
    for (const std::string& candidate : allowed) {
        std::size_t distance = editDistance(word, candidate);
        // A short word two edits from another shares too little with it to be a slip: two
        // edits are allowed from six letters on, one below.
        std::size_t allowed = word.size() >= 6 ? 2 : 1;
        if (distance < bestDistance && distance <= allowed && distance < word.size() &&
            distance < candidate.size()) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

std::string didYouMean(const std::string& word, const std::vector<std::string>& allowed) {
    std::string close = closestWord(word, allowed);
    return close.empty() ? "" : "; did you mean '" + close + "'?";
}
