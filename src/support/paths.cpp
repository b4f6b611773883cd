/*
 * Splits, joins, compares and matches path texts in both Linux and Windows notation, working on
 * the characters alone. The public functions build on three positions found by helpers: where the
 * folder part ends, where the extension starts, and how long the fixed root is. The style of a
 * path decides which separator is written and, when a relative path is made, whether case counts.
 * Case-blind comparison upper-cases both sides through ICU. Nothing is kept between calls.
 */
#include "support/paths.h"

#include <unicode/ustring.h>

#include <algorithm>
#include <vector>

namespace trelvan {
namespace {

constexpr size_t npos = std::u16string_view::npos;

bool IsSeparator(char16_t c) {
  return c == u'/' || c == u'\\';
}

bool IsAsciiLetter(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool HasDriveLetter(std::u16string_view path) {
  return path.size() >= 2 && path[1] == u':' && IsAsciiLetter(path[0]);
}

// Only two backslashes count. "//server/share" is read as an absolute Linux path whose root is the
// first slash.
bool IsNetworkPath(std::u16string_view path) {
  return path.size() >= 2 && path[0] == u'\\' && path[1] == u'\\';
}

// A path written the Windows way keeps Windows separators and case-blind names.
bool IsWindowsStyle(std::u16string_view path) {
  return HasDriveLetter(path) || IsNetworkPath(path);
}

char16_t SeparatorFor(std::u16string_view base) {
  return IsWindowsStyle(base) ? u'\\' : u'/';
}

// Index just behind the folder part: behind the last separator, or behind the drive's colon.
size_t FolderEnd(std::u16string_view path) {
  // A separator wins over the drive's colon, so the colon ends the folder only in texts like
  // "C:a.tbl", where the result is 2.
  for (size_t i = path.size(); i > 0; --i) {
    if (IsSeparator(path[i - 1])) return i;
  }
  return HasDriveLetter(path) ? 2 : 0;
}

// The dot must lie in the name part: in "/a.b/c" the last dot is at 2 but the folder ends at 5, so
// there is no extension. Returning the size then lets callers cut there without a special case.
size_t ExtensionStart(std::u16string_view path) {
  const size_t dot = path.rfind(u'.');
  return dot != npos && dot >= FolderEnd(path) ? dot : path.size();
}

// Length of the part of a folder that ".." can never take away.
size_t RootLength(std::u16string_view path) {
  if (IsNetworkPath(path)) {
    // "\\server\share\": behind the separator that ends the share name.
    size_t i = 2;
    // One round for the server and one for the share. In "\\srv\data\x" the first round stops at 6
    // and the second at 11, just behind the share's separator. An unfinished share simply ends at
    // the end of the text.
    for (int parts = 0; parts < 2 && i < path.size(); ++parts) {
      while (i < path.size() && !IsSeparator(path[i])) ++i;
      if (i < path.size()) ++i;
    }
    return i;
  }
  if (HasDriveLetter(path)) return path.size() > 2 && IsSeparator(path[2]) ? 3 : 2;
  return !path.empty() && IsSeparator(path[0]) ? 1 : 0;
}

bool IsAbsolute(std::u16string_view path) {
  return (!path.empty() && IsSeparator(path[0])) || HasDriveLetter(path);
}

std::u16string WithSeparators(std::u16string_view path, char16_t separator) {
  std::u16string out(path);
  for (char16_t& c : out) {
    if (IsSeparator(c)) c = separator;
  }
  return out;
}

// The views point into `folder`, so its text must outlive the result. Empty names are dropped:
// "a//b/" gives "a" and "b".
std::vector<std::u16string_view> SplitFolders(std::u16string_view folder) {
  std::vector<std::u16string_view> names;
  size_t start = 0;
  // Runs one step past the end so that a last name without a separator behind it is stored too.
  for (size_t i = 0; i <= folder.size(); ++i) {
    if (i == folder.size() || IsSeparator(folder[i])) {
      if (i > start) names.push_back(folder.substr(start, i - start));
      start = i + 1;
    }
  }
  return names;
}

// Upper case the way the user's names are compared: full Unicode mapping, locale-neutral.
std::u16string ToUpper(std::u16string_view text) {
  if (text.empty()) return {};
  // Upper case can be longer than the input ("ß" becomes "SS"), with at most three units for one.
  // The extra unit leaves room for the terminator ICU writes.
  std::u16string out(text.size() * 3 + 1, u'\0');
  UErrorCode error = U_ZERO_ERROR;
  const int32_t length = u_strToUpper(out.data(), static_cast<int32_t>(out.size()), text.data(),
                                      static_cast<int32_t>(text.size()), "", &error);
  // A text ICU cannot convert is used as it stands, so comparison then becomes exact.
  if (U_FAILURE(error)) return std::u16string(text);
  out.resize(static_cast<size_t>(length));
  return out;
}

bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b) {
  return ToUpper(a) == ToUpper(b);
}

// The caller must ensure that `at + piece.size()` does not exceed the text's size; there is no
// bounds check here.
bool PieceMatchesAt(std::u16string_view text, size_t at, std::u16string_view piece) {
  for (size_t i = 0; i < piece.size(); ++i) {
    if (piece[i] != u'?' && piece[i] != text[at + i]) return false;
  }
  return true;
}

// First occurrence of `piece` in `text`; with `anyChar`, "?" in the piece matches anything.
size_t FindPiece(std::u16string_view text, std::u16string_view piece, bool anyChar) {
  if (!anyChar) return text.find(piece);
  if (piece.size() > text.size()) return npos;
  for (size_t at = 0; at + piece.size() <= text.size(); ++at) {
    if (PieceMatchesAt(text, at, piece)) return at;
  }
  return npos;
}

bool IsInvalidFileNameChar(char16_t c) {
  return c < 32 || std::u16string_view(u"\"*/:<>?\\|").find(c) != npos;
}

}  // namespace

std::u16string ExtractFilePath(std::u16string_view path) {
  return std::u16string(path.substr(0, FolderEnd(path)));
}

// Cuts at the same position as `ExtractFilePath`, so the two results joined give the input back.
std::u16string ExtractFileName(std::u16string_view path) {
  return std::u16string(path.substr(FolderEnd(path)));
}

std::u16string ExtractFileExt(std::u16string_view path) {
  return std::u16string(path.substr(ExtensionStart(path)));
}

std::u16string ChangeFileExt(std::u16string_view path, std::u16string_view extension) {
  std::u16string out(path.substr(0, ExtensionStart(path)));
  out += extension;
  return out;
}

std::u16string ExtractFileDrive(std::u16string_view path) {
  if (HasDriveLetter(path)) return std::u16string(path.substr(0, 2));
  if (IsNetworkPath(path)) {
    size_t end = RootLength(path);
    // Drops the separator behind the share, but the size test keeps the two leading backslashes
    // when nothing follows them.
    if (end > 2 && IsSeparator(path[end - 1])) --end;
    return std::u16string(path.substr(0, end));
  }
  return {};
}

std::u16string ExpandRelativePath(std::u16string_view base, std::u16string_view path) {
  if (path.empty()) return {};
  if (base.empty() || IsAbsolute(path)) return std::u16string(path);
  const char16_t separator = SeparatorFor(base);
  while (path.size() >= 2 && path[0] == u'.' && IsSeparator(path[1])) path.remove_prefix(2);

  std::u16string folder(base);
  // Closing the folder first makes the root complete: "C:" becomes "C:\" with a root of 3.
  // `back()` is allowed because an empty base has already returned.
  if (!IsSeparator(folder.back())) folder += separator;
  const size_t root = RootLength(folder);
  while (path.size() >= 3 && path[0] == u'.' && path[1] == u'.' && IsSeparator(path[2])) {
    path.remove_prefix(3);
    // At the root a further "../" is used up without effect. This also keeps the search below from
    // starting on an empty folder.
    if (folder.size() <= root) continue;
    size_t cut = 0;
    // Starts in front of the closing separator. "/home/u/proj/" has 13 units; the search finds the
    // slash at 7 and cuts to 8, leaving "/home/u/".
    for (size_t i = folder.size() - 1; i > 0; --i) {
      if (IsSeparator(folder[i - 1])) {
        cut = i;
        break;
      }
    }
    // The root bound matters when no separator is found: "C:a\" shrinks to "C:" and not to
    // nothing.
    folder.resize(std::max(cut, root));
  }
  return folder + WithSeparators(path, separator);
}

std::u16string MakeRelativePath(std::u16string_view base, std::u16string_view destination) {
  const std::u16string baseDrive = ExtractFileDrive(base);
  const std::u16string destDrive = ExtractFileDrive(destination);
  if (!EqualIgnoringCase(baseDrive, destDrive) || IsAbsolute(base) != IsAbsolute(destination)) {
    return std::u16string(destination);
  }
  const std::u16string baseFolder = ExtractFilePath(base).substr(baseDrive.size());
  const std::u16string destFolder = ExtractFilePath(destination).substr(destDrive.size());
  const std::vector<std::u16string_view> baseNames = SplitFolders(baseFolder);
  const std::vector<std::u16string_view> destNames = SplitFolders(destFolder);
  const bool windows = IsWindowsStyle(base) || IsWindowsStyle(destination);
  const char16_t separator = windows ? u'\\' : u'/';

  size_t common = 0;
  // For "/home/u/p/x.prj" and "/home/u/tbl/a.tbl" the first two names agree, so one ".." replaces
  // "p" and "tbl/a.tbl" follows.
  while (common < baseNames.size() && common < destNames.size() &&
         (windows ? EqualIgnoringCase(baseNames[common], destNames[common])
                  : baseNames[common] == destNames[common])) {
    ++common;
  }
  std::u16string out;
  for (size_t i = common; i < baseNames.size(); ++i) {
    out += u"..";
    out += separator;
  }
  for (size_t i = common; i < destNames.size(); ++i) {
    out += destNames[i];
    out += separator;
  }
  out += ExtractFileName(destination);
  return out;
}

std::u16string NormalizeStoredPath(std::u16string_view path) {
  if (IsWindowsStyle(path)) return std::u16string(path);
  return WithSeparators(path, u'/');
}

bool WildcardMatch(std::u16string_view name, std::u16string_view pattern, bool caseSensitive) {
  std::u16string text = caseSensitive ? std::u16string(name) : ToUpper(name);
  const std::u16string mask = caseSensitive ? std::u16string(pattern) : ToUpper(pattern);
  if (text == mask) return true;
  // A whole name given as the pattern must not match a longer name that merely contains it.
  if (mask.find_first_of(u"*?") == std::u16string::npos) return false;
  // Done after the whole-name test, which must see the name as given.
  if (ExtractFileExt(text).empty()) text += u'.';

  const bool anyChar = mask.find(u'?') != std::u16string::npos;
  std::u16string_view rest = text;
  size_t start = 0;
  // The step at `mask.size()` closes the last piece. Taking the leftmost hit is enough, as it
  // leaves the longest rest for later pieces. With "b*a" and "ab", "B" is found at 1 and only "."
  // remains, so "A" fails.
  for (size_t i = 0; i <= mask.size(); ++i) {
    if (i < mask.size() && mask[i] != u'*') continue;
    const std::u16string_view piece = std::u16string_view(mask).substr(start, i - start);
    start = i + 1;
    if (piece.empty()) continue;
    const size_t found = FindPiece(rest, piece, anyChar);
    if (found == npos) return false;
    rest.remove_prefix(found + piece.size());
  }
  return true;
}

bool IsValidFileName(std::u16string_view name) {
  for (char16_t c : name) {
    if (IsInvalidFileNameChar(c)) return false;
  }
  return true;
}

// Replaces unit for unit, so the length stays the same. `replacement` itself is not checked.
std::u16string ReplaceInvalidChars(std::u16string_view name, char16_t replacement) {
  std::u16string out(name);
  for (char16_t& c : out) {
    if (IsInvalidFileNameChar(c)) c = replacement;
  }
  return out;
}

}  // namespace trelvan
