#include "pointers/blocks_list_add.h"

#include <limits>

#include "loc/message_table.h"
#include "pointers/list_file.h"
#include "support/format.h"
#include "support/sinks.h"

namespace trelvan {
namespace {

void ReportLine(const std::u16string& fileName, int32_t line, const std::u16string& text) {
  ReportMessage(mkError, fileName, line, true, text);
}

}  // namespace

std::vector<TBlock*> BlocksListAdd(TGroup& group, const std::vector<std::u16string>& List,
                                   const std::u16string& FileName) {
  std::vector<TBlock*> added;
  for (size_t i = 0; i < List.size(); ++i) {
    const int32_t line = static_cast<int32_t>(i);
    if (IsBlankListLine(List[i])) continue;
    const TListLine texts = SplitRangeListLine(List[i]);
    const std::optional<int32_t> start = ParseListHex(texts.start);
    const std::optional<int32_t> finish = start ? ParseListHex(texts.finish) : std::nullopt;
    if (!start || !finish) {
      const std::u16string& bad = start ? texts.finish : texts.start;
      ReportLine(FileName, line, FormatMessageText(msg::InvalidHexadecimalValue2, {bad}));
      continue;
    }
    // A range that ends before it starts, starts below 0 (eight digits from 80000000 on) or
    // is longer than a count can say holds no usable room; refuse it where the user can see
    // which line it was.
    const int64_t count = static_cast<int64_t>(*finish) - *start + 1;
    if (*start < 0 || count < 1 || count > std::numeric_limits<int32_t>::max()) {
      ReportLine(FileName, line, GetMessageText(msg::InvalidRangeItemInput));
      continue;
    }
    TBlock* block = group.grBlocks.Add();
    block->blStart = *start;
    block->blCount = static_cast<int32_t>(count);
    added.push_back(block);
  }
  return added;
}

std::vector<TBlock*> BlocksListAddFile(TGroup& group, const std::u16string& fileName,
                                       uint32_t codePage) {
  const auto lines = ReadListFile(fileName, codePage);
  if (!lines) return {};
  return BlocksListAdd(group, *lines, fileName);
}

}  // namespace trelvan
