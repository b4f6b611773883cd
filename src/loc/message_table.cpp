/*
 * Supplies the program's messages as text, preferring the installed language and falling back to
 * built-in English. A numbered message is found by its position in a constant table, whose entry
 * gives the language key and the English default; other texts bring their own key and default.
 * These paths ask the one shared lookup function, which the caller that installs a language
 * replaces. Formatting adds a second fallback: a language text that does not fit its arguments is
 * reported once and the English one is formatted in its place. The set of reported keys lives as
 * long as the installed lookup, so replacing the lookup starts it afresh.
 */
#include "loc/message_table.h"

#include <array>
#include <set>
#include <utility>

#include "support/sinks.h"

namespace trelvan {
namespace {

// Both views point at string literals, so they stay valid for the whole run and the table can be
// built at compile time.
struct TMessageEntry {
  std::u16string_view key;
  std::u16string_view text;
};

// The position of an entry is its message number, so the order must follow the enumerators in msg:
// FileNotFound is 8 and is the ninth row. An entry too many does not compile, but one too few
// would leave an empty entry at the end without an error. Titles 2 and 1 of AddPointersDialog
// stand in that order on purpose of the numbering, 61 and 62. The specifiers in a text must match,
// in order and type, what callers pass to FormatMessageText.
constexpr std::array<TMessageEntry, msg::MessageCount> kMessages{{
    {u"GeneratedDictDialogCol1", u"Word"},
    {u"GeneratedDictDialogCol2", u"Reference count"},
    {u"ValueIsOutOfBounds", u"Value must be between %d and %d."},
    {u"InvalidDecimalValue1", u"Invalid decimal value."},
    {u"InvalidHexadecimalValue1", u"Invalid hexadecimal value."},
    {u"InvalidLineInTable", u"Invalid line in TBL."},
    {u"NoStringTerminator1", u"No string termination code."},
    {u"FileNameFieldIsEmpty", u"File name field '%s' is empty."},
    {u"FileNotFound", u"File '%s' not found."},
    {u"FileNotFoundLoadConfirm", u"File '%s' not found.\r\nDo you want to load another one?"},
    {u"FileNotFoundMustBeLoaded", u"File '%s' not found.\r\nPlease load another one."},
    {u"FileNotFoundInProject", u"File '%s' not found in the project file."},
    {u"PluginNotFound", u"Plugin '%s' not found."},
    {u"TableIsAlreadyExist", u"TBL with that name is already exist."},
    {u"ListIsAlreadyExist", u"Pointers list with that name is already exist."},
    {u"GroupIsAlreadyExist", u"Group with that name is already exist."},
    {u"InvalidRangeItemInput", u"Invalid text insert range input.\r\nExample: 002A3C00-002AFFFF."},
    {u"InvalidHexadecimalValue2", u"'%s' is invalid hexadecimal value."},
    {u"InvalidDecimalValue2", u"'%s' is invalid decimal value."},
    {u"TableRemoveUnable", u"Unable to remove TBL, because it is used in [%s]."},
    {u"StringNotFoundInList", u"String '%s' is not in list."},
    {u"TableNotSelected", u"TBL is not selected."},
    {u"NoStringTerminator2", u"No string termination code in '%s' TBL."},
    {u"PointerIsAlreadyExist", u"Pointer at offset %x is already exist."},
    {u"StringIsAlreadyExist", u"String at offset %x is already exist."},
    {u"LoadFileError", u"Unable to load file '%s'."},
    {u"SaveFileError", u"Unable to save file '%s'."},
    {u"SearchTextNotFound", u"Search text is not found."},
    {u"NotEnoughSpaceFor", u"[%s]: Not enough space for %d ($%x) %s."},
    {u"BytesCount1", u"byte"},
    {u"BytesCount2", u"bytes"},
    {u"BytesCount3", u"bytes"},
    {u"ProgramVersion", u"Version: %s"},
    {u"ConvertedTextSize", u"Size: %d"},
    {u"TableRemoveConfirm", u"Are you really want to remove the TBL?"},
    {u"ListRemoveConfirm", u"Are you really want to remove the pointers list?"},
    {u"GroupRemoveConfirm", u"Are you really want to remove the group?"},
    {u"ProjectReloadConfirm",
     u"Project '%s' is already loaded. Reload it?\r\nAll modified data will be lost!"},
    {u"ProjectCloseConfirm", u"Save '%s' before closing?"},
    {u"TextReplaceConfirm", u"Replace this occurrence of '%s'?"},
    {u"StartOffsetError", u"Start offset is lower than zero."},
    {u"FinishOffsetError", u"Finish offset is lower than zero."},
    {u"FinishOffsetError2", u"Finish offset is lower than start offset."},
    {u"CloseConfirm", u"Are you sure you want to close?\r\nAll modified data will be lost."},
    {u"NoSearchText", u"Type the text to find."},
    {u"TotalInterval", u"Total interval: %d"},
    {u"VarIsAlreadyExist", u"Variable with a such name is already exist."},
    {u"BytesUsed", u"Bytes used: %d"},
    {u"PluginNoDescription", u"No description."},
    {u"InvalidDecimalValue2", u"'%s' is invalid decimal value."},
    {u"ListStringIndex", u"Index %d of %d"},
    {u"InsertMode", u"Insert"},
    {u"OverwriteMode", u"Overwrite"},
    {u"OneWord", u"1 word"},
    {u"WordsCount1", u"%d word"},
    {u"WordsCount2", u"%d words"},
    {u"WordsCount3", u"%d words"},
    {u"WordsFound", u"Words found: %d"},
    {u"MaxWordsStopConfirm", u"Maximum words for the dictionary found. Stop the process?"},
    {u"WordSearching", u"Searching word"},
    {u"SameWordsSearching", u"Searching same words"},
    {u"AddPointersDialogTitle2", u"Add Text Directly"},
    {u"AddPointersDialogTitle1", u"Add Pointers"},
    {u"AnyFilesFilter", u"Any files (*.*)|*.*"},
    {u"ExeFilesFilter", u"Executable files (*.exe)|*.exe"},
    {u"MsgDlgInformation", u"Information"},
    {u"MsgDlgWarning", u"Warning"},
    {u"MsgDlgError", u"Error"},
    {u"FatalError", u"Fatal Error"},
    {u"MenuProjectTables", u"Tables"},
    {u"MenuProjectGroups", u"Groups"},
    {u"TableStringTerminators", u"String Terminators"},
    {u"TableCRLFCodes", u"CRLF Codes"},
    {u"TableCharacters", u"Characters"},
    {u"TextInsertRange", u"Text Insert Range"},
    {u"MenuProjectPointers", u"Lists of Pointers"},
    {u"ClearConfirm", u"Are you sure?"},
    {u"LineIndex", u"Line number "},
}};

// Built on first use, so it is ready even when called while other static objects are still being
// initialised. The reference lets SetLanguageLookup swap the stored function in place.
TLanguageLookup& LanguageLookup() {
  static TLanguageLookup lookup;
  return lookup;
}

// Keys whose language text failed to format since the language was installed.
std::set<std::u16string, std::less<>>& ReportedKeys() {
  // Owns copies of the keys, because the views passed in may not outlive the call that reports
  // them.
  static std::set<std::u16string, std::less<>> keys;
  return keys;
}

// The sign is tested before callers cast to size_t, where -1 would turn into a huge index.
bool InTable(int32_t index) {
  return index >= 0 && index < msg::MessageCount;
}

}  // namespace

TLanguageLookup SetLanguageLookup(TLanguageLookup lookup) {
  // A new language gets its own reports. Putting an earlier lookup back clears the set as well, so
  // its mismatches can be reported a second time.
  ReportedKeys().clear();
  return std::exchange(LanguageLookup(), std::move(lookup));
}

std::optional<std::u16string> LookupLanguageText(std::u16string_view key) {
  const TLanguageLookup& lookup = LanguageLookup();
  // Calling an empty std::function would throw std::bad_function_call, so having no language is
  // answered here as having no text.
  if (!lookup) return std::nullopt;
  return lookup(key);
}

// Returns the text unformatted: without a language, entry 8 comes back as "File '%s' not found."
// with the specifier still in it.
std::u16string GetMessageText(int32_t index) {
  if (!InTable(index)) return {};
  const TMessageEntry& entry = kMessages[static_cast<size_t>(index)];
  // Tests whether a text exists, not whether it has content, so an empty text returned by the
  // lookup wins over the English default.
  if (std::optional<std::u16string> text = LookupLanguageText(entry.key)) return std::move(*text);
  return std::u16string(entry.text);
}

std::u16string FormatMessageText(int32_t index, std::initializer_list<TFormatArg> args) {
  if (!InTable(index)) return {};
  const TMessageEntry& entry = kMessages[static_cast<size_t>(index)];
  return FormatLanguageText(entry.key, entry.text, args);
}

// The nested call for LanguageTextMismatch cannot recurse without end. Suppose key A fails and the
// translation of LanguageTextMismatch fails too: A is inserted, then LanguageTextMismatch is
// inserted, and the third level finds that key already present, skips the report and formats the
// English text. Reporting before inserting would break this.
std::u16string FormatLanguageText(std::u16string_view key, std::u16string_view english,
                                  std::initializer_list<TFormatArg> args) {
  if (const std::optional<std::u16string> translated = LookupLanguageText(key)) {
    // Only EConvertError leads to the English fallback; other exceptions pass through to the
    // caller.
    try {
      return FormatW(*translated, args);
    } catch (const EConvertError&) {
      // Marked before the report, which formats a language text of its own.
      if (ReportedKeys().insert(std::u16string(key)).second)
        ReportMessage(mkWarning, u"", -1, true,
                      FormatLanguageText(u"LanguageTextMismatch",
                                         u"The language text '%s' does not fit its values; the "
                                         u"English text is shown instead.",
                                         {key}));
    }
  }
  // Reached without a translation or after a failed one. It stands outside the try block, so an
  // error in formatting the English text itself goes to the caller.
  return FormatW(english, args);
}

// Does no formatting, so specifiers in the translation are neither checked nor reported here.
std::u16string LanguageText(std::u16string_view key, std::u16string_view english) {
  if (std::optional<std::u16string> text = LookupLanguageText(key)) return std::move(*text);
  return std::u16string(english);
}

std::u16string_view MessageKey(int32_t index) {
  return InTable(index) ? kMessages[static_cast<size_t>(index)].key : std::u16string_view();
}

// Skips the lookup, so the result stays English whatever language is installed.
std::u16string_view MessageDefault(int32_t index) {
  return InTable(index) ? kMessages[static_cast<size_t>(index)].text : std::u16string_view();
}

}  // namespace trelvan
