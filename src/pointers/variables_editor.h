#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/pointer_table.h"

namespace trelvan {

/// The two sides of a pointer on which near-pointer variables lie.
enum class TVarSide : uint8_t { After = 0, Before = 1 };

/// Bits of vrFlags.
inline constexpr int32_t kVarBigEndian = 1;
inline constexpr int32_t kVarStringSize = 2;

/// A variable as the editor holds it; its side is the list that holds it.
struct TEditedVariable {
  std::u16string name;
  uint8_t type = vtByte;
  int32_t flags = 0;

  bool operator==(const TEditedVariable&) const = default;
};

/// What became of a typed byte count.
enum class TBytesText : uint8_t {
  Kept,        ///< the text stands for the side's new byte count
  Corrected,   ///< the field must show Bytes(side) instead of the text
  Incomplete,  ///< a lone "h" waiting for its digits; nothing changed
};

enum class TRenameResult : uint8_t {
  Unchanged,  ///< the name is the old one, or empty
  Duplicate,  ///< another variable has it; the old name stays
  Renamed,
};

/// A private copy of a pointer list's near-pointer variables, edited under the rules of the
/// variables dialog: a side never holds more variable bytes than its byte field gives it. Nothing
/// reaches the list before Apply. Operations given an index outside the side's list do nothing.
class TVariablesEditor final {
 public:
  /// Copies `variables`; the used counters are recounted from the variables' sizes, so a file
  /// with stale counters cannot let the sides overflow.
  TVariablesEditor(const TVariables& variables, int32_t interval);

  /// The list's interval (0 for a negative one); the byte fields share it.
  int32_t Interval() const { return interval_; }
  /// The byte field of a side.
  int32_t Bytes(TVarSide side) const;
  /// Bytes taken by the variables of a side.
  int32_t Used(TVarSide side) const { return used_[Index(side)]; }
  const std::vector<TEditedVariable>& Variables(TVarSide side) const { return vars_[Index(side)]; }

  /// Something was changed since the copy was made (stays true after Apply).
  bool Changed() const { return changed_; }
  /// No change is waiting for Apply.
  bool Applied() const { return applied_; }

  /// Gives `side` `value` bytes, raised to its used bytes and lowered so the other side keeps
  /// room for its own variables; the other side gets the rest of the interval.
  void SetBytes(TVarSide side, int32_t value);
  /// SetBytes from a typed number (decimal, or "h" and hexadecimal digits); a text that is no
  /// number gives the side its used bytes.
  TBytesText SetBytesText(TVarSide side, std::u16string_view text);

  /// Appends a Byte variable named "ValueN" to the side; its index, or -1 when the side's byte
  /// field has no byte left.
  int32_t Add(TVarSide side);
  /// Moves the variable one place; returns its new index (the old one when it cannot move).
  int32_t MoveUp(TVarSide side, int32_t index);
  int32_t MoveDown(TVarSide side, int32_t index);
  /// Removes the variable; returns the index to select next (the next variable, else the one
  /// before it), -1 when the side is left empty.
  int32_t Remove(TVarSide side, int32_t index);
  /// Gives the variable another type; false, changing nothing, when the side has no room for
  /// the new size or the type is unknown.
  bool SetType(TVarSide side, int32_t index, uint8_t type);
  /// Sets or clears flag bits (kVarBigEndian, kVarStringSize) of the variable.
  void SetFlag(TVarSide side, int32_t index, int32_t bits, bool on);
  /// Names are compared exactly, over both sides; an empty name leaves the old one.
  TRenameResult Rename(TVarSide side, int32_t index, const std::u16string& name);

  /// "Value" followed by the smallest N >= 1 that no variable of the copy has.
  std::u16string NextName() const;

  /// Rebuilds `variables` from the copy: the variables after the pointer first, then those
  /// before it, with the before-bytes and used counters of the copy.
  void Apply(TVariables& variables);

 private:
  static size_t Index(TVarSide side) { return static_cast<size_t>(side); }
  static TVarSide Other(TVarSide side);
  TEditedVariable* At(TVarSide side, int32_t index);
  bool NameTaken(const std::u16string& name, const TEditedVariable* except) const;
  void MarkChanged();

  int32_t interval_ = 0;
  int32_t beforeBytes_ = 0;
  std::array<int32_t, 2> used_{};
  std::array<std::vector<TEditedVariable>, 2> vars_;
  bool changed_ = false;
  bool applied_ = true;
};

}  // namespace trelvan
