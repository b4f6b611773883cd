/*
 * Foretells whether a group's text fits by running the real insertion over a private copy of the
 * group. The constructor copies settings, ranges and lists without their pointers, CopyMore then
 * fills in the pointers in steps, and DryRun refuses to start until the last step is done. Tables
 * are copied on first use and found again through a map that outlives the single calls, so
 * pointers copied in different steps still share one copy of a table.
 */
#include "jobs/group_dry_run.h"

#include <exception>
#include <unordered_map>
#include <utility>
#include <vector>

#include "jobs/group_insertion.h"
#include "model/rom_image.h"

namespace trelvan {
namespace {

/// Copies the tables a group refers to, once each, on first use.
class TTableCopies final {
 public:
  TTableCopies(TTables& into, std::unordered_map<const TTable*, TTable*>& copies)
      : into_(into), copies_(copies) {}

  TTable* CopyOf(const TTable* table) {
    if (!table) return nullptr;
    const auto found = copies_.find(table);
    if (found != copies_.end()) return found->second;
    auto copy = std::make_unique<TTable>();
    copy->tbName = table->tbName;
    CopyChain(table->tbChars, copy->tbChars);
    CopyChain(table->tbEnds, copy->tbEnds);
    CopyChain(table->tbBreaks, copy->tbBreaks);
    copy->tbMaxCodeLen = table->tbMaxCodeLen;
    copy->tbMaxEndLen = table->tbMaxEndLen;
    copy->tbMaxBreakLen = table->tbMaxBreakLen;
    copy->tbMaxTextLen = table->tbMaxTextLen;
    TTable* added = into_.Add(std::move(copy));
    // Keyed by the address of the source table, so the source tables must stay in place until the
    // copy is whole.
    copies_.emplace(table, added);
    return added;
  }

 private:
  static void CopyChain(const TTableItems& from, TTableItems& to) {
    for (const TTableItem& item : from) to.Add(std::make_unique<TTableItem>(item));
  }

