/*
 * Turns a project into its binary data file and the table and text members beside it, in the
 * layout that the data file reader takes back. Numbers and names go into one output buffer, while
 * translations go to a text writer created for each group; the two are tied together only by order
 * and by the string count in each pointer record. Links between records are written as list
 * positions. Fields carry no tags, so a change to their order or size here needs the same change
 * in the reader.
 */
#include "project/data_file_writer.h"

#include "project/binary_stream.h"
#include "project/data_file_format.h"
#include "project/group_text.h"
#include "support/code_pages.h"
#include "support/paths.h"
#include "support/utf.h"
#include "tables/tbl_file.h"

namespace trelvan {
namespace {

/// ROM paths are stored relative to the project folder where they can be.
std::u16string StoredRomPath(const TProject& project, const std::u16string& path) {
  // An unset path stays empty instead of being made relative to the project file.
  if (path.empty()) return {};
  return MakeRelativePath(project.tpDirectory + project.tpFileName, path);
}

template <typename T>
int32_t IndexIn(const TRecordList<T>& list, const T* record) {
  return list.IndexOf(record);
}

// Bit 31 marks this layout and is set even when no other flag is. A big-endian table with a
// destination block, ptSeekSame true and no other option gives 0x80000081; with ptSeekSame false,
// bit 5 is added and it becomes 0x800000A1.
uint32_t PtrTableFlags(const TPointerTable& table) {
  uint32_t flags = kNewFlagWord;
  if (table.ptBIG_ENDIAN) flags |= kPtBigEndian;
  if (table.ptAutoPtrStart) flags |= kPtAutoPtrStart;
  if (table.ptSplittedPtrs) flags |= kPtSplittedPtrs;
  if (table.ptAutoReference) flags |= kPtAutoReference;
  if (table.ptPtrToPtr) flags |= kPtPtrToPtr;
  if (!table.ptSeekSame) flags |= kPtNoSeekSame;
  if (table.ptNotInSource) flags |= kPtNotInSource;
  if (table.ptDest) flags |= kPtHasDest;
  if (table.ptSNESlorom) flags |= kPtSNESlorom;
  return flags;
}

// Called only when ptDest is set, right after the flag word whose bit 7 announces this block.
void WriteDestParams(TBinaryWriter& out, const TDestParams& dest) {
  out.WriteInt32(dest.ptDestReference);
  out.WriteInt32(dest.ptDestPtrSize);
  out.WriteInt32(dest.ptDestStrLen);
  out.WriteInt32(dest.ptDestAlignment);
  out.WriteInt32(dest.ptDestCharSize);
  out.WriteInt32(dest.ptDestShiftLeft);
  out.WriteInt32(dest.ptDestAutoPtrStart ? 1 : 0);
  out.WriteInt32(static_cast<int32_t>((dest.ptDestSplittedPtrs ? kDestSplittedPtrs : 0u) |
                                      (dest.ptDestSNESlorom ? kDestSNESlorom : 0u)));
}

// The count and the three list-wide values precede the items, as the reader expects. Names are in
// the system ANSI code page, unlike table and group names, which are written as UTF-8.
void WriteVariables(TBinaryWriter& out, const TVariables& variables) {
  const uint32_t ansi = SystemAnsiCodePage();
  out.WriteInt32(variables.items.Count());
  out.WriteInt32(variables.vrBeforeBytes);
  out.WriteInt32(variables.vrAfterUsed);
  out.WriteInt32(variables.vrBeforeUsed);
  for (const TVariable& variable : variables.items) {
    out.WriteMarkedBytes(WideToCodePage(ansi, variable.vrName));
    out.WriteInt32(variable.vrBefore ? 1 : 0);
    out.WriteInt32(variable.vrType);
    out.WriteInt32(variable.vrFlags);
  }
}

void WritePointer(TBinaryWriter& out, const TProject& project, const TPointer& pointer,
                  TGroupTextWriter& texts) {
  out.WriteInt32(pointer.pnPos);
  out.WriteInt32(pointer.pnPtr);
  out.WriteInt32(pointer.pnReference);
  // Bit 31 is always set because the two insertion fields are written unconditionally; a fixed
  // pointer gives 0x80000001.
  out.WriteInt32(static_cast<int32_t>(kPnHasInsertFields | (pointer.pnFixed ? kPnFixed : 0u)));
  out.WriteInt32(pointer.pnInsertPos);
  out.WriteInt32(pointer.pnInsertRef);
  out.WriteInt32(IndexIn(project.tpTables, pointer.pnTable1));
  out.WriteInt32(IndexIn(project.tpTables, pointer.pnTable2));
  out.WriteCountedBytes(pointer.pnParamData);
  // Only the count goes into the record. A text is added even for an empty translation, since
  // leaving one out would shift the later translations to the wrong strings.
  out.WriteInt32(pointer.pnStrings.Count());
  for (const TString& string : pointer.pnStrings) texts.Add(string.stNew);
}

void WritePtrTable(TBinaryWriter& out, const TProject& project, const TPointerTable& table,
                   TGroupTextWriter& texts) {
  out.WriteMarkedWide(table.ptName);
  out.WriteInt32(IndexIn(project.tpTables, table.ptSrcTable));
  out.WriteInt32(IndexIn(project.tpTables, table.ptDestTable));
  // This position may lie after the group being written, so the reader resolves it once the groups
  // are read.
  out.WriteInt32(IndexIn(project.tpGroups, table.ptDictionary));
  out.WriteInt32(table.ptItemIndex);
  out.WriteInt32(table.ptStringLength);
  out.WriteInt32(table.ptReference);
  out.WriteInt32(table.ptPointerSize);
  out.WriteInt32(table.ptAlignment);
  out.WriteInt32(table.ptCharSize);
  out.WriteInt32(table.ptInterval);
  out.WriteInt32(table.ptShiftLeft);
  out.WriteInt32(static_cast<int32_t>(PtrTableFlags(table)));
  if (table.ptDest) WriteDestParams(out, *table.ptDest);
  WriteVariables(out, table.ptVariables);
  out.WriteInt32(table.ptPointers.Count());
  for (const TPointer& pointer : table.ptPointers) WritePointer(out, project, pointer, texts);
}

void WriteGroup(TBinaryWriter& out, const TProject& project, const TGroup& group,
                TGroupTextWriter& texts) {
  out.WriteMarkedBytes(ToUtf8(group.grName));
  out.WriteMarkedBytes(ToUtf8(group.grPlugin));
  out.WriteInt32(group.grIsDictionary ? 1 : 0);
  if (group.grIsDictionary) {
    out.WriteInt32(group.grDictMaxWordLen);
    out.WriteInt32(IndexIn(project.tpTables, group.grDictTable));
    out.WriteInt32(group.grDictBigEndian ? 1 : 0);
    out.WriteInt32(group.grDictCodeOrigin);
    out.WriteInt32(group.grDictCodeSize);
    out.WriteCountedBytes(group.grDictFirstBytes);
  }
  out.WriteInt32(group.grBlocks.Count());
  for (const TBlock& block : group.grBlocks) {
    out.WriteInt32(block.blStart);
    out.WriteInt32(block.blCount);
  }
  out.WriteInt32(group.grPtrTables.Count());
  for (const TPointerTable& table : group.grPtrTables) WritePtrTable(out, project, table, texts);
}

}  // namespace

TDataFileImage WriteDataFile(const TProject& project) {
  TDataFileImage image;
  const uint32_t codePage = project.GetCodePage();
  TBinaryWriter out;
  out.WriteRaw(kDataFileMagic);
  out.WriteMarkedBytes(ToUtf8(StoredRomPath(project, project.tpSourceROM)));
  out.WriteMarkedBytes(ToUtf8(StoredRomPath(project, project.tpDestinationROM)));
  // The number is always stored with selector 3: code page 1200 gives 0x010012C3, that is 1200 <<
  // 2, plus 3, plus bit 24. That bit obliges the flag word to follow.
  out.WriteInt32(static_cast<int32_t>(((codePage & 0xFFFF) << 2) | kCodePageSelectorNumber |
                                      kCodePageWithFlags));
  out.WriteInt32(project.tpFlags);

  out.WriteInt32(project.tpTables.Count());
  for (const TTable& table : project.tpTables) {
    out.WriteMarkedBytes(ToUtf8(table.tbName));
    // The reader builds the member name from the table name just written, so both must come from
    // tbName.
    image.members.push_back(
        {table.tbName + std::u16string(kTableMemberExt), SaveTableBytes(table, codePage, true)});
  }

  out.WriteInt32(project.tpGroups.Count());
  for (const TGroup& group : project.tpGroups) {
    // A fresh writer for each group, because the reader loads a separate text member per group.
    TGroupTextWriter texts(codePage);
    WriteGroup(out, project, group, texts);
    image.members.push_back({group.grName + std::u16string(kTextMemberExt), texts.Encode()});
  }
  image.dataFile = out.TakeData();
  return image;
}

}  // namespace trelvan
