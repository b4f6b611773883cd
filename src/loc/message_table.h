#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "support/format.h"

namespace trelvan {

namespace msg {
/// Indexes of the message table. Each enumerator is named after the language key of its entry;
/// the key InvalidDecimalValue2 stands twice, so its second entry is InvalidDecimalValue2B.
enum : int32_t {
  GeneratedDictDialogCol1 = 0,
  GeneratedDictDialogCol2 = 1,
  ValueIsOutOfBounds = 2,
  InvalidDecimalValue1 = 3,
  InvalidHexadecimalValue1 = 4,
  InvalidLineInTable = 5,
  NoStringTerminator1 = 6,
  FileNameFieldIsEmpty = 7,
  FileNotFound = 8,
  FileNotFoundLoadConfirm = 9,
  FileNotFoundMustBeLoaded = 10,
  FileNotFoundInProject = 11,
  PluginNotFound = 12,
  TableIsAlreadyExist = 13,
  ListIsAlreadyExist = 14,
  GroupIsAlreadyExist = 15,
  InvalidRangeItemInput = 16,
  InvalidHexadecimalValue2 = 17,
  InvalidDecimalValue2 = 18,
  TableRemoveUnable = 19,
  StringNotFoundInList = 20,
  TableNotSelected = 21,
  NoStringTerminator2 = 22,
  PointerIsAlreadyExist = 23,
  StringIsAlreadyExist = 24,
  LoadFileError = 25,
  SaveFileError = 26,
  SearchTextNotFound = 27,
  NotEnoughSpaceFor = 28,
  BytesCount1 = 29,
  BytesCount2 = 30,
  BytesCount3 = 31,
  ProgramVersion = 32,
  ConvertedTextSize = 33,
  TableRemoveConfirm = 34,
  ListRemoveConfirm = 35,
  GroupRemoveConfirm = 36,
  ProjectReloadConfirm = 37,
  ProjectCloseConfirm = 38,
  TextReplaceConfirm = 39,
  StartOffsetError = 40,
  FinishOffsetError = 41,
  FinishOffsetError2 = 42,
  CloseConfirm = 43,
  NoSearchText = 44,
  TotalInterval = 45,
  VarIsAlreadyExist = 46,
  BytesUsed = 47,
  PluginNoDescription = 48,
  InvalidDecimalValue2B = 49,
  ListStringIndex = 50,
  InsertMode = 51,
  OverwriteMode = 52,
  OneWord = 53,
  WordsCount1 = 54,
  WordsCount2 = 55,
  WordsCount3 = 56,
  WordsFound = 57,
  MaxWordsStopConfirm = 58,
  WordSearching = 59,
  SameWordsSearching = 60,
  AddPointersDialogTitle2 = 61,
  AddPointersDialogTitle1 = 62,
  AnyFilesFilter = 63,
  ExeFilesFilter = 64,
  MsgDlgInformation = 65,
  MsgDlgWarning = 66,
  MsgDlgError = 67,
  FatalError = 68,
  MenuProjectTables = 69,
  MenuProjectGroups = 70,
  TableStringTerminators = 71,
  TableCRLFCodes = 72,
  TableCharacters = 73,
  TextInsertRange = 74,
  MenuProjectPointers = 75,
  ClearConfirm = 76,
  LineIndex = 77,
  MessageCount = 78,
};
}  // namespace msg

/// Returns the text of a language key in the current interface language, or nothing when there
/// is no such text. Keys are passed exactly as the table spells them; comparing them without
/// regard to letter case is up to the lookup.
using TLanguageLookup = std::function<std::optional<std::u16string>(std::u16string_view key)>;

/// Installs the current-language lookup (an empty one means English defaults only) and returns
/// the lookup it replaces, so a caller can put it back.
TLanguageLookup SetLanguageLookup(TLanguageLookup lookup);

/// The current language's text for any language key, or nothing when no language is installed or
/// it has no text for the key.
std::optional<std::u16string> LookupLanguageText(std::u16string_view key);

/// The text of entry `index`: the current language's text for its key when there is one,
/// otherwise the English default. An index outside the table gives an empty text.
std::u16string GetMessageText(int32_t index);

/// `FormatW` of entry `index` with `args`. A language text whose format specifiers do not fit
/// the arguments gives the English text instead, and its key is reported once (per installed
/// language) in the message area, so a translator's slip never stops the program.
std::u16string FormatMessageText(int32_t index, std::initializer_list<TFormatArg> args);
/// The same for a text of the program that is not a numbered message.
std::u16string FormatLanguageText(std::u16string_view key, std::u16string_view english,
                                  std::initializer_list<TFormatArg> args);

/// The current language's text for `key`, or `english` when it has none. For texts of the
/// program that are not numbered messages.
std::u16string LanguageText(std::u16string_view key, std::u16string_view english);

/// The language key of entry `index`; empty outside the table.
std::u16string_view MessageKey(int32_t index);

/// The English default of entry `index`; empty outside the table.
std::u16string_view MessageDefault(int32_t index);

}  // namespace trelvan
