#include "dict/repeat_groups.h"

#include <algorithm>
#include <string_view>

#include "dict/dictionary_text.h"

namespace trelvan {
namespace {

// For each pair of neighbouring suffixes, how far they agree (Kasai's method), but never past a
// word separator or `longest`, and not at all from inside a surrogate pair: the deepest group
// both suffixes can share.
std::vector<int32_t> SharedLengths(std::u16string_view text, const std::vector<int32_t>& suffixes,
                                   int32_t longest) {
  const size_t n = suffixes.size();
  std::vector<int32_t> rank(n);
  for (size_t i = 0; i < n; ++i) rank[static_cast<size_t>(suffixes[i])] = static_cast<int32_t>(i);
  std::vector<int32_t> shared(n, 0);
  size_t agree = 0;
  for (size_t at = 0; at < n; ++at) {
    const auto r = static_cast<size_t>(rank[at]);
    if (r == 0) {
      agree = 0;
      continue;
    }
    const auto other = static_cast<size_t>(suffixes[r - 1]);
    while (at + agree < n && other + agree < n && text[at + agree] == text[other + agree]) ++agree;
    size_t word = 0;
    while (word < agree && word < static_cast<size_t>(longest) && !IsWordSeparator(text[at + word]))
      ++word;
    shared[r] = SplitsSurrogatePair(text, at) ? 0 : static_cast<int32_t>(word);
    if (agree > 0) --agree;
  }
  return shared;
}

bool OverlapsItself(std::u16string_view word) {
  for (size_t shift = 1; shift < word.size(); ++shift)
    if (word.substr(shift) == word.substr(0, word.size() - shift)) return true;
  return false;
}

// Places that cover much of the text sort faster as marks on the text than by comparing.
std::vector<int32_t> InTextOrder(std::span<const int32_t> places, size_t textSize) {
  std::vector<int32_t> sorted;
  sorted.reserve(places.size());
  if (places.size() < textSize / 32) {
    sorted.assign(places.begin(), places.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
  }
  std::vector<uint8_t> marked(textSize, 0);
  for (const int32_t place : places) marked[static_cast<size_t>(place)] = 1;
  for (size_t at = 0; at < textSize; ++at)
    if (marked[at]) sorted.push_back(static_cast<int32_t>(at));
  return sorted;
}

struct TOpenGroup {
  int32_t shared = 0;
  int32_t lo = 0;
  int32_t first = 0;
};

}  // namespace

// The groups are the intervals of the suffix order whose suffixes all share some prefix; an
// interval stands for every length between its parent's shared length and its own.
std::vector<TRepeatGroup> RepeatGroups(const TSuffixIndex& index, int32_t shortest,
                                       int32_t longest) {
  const std::u16string_view text = index.Text();
  const std::vector<int32_t>& suffixes = index.Suffixes();
  std::vector<TRepeatGroup> groups;
  if (suffixes.empty()) return groups;
  const std::vector<int32_t> shared = SharedLengths(text, suffixes, longest);
  int32_t intervals = 0;
  const auto report = [&](const TOpenGroup& open, int32_t hi, int32_t parent) {
    const size_t before = groups.size();
    for (int32_t length = std::max(parent + 1, shortest); length <= open.shared; ++length)
      if (!SplitsSurrogatePair(text, static_cast<size_t>(open.first + length)))
        groups.push_back({open.lo, hi, length, open.first, intervals});
    if (groups.size() > before) ++intervals;
  };
  std::vector<TOpenGroup> open{{0, 0, INT32_MAX}};
  const auto n = static_cast<int32_t>(suffixes.size());
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t now = i < n ? shared[static_cast<size_t>(i)] : 0;
    int32_t lo = i - 1;
    int32_t first = suffixes[static_cast<size_t>(i - 1)];
    while (now < open.back().shared) {
      TOpenGroup closed = open.back();
      open.pop_back();
      closed.first = std::min(closed.first, first);
      report(closed, i, std::max(now, open.back().shared));
      lo = closed.lo;
      first = closed.first;
    }
    if (now > open.back().shared)
      open.push_back({now, lo, first});
    else
      open.back().first = std::min(open.back().first, first);
  }
  return groups;
}

std::span<const int32_t> TGroupPlaces::Of(size_t group) {
  const TRepeatGroup& g = groups_[group];
  const std::vector<int32_t>& suffixes = index_.Suffixes();
  const std::span<const int32_t> unsorted(suffixes.data() + g.lo, static_cast<size_t>(g.Count()));
  const std::u16string_view word =
      index_.Text().substr(static_cast<size_t>(g.first), static_cast<size_t>(g.length));
  if (!OverlapsItself(word)) return unsorted;
  std::vector<int32_t>& places = sorted_[static_cast<size_t>(g.interval)];
  if (places.empty()) places = InTextOrder(unsorted, index_.Text().size());
  return places;
}

}  // namespace trelvan
