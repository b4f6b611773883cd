/*
 * Edits a private copy of the variables around a pointer, held as one list per side, with both
 * sides sharing a fixed interval of bytes. The constructor fills the lists and recounts the used
 * bytes, the editing methods work on them by side and index, and Apply writes everything back.
 * Only the Before side's byte field is stored; the After side gets whatever the interval leaves.
 * An edit that adds, removes or retypes a variable must adjust used_ as well, because the room
 * checks rely on it.
 */
#include "pointers/variables_editor.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "loc/number_text.h"

namespace trelvan {
namespace {

// SetType accepts the type codes 0 to 4 and refuses higher ones.
constexpr uint8_t kTypeCount = 5;

}  // namespace

// interval_ is declared before beforeBytes_, so it is initialised first. The clamp depends on
// that, and on the interval being raised to 0, since std::clamp needs a lower bound that is not
// above the upper one.
TVariablesEditor::TVariablesEditor(const TVariables& variables, int32_t interval)
    : interval_(std::max(interval, 0)),
      beforeBytes_(std::clamp(variables.vrBeforeBytes, 0, interval_)) {
  for (const TVariable& variable : variables.items) {
    const TVarSide side = variable.vrBefore ? TVarSide::Before : TVarSide::After;
    vars_[Index(side)].push_back({variable.vrName, variable.vrType, variable.vrFlags});
    used_[Index(side)] += VariableTypeSize(variable.vrType);
  }
}

TVarSide TVariablesEditor::Other(TVarSide side) {
  return side == TVarSide::After ? TVarSide::Before : TVarSide::After;
}

int32_t TVariablesEditor::Bytes(TVarSide side) const {
  return side == TVarSide::Before ? beforeBytes_ : interval_ - beforeBytes_;
}

// The result points into the vector, so it must not be used after a variable is added to or
// removed from that side.
TEditedVariable* TVariablesEditor::At(TVarSide side, int32_t index) {
  auto& list = vars_[Index(side)];
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
  return &list[static_cast<size_t>(index)];
}

void TVariablesEditor::MarkChanged() {
  changed_ = true;
  applied_ = false;
}

// With interval 10, 4 bytes used before and 2 after, asking for 9 bytes after is lowered to 6, and
// beforeBytes_ becomes 4.
void TVariablesEditor::SetBytes(TVarSide side, int32_t value) {
  // The other side's variables must still fit, then this side's own; when both cannot (stale
  // data), this side's variables win.
  value = std::min(value, interval_ - Used(Other(side)));
  value = std::max(value, Used(side));
  // Stale data can leave a side using more than the whole interval; this keeps both fields between
  // 0 and the interval.
  value = std::clamp(value, 0, interval_);
  beforeBytes_ = side == TVarSide::Before ? value : interval_ - value;
  MarkChanged();
}

TBytesText TVariablesEditor::SetBytesText(TVarSide side, std::u16string_view text) {
  // A hexadecimal number is typed "h" first; replacing that would make it untypable.
  if (text == u"h" || text == u"H") return TBytesText::Incomplete;
  if (!IsNumberText(text)) {
    SetBytes(side, Used(side));
    return TBytesText::Corrected;
  }
  const TNumberTextResult number = ReadNumberText(text);
  const bool hex = text.front() == u'h' || text.front() == u'H';
  // Ten decimal digits can exceed the 32-bit range; such a number asks for everything.
  const int32_t wanted =
      !hex && number.decimalError ? std::numeric_limits<int32_t>::max() : number.value;
  SetBytes(side, wanted);
  // SetBytes may have granted another count: 9 typed where only 6 are possible gives Corrected, 5
  // gives Kept.
  return Bytes(side) == wanted ? TBytesText::Kept : TBytesText::Corrected;
}

std::u16string TVariablesEditor::NextName() const {
  // The loop ends because the lists are finite. With Value1 and Value3 present it returns Value2.
  for (int32_t n = 1;; ++n) {
    std::u16string name = u"Value";
    for (const char c : std::to_string(n)) name += static_cast<char16_t>(c);
    if (!NameTaken(name, nullptr)) return name;
  }
}

// `except` is matched by address, so a variable being renamed does not clash with itself; nullptr
// exempts none.
bool TVariablesEditor::NameTaken(const std::u16string& name, const TEditedVariable* except) const {
  for (const auto& list : vars_)
    for (const TEditedVariable& variable : list)
      if (&variable != except && variable.name == name) return true;
  return false;
}

int32_t TVariablesEditor::Add(TVarSide side) {
  if (Bytes(side) < Used(side) + 1) return -1;
  used_[Index(side)] += VariableTypeSize(vtByte);
  auto& list = vars_[Index(side)];
  list.push_back({NextName(), vtByte, 0});
  MarkChanged();
  return static_cast<int32_t>(list.size()) - 1;
}

int32_t TVariablesEditor::MoveUp(TVarSide side, int32_t index) {
  if (index < 1 || !At(side, index)) return index;
  auto& list = vars_[Index(side)];
  std::swap(list[static_cast<size_t>(index) - 1], list[static_cast<size_t>(index)]);
  MarkChanged();
  return index - 1;
}

int32_t TVariablesEditor::MoveDown(TVarSide side, int32_t index) {
  if (!At(side, index) || !At(side, index + 1)) return index;
  // Moving down is moving the next variable up: from index 1, the one at 2 goes to 1 and ours
  // lands at 2.
  MoveUp(side, index + 1);
  return index + 1;
}

int32_t TVariablesEditor::Remove(TVarSide side, int32_t index) {
  const TEditedVariable* variable = At(side, index);
  if (!variable) return -1;
  // The size has to be taken off before the erase, while `variable` still points at the removed
  // entry.
  used_[Index(side)] -= VariableTypeSize(variable->type);
  auto& list = vars_[Index(side)];
  list.erase(list.begin() + index);
  MarkChanged();
  const auto count = static_cast<int32_t>(list.size());
  // Removing index 2 of three leaves two, so 1 is returned; removing the only variable gives 0 - 1
  // = -1.
  return index < count ? index : count - 1;
}

bool TVariablesEditor::SetType(TVarSide side, int32_t index, uint8_t type) {
  TEditedVariable* variable = At(side, index);
  if (!variable || type >= kTypeCount) return false;
  // Choosing the same type again succeeds without marking a change.
  if (variable->type == type) return true;
  // The old size is released before the new one is counted: a side using 6 bytes whose 2-byte
  // variable becomes a 4-byte one needs 8.
  const int32_t grown = Used(side) - VariableTypeSize(variable->type) + VariableTypeSize(type);
  if (Bytes(side) < grown) return false;
  used_[Index(side)] = grown;
  variable->type = type;
  MarkChanged();
  return true;
}

void TVariablesEditor::SetFlag(TVarSide side, int32_t index, int32_t bits, bool on) {
  TEditedVariable* variable = At(side, index);
  if (!variable) return;
  // Flag bits outside `bits` are kept: flags 3 with bit 1 switched off leaves 2.
  variable->flags = on ? (variable->flags | bits) : (variable->flags & ~bits);
  MarkChanged();
}

TRenameResult TVariablesEditor::Rename(TVarSide side, int32_t index, const std::u16string& name) {
  TEditedVariable* variable = At(side, index);
  // An empty name would give the variable a property row without a key.
  if (!variable || name.empty() || variable->name == name) return TRenameResult::Unchanged;
  if (NameTaken(name, variable)) return TRenameResult::Duplicate;
  variable->name = name;
  MarkChanged();
  return TRenameResult::Renamed;
}

void TVariablesEditor::Apply(TVariables& variables) {
  variables.items.Clear();
  for (const TVarSide side : {TVarSide::After, TVarSide::Before}) {
    for (const TEditedVariable& edited : vars_[Index(side)]) {
      TVariable* variable = variables.items.Add();
      variable->vrName = edited.name;
      variable->vrBefore = side == TVarSide::Before;
      variable->vrType = edited.type;
      variable->vrFlags = edited.flags;
    }
  }
  variables.vrBeforeBytes = beforeBytes_;
  variables.vrAfterUsed = Used(TVarSide::After);
  variables.vrBeforeUsed = Used(TVarSide::Before);
  // Set last, so an exception during the rebuild leaves the change still waiting.
  applied_ = true;
}

}  // namespace trelvan
