#pragma once

#include <string>
#include <vector>

// The allowed word nearest to a mistyped one, when it is at most two edits away (a letter
// added, dropped, changed, or two neighbours swapped; one edit for words shorter than six
// letters); "" when none is. The first of equally near words wins.
std::string closestWord(const std::string& word, const std::vector<std::string>& allowed);
// "; did you mean 'WORD'?" for the closest word, or "" when there is none.
std::string didYouMean(const std::string& word, const std::vector<std::string>& allowed);
