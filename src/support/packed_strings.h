#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace trelvan {

/// Byte strings appended one after another into one buffer: two allocations for any number
/// of strings instead of one each, and the strings lie together in memory. A view taken from
/// it stays valid until the next Append.
class TPackedStrings final {
 public:
  void Reserve(size_t strings) { ends_.reserve(strings); }

  void Append(std::string_view s) {
    bytes_.append(s);
    ends_.push_back(bytes_.size());
  }

  size_t Size() const { return ends_.size(); }

  std::string_view operator[](size_t i) const {
    const size_t start = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(bytes_).substr(start, ends_[i] - start);
  }

 private:
  std::string bytes_;
  std::vector<size_t> ends_;
};

}  // namespace trelvan
