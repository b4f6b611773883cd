/*
 * Reads a legacy project file, keyword by keyword, into a TProject. ImportLegacyProject drives a
 * TLegacyImporter and turns its exceptions into reports and a failure record. Run loads the lines,
 * reads the header, resolves the ROM names and then reads one group after another. Within a group,
 * keywords first fill TGroupParams, and each text block copies these into a pointer table before
 * its pointers and strings are added. At the end of a group its tables are read again through the
 * plug-in chosen last. The reader holds one position for all methods, so a method that meets a
 * keyword it does not handle either pushes it back for its caller or throws.
 */
#include "exchange/legacy_import.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "exchange/legacy_reader.h"
#include "exchange/legacy_string_text.h"
#include "loc/message_table.h"
#include "model/find_by_name.h"
#include "model/rom_image.h"
#include "plugins/plugin_host.h"
#include "pointers/text_extraction.h"
#include "project/file_name_resolution.h"
#include "support/code_pages.h"
#include "support/files.h"
#include "support/format.h"
#include "support/paths.h"
#include "support/sinks.h"
#include "support/utf.h"
#include "tables/external_table_file.h"

namespace trelvan {
namespace {

constexpr uint32_t kUtf8 = 65001;
constexpr uint32_t kShiftJis = 932;
constexpr char16_t kTableFilesFilter[] = u"TBL files (*.tbl)|*.tbl|Any files (*.*)|*.*";
constexpr char16_t kUnableToLoad[] = u"Unable to load file '%s'.";

// Limits against hostile files: legacy projects are a few megabytes with some ten thousand
// pointers, and a pointer rarely holds more than a handful of strings.
constexpr uintmax_t kMaxFileSize = uintmax_t{64} << 20;
constexpr int32_t kMaxStringsPerText = 1024;
constexpr int64_t kMaxImportedRecords = int64_t{1} << 21;  // pointers and strings

/// Ends the import after its report has been made; `text` says why.
struct EImportAborted {
  std::u16string text;
};

/// The parameters a group's keywords collect for its pointer tables.
struct TGroupParams {
  // Stays 0 until a pointer size is read; ReadPointer then takes positions from the string length,
  // if there is one.
  int32_t pointerSize = 0;
  int32_t interval = 0;
  int32_t division = 1;
  int32_t shift = 0;
  int32_t difference = 0;
  int32_t stringLength = 0;
  bool split = false;
  bool autoReference = false;
  bool bigEndian = false;
  bool isSigned = false;
  bool ptrToPtr = false;
  std::optional<int32_t> method;
  uint32_t charset = kUtf8;
};

// Points at tables held in the project's list; it does not own them.
struct TTableSet {
  TTable* source = nullptr;
  TTable* destination = nullptr;
};

/// The group being read with everything its keywords set up.
struct TGroupState {
  TGroup* group = nullptr;
  TGroupParams params;
  std::vector<TTableSet> tableSets;
  TPointerTable* current = nullptr;
  // Set once the group's text blocks all go into one table; while null, each block gets a table of
  // its own.
  TPointerTable* shared = nullptr;
  bool textBlocksStarted = false;
};

// Positions and counts are computed in 64 bits and narrowed here, so a sum that leaves the 32-bit
// range ends the import instead of wrapping.
int32_t CheckedOffset(int64_t value) {
  if (value < INT32_MIN || value > INT32_MAX) throw ELegacyFormatError();
  return static_cast<int32_t>(value);
}

// A Windows file system ignores blanks at the end of a name; stored names rely on that.
std::string StoredFileName(std::string_view value) {
  while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
  return std::string(value);
}

class TLegacyImporter final {
 public:
  TLegacyImporter(TProject& project, const std::u16string& fileName, const TLoadHooks& hooks)
      : project_(project), fileName_(fileName), hooks_(hooks), reader_(lines_) {}

  /// False without a report when the file does not start like a legacy project.
  bool Run();
  int32_t LineIndex() const { return reader_.LineIndex(); }

