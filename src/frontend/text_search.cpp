/*
 * Searches translations, or decoded originals, through the whole project in its own order and can
 * replace the hits. One run walks groups, pointer lists, pointers and strings: it skips up to the
 * open string, searches that from the given position and later strings from their start. Hits go
 * to the caller through the events, and the caller's request is updated when the answer is yes to
 * all. FindNext starts a second run from the first string when a plain search finds nothing. The
 * index functions convert between stored text and a pane that counts CR LF as one.
 */
#include "frontend/text_search.h"

#include <algorithm>

#include "model/string_codec.h"
#include "support/upper_case.h"
#include "workspace/translation_edit.h"

namespace trelvan {
namespace {

bool IsSurrogate(char16_t unit) {
  return (unit & 0xF800) == 0xD800;
}

char16_t LatinUpper(char16_t unit) {
  return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - (u'a' - u'A')) : unit;
}

/// One Find Next: the walk state and the handling of each hit.
class TFindNextRun final {
 public:
  // A replace ignores soOriginal, since it can only write translations. With fromFirst the open
  // string has no meaning and each string is searched from 0.
  TFindNextRun(TProject& project, TSearchTextRec& request, const TSearchStart& start,
               const TSearchEvents& events, TEncodeMode mode, bool fromFirst = false)
      : project_(project),
        request_(request),
        events_(events),
        mode_(mode),
        matcher_(request.SearchString, (request.Options & soMatchCase) != 0),
        findSource_(!request.Replace && (request.Options & soOriginal) != 0),
        open_(start.openString),
        from_(start.from),
        started_(fromFirst) {}

  TFindNextResult Walk() {
    TSearchPlace place;
    place.groupIndex = 0;
    for (TGroup& group : project_.tpGroups) {
      place.group = &group;
      place.ptrTableIndex = 0;
      for (TPointerTable& list : group.grPtrTables) {
        place.ptrTable = &list;
        place.stringIndex = 0;
        for (TPointer& pointer : list.ptPointers) {
          place.pointer = &pointer;
          for (TString& string : pointer.pnStrings) {
            place.string = &string;
            if (const std::optional<TFindNextEnd> end = Visit(place)) return {*end, replacements_};
            ++place.stringIndex;
          }
        }
        ++place.ptrTableIndex;
      }
      ++place.groupIndex;
    }
    // Finished is kept for a Replace All that met at least one hit, even if each was declined.
    if (!request_.Replace || !request_.ReplaceAll || !anyHit_)
      return {TFindNextEnd::NotFound, replacements_};
    if (pendingCaret_) Show(*pendingCaret_);
    return {TFindNextEnd::Finished, replacements_};
  }

 private:
  /// Handles every hit in one string; an end value stops the walk.
  std::optional<TFindNextEnd> Visit(const TSearchPlace& place) {
    for (;;) {
      int32_t at = -1;
      if (!started_) {
        // Strings before the open one are passed over unsearched, so a null open string finds
        // nothing in this mode.
        if (place.string != open_) return std::nullopt;
        at = matcher_.Find(Text(place), from_);
        if (at < 0) {
          started_ = true;
          return std::nullopt;
        }
      } else {
        at = matcher_.Find(Text(place), 0);
        if (at < 0) return std::nullopt;
      }
      anyHit_ = true;
      const auto searchLength = static_cast<int32_t>(request_.SearchString.size());
      const TSearchShow hit{place, at, searchLength, findSource_};
      if (!request_.Replace) {
        Show(hit);
        return TFindNextEnd::Found;
      }
      bool replace = true;
      if ((request_.Options & soPromt) != 0) {
        Show(hit);
        // Without an ask handler a prompt counts as cancelled, so nothing is replaced unasked.
        switch (events_.ask ? events_.ask(hit) : TReplaceAnswer::Cancel) {
          case TReplaceAnswer::Cancel:
            return TFindNextEnd::Cancelled;
          case TReplaceAnswer::No:
            replace = false;
            break;
          case TReplaceAnswer::YesToAll:
            // This changes the caller's request, so the remaining hits, and any later run with it,
            // go without a prompt.
            request_.ReplaceAll = true;
            request_.Options &= static_cast<TSearchOptions>(~soPromt);
            break;
          case TReplaceAnswer::Yes:
            break;
        }
      }
      int32_t next = at + searchLength;
      if (replace) {
        Replace(place, at);
        // The search goes on behind the inserted text, or replacing a by aa would never end: in
        // aba the hit at 0 gives aaba and next 2, and the following hit is at 3.
        next = at + static_cast<int32_t>(request_.ReplaceString.size());
        // Silent replacements are not shown one by one; the last one is shown at the end.
        pendingCaret_ = TSearchShow{place, next, 0, false};
      }
      if (!request_.ReplaceAll) {
        if (pendingCaret_) Show(*pendingCaret_);
        return TFindNextEnd::Handled;
      }
      // Every further occurrence in this string comes before the next string.
      started_ = false;
      // Resuming borrows the branch for the open string, which is the one that searches from from_
      // instead of 0.
      open_ = place.string;
      from_ = next;
    }
  }

  // The view points into stNew or into source_, so it is good only until the string is edited or
  // Text is called again.
  std::u16string_view Text(const TSearchPlace& place) {
    if (!findSource_) return place.string->stNew;
    source_ = DecodeString(*place.ptrTable, place.pointer->pnTable1, place.string->stOriginal,
                           LineBreakDisplayFlag(project_.tpFlags));
    return source_;
  }

