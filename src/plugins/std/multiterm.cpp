// multiterm.tpl: several terminated strings behind one pointer, up to an empty one.
#include <algorithm>

#include "plugin_kit.h"

using namespace trelvan::stdplugins;

TRELVAN_PLUGIN_EXPORT TTextStrings* GetStrings(int32_t X, int32_t Size) {
  if (!InImage(X)) return nullptr;
  return Guarded<TTextStrings*>(nullptr, [&] {
    const int64_t end =
        int64_t{X} + (Size > 0 ? std::min<int64_t>(Size, kMaxStringBytes) : kMaxStringBytes);
    const int64_t limit = std::min<int64_t>(end, State().size);
    std::vector<std::string> strings;
    int64_t p = X;
    bool terminatorOnly = false;
    // The empty string (a lone terminator) that ends the run stays in the list, so that
    // insertion writes it back.
    while (p < limit && !terminatorOnly) {
      strings.push_back(ScanTerminated(p, limit, limit - p, &terminatorOnly));
      p += static_cast<int64_t>(strings.back().size());
    }
    State().taken = static_cast<int32_t>(p - X);
    return MakeList(strings);
  });
}

TRELVAN_PLUGIN_EXPORT int32_t GetData(const TTextStrings* TextStrings, const uint8_t** Data) {
  return ReturnConcatenated(TextStrings, Data);
}

TRELVAN_PLUGIN_EXPORT int32_t NeedEnd(void) {
  return State().taken;
}

TRELVAN_PLUGIN_EXPORT TMethod GetMethod(void) {
  return tmNone;
}

TRELVAN_PLUGIN_EXPORT int32_t Description(const uint8_t** Text) {
  return ReturnDescription(
      "Several strings behind one pointer, each ended by a terminator code of the table. "
      "The run ends with an empty string (a terminator alone), which stays in the list, or "
      "at the fixed string length, the image end or 65536 bytes. The table needs a "
      "terminator. Insertion writes the strings one after another.",
      Text);
}
