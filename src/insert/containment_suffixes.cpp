#include <divsufsort.h>
#include <divsufsort64.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include "insert/containment_search.h"

namespace trelvan {

namespace {

void SortSuffixes(Bytes text, int32_t* suffixes, int32_t size) {
  if (divsufsort(text, suffixes, size) != 0) throw std::bad_alloc();
}

void SortSuffixes(Bytes text, int64_t* suffixes, int64_t size) {
  if (divsufsort64(text, suffixes, size) != 0) throw std::bad_alloc();
}

/// The distinct non-empty strings laid end to end in list order, each followed by a separator
/// byte, and their sorted suffixes. Strings keep their list order in the text, so the smallest
/// place holding some bytes is in the first string holding them, at its first occurrence.
template <typename Index>
class SuffixText final {
 public:
  SuffixText(const std::vector<std::string_view>& strings, const std::vector<int32_t>& first,
             Index size) {
    // The separator is a byte no string uses when there is one: then no match can run over the
    // end of a string. Otherwise such matches are told apart by their place.
    std::array<size_t, 256> counts{};
    for (size_t k = 0; k < strings.size(); ++k)
      if (first[k] == int32_t(k))
        for (unsigned char c : strings[k]) ++counts[c];
    separator_ =
        static_cast<unsigned char>(std::min_element(counts.begin(), counts.end()) - counts.begin());

    size_ = size;
    text_.reset(new unsigned char[size_t(size_)]);
    Index at = 0;
    for (size_t k = 0; k < strings.size(); ++k) {
      const std::string_view s = strings[k];
      if (first[k] != int32_t(k) || s.empty()) continue;
      starts_.push_back(at);
      owners_.push_back(int32_t(k));
      std::memcpy(text_.get() + at, s.data(), s.size());
      at += Index(s.size());
      text_[size_t(at++)] = separator_;
    }
    starts_.push_back(size_);

    suffixes_.reset(new Index[size_t(size_)]);
    SortSuffixes(text_.get(), suffixes_.get(), size_);
  }

  Index Size() const { return size_; }
  Index Count() const { return Index(owners_.size()); }
  Bytes Text() const { return text_.get(); }
  const Index* Suffixes() const { return suffixes_.get(); }
  Index Start(Index j) const { return starts_[size_t(j)]; }
  Index Length(Index j) const { return starts_[size_t(j) + 1] - starts_[size_t(j)] - 1; }
  int32_t Owner(Index j) const { return owners_[size_t(j)]; }

  /// The laid string that holds a place of the text (or the separator after it).
  Index StringAt(Index place) const {
    return Index(std::upper_bound(starts_.begin(), starts_.end(), place) - starts_.begin() - 1);
  }

  /// For every laid string, the entry of the suffix that starts with it.
  std::vector<Index> StartEntries() const {
    std::vector<bool> isStart(size_t(size_), false);
    for (Index j = 0; j < Count(); ++j) isStart[size_t(Start(j))] = true;
    std::vector<Index> entries(static_cast<size_t>(Count()));
    for (Index i = 0; i < size_; ++i) {
      const Index place = suffixes_[size_t(i)];
      if (isStart[size_t(place)]) entries[size_t(StringAt(place))] = i;
    }
    return entries;
  }

 private:
  std::unique_ptr<unsigned char[]> text_;
  std::unique_ptr<Index[]> suffixes_;
  Index size_ = 0;
  unsigned char separator_ = 0;
  std::vector<Index> starts_;    ///< place of each laid string, then the size of the text
  std::vector<int32_t> owners_;  ///< list index of each laid string
};

/// The entry of the smallest value in a range of an array: the minimum of each block of
/// kBlock entries, a sparse table over the blocks, and a scan of the partial blocks at the
/// ends. About 20 bytes a block, so far less than the array itself.
template <typename Index>
class RangeMinimum final {
 public:
  static constexpr Index kBlock = 256;

  RangeMinimum(const Index* values, Index size) : values_(values) {
    const Index blocks = size / kBlock;
    levels_.push_back(0);
    for (Index b = 0; b < blocks; ++b) table_.push_back(Scan(b * kBlock, (b + 1) * kBlock));
    for (Index width = 2; width <= blocks; width *= 2) {
      const size_t below = levels_.back();
      levels_.push_back(table_.size());
      for (Index b = 0; b + width <= blocks; ++b)
        table_.push_back(Smaller(table_[below + size_t(b)], table_[below + size_t(b + width / 2)]));
    }
  }

  /// The entry in [lo, hi) holding the smallest value; lo < hi.
  Index ArgMin(Index lo, Index hi) const {
    const Index firstBlock = (lo + kBlock - 1) / kBlock;
    const Index endBlock = hi / kBlock;
    if (firstBlock >= endBlock) return Scan(lo, hi);
    const auto level = std::bit_width(uint64_t(endBlock - firstBlock)) - 1;
    const size_t row = levels_[size_t(level)];
    Index best = Smaller(table_[row + size_t(firstBlock)],
                         table_[row + size_t(endBlock - (Index{1} << level))]);
    if (lo < firstBlock * kBlock) best = Smaller(best, Scan(lo, firstBlock * kBlock));
    if (endBlock * kBlock < hi) best = Smaller(best, Scan(endBlock * kBlock, hi));
    return best;
  }