  void Replace(const TSearchPlace& place, int32_t at) {
    place.string->stNew.replace(static_cast<size_t>(at), request_.SearchString.size(),
                                request_.ReplaceString);
    ++replacements_;
    // The pane does this for typed text; a replacement is an edit like any other.
    if (place.pointer->pnTable2 && HasStringSizeVariable(*place.ptrTable)) {
      const size_t size =
          EncodeText(*place.pointer->pnTable2, place.string->stNew, place.ptrTable->ptCharSize,
                     LineBreakDisplayFlag(project_.tpFlags), mode_)
              .size();
      UpdateStringSizeVariables(*place.ptrTable, *place.pointer, static_cast<int32_t>(size));
    }
    if (events_.replaced) events_.replaced(place);
  }

  void Show(const TSearchShow& show) {
    pendingCaret_.reset();
    if (events_.show) events_.show(show);
  }

  TProject& project_;
  TSearchTextRec& request_;
  const TSearchEvents& events_;
  TEncodeMode mode_;
  TTextMatcher matcher_;
  bool findSource_;
  const TString* open_;
  int32_t from_;
  bool started_;  ///< the walk has passed the open string, or began at the first string
  bool anyHit_ = false;
  int32_t replacements_ = 0;
  std::optional<TSearchShow> pendingCaret_;
  std::u16string source_;  ///< decoded source text of the string being searched
};

}  // namespace

TTextMatcher::TTextMatcher(std::u16string_view what, bool matchCase)
    : what_(what), matchCase_(matchCase) {
  if (matchCase_) return;
  // Each unit is folded from the untouched input, not from what_, so the second half of a
  // surrogate pair still sees its first half as it was.
  for (size_t i = 0; i < what.size(); ++i) what_[i] = UpperCaseUnitAt(what, i);
}

int32_t TTextMatcher::Find(std::u16string_view text, int32_t start) const {
  const size_t size = text.size();
  const size_t length = what_.size();
  if (length == 0 || start < 0 || static_cast<size_t>(start) >= size) return -1;
  if (matchCase_) {
    const size_t at = text.find(what_, static_cast<size_t>(start));
    return at == std::u16string_view::npos ? -1 : static_cast<int32_t>(at);
  }
  if (length > size - static_cast<size_t>(start)) return -1;
  const std::array<char16_t, 0x10000>& units = UpperCaseUnits();
  // The table gives one result per unit, which is enough outside surrogates; a surrogate needs its
  // neighbour and goes through the function.
  const auto upper = [&](size_t i) {
    const char16_t unit = text[i];
    return IsSurrogate(unit) ? UpperCaseUnitAt(text, i) : units[unit];
  };
  const char16_t first = what_[0];
  for (size_t i = static_cast<size_t>(start); i + length <= size; ++i) {
    if (upper(i) != first) continue;
    size_t matched = 1;
    while (matched < length && upper(i + matched) == what_[matched]) ++matched;
    if (matched == length) return static_cast<int32_t>(i);
  }
  return -1;
}

bool FilterContains(std::u16string_view text, std::u16string_view what, bool matchCase) {
  // An empty filter matches nothing, where find would report a match at 0. Folding here covers
  // only a to z, so é and É differ.
  if (what.empty()) return false;
  if (matchCase) return text.find(what) != std::u16string_view::npos;
  return std::search(text.begin(), text.end(), what.begin(), what.end(),
                     [](char16_t a, char16_t b) { return LatinUpper(a) == LatinUpper(b); }) !=
         text.end();
}

// In a, CR, LF, b the index 3 of b becomes 2, as the pair counts as one.
int32_t PaneIndexOfCore(std::u16string_view text, int32_t coreIndex) {
  int32_t pane = coreIndex;
  const auto end = std::min(static_cast<size_t>(std::max(coreIndex, 0)), text.size());
  // A pair counts once its CR lies before the index.
  for (size_t i = 1; i <= end && i < text.size(); ++i)
    if (text[i - 1] == u'\r' && text[i] == u'\n') --pane;
  return pane;
}

int32_t CoreIndexOfPane(std::u16string_view text, int32_t paneIndex) {
  size_t at = 0;
  int32_t pane = 0;
  for (; at < text.size() && pane < paneIndex; ++pane)
    at += text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n' ? 2 : 1;
  // What is left of an index past the end is added on: 5 in a text of two plain characters stays
  // 5.
  return static_cast<int32_t>(at) + (paneIndex - pane);
}

TFindNextResult FindNext(TProject& project, TSearchTextRec& request, const TSearchStart& start,
                         const TSearchEvents& events, TEncodeMode mode) {
  TFindNextResult result = TFindNextRun(project, request, start, events, mode).Walk();
  // A replace stops at the end, so that nothing is replaced twice in one go.
  if (request.Replace || result.end != TFindNextEnd::NotFound || !start.openString) return result;
  result = TFindNextRun(project, request, start, events, mode, true).Walk();
  // The second run covers the open string in full, so the only hit may be found again; wrapped is
  // set just for a real find.
  result.wrapped = result.end == TFindNextEnd::Found;
  return result;
}

}  // namespace trelvan
