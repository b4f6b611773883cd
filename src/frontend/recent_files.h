#pragma once

#include <array>
#include <string>
#include <vector>

namespace trelvan {

/// The four most recently used project archives, newest first.
class TRecentFiles final {
 public:
  static constexpr int kCapacity = 4;

  /// Takes the stored entries in order, skipping empty ones, ones that name no existing file
  /// and repeats (compared without regard to case); later entries move up.
  void Load(const std::array<std::u16string, kCapacity>& stored);
  /// The entries to store, empty where there is none.
  std::array<std::u16string, kCapacity> Stored() const;

  /// Puts a project archive (extension .tpx in any case) at the head; a path already listed,
  /// in any letter case, moves up instead of being repeated; a fifth path drops the oldest.
  /// Other files are not recorded. True when the list changed.
  bool Add(const std::u16string& fileName);

  const std::vector<std::u16string>& Items() const { return items_; }

 private:
  std::vector<std::u16string> items_;
};

}  // namespace trelvan
