#pragma once

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <span>
#include <type_traits>
#include <vector>

namespace trelvan {

/// A read-only trie over keys of 8- or 16-bit units that answers "which key is the longest
/// prefix of this sequence" in time linear in the match, without allocating. Children of the
/// root sit in 256-entry pages (one page per high byte in use); deeper nodes keep their children
/// as a sorted run of edges.
template <typename Unit>
class TPrefixTrie final {
  static_assert(std::is_unsigned_v<Unit> && sizeof(Unit) <= 2);

 public:
  using Key = std::span<const Unit>;

  /// Rebuilds the trie from `keys`; the value of a key is its index. Of equal keys the first
  /// one is kept, so the caller lists them in order of precedence. Empty keys are ignored.
  void Build(std::span<const Key> keys) {
    Clear();
    std::vector<int32_t> order;
    order.reserve(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
      if (!keys[i].empty()) order.push_back(static_cast<int32_t>(i));
    std::stable_sort(order.begin(), order.end(), [&keys](int32_t a, int32_t b) {
      return std::lexicographical_compare(keys[a].begin(), keys[a].end(), keys[b].begin(),
                                          keys[b].end());
    });

    // Nodes are created in sorted key order, so the children of any node are created in
    // increasing unit order; parent links are enough to lay the edges out afterwards.
    std::vector<int32_t> parent{-1};
    std::vector<Unit> unit{0};
    values_.assign(1, -1);
    std::vector<int32_t> path{0};  // path[d]: node of the previous key at depth d
    Key previous;
    for (int32_t index : order) {
      const Key key = keys[index];
      size_t common = 0;
      while (common < key.size() && common < previous.size() && key[common] == previous[common])
        ++common;
      if (common == key.size() && common == previous.size()) continue;  // later duplicate
      path.resize(common + 1);
      for (size_t depth = common; depth < key.size(); ++depth) {
        parent.push_back(path[depth]);
        unit.push_back(key[depth]);
        values_.push_back(-1);
        path.push_back(static_cast<int32_t>(values_.size() - 1));
      }
      values_[path[key.size()]] = index;
      previous = key;
    }

    const size_t nodeCount = values_.size();
    edgeBegin_.assign(nodeCount + 1, 0);
    for (size_t node = 1; node < nodeCount; ++node) ++edgeBegin_[parent[node] + 1];
    std::partial_sum(edgeBegin_.begin(), edgeBegin_.end(), edgeBegin_.begin());
    edgeUnit_.resize(nodeCount - 1);
    edgeChild_.resize(nodeCount - 1);
    std::vector<int32_t> fill(edgeBegin_.begin(), edgeBegin_.end() - 1);
    for (size_t node = 1; node < nodeCount; ++node) {
      const int32_t slot = fill[parent[node]]++;
      edgeUnit_[slot] = unit[node];
      edgeChild_[slot] = static_cast<int32_t>(node);
    }

    rootPage_.assign(kPageCount, -1);
    for (int32_t slot = edgeBegin_[0]; slot < edgeBegin_[1]; ++slot) {
      const unsigned u = edgeUnit_[slot];
      int32_t& page = rootPage_[u >> 8];
      if (page < 0) {
        page = static_cast<int32_t>(rootChild_.size());
        rootChild_.resize(rootChild_.size() + 256, -1);
      }
      rootChild_[page + (u & 0xFF)] = edgeChild_[slot];
    }
  }

  void Clear() {
    values_.clear();
    edgeBegin_.clear();
    edgeUnit_.clear();
    edgeChild_.clear();
    rootPage_.clear();
    rootChild_.clear();
  }

  bool Empty() const { return values_.size() <= 1; }

  /// The value of the longest key that is a prefix of [first, last), or -1; `length` receives
  /// its length (0 when nothing matched). Reads no unit beyond the matched path plus one.
  template <typename It>
  int32_t LongestPrefix(It first, It last, int32_t& length) const {
    length = 0;
    if (first == last || rootPage_.empty()) return -1;
    const unsigned head = static_cast<Unit>(*first);
    const int32_t page = rootPage_[head >> 8];
    if (page < 0) return -1;
    int32_t node = rootChild_[page + (head & 0xFF)];
    int32_t best = -1;
    int32_t depth = 1;
    for (;;) {
      if (node < 0) break;
      if (values_[node] >= 0) {
        best = values_[node];
        length = depth;
      }
      if (++first == last) break;
      node = Child(node, static_cast<Unit>(*first));
      ++depth;
    }
    return best;
  }

 private:
  static constexpr size_t kPageCount = sizeof(Unit) == 1 ? 1 : 256;

  int32_t Child(int32_t node, Unit u) const {
    const int32_t begin = edgeBegin_[node];
    const int32_t end = edgeBegin_[node + 1];
    if (end - begin <= 8) {
      for (int32_t slot = begin; slot < end; ++slot)
        if (edgeUnit_[slot] == u) return edgeChild_[slot];
      return -1;
    }
    const auto from = edgeUnit_.begin() + begin;
    const auto to = edgeUnit_.begin() + end;
    const auto it = std::lower_bound(from, to, u);
    if (it == to || *it != u) return -1;
    return edgeChild_[it - edgeUnit_.begin()];
  }

  std::vector<int32_t> values_;     // per node: key index, -1 for none; node 0 is the root
  std::vector<int32_t> edgeBegin_;  // per node: its first edge; one extra entry at the end
  std::vector<Unit> edgeUnit_;
  std::vector<int32_t> edgeChild_;
  std::vector<int32_t> rootPage_;   // per high byte: offset of its page in rootChild_, or -1
  std::vector<int32_t> rootChild_;  // pages of 256 child nodes of the root
};

}  // namespace trelvan
