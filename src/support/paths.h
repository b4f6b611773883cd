#pragma once

#include <string>
#include <string_view>

namespace trelvan {

// Path texts. Paths are Linux paths ("/" separates folders; a folder text ends with "/"), but
// paths stored by the Windows generation of the program must read correctly too, so:
//  - a backslash separates folders as well as a slash;
//  - "C:" (a letter and a colon at the start) is a drive, and "C:\..." or "C:/..." is absolute;
//  - "\\server\share" at the start is a network drive.
// A colon anywhere else is an ordinary character of a Linux name. None of these functions
// touches the file system, and all of them accept any text.

/// The folder part: everything up to and including the last separator (or the drive's colon);
/// empty when there is none.
std::u16string ExtractFilePath(std::u16string_view path);
/// Everything after the folder part; the whole path when it has no folder part.
std::u16string ExtractFileName(std::u16string_view path);
/// From the last dot of the name part to the end, the dot included; empty without such a dot.
std::u16string ExtractFileExt(std::u16string_view path);
/// The path without its extension, followed by `extension` (which brings its own dot).
std::u16string ChangeFileExt(std::u16string_view path, std::u16string_view extension);
/// "C:" for "C:\...", "\\server\share" for "\\server\share\..."; empty for a Linux path.
std::u16string ExtractFileDrive(std::u16string_view path);

/// `path` read against the folder `base`: an empty path gives "", an empty base or an absolute
/// path (starting with a separator or a drive) gives `path` unchanged. Leading "./" pairs are
/// dropped and each leading "../" takes one folder off the base, never the root itself. Both
/// separators are accepted in `path`; the result uses the base's style: "/" for a Linux base,
/// "\" for a base with a drive. So ("/home/u/proj/", "..\tbl\a.tbl") gives "/home/u/tbl/a.tbl".
std::u16string ExpandRelativePath(std::u16string_view base, std::u16string_view path);

/// `destination` relative to the folder of the file `base`, e.g. "a.tbl", "tbl/a.tbl" or
/// "../tbl/a.tbl"; `destination` unchanged when the two lie on different drives (drive letters
/// compared without regard to case) or only one of them is absolute. Folder names of Windows
/// paths are compared without regard to case, those of Linux paths exactly.
std::u16string MakeRelativePath(std::u16string_view base, std::u16string_view destination);

/// A stored relative path with backslashes turned into the Linux form ("tbl\a.tbl" gives
/// "tbl/a.tbl"). Paths with a drive are returned unchanged: they cannot name a Linux file.
std::u16string NormalizeStoredPath(std::u16string_view path);

/// Matches a name against a pattern of pieces separated by "*"; "?" stands for any one
/// character. The pieces must occur in order, each searched behind the previous one; they are
/// not tied to the start or the end of the name, and a name without extension is matched with
/// a dot appended (so "*." matches "README"). A pattern without "*" and "?" matches only the
/// whole name. Unless `caseSensitive`, both are compared in upper case.
bool WildcardMatch(std::u16string_view name, std::u16string_view pattern,
                   bool caseSensitive = false);

/// True when `name` holds none of the code units 0-31, " * / : < > ? \ |. The empty name is
/// valid.
bool IsValidFileName(std::u16string_view name);
/// `name` with each of those code units replaced by `replacement`.
std::u16string ReplaceInvalidChars(std::u16string_view name, char16_t replacement);

}  // namespace trelvan
