#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "support/code_paged_string_list.h"

namespace trelvan {

/// The text member of a group: every translation of the group in list order, each followed by
/// a line "{END}" and an empty line, in the project's code page.
class TGroupTextWriter final {
 public:
  explicit TGroupTextWriter(uint32_t codePage);

  /// Adds one translation; its line breaks (CR LF, CR or LF) are all written as CR LF.
  void Add(std::u16string_view translation);
  /// The member's bytes: a byte-order mark for the Unicode code pages, and a code-page header
  /// line for the others only where the text could be taken for one.
  std::string Encode() const;

 private:
  TCodePagedStringList lines_;
};

/// Hands out the translations of a group text member one by one.
class TGroupTextReader final {
 public:
  /// Decodes the member: a byte-order mark or a header line decides, else `codePage`.
  void Load(std::string_view bytes, uint32_t codePage);

  /// The lines from the cursor up to the next line "{END}", joined with CR LF; the line after
  /// "{END}" is skipped unseen. Past the end of the member the text read so far ends it, so an
  /// exhausted member gives empty texts.
  std::u16string Next();
  /// Passes over up to `count` texts; stops early at the end of the member.
  void Skip(int64_t count);
  bool AtEnd() const { return cursor_ >= text_.size(); }

 private:
  /// The line at the cursor (split at CR LF, CR or LF), moving the cursor past its line end.
  std::u16string_view NextLine();

  // Lines are cut out of the decoded text as they are read: a member of a large script holds
  // millions of them.
  std::u16string text_;
  size_t cursor_ = 0;
};

}  // namespace trelvan
