/*
 * Loads a project from its binary data file in one forward pass: header, tables, then groups with
 * their pointer tables and pointers. The order matters, because the header fixes the code page for
 * the members and groups refer to tables by index. Translations are not in the data file; they are
 * drawn one after another from the current group's text member while the original strings are
 * extracted from the source ROM. Dictionary links are set last, as a table may name a group that
 * comes later. Failures travel as exceptions and become a false result in ReadDataFile.
 */
#include "project/data_file_reader.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "loc/message_table.h"
#include "model/rom_image.h"
#include "plugins/plugin_host.h"
#include "pointers/text_extraction.h"
#include "project/binary_stream.h"
#include "project/data_file_format.h"
#include "project/group_text.h"
#include "support/code_pages.h"
#include "support/format.h"
#include "support/sinks.h"
#include "support/utf.h"
#include "tables/tbl_file.h"

namespace trelvan {
namespace {

/// Ends the read; every report has been made before it is thrown.
struct EReadAborted {};

// Flags are tested on their low byte only: 0x00000100 counts as false, 0x00000001 as true.
bool LowByte(int32_t value) {
  return (value & 0xFF) != 0;
}

class TDataFileReader final {
 public:
  TDataFileReader(TProject& project, std::string_view data, TMemberSource& members,
                  const TDataFileReadOptions& options)
      : project_(project), in_(data), members_(members), options_(options) {}

  void Read();

 private:
  void ReadHeader();
  void ReadTables();
  void ReadGroup();
  void ReadPtrTable(TGroup& group, TDLL& plugin);
  void ReadPointer(TPointerTable& table, TDLL& plugin);
  std::string ReadMember(const std::u16string& name);
  TDLL& FindGroupPlugin(const std::string& stored);
  std::u16string DecodeName(const std::string& bytes) const;
  [[noreturn]] void FailMissingMember(const std::u16string& name);

