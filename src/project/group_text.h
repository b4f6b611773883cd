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
  /// A member with a UTF-8 byte-order mark (the one the writer makes for the Unicode code pages)
  /// is decoded about `pieceBytes` at a time, in whole lines, as the texts are read: its decoded
  /// text takes twice its bytes, and a large script holds millions of lines.
  explicit TGroupTextReader(size_t pieceBytes = size_t{1} << 20) : pieceBytes_(pieceBytes) {}

  /// Takes the member: a byte-order mark or a header line decides the code page, else
  /// `codePage`.
  void Load(std::string bytes, uint32_t codePage);

  /// The lines from the cursor up to the next line "{END}", joined with CR LF; the line after
  /// "{END}" is skipped unseen. Past the end of the member the text read so far ends it, so an
  /// exhausted member gives empty texts.
  std::u16string Next();
  /// Passes over up to `count` texts; stops early at the end of the member.
  void Skip(int64_t count);
  bool AtEnd() const { return cursor_ >= text_.size() && pending_.empty(); }

 private:
  /// The line at the cursor (split at CR LF, CR or LF), moving the cursor past its line end.
  std::u16string_view NextLine();
  /// Replaces the decoded text with the next piece of whole lines of the pending bytes.
  void DecodeNextPiece();

  // Lines are cut out of the decoded text as they are read: a member of a large script holds
  // millions of them.
  size_t pieceBytes_;
  std::string bytes_;         ///< the member, while it is decoded piece by piece
  std::string_view pending_;  ///< the part of bytes_ not decoded yet
  std::u16string text_;
  size_t cursor_ = 0;
};

}  // namespace trelvan