 private:
  void LoadLines();
  void ReadHeader();
  void ReadGroup(const std::string& name);
  void ApplyParameter(TGroupState& state, TLegacyKeyword keyword);
  void ReadTableSets(TGroupState& state);
  TTable& FindOrLoadTable(const std::u16string& fileName, uint32_t codePage);
  void ReadInsertRanges(TGroupState& state);
  void ReadTextBlock(TGroupState& state, const std::string& name);
  void ReadPointerRun(TGroupState& state, const TTableSet* tableSet);
  void ReadPointer(TGroupState& state, TPointerTable& table, int32_t blockStart, int64_t& position);
  void ReadStringText(const TGroupState& state, TPointer& pointer, int32_t count, int32_t& cursor);
  void EndGroup(TGroupState& state);
  void NameTables();

  TDLL& SelectPlugin(TGroup& group, int32_t method);
  // The total runs over the whole import, not per group or pointer. Callers count before they add,
  // so the limit stops the import before the memory is taken.
  void CountRecords(int32_t count) {
    importedRecords_ += count;
    if (importedRecords_ > kMaxImportedRecords) throw ELegacyFormatError();
  }
  std::u16string ResolveFile(const std::string& stored, bool required);

  TProject& project_;
  const std::u16string fileName_;
  const TLoadHooks& hooks_;
  // Must stay declared before reader_, which is constructed from it. LoadLines fills it later,
  // before the first keyword is read.
  TTrelvan6_StringList lines_;
  TLegacyReader reader_;
  TDLL* selected_ = nullptr;  // not reset per group: the last one chosen anywhere before
  int64_t importedRecords_ = 0;
  std::string inputRom_;
  std::string outputRom_;
};

// The steps depend on each other: LoadLines sets the directory that file names are resolved
// against, and ReadHeader collects the ROM names that are resolved next. Anything after the
// project's end keyword is ignored.
bool TLegacyImporter::Run() {
  LoadLines();
  if (reader_.ReadKeyword() != lkTrelvanProject) return false;

  project_.tpFlags = 1;
  project_.SetCodePage(kUtf8);
  ReadHeader();

  if (hooks_.questions) hooks_.questions->SetFileFilter(GetMessageText(msg::AnyFilesFilter));
  project_.tpSourceROM = ResolveFile(inputRom_, true);
  project_.tpDestinationROM = ResolveFile(outputRom_, false);
  if (hooks_.questions) hooks_.questions->SetFileFilter(kTableFilesFilter);

  // Declared at this level so that it lives through all groups: EndGroup reads the strings again
  // while the guard still exists.
  TROMImageGuard rom(project_);
  // Without the image the strings keep their imported texts and have no original bytes.
  rom.Load(true, u"", -1);

  for (;;) {
    const TLegacyKeyword keyword = reader_.ReadKeyword();
    if (keyword == lkProjectEnd) break;
    if (keyword != lkDefineGroup) throw ELegacyFormatError();
    ReadGroup(reader_.Value());
  }
  // Has to wait for the last group, since FindOrLoadTable recognizes a loaded table by the file
  // name kept in tbName until now.
  NameTables();
  project_.tpSaved = false;
  project_.tpHasFile = false;
  return true;
}

void TLegacyImporter::LoadLines() {
  std::error_code error;
  const std::filesystem::path path = ToFileSystemPath(fileName_);
  const std::filesystem::path full = std::filesystem::absolute(path, error);
  // Falls back to the path as given when no absolute one can be made.
  project_.tpDirectory = FromUtf8((error ? path : full).parent_path().string());
  if (!project_.tpDirectory.empty() && project_.tpDirectory.back() != u'/')
    project_.tpDirectory += u'/';
  project_.tpFileName = ExtractFileName(fileName_);

  const std::u16string loadError = FormatW(kUnableToLoad, {fileName_});
  // The size is checked before reading, so that a file over the limit of 67,108,864 bytes is never
  // taken into memory.
  const uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size > kMaxFileSize || !FileExists(fileName_)) throw EImportAborted{loadError};
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw EImportAborted{loadError};
  lines_.LoadFromBytes(bytes);
}

// The header has no end keyword: the first keyword that is not one of its own closes it and goes
// back for Run to read. The entries may come in any order or be absent, and a repeated one
// replaces the value before it.
void TLegacyImporter::ReadHeader() {
  for (;;) {
    switch (reader_.ReadKeyword()) {
      case lkInputRom:
        inputRom_ = StoredFileName(reader_.Value());
        break;
      case lkOutputRom:
        outputRom_ = StoredFileName(reader_.Value());
        break;
      case lkEmulator:
        project_.tpEmulator = LegacyText(reader_.Value());
        break;
      default:
        reader_.PushBack();
        return;
    }
  }
}

std::u16string TLegacyImporter::ResolveFile(const std::string& stored, bool required) {
  const TResolvedFileName resolved =
      ResolveFileName(stored, project_.tpDirectory, kUtf8, required, hooks_);
  if (!resolved.ok) throw EImportAborted{resolved.report};
  return resolved.fileName;
}

// Changes two things together: the name saved with the group and selected_, which outlives the
// group and serves later groups that choose nothing. An unknown method, or no plug-in list at all,
// counts as a format error.
TDLL& TLegacyImporter::SelectPlugin(TGroup& group, int32_t method) {
  TDLLs* plugins = CurrentPlugins();
  TDLL* dll = plugins ? FindPluginByMethod(*plugins, static_cast<TMethod>(method)) : nullptr;
  if (!dll) throw ELegacyFormatError();
  selected_ = dll;
  group.grPlugin = dll->Name;
  return *dll;
}

void TLegacyImporter::ReadGroup(const std::string& name) {
  TGroupState state;
  state.group = project_.tpGroups.Add();
  state.group->grName = ReplaceInvalidChars(LegacyText(name), u'_');
  for (;;) {
    const TLegacyKeyword keyword = reader_.ReadKeyword();
    // Relies on the order of the enumerators: every parameter keyword must lie between these two,
    // and no other keyword may.
    if (keyword >= lkPointerUse && keyword <= lkStringLength) {
      // The first text block freezes the parameters. Blocks that share a table set it up anew each
      // time, so a later change would also alter the pointers already in it.
      if (state.textBlocksStarted) throw ELegacyFormatError();
      ApplyParameter(state, keyword);
      continue;
    }
    switch (keyword) {
      case lkTablesStart:
        ReadTableSets(state);
        break;
      case lkBlocksStart:
        ReadInsertRanges(state);
        break;
      case lkDefineTextBlock:
        state.textBlocksStarted = true;
        ReadTextBlock(state, reader_.Value());
        break;
      case lkGroupEnd:
        EndGroup(state);
        return;
      default:
        throw ELegacyFormatError();
    }
  }
}

void TLegacyImporter::ApplyParameter(TGroupState& state, TLegacyKeyword keyword) {
  TGroupParams& params = state.params;
  const std::string& value = reader_.Value();
  switch (keyword) {
    case lkPointerUse:
      // This keyword has to come before the pointer size. With the flag off, the group is read
      // with the normal plug-in.
      if (params.pointerSize != 0) throw ELegacyFormatError();
      if (!LegacyFlag(value)) SelectPlugin(*state.group, tmNormal);
      break;
    case lkPointerSize: {
      const int32_t size = LegacyNumber(value);
      if (size < 2 || size > 4) throw ELegacyFormatError();
      params.pointerSize = size;
      break;
    }
    case lkInterval:
      params.interval = LegacyNumber(value);
      break;
    case lkDivision:
      params.division = LegacyNumber(value);  // the pointer table's setter checks the range
      break;
    case lkType: {
      // The three types exclude each other, so each branch sets both flags and a repeated keyword
      // leaves nothing behind from the one before.
      const std::string type = LegacyWord(value);
      if (type == "0") {
        params.split = params.autoReference = false;
      } else if (type == "1") {
        params.split = true;
        params.autoReference = false;
      } else if (type == "2") {
        params.split = false;
        params.autoReference = true;
      } else {
        throw ELegacyFormatError();
      }
      break;
    }
    case lkMotorola:
      params.bigEndian = LegacyFlag(value);
      break;
    case lkSigned:
      params.isSigned = LegacyFlag(value);
      break;
    case lkShl1:
      params.shift = LegacyFlag(value) ? 1 : 0;
      break;
    case lkMethod: {
      const int32_t method = LegacyNumber(value);
      if (method < 0 || method > 7) throw ELegacyFormatError();
      // Method 7 has no plug-in of its own: it is the normal method with the pointer-to-pointer
      // flag set on the table.
      if (method == 7) {
        SelectPlugin(*state.group, tmNormal);
        params.ptrToPtr = true;
      } else {
        SelectPlugin(*state.group, method);
      }
      params.method = method;
      break;
    }
    case lkDifference:
      params.difference = LegacyNumber(value);
      break;
    case lkCharset: {
      const std::string charset = LegacyWord(value);
      // Both words stand for the code page the file was loaded in, so ReadStringText finds the two
      // equal and converts nothing.
      if (charset == "UNICODE" || charset == "ANSI")
        params.charset = lines_.CodePage();
      else if (charset == "SHIFT-JIS")
        params.charset = kShiftJis;
      else
        throw ELegacyFormatError();
      break;
    }
    case lkStringLength: {
      const int32_t length = LegacyNumber(value);
      if (length < 0) throw ELegacyFormatError();
      params.stringLength = length;  // the pointer table's setter checks the upper bound
      break;
    }
    default:
      throw ELegacyFormatError();
  }
}

// The lines come in pairs, source table first. The order of the pairs matters, as text blocks
// choose a set by its index from 0. The charset in force is the one read so far, so its keyword
// must precede the list to affect these tables.
void TLegacyImporter::ReadTableSets(TGroupState& state) {
  while (const std::optional<std::string> source = reader_.ReadBlockLine(lkTablesEnd)) {
    const std::optional<std::string> destination = reader_.ReadBlockLine(lkTablesEnd);
    if (!destination) throw ELegacyFormatError();  // a source table without its partner
    const std::u16string sourceName = ResolveFile(StoredFileName(*source), true);
    const std::u16string destinationName = ResolveFile(StoredFileName(*destination), true);
    TTableSet set;
    // The address is kept while the next call may add another table, so the project's list must
    // not move its elements when it grows.
    set.source = &FindOrLoadTable(sourceName, state.params.charset);
    set.destination = &FindOrLoadTable(destinationName, state.params.charset);
    state.tableSets.push_back(set);
  }
}

// While importing, tbName holds the resolved file name and serves as the key here, so a file used
// by several sets or groups is loaded once.
TTable& TLegacyImporter::FindOrLoadTable(const std::u16string& fileName, uint32_t codePage) {
  if (TTable* table = FindByName(project_.tpTables, fileName)) return *table;
  TTable* table = project_.tpTables.Add();
  table->tbName = fileName;
  if (!LoadExternalTableFile(*table, fileName, codePage, tlAll, true)) {
    const std::u16string text = FormatW(kUnableToLoad, {fileName});
    hooks_.Report(mkError, fileName, text, u"");  // the window shows the failure's text
    throw EImportAborted{text};
  }
  return *table;
}

void TLegacyImporter::ReadInsertRanges(TGroupState& state) {
  while (const std::optional<std::string> first = reader_.ReadBlockLine(lkBlocksEnd)) {
    const std::optional<std::string> last = reader_.ReadBlockLine(lkBlocksEnd);
    if (!last) throw ELegacyFormatError();  // a range without its last offset
    const int32_t start = LegacyNumber(*first);
    // Both ends belong to the range: 256 to 511 gives 511 - 256 + 1 = 256 bytes. The subtraction
    // is done in 64 bits because two 32-bit offsets can lie further apart than 32 bits hold.
    const int64_t count = int64_t{LegacyNumber(*last)} - start + 1;
    TBlock* block = state.group->grBlocks.Add();
    block->blStart = start;
    block->blCount = CheckedOffset(count);
  }
}

// With a string length, a pointer size or split pointers, all text blocks of the group append to
// one table, which keeps the first name that is not empty. Otherwise each block makes its own
// table.
void TLegacyImporter::ReadTextBlock(TGroupState& state, const std::string& name) {
  const TGroupParams& params = state.params;
  if (state.shared) {
    state.current = state.shared;
  } else {
    state.current = state.group->AddPtrTable();
    if (params.stringLength > 0 || params.pointerSize > 0 || params.split)
      state.shared = state.current;
  }
  TPointerTable& table = *state.current;
  if (table.ptName.empty()) table.ptName = LegacyText(name);

  table.ptItemIndex = 0;
  table.SetStringLength(params.stringLength);
  table.ptReference = params.difference;
  // Signed two-byte pointers have their own size code, 6; ReadPointer turns it back into two bytes
  // when it steps on.
  table.SetPointerSize(params.isSigned && params.pointerSize == 2 ? 6 : params.pointerSize);
  table.SetAlignment(params.division);
  table.ptInterval = params.interval;
  table.SetShiftLeft(params.shift);
  table.ptBIG_ENDIAN = params.bigEndian;
  table.ptAutoPtrStart = params.isSigned;
  table.ptSplittedPtrs = params.split;
  table.ptAutoReference = params.autoReference;
  table.ptPtrToPtr = params.ptrToPtr;
  table.ptSNESlorom = false;

  // Each block starts without a set. An index out of range is tolerated here and fails only when a
  // pointer run follows.
  const TTableSet* tableSet = nullptr;
  for (;;) {
    switch (reader_.ReadKeyword()) {
      case lkUsedTableSet: {
        const int32_t index = LegacyNumber(reader_.Value());
        tableSet = index >= 0 && static_cast<size_t>(index) < state.tableSets.size()
                       ? &state.tableSets[static_cast<size_t>(index)]
                       : nullptr;
        break;
      }
      case lkPtrTableStart:
      case lkBlockStart:
        ReadPointerRun(state, tableSet);
        break;
      case lkTextBlockEnd:
        // For split pointers the interval is the number of pointers. In a shared table it is set
        // again after each block, so the last block leaves the full count.
        if (table.ptSplittedPtrs) table.ptInterval = table.ptPointers.Count();
        return;
      default:
        throw ELegacyFormatError();
    }
  }
}

void TLegacyImporter::ReadPointerRun(TGroupState& state, const TTableSet* tableSet) {
  const int32_t blockStart = LegacyNumber(reader_.Value());
  if (!tableSet) throw ELegacyFormatError();
  TPointerTable& table = *state.current;
  table.ptSrcTable = tableSet->source;
  table.ptDestTable = tableSet->destination;
  if (reader_.ReadKeyword() != lkBlockLength) reader_.PushBack();  // its value is not used

  // Wider than an offset, so that stepping past the 32-bit range is caught when the next pointer
  // is stored. A step after the last pointer does no harm.
  int64_t position = blockStart;
  while (reader_.ReadKeyword() == lkStringPointer) ReadPointer(state, table, blockStart, position);
  reader_.PushBack();
}

// Stores the current position in the pointer and moves `position` on to the next one. With neither
// a pointer size nor a string length it stays put, and all pointers of the run share the block's
// start.
void TLegacyImporter::ReadPointer(TGroupState& state, TPointerTable& table, int32_t blockStart,
                                  int64_t& position) {
  CountRecords(1);
  TPointer& pointer = *table.ptPointers.Add();
  pointer.pnPos = pointer.pnInsertPos = CheckedOffset(position);
  if (table.ptPointerSize > 0) {
    if (table.ptSplittedPtrs) {
      position += 1;
    } else {
      // Size 3 with interval 1 steps 4 bytes. Size 6 stands for two bytes, so with interval 0 the
      // step is 6 + 0 - 4 = 2.
      position += table.ptPointerSize + table.ptInterval;
      if (table.ptPointerSize == 5 || table.ptPointerSize == 6) position -= 4;
    }
  } else if (table.ptStringLength > 0) {
    position += table.ptStringLength + table.ptInterval;
  }

  pointer.pnPtr = LegacyNumber(reader_.Value());
  pointer.pnTable1 = table.ptSrcTable;
  pointer.pnTable2 = table.ptDestTable;
  if (table.ptPointerSize > 0)
    pointer.pnReference = table.ptAutoReference ? blockStart : table.ptReference;
  else
    pointer.pnReference = 0;
  pointer.pnInsertRef = pointer.pnReference;
  // Without a pointer to rewrite, a string of fixed length has to stay where it is.
  pointer.pnFixed = table.ptPointerSize == 0 && table.ptStringLength > 0;

  // Method 3 starts with two strings for each pointer. A count keyword replaces this number for
  // the string texts that follow it under the same pointer.
  int32_t count = state.params.method == 3 ? 2 : 1;
  // Kept across all string texts of this pointer, so that a second text goes on where the first
  // one stopped.
  int32_t cursor = kNoImportCursor;
  for (;;) {
    const TLegacyKeyword keyword = reader_.ReadKeyword();
    if (keyword == lkStringsCount) {
      count = LegacyNumber(reader_.Value());
      if (count > kMaxStringsPerText) throw ELegacyFormatError();
    } else if (keyword == lkStringStart) {
      ReadStringText(state, pointer, count, cursor);
    } else {
      reader_.PushBack();
      return;
    }
  }
}

void TLegacyImporter::ReadStringText(const TGroupState& state, TPointer& pointer, int32_t count,
                                     int32_t& cursor) {
  // A count of zero or less adds no strings, and the text then goes to those already there. The
  // cursor leaves its "none" value only once the pointer has a string to stand on.
  if (count > 0) {
    CountRecords(count);
    for (int32_t i = 0; i < count; ++i) pointer.pnStrings.Add();
  }
  if (cursor == kNoImportCursor && !pointer.pnStrings.Empty()) cursor = 0;

  // The lines are joined with nothing between them and decoded only afterwards, so the line breaks
  // of the file do not become part of the text.
  std::string joined;
  while (const std::optional<std::string> line = reader_.ReadBlockLine(lkStringEnd))
    joined += *line;
  std::u16string text = FromUtf8(joined);
  const uint32_t charset = state.params.charset;
  if (charset != lines_.CodePage()) {
    // The file was read in the system ANSI code page; going back to those bytes gives the
    // file's own bytes, which are in the group's code page.
    text = CodePageToWide(charset, WideToCodePage(SystemAnsiCodePage(), text));
  }
  AppendImportedText(pointer.pnStrings, cursor, text, state.params.method == 3, pointer.pnTable2);
}

void TLegacyImporter::EndGroup(TGroupState& state) {
  if (!selected_) return;  // nothing can read the strings; they keep their imported texts
  // A group that chose no plug-in of its own is read with the one chosen before; it must name
  // that one, or it could neither be inserted nor opened again once saved.
  if (state.group->grPlugin.empty()) state.group->grPlugin = selected_->Name;
  // Problems met while reading the strings again are reported as warnings and do not end the
  // import.
  const TExtractReportProc report = [this](const std::u16string& text) {
    hooks_.Report(mkWarning, project_.tpFileName, text, text);
  };
  for (TPointerTable& table : state.group->grPtrTables)
    ReloadPtrTable(project_, table, *selected_, report);
}

// Replaces the file names in tbName by short unique ones: with a/main.tbl and b/main.tbl the first
// becomes "main", the second "main1".
void TLegacyImporter::NameTables() {
  for (TTable& table : project_.tpTables) {
    std::u16string base = ChangeFileExt(ExtractFileName(table.tbName), u"");
    if (base.empty()) base = u"TBL";
    // Cleared first, or the search below could find this very table and number it needlessly.
    table.tbName.clear();
    std::u16string name = base;
    for (int32_t number = 1; FindByName(project_.tpTables, name); ++number)
      name = base + FormatW(u"%d", {number});
    table.tbName = name;
  }
}

}  // namespace