  TProject& project_;
  TBinaryReader in_;
  TMemberSource& members_;
  const TDataFileReadOptions& options_;
  TGroupTextReader texts_;
  uint32_t codePage_ = 0;
  // Pointer tables with the group index of their dictionary, kept until Read() has added the last
  // group. The addresses must stay valid while further tables and groups are added.
  std::vector<std::pair<TPointerTable*, int32_t>> dictionaries_;
};

std::u16string TDataFileReader::DecodeName(const std::string& bytes) const {
  return options_.dosFileNames ? CodePageToWide(SystemAnsiCodePage(), bytes) : FromUtf8(bytes);
}

void TDataFileReader::FailMissingMember(const std::u16string& name) {
  options_.hooks.Report(mkError, project_.tpFileName,
                        FormatW(u"File \"%s\" not found in project", {name}),
                        FormatMessageText(msg::FileNotFoundInProject, {name}));
  throw EReadAborted();
}

// Returns only for a found member. A missing one is reported here; a damaged one ends the read
// without a report from this class.
std::string TDataFileReader::ReadMember(const std::u16string& name) {
  std::string bytes;
  switch (members_.ReadMember(name, bytes)) {
    case TMemberStatus::Found:
      return bytes;
    case TMemberStatus::Missing:
      FailMissingMember(name);
    case TMemberStatus::Damaged:
      break;
  }
  throw EReadAborted();
}

// Tries the stored name as UTF-8 first, then in the system ANSI code page. When neither gives a
// plug-in, it reports the most specific cause (a refusal, then a name differing in letter case,
// then plain absence) and ends the read.
TDLL& TDataFileReader::FindGroupPlugin(const std::string& stored) {
  const std::u16string name = FromUtf8(stored);
  if (TDLLs* plugins = CurrentPlugins()) {
    const auto find = [this, plugins](const std::u16string& file) {
      return options_.hooks.loadNamedPlugins ? FindOrLoadPlugin(*plugins, file)
                                             : FindPlugin(*plugins, file);
    };
    if (TDLL* dll = find(name)) return *dll;
    if (TDLL* dll = find(CodePageToWide(SystemAnsiCodePage(), stored))) return *dll;
  }
  // A library that is there but was refused is no path problem: say why it was refused.
  std::u16string refused = name;
  if (PluginRefusal(refused).empty()) refused = CodePageToWide(SystemAnsiCodePage(), stored);
  // With no refusal under either spelling, the report goes back to the UTF-8 one.
  if (PluginRefusal(refused).empty()) refused = name;
  const std::u16string reason = PluginRefusal(refused);
  const std::u16string other = reason.empty() ? PluginNameInOtherCase(name) : u"";
  std::u16string consoleLine;
  if (!reason.empty())
    consoleLine = FormatW(u"Library \"%s\" could not be loaded: %s.", {refused, reason});
  else if (!other.empty())
    consoleLine = FormatW(
        u"Library \"%s\" not found; Lib holds \"%s\", whose name differs only in letter case.",
        {name, other});
  else
    consoleLine = FormatW(u"Library \"%s\" not found.", {name});
  options_.hooks.Report(mkError, project_.tpFileName, consoleLine, MissingPluginText(refused));
  throw EReadAborted();
}

void TDataFileReader::ReadHeader() {
  const std::string_view magic = in_.ReadRaw(kDataFileMagic.size());
  project_.tpSaved = true;
  if (magic != kDataFileMagic) throw EReadAborted();  // "Bad header."

  if (options_.hooks.questions)
    options_.hooks.questions->SetFileFilter(GetMessageText(msg::AnyFilesFilter));
  for (std::u16string* field : {&project_.tpSourceROM, &project_.tpDestinationROM}) {
    const std::string stored = in_.ReadMarkedBytes();
    // Neither ROM is required here, so without a replacement the field stays empty and the read
    // goes on.
    const TResolvedFileName resolved =
        ResolveFileName(stored, project_.tpDirectory, 0, false, options_.hooks);
    if (resolved.replaced) project_.tpSaved = false;
    *field = resolved.fileName;
  }

  const auto word = static_cast<uint32_t>(in_.ReadInt32());
  // With selector 3 the number sits in bits 2-17: 0x01000E93 gives (word >> 2) & 0xFFFF = 0x03A4,
  // code page 932.
  switch (word & kCodePageSelectorMask) {
    case kCodePageSelectorAnsi:
      project_.SetCodePage(SystemAnsiCodePage());
      break;
    case kCodePageSelectorUtf16:
      project_.SetCodePage(1200);
      break;
    case kCodePageSelectorShiftJis:
      project_.SetCodePage(932);
      break;
    default:
      project_.SetCodePage((word >> 2) & 0xFFFF);
      break;
  }
  // The flag word is present only when the top byte is exactly 1; otherwise nothing is consumed
  // and the flags are 0.
  project_.tpFlags = (word >> 24) == 1 ? in_.ReadInt32() : 0;
  codePage_ = project_.GetCodePage();
}

void TDataFileReader::ReadTables() {
  const int32_t count = in_.ReadCount(kMinTableNameSize);
  for (int32_t i = 0; i < count; ++i) {
    TTable* table = project_.tpTables.Add();
    table->tbName = DecodeName(in_.ReadMarkedBytes());
    const std::u16string member = table->tbName + std::u16string(kTableMemberExt);
    const std::string bytes = ReadMember(member);
    table->tbFileName = member;  // before loading, so that reports on its lines name it
    LoadTableBytes(*table, bytes, codePage_);
  }
}

void TDataFileReader::ReadGroup() {
  TGroup* group = project_.tpGroups.Add();
  group->grName = DecodeName(in_.ReadMarkedBytes());
  // Must be loaded before the pointer tables, whose pointers take their translations from it in
  // file order.
  texts_.Load(ReadMember(group->grName + std::u16string(kTextMemberExt)), codePage_);
  const std::string pluginName = in_.ReadMarkedBytes();
  TDLL& plugin = FindGroupPlugin(pluginName);
  group->grPlugin = plugin.Name;

  group->grIsDictionary = LowByte(in_.ReadInt32());
  if (group->grIsDictionary) {
    group->grDictMaxWordLen = in_.ReadInt32();
    group->grDictTable = project_.tpTables.ItemAt(in_.ReadInt32());
    group->grDictBigEndian = LowByte(in_.ReadInt32());
    group->grDictCodeOrigin = in_.ReadInt32();
    const int32_t codeSize = in_.ReadInt32();
    // Checked before narrowing to uint8_t, where 257 would pass as 1.
    if (codeSize < 1 || codeSize > 4) throw EBadFieldValue();
    group->grDictCodeSize = static_cast<uint8_t>(codeSize);
    group->grDictFirstBytes = in_.ReadCountedBytes();
  }

  const int32_t blockCount = in_.ReadCount(kMinRangeSize);
  for (int32_t i = 0; i < blockCount; ++i) {
    TBlock* block = group->grBlocks.Add();
    block->blStart = in_.ReadInt32();
    block->blCount = in_.ReadInt32();
  }

  // kMinPtrTableSize comes to 70 bytes, so a count of 2 is refused when 139 bytes remain.
  const int32_t tableCount = in_.ReadCount(kMinPtrTableSize);
  for (int32_t i = 0; i < tableCount; ++i) ReadPtrTable(*group, plugin);
}

void TDataFileReader::ReadPtrTable(TGroup& group, TDLL& plugin) {
  TPointerTable& table = *group.AddPtrTable();
  table.ptName = in_.ReadMarkedWide();
  table.ptSrcTable = project_.tpTables.ItemAt(in_.ReadInt32());
  table.ptDestTable = project_.tpTables.ItemAt(in_.ReadInt32());
  // The dictionary may be a group not read yet, so only its index is noted here.
  dictionaries_.emplace_back(&table, in_.ReadInt32());
  table.ptItemIndex = in_.ReadInt32();
  table.SetStringLength(in_.ReadInt32());
  table.ptReference = in_.ReadInt32();
  table.SetPointerSize(in_.ReadInt32());
  table.SetAlignment(in_.ReadInt32());
  table.SetCharSize(in_.ReadInt32());
  table.ptInterval = in_.ReadInt32();
  table.SetShiftLeft(in_.ReadInt32());

  const auto flags = static_cast<uint32_t>(in_.ReadInt32());
  // Bit 31 tells the two layouts apart. In the older one this integer is the big-endian flag
  // itself and three more flags follow; a 1 there has bit 31 clear and takes the else branch.
  if (flags & kNewFlagWord) {
    table.ptBIG_ENDIAN = flags & kPtBigEndian;
    table.ptAutoPtrStart = flags & kPtAutoPtrStart;
    table.ptSplittedPtrs = flags & kPtSplittedPtrs;
    table.ptAutoReference = flags & kPtAutoReference;
    table.ptPtrToPtr = flags & kPtPtrToPtr;
    // Stored inverted: a clear bit means that ptSeekSame is true.
    table.ptSeekSame = !(flags & kPtNoSeekSame);
    table.ptNotInSource = flags & kPtNotInSource;
    table.ptSNESlorom = flags & kPtSNESlorom;
    // Eight more integers are present only with this bit, in the order in which WriteDestParams
    // writes them.
    if (flags & kPtHasDest) {
      table.ptDest = std::make_unique<TDestParams>();
      table.SetDestReference(in_.ReadInt32());
      table.SetDestPtrSize(in_.ReadInt32());
      table.SetDestStrLen(in_.ReadInt32());
      table.SetDestAlignment(in_.ReadInt32());
      table.SetDestCharSize(in_.ReadInt32());
      table.SetDestShiftLeft(in_.ReadInt32());
      table.SetDestAutoPtrStart(LowByte(in_.ReadInt32()));
      const auto destFlags = static_cast<uint32_t>(in_.ReadInt32());
      table.SetDestSplittedPtrs(destFlags & kDestSplittedPtrs);
      table.SetDestSNESlorom(destFlags & kDestSNESlorom);
    }
  } else {
    // Older files: four separate flags, the rest keeps its defaults.
    table.ptBIG_ENDIAN = LowByte(static_cast<int32_t>(flags));
    table.ptAutoPtrStart = LowByte(in_.ReadInt32());
    table.ptSplittedPtrs = LowByte(in_.ReadInt32());
    table.ptAutoReference = LowByte(in_.ReadInt32());
  }

  TVariables& variables = table.ptVariables;
  const int32_t variableCount = in_.ReadCount(kMinVariableSize);
  variables.vrBeforeBytes = in_.ReadInt32();
  variables.vrAfterUsed = in_.ReadInt32();
  variables.vrBeforeUsed = in_.ReadInt32();
  const uint32_t ansi = SystemAnsiCodePage();
  for (int32_t i = 0; i < variableCount; ++i) {
    TVariable* variable = variables.items.Add();
    variable->vrName = CodePageToWide(ansi, in_.ReadMarkedBytes());
    variable->vrBefore = LowByte(in_.ReadInt32());
    const int32_t type = in_.ReadInt32();
    if (type < vtByte || type > vtLongInt) throw EBadFieldValue();
    variable->vrType = static_cast<uint8_t>(type);
    variable->vrFlags = in_.ReadInt32();
  }

  const int32_t pointerCount = in_.ReadCount(kMinPointerSize);
  // Without a ROM image this overrides the flag from the file. It must happen before the pointers
  // are read, since ReadPointer hands the table to the extraction.
  if (project_.tpROM.empty()) table.ptNotInSource = true;
  for (int32_t i = 0; i < pointerCount; ++i) ReadPointer(table, plugin);
}

void TDataFileReader::ReadPointer(TPointerTable& table, TDLL& plugin) {
  TPointer& pointer = *table.ptPointers.Add();
  pointer.pnPos = in_.ReadInt32();
  pointer.pnPtr = in_.ReadInt32();
  pointer.pnReference = in_.ReadInt32();
  const auto flags = static_cast<uint32_t>(in_.ReadInt32());
  pointer.pnFixed = flags & kPnFixed;
  // Without these fields the insertion place is the pointer's own position and reference.
  if (flags & kPnHasInsertFields) {
    pointer.pnInsertPos = in_.ReadInt32();
    pointer.pnInsertRef = in_.ReadInt32();
  } else {
    pointer.pnInsertPos = pointer.pnPos;
    pointer.pnInsertRef = pointer.pnReference;
  }
  pointer.pnTable1 = project_.tpTables.ItemAt(in_.ReadInt32());
  pointer.pnTable2 = project_.tpTables.ItemAt(in_.ReadInt32());
  pointer.pnParamData = in_.ReadCountedBytes();

  // Not read with ReadCount, because the strings lie in the text member: a negative count takes
  // none, and one that is too large stops at the end of the texts. The stored texts are consumed
  // even if the extraction yields fewer strings, so the next pointer starts at its own text.
  const int32_t stored = in_.ReadInt32();

  // The translations stored for this pointer; texts past the end of the member are empty.
  TKStrings keep;
  for (int32_t i = 0; i < stored && !texts_.AtEnd(); ++i) keep.Add()->stNew = texts_.Next();
  // The near-pointer bytes are the ones the project saved, not the ones in the ROM.
  std::string paramData = std::move(pointer.pnParamData);
  const TExtractResult extracted = ExtractPointerStrings(
      project_, table, plugin, pointer, pointer.pnReference, &keep, TExtractMode::Opening);
  if (!extracted.problem.empty())
    options_.hooks.Report(mkWarning, project_.tpFileName, extracted.problem, extracted.problem);
  pointer.pnParamData = std::move(paramData);
  // Blanks the strings that were stored but had no text left. With 5 stored, 3 texts left and 4
  // strings extracted, withText is 4 and only index 3 is cleared. Strings beyond the stored count
  // keep what the extraction gave them.
  const int32_t withText = std::min(stored, pointer.pnStrings.Count());
  for (int32_t i = keep.Count(); i < withText; ++i) pointer.pnStrings.ItemAt(i)->stNew.clear();
}

void TDataFileReader::Read() {
  ReadHeader();
  ReadTables();
  const int32_t groupCount = in_.ReadCount(kMinGroupSize);
  {
    // The groups are read while this guard is in scope, because ReadPointer extracts from the ROM
    // image.
    TROMImageGuard rom(project_);
    // A missing source ROM is no error: every pointer table is then marked not in source.
    rom.Load(true, u"", -1);
    for (int32_t i = 0; i < groupCount; ++i) ReadGroup();
  }
  for (auto& [table, index] : dictionaries_) table->ptDictionary = project_.tpGroups.ItemAt(index);
  project_.tpHasFile = true;
}

}  // namespace

// EReadAborted is not a std::exception and so needs its own handler. Both handlers fall through to
// the release of the ROM image and the false result; the project keeps what was read so far.
bool ReadDataFile(TProject& project, std::string_view data, TMemberSource& members,
                  const TDataFileReadOptions& options) {
  try {
    TDataFileReader(project, data, members, options).Read();
    return true;
  } catch (const EReadAborted&) {
  } catch (const std::exception&) {
    // A short file, a refused field value, a plug-in or table error: all end the read.
  }
  ReleaseROMImage(project);
  return false;
}

}  // namespace trelvan
