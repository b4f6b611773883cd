#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/project.h"
#include "workspace/edit_command.h"

namespace trelvan {

/// The texts of one string that an edit swaps in or out.
struct TStringTexts {
  TString* string = nullptr;
  std::string original;
  std::u16string translation;
};

/// The near-pointer variable bytes of one pointer that an edit swaps in or out.
struct TPointerParams {
  TPointer* pointer = nullptr;
  std::string paramData;
};

/// A step that changed the texts of some strings (and the variables that follow their size).
/// It holds the other side of each change: Do and Undo both swap it with the project's.
class TStringsEdit final : public TEditCommand {
 public:
  TStringsEdit(std::u16string caption, std::vector<TStringTexts> strings,
               std::vector<TPointerParams> pointers);

  void Do() override { Swap(); }
  void Undo() override { Swap(); }
  std::u16string Caption() const override { return caption_; }
  size_t MemorySize() const override;
  size_t StringCount() const { return strings_.size(); }

 private:
  void Swap();

  std::u16string caption_;
  std::vector<TStringTexts> strings_;
  std::vector<TPointerParams> pointers_;
};

/// Typing in one string's translation. Keystrokes into the same string without a pause of
/// kTypingPauseMs merge into one step.
class TTypingEdit final : public TEditCommand {
 public:
  static constexpr int64_t kTypingPauseMs = 1500;

  /// `previous` is the text before the keystroke, `previousParams` the pointer's variable bytes;
  /// the new text is already in the string.
  TTypingEdit(std::u16string caption, TString& string, std::u16string previous, TPointer& pointer,
              std::string previousParams, int64_t atMs);

  void Do() override { Swap(); }
  void Undo() override { Swap(); }
  std::u16string Caption() const override { return caption_; }
  size_t MemorySize() const override;
  bool MergeWith(const TEditCommand& next) override;

 private:
  void Swap();

  std::u16string caption_;
  TString* string_;
  std::u16string other_;
  TPointer* pointer_;
  std::string otherParams_;
  int64_t lastAtMs_;
};

/// Every string and pointer of a project as they stand, so that after an edit of their texts
/// the step that takes it back can be made of what changed alone.
class TStringsSnapshot final {
 public:
  explicit TStringsSnapshot(const TProject& project);

  /// Whether the project still has the same records (tables, groups, ranges, lists, pointers,
  /// strings) in the same places; when it has not, the edit changed more than texts, and no
  /// TStringsEdit can take it back, nor may any older step count on the records it names.
  bool SameRecords(const TProject& project) const;
  /// The step for what changed since the snapshot; nil when nothing did. Needs SameRecords.
  std::unique_ptr<TStringsEdit> TakeChanges(std::u16string caption);

 private:
  std::vector<TStringTexts> strings_;
  std::vector<TPointerParams> pointers_;
  std::vector<const void*> records_;  ///< tables and their entries, groups, ranges and lists
};

}  // namespace trelvan
