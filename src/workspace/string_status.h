#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "model/pointer_table.h"
#include "tables/text_codec.h"

namespace trelvan {

/// How far the translation of one string has come, worst first among the translated ones.
enum class TStringState : uint8_t {
  Untranslated,  ///< empty, or the original itself without the "keep as is" mark
  Translated,
  KeptAsIs,     ///< marked to stay as the original
  Longer,       ///< encodes to more bytes than the original takes
  Uncodable,    ///< holds characters the encoding table has no code for
  WithoutRoom,  ///< found no room in the last insertion, and is unchanged since
};

/// Whether the state asks the translator to look again.
inline bool IsProblem(TStringState state) {
  return state == TStringState::Longer || state == TStringState::Uncodable ||
         state == TStringState::WithoutRoom;
}

/// How texts are read and written, as the window's settings choose.
struct TStatusOptions {
  bool lineBreakFlag = false;
  TEncodeMode mode = emLongestMatch;
  bool operator==(const TStatusOptions&) const = default;
};

struct TStatusCounts {
  int32_t translated = 0;  ///< every state but Untranslated
  int32_t total = 0;
};

/// The states of strings, each worked out once and kept until its texts or its mark change:
/// counting a list of a hundred thousand strings must not decode and encode them all again.
/// Changes of the tables or of the options call Forget, as nothing here can see them.
class TStringStatusCache final {
 public:
  void SetOptions(TStatusOptions options);
  /// Forgets every state; also needed before a string record may be freed and another made.
  void Forget() { entries_.clear(); }
  /// Forgets what the encoding tables decide (longer, without a code) and keeps what the
  /// originals decide: after any edit, which may have been one of a table.
  void ForgetEncoded();

  bool IsTranslated(const TPointerTable& list, const TPointer& pointer, const TString& string);
  /// `withoutRoom`: the string found no room in the last insertion with its present text.
  TStringState StateOf(const TPointerTable& list, const TPointer& pointer, const TString& string,
                       bool withoutRoom);
  TStatusCounts Count(const TPointerTable& list);

 private:
  struct TEntry {
    size_t texts = 0;        ///< hash of both texts and the mark the entry was worked out for
    int8_t translated = -1;  ///< -1: not worked out yet
    int8_t problem = -1;     ///< a TStringState of the encoded text; -1: not worked out yet
  };
  TEntry& EntryOf(const TString& string);
  bool WorkOutTranslated(const TPointerTable& list, const TPointer& pointer,
                         const TString& string) const;
  TStringState WorkOutEncoded(const TPointerTable& list, const TPointer& pointer,
                              const TString& string) const;

  TStatusOptions options_;
  std::unordered_map<const TString*, TEntry> entries_;
};

}  // namespace trelvan
