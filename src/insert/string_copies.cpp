/*
 * Steps the progress meters and marks strings whose bytes an earlier string already holds.
 */
#include "insert/string_copies.h"

#include <string_view>

#include "insert/containment.h"
#include "support/sinks.h"

namespace trelvan {

void NotifyProgressSteps(int64_t count) {
  for (int64_t k = 0; k < count; ++k) {
    NotifyPtrTableProgress(1);
    NotifyGroupProgress(1);
  }
}

void FindStringCopies(std::vector<TTextStringInf>& strings, const TPackedStrings& data,
                      const std::function<void()>& onString) {
  // Filled in the sorted order of `strings`, not by Node, so containers[k] answers for strings[k]
  // and "before" means earlier in that order.
  std::vector<std::string_view> bytes(strings.size());
  for (size_t k = 0; k < strings.size(); ++k) bytes[k] = data[strings[k].Node];
  const auto containers = FindContainers(bytes, onString);
  for (size_t k = 0; k < strings.size(); ++k) {
    strings[k].Copy = containers[k].copy;
    strings[k].CopyOfs = containers[k].copyOfs;
  }
}

}  // namespace trelvan
