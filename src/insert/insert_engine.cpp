#include "insert/insert_engine.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <span>
#include <string_view>
#include <vector>

#include "insert/best_fit.h"
#include "insert/containment.h"
#include "insert/engine_progress.h"
#include "insert/free_ranges.h"
#include "insert/string_copies.h"
#include "model/string_codec.h"
#include "plugins/plugin_calls.h"
#include "pointers/pointer_arithmetic.h"
#include "support/packed_strings.h"
#include "support/sinks.h"
#include "support/utf.h"
#include "tables/text_codec.h"

namespace trelvan {

namespace {

bool HasPointers(const TPointerTable& table) {
  return table.EffectivePtrSize() >= 1;
}
bool HasFixedLength(const TPointerTable& table) {
  return table.EffectiveStrLen() > 0;
}

/// Bytes in front of the text in a slot: the second pointer of pointer-to-pointer tables.
int32_t SecondSlot(const TPointerTable& table) {
  return HasPointers(table) && table.ptPtrToPtr && !table.EffectiveSplit()
             ? SecondPointerSlot(table)
             : 0;
}

int32_t SlotLength(const TPointerTable& table, std::string_view data) {
  return static_cast<int32_t>(
             AlignUp(static_cast<int64_t>(data.size()), table.EffectiveAlignment())) +
         SecondSlot(table);
}

int32_t ClampToInt32(int64_t value) {
  return static_cast<int32_t>(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
}

struct TEntry {
  TPointerTable* table;
  TPointer* pointer;
  int32_t list;         ///< of the table in the group
  int32_t index;        ///< of the pointer in its table
  int32_t firstNumber;  ///< of the pointer's first string in the string list, from 1
};

/// One run of the engine over one group.
class TGroupInsertion final {
 public:
  TGroupInsertion(TGroup& group, TProject& project, TDLL& dll,
                  const TShowPtrTableProc& showPtrTable, const TInsertOptions& options)
      : group_(group),
        rom_(project.tpROM),
        dll_(dll),
        showPtrTable_(showPtrTable),
        lineBreakFlag_(LineBreakDisplayFlag(project.tpFlags)),
        encodeMode_(options.encodeMode),
        progress_(options),
        free_(group.grBlocks) {
    int32_t list = 0;
    for (TPointerTable& table : group.grPtrTables) {
      int32_t index = 0;
      int32_t number = 1;
      for (TPointer& pointer : table.ptPointers) {
        entries_.push_back({&table, &pointer, list, index++, number});
        number += pointer.pnStrings.Count();
      }
      ++list;
    }
  }

  int32_t PointerCount() const { return static_cast<int32_t>(entries_.size()); }

  bool Run(TGroupInsertReport* report) {
    reporting_ = report != nullptr;
    const int32_t n = PointerCount();
    newOffsets_.assign(n, -1);
    ReserveFixedAndWriteNearData();
    progress_.GroupStarted(group_.grName, 2 * group_.grPtrTables.Count() + 2 * n);
    CollectData();
    PlaceImmediately();
    PlaceSorted();
    if (!allInserted_) {
      missingBytes_ = MissingBytes();
      progress_.NotEnoughSpace(group_.grName, ClampToInt32(missingBytes_));
    }
    if (textDirectOverflow_) {
      progress_.NotEnoughSpace(group_.grName, ClampToInt32(textDirectMissing_));
      missingBytes_ += textDirectMissing_;
      allInserted_ = false;
    }
    if (report) FillReport(*report);
    return allInserted_;
  }

 private:
  void SetVariables(const TPointerTable& table) {
    try {
      CallSetVariables(dll_, rom_, nullptr, table.EffectiveStrLen(), table.EffectiveCharSize());
    } catch (const EPluginError& error) {
      throw EInsertPluginError(error.what());
    }
  }

  std::string DataOf(const TPointerTable& table, const TPointer& pointer,
                     std::vector<std::u32string>* unwritable = nullptr) {
    const auto encoded =
        EncodeStrings(pointer.pnTable2, &pointer.pnStrings, table.EffectiveCharSize(),
                      lineBreakFlag_, encodeMode_, unwritable);
    if (!encoded) return {};
    TPluginAnswer<std::string> data = CallGetData(dll_, *encoded);
    std::string problem = std::move(data.problem);
    // Entries without pointers lie back to back, so longer data would overwrite the next one;
    // with pointers every entry of a fixed-length list must still take its fixed length.
    const int32_t slot = table.EffectiveStrLen();
    if (data.value && HasFixedLength(table) && data.value->size() > static_cast<size_t>(slot))
      problem = "GetData returned " + std::to_string(data.value->size()) + " bytes for a slot of " +
                std::to_string(slot);
    if (!problem.empty()) {
      char position[16];
      std::snprintf(position, sizeof position, "%X", static_cast<uint32_t>(pointer.pnPos));
      throw EInsertPluginError("Plugin '" + ToUtf8(group_.grPlugin) +
                               "' returned unusable data for the " +
                               (HasPointers(table) ? "pointer" : "entry") + " at $" + position +
                               " of '" + ToUtf8(table.ptName) + "': " + problem + ".");
    }
    return std::move(*data.value);
  }

  void WriteBytes(int64_t at, std::string_view bytes) {
    if (at < 0 || at + static_cast<int64_t>(bytes.size()) > static_cast<int64_t>(rom_.size()))
      return;
    if (!bytes.empty()) std::memcpy(rom_.data() + at, bytes.data(), bytes.size());
  }

  /// Fixed pointers keep their place, so it leaves the free space before anything is placed.
  void ReserveFixedAndWriteNearData() {
    int32_t i = 0;
    for (TPointerTable& table : group_.grPtrTables) {
      SetVariables(table);
      for (TPointer& pointer : table.ptPointers) {
        if (pointer.pnFixed) {
          const std::string data = DataOf(table, pointer);
          newOffsets_[i] = pointer.pnPtr;
          free_.Reserve(pointer.pnPtr, static_cast<int32_t>(data.size()));
        }
        WriteNearData(table, rom_, pointer);
        ++i;
      }
    }
  }

  void CollectData() {
    data_.Reserve(entries_.size());
    std::vector<std::u32string> unwritable;
    int32_t i = 0;
    for (TPointerTable& table : group_.grPtrTables) {
      SetVariables(table);
      progress_.PtrTableStarted(table.ptName, table.ptPointers.Count());
      for (TPointer& pointer : table.ptPointers) {
        progress_.CheckStop();
        data_.Append(DataOf(table, pointer, reporting_ ? &unwritable : nullptr));
        for (size_t k = 0; k < unwritable.size(); ++k)
          if (!unwritable[k].empty())
            unwritable_.push_back({i, static_cast<int32_t>(k), std::move(unwritable[k])});
        progress_.PtrTableProgress(1);
        ++i;
      }
      progress_.GroupProgress(1);
    }
  }

  /// Everything but the strings of seek-same tables with pointers is placed in this pass.
  void PlaceImmediately() {
    int32_t i = 0;
    for (TPointerTable& table : group_.grPtrTables) {
      progress_.PtrTableStarted(table.ptName, table.ptPointers.Count());
      int64_t run = 0;
      if (table.ptPointers.Count() >= 1 && free_.HasCurrent())
        run = AlignUp(free_.CurrentStart(), table.EffectiveAlignment());
      for (TPointer& pointer : table.ptPointers) {
        progress_.CheckStop();
        const std::string_view data = data_[i];
        if (HasPointers(table)) {
          if (!table.ptSeekSame) PlaceFirstFit(i, data, pointer, table);
        } else if (HasFixedLength(table)) {
          // The entry's own slot: the plug-in got the length as MaxCodes.
          newOffsets_[i] = pointer.pnPtr;
          WriteBytes(pointer.pnPtr, data);
          Occupy(pointer.pnPtr, table.EffectiveStrLen());
        } else {
          PlaceTextDirect(i, data, pointer, table, run);
        }
        progress_.PtrTableProgress(1);
        ++i;
      }
      if (!HasPointers(table) && free_.HasCurrent()) free_.CurrentToNext();
      progress_.GroupProgress(1);
    }
  }

  void PlaceFirstFit(int32_t i, std::string_view data, TPointer& pointer,
                     const TPointerTable& table) {
    const int32_t length = SlotLength(table, data);
    if (newOffsets_[i] == -1)
      newOffsets_[i] = free_.TakeFirstFit(length, table.EffectiveAlignment());
    Store(i, newOffsets_[i], length, data, pointer, table);
  }

  /// Entries of a table without pointers follow each other through the current range.
  void PlaceTextDirect(int32_t i, std::string_view data, TPointer& pointer,
                       const TPointerTable& table, int64_t& run) {
    if (free_.HasCurrent() && !pointer.pnFixed) pointer.pnPtr = static_cast<int32_t>(run);
    const int64_t length = AlignUp(static_cast<int64_t>(data.size()), table.EffectiveAlignment());
    if (!free_.HasCurrent()) {
      newOffsets_[i] = pointer.pnPtr;
      WriteBytes(pointer.pnPtr, data);
      Occupy(pointer.pnPtr, length);
      return;
    }
    if (free_.CurrentEnd() < run + length && !pointer.pnFixed) {
      pointer.pnPtr = -1;
      newOffsets_[i] = -1;
      run += length;
      textDirectOverflow_ = true;
      textDirectMissing_ += length;
      withoutRoom_.push_back({i, length});
      return;
    }
    newOffsets_[i] = pointer.pnPtr;
    free_.Reserve(pointer.pnPtr, static_cast<int32_t>(length));
    free_.CurrentToFirstFree();
    run += length;
    WriteBytes(pointer.pnPtr, data);
    Occupy(pointer.pnPtr, length);
  }

  void PlaceSorted() {
    const int32_t n = PointerCount();
    // Only seek-same strings are placed here, and only they reuse bytes; without them the
    // order shows only in the names passed to showPtrTable_.
    const bool seekSame = std::any_of(entries_.begin(), entries_.end(), [](const TEntry& e) {
      return HasPointers(*e.table) && e.table->ptSeekSame;
    });
    if (!seekSame && !showPtrTable_) {
      for (int pass = 0; pass < 2; ++pass) {
        progress_.PtrTableStarted(u"", n);
        progress_.ProgressSteps(n);
      }
      return;
    }
    std::vector<TTempBlock> blocks;
    for (const TFreeRange& range : free_.Ranges()) blocks.push_back({range.start, range.count});

    strings_.resize(n);
    for (int32_t i = 0; i < n; ++i) {
      TTextStringInf& s = strings_[i];
      s.Node = i;
      s.PtrTbl = entries_[i].table;
      s.Ptr = entries_[i].pointer;
      s.SLen = SlotLength(*s.PtrTbl, data_[i]);
      s.Index = i;
    }
    StringSort(strings_, 0, n - 1);
    TBestFit fit(std::move(blocks), strings_);

    progress_.PtrTableStarted(u"", n);
    // Only seek-same strings reuse bytes: without them the search is left out.
    if (seekSame)
      FindStringCopies(strings_, data_, [this] {
        progress_.CheckStop();
        progress_.ProgressSteps(1);
      });
    else
      progress_.ProgressSteps(n);

    fit.MarkExactFits();
    fit.FindSmallest();

    progress_.PtrTableStarted(u"", n);
    for (int32_t t = 0; t < n; ++t) {
      progress_.CheckStop();
      const TTextStringInf& e = strings_[t];
      if (showPtrTable_) showPtrTable_(e.PtrTbl->ptName);
      if (IsSeekSameWithPointers(e) && !Reuse(e)) {
        if (newOffsets_[e.Index] == -1) newOffsets_[e.Index] = fit.Allocate(t);
        Store(e.Index, newOffsets_[e.Index], e.SLen, data_[e.Node], *e.Ptr, *e.PtrTbl);
      }
      progress_.PtrTableProgress(1);
      progress_.GroupProgress(1);
    }
  }

  /// Points the string into the bytes of the longer string that holds it, when that one was
  /// placed and the place suits the string's table. Only the pointer is written.
  bool Reuse(const TTextStringInf& e) {
    if (newOffsets_[e.Index] != -1 || e.Copy < 0) return false;
    const TTextStringInf& container = strings_[e.Copy];
    const int32_t placed = newOffsets_[container.Index];
    if (placed == -1) return false;
    const TPointerTable& table = *e.PtrTbl;
    int64_t v = 0;
    if (SecondSlot(table) == 0) {
      // The container's bytes start behind its own second pointer, if it has one.
      v = int64_t{placed} + SecondSlot(*container.PtrTbl) + e.CopyOfs;
    } else {
      // Sharing a second pointer is right only when it is the one this pointer would write.
      if (e.CopyOfs != 0 || container.PtrTbl != e.PtrTbl ||
          container.Ptr->pnInsertRef != e.Ptr->pnInsertRef)
        return false;
      v = placed;
    }
    if (v < 0 || v % table.EffectiveAlignment() != 0 || v > std::numeric_limits<int32_t>::max())
      return false;
    TPointer& pointer = *e.Ptr;
    const auto at = static_cast<int32_t>(v);
    newOffsets_[e.Index] = at;
    pointer.pnPtr = at;
    if (table.EffectiveSplit())
      WriteSplitPointer(table, rom_, table.ptInterval, pointer.pnInsertPos, at,
                        pointer.pnInsertRef);
    else
      WritePointer(table, rom_, pointer.pnInsertPos, pointer.pnInsertPos, at, pointer.pnInsertRef);
    return true;
  }

  void Store(int32_t i, int32_t a, int32_t slotLength, std::string_view data, TPointer& pointer,
             const TPointerTable& table) {
    if (a >= 0) {
      WriteInsertedPointer(table, rom_, pointer, a);
      WriteBytes(int64_t{a} + SecondSlot(table), data);
      Occupy(a, slotLength);
      return;
    }
    pointer.pnPtr = -1;
    allInserted_ = false;
    failures_.push_back({data, slotLength, table.ptSeekSame});
    withoutRoom_.push_back({i, slotLength});
  }

  void Occupy(int64_t at, int64_t length) {
    if (!reporting_ || at < 0) return;
    // Text mostly goes in one piece after another: one span then covers a whole run of it.
    if (!occupied_.empty() && occupied_.back().first + occupied_.back().second == at) {
      occupied_.back().second += length;
      return;
    }
    occupied_.emplace_back(at, length);
  }

  /// The string `k` of the pointer with global index `i`, as the string list numbers it.
  TReportedString Reported(int32_t i, int32_t k) const {
    const TEntry& entry = entries_[i];
    return {entry.table->ptName, entry.list, entry.index, entry.firstNumber + k};
  }

  void FillReport(TGroupInsertReport& report) {
    report.groupName = group_.grName;
    report.allInserted = allInserted_;
    report.missingBytes = missingBytes_;
    for (TUnwritable& u : unwritable_)
      report.unwritable.push_back({Reported(u.index, u.string), std::move(u.characters)});
    // Placement order says nothing to the translator; the list order does.
    std::sort(withoutRoom_.begin(), withoutRoom_.end(),
              [](const TNoRoom& a, const TNoRoom& b) { return a.index < b.index; });
    for (const TNoRoom& failed : withoutRoom_) {
      // A pointer without strings has no row to name; its bytes are in the shortfall.
      if (entries_[failed.index].pointer->pnStrings.Empty()) continue;
      report.withoutRoom.push_back({Reported(failed.index, 0), ClampToInt32(failed.bytes)});
    }
    report.ranges = RangeUses(group_.grBlocks, std::move(occupied_));
  }

  /// Bytes that found no room. Data of a seek-same table counts only when it does not occur
  /// inside data that failed before it. Whether that earlier data was counted does not matter:
  /// if it was not, it lies inside some still earlier counted data, and so does this.
  int64_t MissingBytes() const {
    std::vector<std::string_view> bytes;
    bytes.reserve(failures_.size());
    for (const TFailure& failure : failures_) bytes.push_back(failure.data);
    const auto containers = FindContainers(bytes);
    int64_t missing = 0;
    for (size_t i = 0; i < failures_.size(); ++i)
      if (!failures_[i].seekSame || containers[i].copy < 0) missing += failures_[i].slotLength;
    return missing;
  }

  struct TFailure {
    std::string_view data;
    int32_t slotLength;
    bool seekSame;
  };
  struct TUnwritable {
    int32_t index;   ///< global index of the pointer
    int32_t string;  ///< of the string in the pointer
    std::u32string characters;
  };
  struct TNoRoom {
    int32_t index;  ///< global index of the pointer
    int64_t bytes;
  };

  TGroup& group_;
  std::span<uint8_t> rom_;
  TDLL& dll_;
  const TShowPtrTableProc& showPtrTable_;
  const bool lineBreakFlag_;
  const TEncodeMode encodeMode_;
  const TEngineProgress progress_;
  TFreeRanges free_;
  std::vector<TEntry> entries_;
  std::vector<int32_t> newOffsets_;  ///< by global index, -1 while unplaced
  TPackedStrings data_;              ///< by global index
  std::vector<TTextStringInf> strings_;
  std::vector<TFailure> failures_;       ///< data that found no room, in the order it failed
  std::vector<TUnwritable> unwritable_;  ///< in global order
  std::vector<TNoRoom> withoutRoom_;
  TOccupied occupied_;  ///< where text, second pointers and padding went, when reporting
  bool reporting_ = false;
  bool allInserted_ = true;
  bool textDirectOverflow_ = false;
  int64_t textDirectMissing_ = 0;
  int64_t missingBytes_ = 0;
};

/// The report of a group the engine leaves alone: its ranges, cleared by the caller, are free.
bool LeftAlone(const TGroup& group, TGroupInsertReport* report) {
  if (report) {
    *report = {};
    report->groupName = group.grName;
    report->ranges = RangeUses(group.grBlocks, {});
  }
  return true;
}

}  // namespace

bool InsertGroupText(TGroup& group, TProject& project, const TDLLs& plugins,
                     const TShowPtrTableProc& showPtrTable, const TInsertOptions& options,
                     TGroupInsertReport* report) {
  TDLL* dll = FindPlugin(plugins, group.grPlugin);
  if (!dll) return LeftAlone(group, report);
  TGroupInsertion run(group, project, *dll, showPtrTable, options);
  if (run.PointerCount() == 0) return LeftAlone(group, report);
  if (report) *report = {};
  return run.Run(report);
}

bool InsertGroupText(TGroup& group, TProject& project, const TShowPtrTableProc& showPtrTable,
                     const TInsertOptions& options, TGroupInsertReport* report) {
  const TDLLs* plugins = CurrentPlugins();
  if (!plugins) return LeftAlone(group, report);
  return InsertGroupText(group, project, *plugins, showPtrTable, options, report);
}

}  // namespace trelvan