// Nothing is rolled back on failure: the project may then hold the groups and tables read so far,
// and its directory and file name are set even when the file is no legacy project.
bool ImportLegacyProject(TProject& project, const std::u16string& fileName, const TLoadHooks& hooks,
                         TLegacyImportFailure* failure) {
  // Stands outside the try block so that the line reached can still be asked for after an
  // exception.
  TLegacyImporter importer(project, fileName, hooks);
  std::u16string text;
  try {
    if (importer.Run()) return true;
    // The empty text tells the caller that the file is no legacy project, as opposed to a broken
    // one.
    if (failure) *failure = {u"", importer.LineIndex()};
    return false;  // no legacy project: no report
  } catch (const ELegacyFormatError&) {
    text = ELegacyFormatError::kText;
    hooks.Report(mkError, fileName, text, u"");
  } catch (const EImportAborted& aborted) {
    text = aborted.text;
  } catch (const EBadFieldValue&) {
    text = EBadFieldValue::kText;
  } catch (const std::exception& error) {
    text = FromUtf8(error.what());
  }
  // Reached from every handler, so a format error gives two reports: its own text and then this
  // general one. For the others the reason travels in `failure`, which may be null.
  hooks.Report(mkError, fileName, FormatW(kUnableToLoad, {fileName}), u"");
  if (failure) *failure = {text, importer.LineIndex()};
  return false;
}

}  // namespace trelvan