  TTables& into_;
  std::unordered_map<const TTable*, TTable*>& copies_;
};

// Table pointers are redirected to the copies; a null table stays null, which keeps the choice
// between translation and original bytes the same in the copy.
void CopyPointer(const TPointer& from, TPointer& to, TTableCopies& tables) {
  to.pnPos = from.pnPos;
  to.pnPtr = from.pnPtr;
  to.pnTable1 = tables.CopyOf(from.pnTable1);
  to.pnTable2 = tables.CopyOf(from.pnTable2);
  to.pnReference = from.pnReference;
  to.pnFixed = from.pnFixed;
  to.pnInsertPos = from.pnInsertPos;
  to.pnInsertRef = from.pnInsertRef;
  to.pnParamData = from.pnParamData;
  // Only what the insertion encodes: the translation, or without a table the original bytes.
  for (const TString& string : from.pnStrings) {
    // One string is added for each source string, even one without text, so counts and string
    // numbers agree with the source.
    TString* copy = to.pnStrings.Add();
    if (from.pnTable2)
      copy->stNew = string.stNew;
    else
      copy->stOriginal = string.stOriginal;
  }
}

/// The list's settings; its pointers are copied one by one.
void CopyPointerTable(const TPointerTable& from, TPointerTable& to, TTableCopies& tables) {
  to.ptName = from.ptName;
  to.ptSrcTable = tables.CopyOf(from.ptSrcTable);
  to.ptDestTable = tables.CopyOf(from.ptDestTable);
  to.ptReference = from.ptReference;
  to.ptStringLength = from.ptStringLength;
  to.ptPointerSize = from.ptPointerSize;
  to.ptAlignment = from.ptAlignment;
  to.ptCharSize = from.ptCharSize;
  to.ptInterval = from.ptInterval;
  to.ptShiftLeft = from.ptShiftLeft;
  to.ptBIG_ENDIAN = from.ptBIG_ENDIAN;
  to.ptAutoPtrStart = from.ptAutoPtrStart;
  to.ptSplittedPtrs = from.ptSplittedPtrs;
  to.ptSNESlorom = from.ptSNESlorom;
  to.ptPtrToPtr = from.ptPtrToPtr;
  to.ptAutoReference = from.ptAutoReference;
  to.ptSeekSame = from.ptSeekSame;
  to.ptNotInSource = from.ptNotInSource;
  for (const TVariable& variable : from.ptVariables.items)
    to.ptVariables.items.Add(std::make_unique<TVariable>(variable));
  to.ptVariables.vrBeforeBytes = from.ptVariables.vrBeforeBytes;
  to.ptVariables.vrAfterUsed = from.ptVariables.vrAfterUsed;
  to.ptVariables.vrBeforeUsed = from.ptVariables.vrBeforeUsed;
  if (from.ptDest) to.ptDest = std::make_unique<TDestParams>(*from.ptDest);
}

}  // namespace

TGroupSnapshot::TGroupSnapshot(const TProject& project, const TGroup& group, TEncodeMode encodeMode)
    : source_(&group), encodeMode_(encodeMode) {
  scratch_.tpFlags = project.tpFlags;
  scratch_.tpDestinationROM = project.tpDestinationROM;
  TTableCopies tables(scratch_.tpTables, tableCopies_);
  // The copied group lives inside scratch_, so the engine gets a project and a group that belong
  // together.
  group_ = scratch_.tpGroups.Add();
  group_->grName = group.grName;
  group_->grPlugin = group.grPlugin;
  for (const TBlock& block : group.grBlocks) group_->grBlocks.Add(std::make_unique<TBlock>(block));
  for (const TPointerTable& list : group.grPtrTables) {
    // Lists are added in source order because CopyMore pairs source and copy by index.
    TPointerTable* copy = group_->grPtrTables.Add();
    // Points to the copied group; the source's own pointer would lead the run back into the
    // project.
    copy->ptGroup = group_;
    CopyPointerTable(list, *copy, tables);
  }
}

// Resumes at list_ and pointer_. With lists of 3 and 2 pointers, CopyMore(4) copies 3 and 1 and
// answers false at list_ 1, pointer_ 1; the next call copies the last one and answers true.
bool TGroupSnapshot::CopyMore(int32_t pointers) {
  TTableCopies tables(scratch_.tpTables, tableCopies_);
  while (list_ < source_->grPtrTables.Count()) {
    const TPointerTable& from = *source_->grPtrTables.ItemAt(list_);
    TPointerTable& to = *group_->grPtrTables.ItemAt(list_);
    for (; pointer_ < from.ptPointers.Count(); ++pointer_) {
      // Tested before the copy, so pointer_ still names a pointer not yet copied. A budget that
      // ends exactly with the last pointer answers true at once.
      if (pointers-- <= 0) return false;
      CopyPointer(*from.ptPointers.ItemAt(pointer_), *to.ptPointers.Add(), tables);
    }
    ++list_;
    pointer_ = 0;
  }
  whole_ = true;
  return true;
}

std::optional<TGroupFit> TGroupSnapshot::DryRun(const TDLLs& plugins,
                                                const std::atomic<bool>* stop) {
  if (!whole_) return std::nullopt;
  const std::vector<TGroup*> groups{group_};
  const int32_t imageSize = ImageSizeNeeded(groups);
  // The destination's own bytes, as the insertion starts from them; a plug-in may read them.
  if (scratch_.tpDestinationROM.empty() ||
      !ReadRomFile(scratch_.tpDestinationROM, imageSize, scratch_.tpROM))
    scratch_.tpROM.assign(static_cast<size_t>(imageSize), uint8_t{0});
  // Ranges outside the image leave the copied group only, so the project keeps its own; the answer
  // is dropped because nothing has to put them back.
  ClearRanges(scratch_, groups, {});
  TGroupInsertReport report;
  try {
    InsertGroupText(*group_, scratch_, plugins, {}, {encodeMode_, true, stop}, &report);
  } catch (const std::exception&) {
    // Stopped, or a plug-in the real run would report: the meter has nothing to show.
    return std::nullopt;
  }
  TGroupFit fit{report.allInserted, 0, report.missingBytes};
  // The room left is summed over all ranges, so it can be above 0 although the text does not fit:
  // a piece may be larger than each single gap.
  for (const TRangeUse& range : report.ranges) fit.freeBytes += range.Free();
  return fit;
}

}  // namespace trelvan
