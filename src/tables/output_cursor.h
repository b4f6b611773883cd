#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "tables/table_index.h"

namespace trelvan {

/// Writes through a raw cursor into a string that grows on demand: the codec's inner loops
/// then cost a compare and a copy per item instead of a checked append.
template <typename String>
class TOutputCursor final {
 public:
  using Char = typename String::value_type;
  explicit TOutputCursor(String& out, size_t expected) : out_(out), used_(out.size()) {
    out_.resize(used_ + expected + 16);
    Point();
  }
  ~TOutputCursor() { out_.resize(Used()); }
  TOutputCursor(const TOutputCursor&) = delete;
  TOutputCursor& operator=(const TOutputCursor&) = delete;

  /// Room for `count` more units; the returned cursor must be advanced with Advance.
  Char* Reserve(size_t count) {
    if (static_cast<size_t>(end_ - next_) < count) {
      used_ = Used();
      out_.resize(std::max(out_.size() * 2, used_ + count));
      Point();
    }
    return next_;
  }
  void Advance(Char* next) { next_ = next; }
  void Write(const Char* units, size_t count) {
    Char* at = Reserve(count);
    if (count == 1)
      *at = *units;
    else
      std::memcpy(at, units, count * sizeof(Char));
    next_ = at + count;
  }
  /// Write for sources with TTableIndex::kSlack readable units behind them: short ones are
  /// moved as one block, without a branch on their length.
  void WriteFromIndex(const Char* units, size_t count) {
    constexpr size_t kBlock = TTableIndex::kSlack;
    Char* at = Reserve(std::max(count, kBlock));
    if (count <= kBlock)
      std::memcpy(at, units, kBlock * sizeof(Char));
    else
      std::memcpy(at, units, count * sizeof(Char));
    next_ = at + count;
  }
  void Fill(Char unit, size_t count) {
    Char* at = Reserve(count);
    std::fill_n(at, count, unit);
    next_ = at + count;
  }
  size_t Used() const { return static_cast<size_t>(next_ - out_.data()); }
  /// The last `count` units written.
  std::basic_string_view<Char> Tail(size_t count) const { return {next_ - count, count}; }

 private:
  void Point() {
    next_ = out_.data() + used_;
    end_ = out_.data() + out_.size();
  }

  String& out_;
  size_t used_;
  Char* next_ = nullptr;
  Char* end_ = nullptr;
};

}  // namespace trelvan
