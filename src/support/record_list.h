#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace trelvan {

/// An owning, ordered list of records. Order is insertion order, changed only by MoveUp/Reorder;
/// removing a record frees it and everything it owns. Operations given a record that is
/// nil or not in the list do nothing (or answer -1 / nil).
template <typename T>
class TRecordList final {
 public:
  TRecordList() = default;
  TRecordList(const TRecordList&) = delete;
  TRecordList& operator=(const TRecordList&) = delete;
  TRecordList(TRecordList&&) noexcept = default;
  TRecordList& operator=(TRecordList&&) noexcept = default;

  /// Appends a record with its defaults and returns it.
  T* Add() { return Add(std::make_unique<T>()); }
  /// Appends an existing record; nil is refused (answers nil), as the list never holds a hole.
  T* Add(std::unique_ptr<T> record) {
    if (!record) return nullptr;
    items_.push_back(std::move(record));
    return items_.back().get();
  }

  /// Puts an existing record at `index` (clamped to the list); nil is refused (answers nil).
  T* Insert(int32_t index, std::unique_ptr<T> record) {
    if (!record) return nullptr;
    const auto at = static_cast<size_t>(std::clamp(index, int32_t{0}, Count()));
    return items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), std::move(record))
        ->get();
  }

  /// The records in list order.
  std::vector<T*> Records() const {
    std::vector<T*> records;
    records.reserve(items_.size());
    for (const auto& item : items_) records.push_back(item.get());
    return records;
  }

  /// Swaps the record with the one before it; moving down is moving the successor up.
  void MoveUp(const T* record) {
    const int32_t index = IndexOf(record);
    if (index <= 0) return;
    std::swap(items_[index - 1], items_[index]);
  }

  /// Puts the records in the order of `order`, which must hold every record of the list once;
  /// otherwise returns false and changes nothing.
  bool Reorder(const std::vector<T*>& order) {
    if (order.size() != items_.size()) return false;
    const std::less<const T*> before;
    std::vector<std::pair<const T*, size_t>> positions;
    positions.reserve(items_.size());
    for (size_t i = 0; i < items_.size(); ++i) positions.emplace_back(items_[i].get(), i);
    std::sort(positions.begin(), positions.end(),
              [&](const auto& a, const auto& b) { return before(a.first, b.first); });
    std::vector<size_t> from(order.size());
    std::vector<bool> taken(items_.size(), false);
    for (size_t i = 0; i < order.size(); ++i) {
      auto it = std::lower_bound(positions.begin(), positions.end(), order[i],
                                 [&](const auto& a, const T* b) { return before(a.first, b); });
      if (it == positions.end() || it->first != order[i] || taken[it->second]) return false;
      taken[it->second] = true;
      from[i] = it->second;
    }
    std::vector<std::unique_ptr<T>> sorted(items_.size());
    for (size_t i = 0; i < from.size(); ++i) sorted[i] = std::move(items_[from[i]]);
    items_ = std::move(sorted);
    return true;
  }

  void Remove(const T* record) {
    const int32_t index = IndexOf(record);
    if (index < 0) return;
    items_.erase(items_.begin() + index);
  }

  /// Takes the record out of the list without freeing it.
  std::unique_ptr<T> Extract(const T* record) {
    const int32_t index = IndexOf(record);
    if (index < 0) return nullptr;
    auto owned = std::move(items_[index]);
    items_.erase(items_.begin() + index);
    return owned;
  }

  int32_t IndexOf(const T* record) const {
    if (!record) return -1;
    auto it = std::find_if(items_.begin(), items_.end(), [record](const std::unique_ptr<T>& item) {
      return item.get() == record;
    });
    return it == items_.end() ? -1 : static_cast<int32_t>(it - items_.begin());
  }

  T* ItemAt(int32_t index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return items_[index].get();
  }

  /// The record that follows `record` in this list, nil for the last one or a stranger.
  T* Next(const T* record) const {
    const int32_t index = IndexOf(record);
    return index < 0 ? nullptr : ItemAt(index + 1);
  }

  void Clear() { items_.clear(); }
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  bool Empty() const { return items_.empty(); }
  T* First() const { return items_.empty() ? nullptr : items_.front().get(); }
  T* Last() const { return items_.empty() ? nullptr : items_.back().get(); }

  /// Iteration yields T& in list order.
  class Iterator final {
   public:
    using Base = typename std::vector<std::unique_ptr<T>>::const_iterator;
    explicit Iterator(Base it) : it_(it) {}
    T& operator*() const { return **it_; }
    T* operator->() const { return it_->get(); }
    Iterator& operator++() {
      ++it_;
      return *this;
    }
    bool operator==(const Iterator& other) const { return it_ == other.it_; }
    bool operator!=(const Iterator& other) const { return it_ != other.it_; }

   private:
    Base it_;
  };
  Iterator begin() const { return Iterator(items_.begin()); }
  Iterator end() const { return Iterator(items_.end()); }

 private:
  std::vector<std::unique_ptr<T>> items_;
};

}  // namespace trelvan
