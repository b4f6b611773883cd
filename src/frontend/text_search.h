#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "model/project.h"
#include "tables/text_codec.h"

namespace trelvan {

/// Search options, one bit each.
enum TSearchOption : uint8_t {
  soMatchCase = 1 << 0,  ///< compare case-sensitively
  soOriginal = 1 << 1,   ///< find in the decoded source text instead of the translation
  soPromt = 1 << 2,      ///< ask before each replacement
};
using TSearchOptions = uint8_t;

/// The one search request of the window, kept between commands.
struct TSearchTextRec {
  bool CanSearch = false;
  bool Replace = false;
  bool ReplaceAll = false;
  std::u16string SearchString;
  std::u16string ReplaceString;
  TSearchOptions Options = 0;
};

/// Finds one text in many. Without regard to case both sides are upper-cased one code unit at a
/// time (any script), so a hit's index is an index into the text as it is stored.
class TTextMatcher final {
 public:
  TTextMatcher(std::u16string_view what, bool matchCase);
  /// Index of the first occurrence at or after `start`; -1 when there is none, for a start
  /// outside the text and for an empty search text.
  int32_t Find(std::u16string_view text, int32_t start) const;

 private:
  std::u16string what_;  ///< upper-cased unless matchCase_
  bool matchCase_;
};

/// The Filter's test: exact containment, or with only the letters a to z folded.
bool FilterContains(std::u16string_view text, std::u16string_view what, bool matchCase);

/// The text panes show CR LF line ends as one line feed. The index in the pane of `coreIndex`
/// in the stored `text`, and back.
int32_t PaneIndexOfCore(std::u16string_view text, int32_t coreIndex);
int32_t CoreIndexOfPane(std::u16string_view text, int32_t paneIndex);

/// A string of the project with the indexes the window's tabs and list know it by.
struct TSearchPlace {
  int32_t groupIndex = -1;
  int32_t ptrTableIndex = -1;  ///< within the group
  int32_t stringIndex = -1;    ///< row of the string list, across the list's pointers
  TGroup* group = nullptr;
  TPointerTable* ptrTable = nullptr;
  TPointer* pointer = nullptr;
  TString* string = nullptr;
};

/// What the window shows: a string and a selection in one of its panes (indexes into the text
/// as the core stores it, line ends as CR LF).
struct TSearchShow {
  TSearchPlace place;
  int32_t start = 0;
  int32_t length = 0;
  bool source = false;  ///< select in the source pane, not the translation pane
};

enum class TReplaceAnswer { Yes, No, Cancel, YesToAll };

/// How a Find Next ended; only NotFound asks for the "not found" message.
enum class TFindNextEnd {
  Found,      ///< a find stopped at its hit
  Handled,    ///< a replace handled one hit (replaced or not) and stopped
  Cancelled,  ///< the prompt was cancelled
  Finished,   ///< a replace-all run reached the end after at least one hit
  NotFound,
};

/// What the walk asks of the window.
struct TSearchEvents {
  /// Open the place's string (switching tabs as needed) and select there.
  std::function<void(const TSearchShow&)> show;
  /// The replace question, asked while its hit is shown.
  std::function<TReplaceAnswer(const TSearchShow&)> ask;
  /// The translation of the place's string was changed by a replacement.
  std::function<void(const TSearchPlace&)> replaced;
};

/// Where the walk starts: the string open in the editor and the end of the selection of the
/// searched pane, as an index into the text the core stores.
struct TSearchStart {
  const TString* openString = nullptr;
  int32_t from = 0;
};

struct TFindNextResult {
  TFindNextEnd end = TFindNextEnd::NotFound;
  int32_t replacements = 0;
  bool wrapped = false;  ///< a find passed the end of the project and went on from its start
};

/// Find Next over `project`: from the open string on, in project order. A find that reaches the
/// end goes on from the first string (the whole project from there, the open string included);
/// a replace stops at the end. Without an open string nothing is searched. A replacement also
/// refreshes the pointer's "String Size" variables (encoded with `mode`).
/// `request` keeps the Yes to All answer (ReplaceAll set, soPromt removed).
TFindNextResult FindNext(TProject& project, TSearchTextRec& request, const TSearchStart& start,
                         const TSearchEvents& events, TEncodeMode mode = emLongestMatch);

}  // namespace trelvan
