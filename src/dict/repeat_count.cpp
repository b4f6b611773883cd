#include "dict/repeat_count.h"

#include "dict/dictionary_text.h"

namespace trelvan {

TSubstringHashes::TSubstringHashes(std::u16string_view text)
    : prefix_(text.size() + 1, 0), power_(text.size() + 1, 1) {
  for (size_t i = 0; i < text.size(); ++i) {
    prefix_[i + 1] = Add(Multiply(prefix_[i], kBase), uint64_t{text[i]} + 1);
    power_[i + 1] = Multiply(power_[i], kBase);
  }
}

TCandidate& TCandidateTable::Insert(uint64_t hash, int32_t length, int32_t first) {
  if ((used_ + 1) * 2 > slots_.size()) Grow();
  TCandidate& candidate = slots_[SlotOf(hash, length)];
  if (candidate.length == 0) {
    candidate = {hash, length, first, 0};
    ++used_;
  }
  return candidate;
}

void TCandidateTable::Grow() {
  std::vector<TCandidate> old(slots_.size() * 2);
  old.swap(slots_);
  used_ = 0;
  for (const TCandidate& candidate : old)
    if (candidate.length != 0)
      Insert(candidate.hash, candidate.length, candidate.first).count = candidate.count;
}

// A group is counted only where the group one shorter at its start repeats, since no group
// repeats more often than its prefix.
TRepeats CountRepeats(std::u16string_view text, const TSubstringHashes& hashes, int32_t shortest,
                      int32_t longest) {
  TRepeats repeats;
  repeats.reach.assign(text.size(), 0);
  std::vector<int32_t> starts;
  for (size_t i = 0; i < text.size(); ++i)
    if (!IsWordSeparator(text[i]) && !SplitsSurrogatePair(text, i))
      starts.push_back(static_cast<int32_t>(i));
  std::vector<int32_t> extended;
  std::vector<uint64_t> extendedHashes;
  for (int32_t length = 1; length <= longest && length <= 255 && !starts.empty(); ++length) {
    // Grown as needed: a text holds far fewer different groups than places.
    TCandidateTable counts;
    extended.clear();
    extendedHashes.clear();
    for (const int32_t start : starts) {
      const size_t last = static_cast<size_t>(start) + static_cast<size_t>(length) - 1;
      if (last >= text.size() || IsWordSeparator(text[last])) continue;
      const uint64_t hash = hashes.Of(static_cast<size_t>(start), static_cast<size_t>(length));
      ++counts.Insert(hash, length, start).count;
      extended.push_back(start);
      extendedHashes.push_back(hash);
    }
    starts.clear();
    for (size_t i = 0; i < extended.size(); ++i) {
      if (counts.Find(extendedHashes[i], length)->count < 2) continue;
      starts.push_back(extended[i]);
      repeats.reach[static_cast<size_t>(extended[i])] = static_cast<uint8_t>(length);
    }
    if (length < shortest) continue;
    // A group that ends inside a pair still grows into the next length, but is no word.
    for (const TCandidate& candidate : counts.Slots())
      if (candidate.length != 0 && candidate.count >= 2 &&
          !SplitsSurrogatePair(text, static_cast<size_t>(candidate.first + length)))
        repeats.table.Insert(candidate.hash, length, candidate.first).count = candidate.count;
  }
  return repeats;
}

}  // namespace trelvan
