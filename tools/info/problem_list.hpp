#pragma once

#include "inspection.hpp"

#include <map>
#include <string>
#include <vector>

// Collects problems (or warnings), keeping at most `perKind` of each kind: a broken archive can
// hold millions of the same fault, and the report of the first thousand says as much as all of
// them while the inspector's memory stays bounded. take() closes each cut-off kind with one
// entry that says how many more there were.
class ProblemList {
  public:
    static constexpr std::size_t perKind = 1000;

    void add(Problem problem) {
        std::size_t& seen = counts[problem.kind];
        if (++seen <= perKind) {
            problems.push_back(std::move(problem));
        }
    }
    std::vector<Problem> take() {
        for (const auto& [kind, seen] : counts) {
            if (seen > perKind) {
                problems.push_back(
                    {kind, "archive",
                     std::to_string(seen - perKind) + " more of this kind are not listed"});
            }
        }
        counts.clear();
        return std::move(problems);
    }

  private:
    std::vector<Problem> problems;
    std::map<std::string, std::size_t> counts;
};
