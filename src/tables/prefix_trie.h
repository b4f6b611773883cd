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
    std::vector<int32_t> values{-1};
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
        values.push_back(-1);
        path.push_back(static_cast<int32_t>(values.size() - 1));
      }
      values[path[key.size()]] = index;
      previous = key;
    }

    const size_t nodeCount = values.size();
    std::vector<int32_t> edgeBegin(nodeCount + 1, 0);
    for (size_t node = 1; node < nodeCount; ++node) ++edgeBegin[parent[node] + 1];
    std::partial_sum(edgeBegin.begin(), edgeBegin.end(), edgeBegin.begin());
    edgeUnit_.resize(nodeCount - 1);
    edgeChild_.resize(nodeCount - 1);
    std::vector<int32_t> fill(edgeBegin.begin(), edgeBegin.end() - 1);
    for (size_t node = 1; node < nodeCount; ++node) {
      const int32_t slot = fill[parent[node]]++;
      edgeUnit_[slot] = unit[node];
      edgeChild_[slot] = static_cast<int32_t>(node);
    }

    nodes_.resize(nodeCount);
    std::vector<int32_t> branching;  // nodes whose children all lie in one 256-unit page
    for (size_t node = 0; node < nodeCount; ++node) {
      TNode& n = nodes_[node];
      n.value = values[node];
      n.edgeBegin = edgeBegin[node];
      n.edgeEnd = edgeBegin[node + 1];
      if (node == 0 || n.edgeEnd - n.edgeBegin < kDenseMinChildren) continue;
      const unsigned high = static_cast<unsigned>(edgeUnit_[n.edgeBegin]) >> 8;
      if (static_cast<unsigned>(edgeUnit_[n.edgeEnd - 1]) >> 8 == high)
        branching.push_back(static_cast<int32_t>(node));
    }
    // A full child table saves a search (and its mispredicted branches) at every step through
    // the node; the widest nodes get one first, up to a fixed memory budget.
    std::stable_sort(branching.begin(), branching.end(), [this](int32_t a, int32_t b) {
      return nodes_[a].edgeEnd - nodes_[a].edgeBegin > nodes_[b].edgeEnd - nodes_[b].edgeBegin;
    });
    if (branching.size() > kMaxDenseTables) branching.resize(kMaxDenseTables);
    denseChild_.assign(branching.size() * 256, -1);
    for (size_t table = 0; table < branching.size(); ++table) {
      TNode& n = nodes_[branching[table]];
      const auto high = static_cast<int32_t>(static_cast<unsigned>(edgeUnit_[n.edgeBegin]) >> 8);
      n.dense = static_cast<int32_t>(table * 256) | high;
      for (int32_t slot = n.edgeBegin; slot < n.edgeEnd; ++slot)
        denseChild_[table * 256 + (edgeUnit_[slot] & 0xFF)] = edgeChild_[slot];
    }

    rootPage_.assign(kPageCount, -1);
    for (int32_t slot = nodes_[0].edgeBegin; slot < nodes_[0].edgeEnd; ++slot) {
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
    nodes_.clear();
    edgeUnit_.clear();
    edgeChild_.clear();
    rootPage_.clear();
    rootChild_.clear();
    denseChild_.clear();
  }

  bool Empty() const { return nodes_.size() <= 1; }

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
    while (node >= 0) {
      const TNode& n = nodes_[node];
      if (n.value >= 0) {
        best = n.value;
        length = depth;
      }
      if (n.edgeBegin == n.edgeEnd || ++first == last) break;
      node = Child(n, static_cast<Unit>(*first));
      ++depth;
    }
    return best;
  }

  /// Calls `visit(value, length)` for every key that is a prefix of [first, last), shortest
  /// first, so the last call is the match LongestPrefix gives. The same single walk down the
  /// trie; nothing is allocated.
  template <typename It, typename Visit>
  void ForEachPrefix(It first, It last, Visit&& visit) const {
    if (first == last || rootPage_.empty()) return;
    const unsigned head = static_cast<Unit>(*first);
    const int32_t page = rootPage_[head >> 8];
    if (page < 0) return;
    int32_t node = rootChild_[page + (head & 0xFF)];
    int32_t depth = 1;
    while (node >= 0) {
      const TNode& n = nodes_[node];
      if (n.value >= 0) visit(n.value, depth);
      if (n.edgeBegin == n.edgeEnd || ++first == last) break;
      node = Child(n, static_cast<Unit>(*first));
      ++depth;
    }
  }

 private:
  struct TNode {
    int32_t value = -1;  // key index, -1 for none
    int32_t edgeBegin = 0;
    int32_t edgeEnd = 0;
    // The full child table: its offset in denseChild_ (a multiple of 256) plus the page it
    // covers (the high byte of its units); -1 for none.
    int32_t dense = -1;
  };

  static constexpr size_t kPageCount = sizeof(Unit) == 1 ? 1 : 256;
  static constexpr int32_t kLinearLimit = 8;
  static constexpr int32_t kDenseMinChildren = 2;
  static constexpr size_t kMaxDenseTables = 4096;  // 4 MiB of child tables at most

  int32_t Child(const TNode& n, Unit u) const {
    if (n.dense >= 0) {
      if (static_cast<int32_t>(static_cast<unsigned>(u) >> 8) != (n.dense & 0xFF)) return -1;
      return denseChild_[(n.dense & ~0xFF) | (u & 0xFF)];
    }
    if (n.edgeEnd - n.edgeBegin <= kLinearLimit) {
      for (int32_t slot = n.edgeBegin; slot < n.edgeEnd; ++slot)
        if (edgeUnit_[slot] == u) return edgeChild_[slot];
      return -1;
    }
    const auto from = edgeUnit_.begin() + n.edgeBegin;
    const auto to = edgeUnit_.begin() + n.edgeEnd;
    const auto it = std::lower_bound(from, to, u);
    if (it == to || *it != u) return -1;
    return edgeChild_[it - edgeUnit_.begin()];
  }

  std::vector<TNode> nodes_;    // node 0 is the root
  std::vector<Unit> edgeUnit_;  // the children of each node, sorted by unit
  std::vector<int32_t> edgeChild_;
  std::vector<int32_t> rootPage_;    // per high byte: offset of its page in rootChild_, or -1
  std::vector<int32_t> rootChild_;   // pages of 256 child nodes of the root
  std::vector<int32_t> denseChild_;  // full child tables, 256 entries each
};

}  // namespace trelvan
