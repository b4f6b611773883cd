#include "jobs/group_insertion.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <limits>
#include <string_view>
#include <system_error>

#include "loc/message_table.h"
#include "loc/number_text.h"
#include "model/rom_image.h"
#include "project/atomic_file.h"
#include "support/files.h"
#include "support/format.h"
#include "support/utf.h"

namespace trelvan {
namespace {

/// Thrown from the listener's hooks when it asks to stop; caught before anything is written.
class ERunCancelled final : public std::exception {
 public:
  const char* what() const noexcept override { return "insertion cancelled"; }
};

/// True when the range lies wholly inside an image of `imageSize` bytes. A negative count is an
/// empty range at its start.
bool RangeInsideImage(const TBlock& block, int64_t imageSize) {
  const int64_t end = int64_t{block.blStart} + std::max(block.blCount, 0);
  return block.blStart >= 0 && end <= imageSize;
}

}  // namespace

// Ranges that fit no image at all are left out, so a damaged data file cannot ask for an image
// beyond what a ROM can hold.
int32_t ImageSizeNeeded(const std::vector<TGroup*>& groups) {
  constexpr int64_t kLargestImage = std::numeric_limits<int32_t>::max();
  int64_t size = 0;
  for (const TGroup* group : groups)
    for (const TBlock& block : group->grBlocks)
      if (RangeInsideImage(block, kLargestImage))
        size = std::max(size, int64_t{block.blStart} + block.blCount);
  return static_cast<int32_t>(size);
}

std::vector<TTakenRange> ClearRanges(TProject& project, const std::vector<TGroup*>& groups,
                                     const std::function<void(const std::u16string&)>& note) {
  std::vector<TTakenRange> taken;
  for (TGroup* group : groups) {
    std::vector<std::pair<const TBlock*, int32_t>> outside;
    int32_t index = -1;
    for (const TBlock& block : group->grBlocks) {
      ++index;
      if (!RangeInsideImage(block, project.tpROMSize())) {
        if (note)
          note(
              FormatW(u"\"%s\" - insert range at %d (%d %s) lies outside the ROM image; "
                      u"skipped.",
                      {group->grName, block.blStart, block.blCount,
                       PluralForm(block.blCount, u"byte", u"bytes", u"bytes")}));
        outside.emplace_back(&block, index);
        continue;
      }
      if (block.blCount > 0)
        std::fill_n(project.tpROM.begin() + block.blStart, block.blCount, uint8_t{0});
    }
    for (const auto& [block, at] : outside)
      taken.push_back({group, at, group->grBlocks.Extract(block)});
  }
  return taken;
}

namespace {

/// Whether the destination names the very file the originals are read from; writing it would
/// destroy the text the project is extracted from.
bool DestinationIsSourceROM(const TProject& project) {
  if (project.tpSourceROM.empty()) return false;
  std::error_code error;
  const bool same = std::filesystem::equivalent(ToFileSystemPath(project.tpSourceROM),
                                                ToFileSystemPath(project.tpDestinationROM), error);
  return same && !error;
}

}  // namespace

std::u16string NotEnoughSpaceMessage(const std::u16string& groupName, int32_t missingBytes) {
  return FormatMessageText(
      msg::NotEnoughSpaceFor,
      {groupName, missingBytes, missingBytes,
       // BytesCount2 is the form for 2-4, BytesCount3 the one for 5 and up.
       PluralForm(missingBytes, GetMessageText(msg::BytesCount1), GetMessageText(msg::BytesCount3),
                  GetMessageText(msg::BytesCount2))});
}

std::vector<TGroup*> AllGroups(TProject& project) {
  std::vector<TGroup*> groups;
  for (TGroup& group : project.tpGroups) groups.push_back(&group);
  return groups;
}

TInsertRunResult InsertGroups(TProject& project, const std::vector<TGroup*>& groups,
                              const TInsertOptions& options, bool toList,
                              const TInsertRunListener& listener) {
  if (groups.empty()) return {};
  const int32_t imageSize = ImageSizeNeeded(groups);
  const std::u16string destination = project.tpDestinationROM;
  // Checked first: given an empty name the loader would read the source ROM instead.
  if (!CheckFileName(u"tpDestinationROM", destination, toList))
    return {TInsertStatus::NotLoaded, {}, {}};
  if (DestinationIsSourceROM(project))
    return {TInsertStatus::DestinationIsSource,
            FormatW(u"The destination ROM \"%s\" is the source ROM; it is left unchanged.",
                    {destination}),
            {}};

  TROMImageGuard image(project);
  if (!image.Load(toList, destination, imageSize)) return {TInsertStatus::NotLoaded, {}, {}};
  TInsertRunResult result;
  result.droppedRanges = ClearRanges(project, groups, listener.note);
  bool allInserted = true;
  // The engine names the pointer list of every string it places: the place to hear a request
  // to stop. A run that cannot be cancelled (the console's) keeps the plain hook.
  const TShowPtrTableProc showPtrTable =
      !listener.cancelled ? listener.showPtrTable
                          : TShowPtrTableProc([&listener](const std::u16string& name) {
                              if (listener.cancelled()) throw ERunCancelled();
                              if (listener.showPtrTable) listener.showPtrTable(name);
                            });
  try {
    for (TGroup* group : groups) {
      if (listener.cancelled && listener.cancelled()) throw ERunCancelled();
      TGroupInsertReport report;
      if (!InsertGroupText(*group, project, showPtrTable, options, &report)) allInserted = false;
      if (listener.groupReport) listener.groupReport(report);
      if (listener.groupDone) listener.groupDone();
    }
  } catch (const ERunCancelled&) {
    result.status = TInsertStatus::Cancelled;
    return result;
  } catch (const EInsertPluginError& error) {
    // Nothing is written: a half-inserted group would leave pointers into stale text.
    result.status = TInsertStatus::EngineFailed;
    result.message = FromUtf8(error.what());
    return result;
  } catch (const std::exception&) {
    result.status = TInsertStatus::EngineFailed;
    return result;
  }

  // Through a temporary file: a failed write leaves the old ROM whole.
  const std::string_view bytes(reinterpret_cast<const char*>(project.tpROM.data()),
                               project.tpROM.size());
  result.status = !WriteFileAtomically(ToFileSystemPath(destination), bytes)
                      ? TInsertStatus::WriteFailed
                  : allInserted ? TInsertStatus::AllInserted
                                : TInsertStatus::TextDidNotFit;
  return result;
}

}  // namespace trelvan
