/*
 * Finds the candidate with the smallest edit distance to a word and phrases it as a hint for an
 * error message.
 */
#include "platform/data/Suggest.h"

#include <algorithm>

namespace platform {

namespace {

// Edits (insert, remove, replace) between two short words; stops counting past `limit`.
std::size_t distance(std::string_view a, std::string_view b, std::size_t limit) {
  // The difference in length is a lower bound on the edits, so such pairs need no table; the cap
  // of 64 bounds the work.
  if (a.size() > b.size() + limit || b.size() > a.size() + limit || a.size() > 64 ||
      b.size() > 64) {
    return limit + 1;
  }
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) {
    row[j] = j;
  }
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      const bool same = a[i - 1] == b[j - 1];
      // The row still holds the previous letter's values from j on, and diagonal keeps the one
      // just overwritten.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0u : 1u)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::string suggestion(std::string_view word, const std::vector<std::string_view>& candidates) {
  constexpr std::size_t kLimit = 2;
  std::string_view best;
  std::size_t bestDistance = kLimit + 1;
  for (std::string_view candidate : candidates) {
    const std::size_t d = distance(word, candidate, kLimit);
    // On a tie the earlier candidate stays. "lable" against "label" takes two replacements, which
    // is just within the limit.
    if (d < bestDistance) {
      best = candidate;
      bestDistance = d;
    }
  }
  return bestDistance <= kLimit ? " (did you mean \"" + std::string(best) + "\"?)" : std::string();
}

}  // namespace platform
