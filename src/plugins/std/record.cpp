// record.tpl: fixed-size binary records, which keep their size whatever is typed.
#include <algorithm>

#include "plugin_kit.h"

using namespace trelvan::stdplugins;

TRELVAN_PLUGIN_EXPORT TTextStrings* GetStrings(int32_t X, int32_t Size) {
  // The size is 64 bits wide, so X + size below cannot wrap for an X near the 32-bit limit.
  const int64_t size = Size > 0 ? Size : Step();
  // A record cut short by the image end is not a record.
  if (!InImage(X) || X + size > State().size) return nullptr;
  return Guarded<TTextStrings*>(nullptr, [&] {
    // NeedEnd answers with this count, so it has to be recorded before the host asks.
    State().taken = static_cast<int32_t>(size);
    return MakeList({std::string(ImageBytes(X, X + size))});
  });
}

TRELVAN_PLUGIN_EXPORT int32_t GetData(const TTextStrings* TextStrings, const uint8_t** Data) {
  *Data = nullptr;
  return Guarded<int32_t>(0, [&] {
    const int64_t size = State().maxCodes > 0 ? State().maxCodes : Step();
    std::string data;
    // Each record is fitted before it is joined, so a short or long one cannot shift those behind
    // it: with a size of 4, records of 3 and 6 bytes give 8 bytes.
    for (auto& record : ReadList(TextStrings)) data += FitTo(std::move(record), size);
    return ReturnBytes(data, Data);
  });
}

TRELVAN_PLUGIN_EXPORT int32_t NeedEnd(void) {
  return State().taken;
}

TRELVAN_PLUGIN_EXPORT TMethod GetMethod(void) {
  return tmNone;
}

TRELVAN_PLUGIN_EXPORT int32_t Description(const uint8_t** Text) {
  return ReturnDescription(
      "Binary records of a fixed size: the string length of the pointer list, or the "
      "character size when the list sets none. A record that passes the image end is not "
      "read. Insertion cuts or zero-pads every record to its size.",
      Text);
}