 private:
  Index Smaller(Index a, Index b) const { return values_[b] < values_[a] ? b : a; }

  Index Scan(Index lo, Index hi) const {
    Index best = lo;
    for (Index i = lo + 1; i < hi; ++i)
      if (values_[i] < values_[best]) best = i;
    return best;
  }

  const Index* values_;
  std::vector<size_t> levels_;  ///< where each level of the table starts
  std::vector<Index> table_;  ///< level l, block b: the entry of the minimum of blocks [b, b + 2^l)
};

/// Answers, for every laid string, the first place in an earlier string that holds its bytes.
template <typename Index>
class SuffixSearch final {
 public:
  explicit SuffixSearch(const SuffixText<Index>& text)
      : text_(text), suffixes_(text.Suffixes()), minimum_(suffixes_, text.Size()) {}

  /// Laid string j's first container, or -1 for none.
  TContainer FindContainer(Index j, Index entry) {
    const Index start = text_.Start(j);
    const Index length = text_.Length(j);
    const Bytes bytes = text_.Text() + start;
    // Every suffix starting with the string is next to its own one in the suffix array.
    auto holds = [&](Index i) {
      const Index place = suffixes_[i];
      return text_.Size() - place >= length &&
             std::memcmp(text_.Text() + place, bytes, size_t(length)) == 0;
    };
    const Index lo = RunEnd(entry, -1, holds);
    const Index hi = RunEnd(entry, 1, holds) + 1;

    // The places of the run in increasing order, until one lies inside a string. The own start
    // is in the run and inside its string, so this ends there at the latest.
    heap_.clear();
    PushPart(lo, hi);
    while (true) {
      std::pop_heap(heap_.begin(), heap_.end(), Later);
      const Part part = heap_.back();
      heap_.pop_back();
      if (part.place >= start) return {};
      const Index holder = text_.StringAt(part.place);
      if (part.place + length <= text_.Start(holder) + text_.Length(holder))
        return {text_.Owner(holder), int32_t(part.place - text_.Start(holder))};
      PushPart(part.lo, part.entry);
      PushPart(part.entry + 1, part.hi);
    }
  }

 private:
  /// A range of suffix entries, with the entry of its smallest place.
  struct Part {
    Index place;
    Index entry;
    Index lo;
    Index hi;
  };
  static bool Later(const Part& a, const Part& b) { return a.place > b.place; }

  void PushPart(Index lo, Index hi) {
    if (lo >= hi) return;
    const Index entry = minimum_.ArgMin(lo, hi);
    heap_.push_back({suffixes_[entry], entry, lo, hi});
    std::push_heap(heap_.begin(), heap_.end(), Later);
  }

  /// The last entry from `from` in direction `step` (-1 or 1) that `holds`, knowing that
  /// `from` does: galloping, then halving.
  template <typename Holds>
  Index RunEnd(Index from, Index step, const Holds& holds) const {
    Index inside = from;
    Index outside = from;
    for (int64_t distance = 1;; distance *= 2) {
      const int64_t probe = int64_t(from) + step * distance;
      if (probe < 0 || probe >= int64_t(text_.Size())) {
        outside = probe < 0 ? Index{-1} : text_.Size();
        break;
      }
      if (!holds(Index(probe))) {
        outside = Index(probe);
        break;
      }
      inside = Index(probe);
    }
    while (outside - inside > 1 || inside - outside > 1) {
      const Index middle = inside + (outside - inside) / 2;
      (holds(middle) ? inside : outside) = middle;
    }
    return inside;
  }

  const SuffixText<Index>& text_;
  const Index* suffixes_;
  const RangeMinimum<Index> minimum_;
  std::vector<Part> heap_;
};

template <typename Index>
std::vector<TContainer> FindWithSuffixes(const std::vector<std::string_view>& strings,
                                         const std::vector<int32_t>& first, Index size) {
  std::vector<TContainer> result(strings.size());
  const SuffixText<Index> text(strings, first, size);
  const std::vector<Index> entries = text.StartEntries();
  SuffixSearch<Index> search(text);
  for (Index j = 0; j < text.Count(); ++j)
    result[size_t(text.Owner(j))] = search.FindContainer(j, entries[size_t(j)]);
  return result;
}

}  // namespace

std::vector<TContainer> FindContainersBySuffixes(const std::vector<std::string_view>& strings,
                                                 const std::vector<int32_t>& first) {
  // Each laid string takes its bytes and a separator.
  int64_t size = 0;
  for (size_t k = 0; k < strings.size(); ++k)
    if (first[k] == int32_t(k) && !strings[k].empty()) size += int64_t(strings[k].size()) + 1;
  if (size <= std::numeric_limits<int32_t>::max())
    return FindWithSuffixes<int32_t>(strings, first, int32_t(size));
  return FindWithSuffixes<int64_t>(strings, first, size);
}

}  // namespace trelvan
