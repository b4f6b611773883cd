// standard.tpl: one string per pointer, ended by a terminator code of the table or of a
// fixed length. The terminator stays in the string, so the stored bytes are the string.
#include <algorithm>

#include "plugin_kit.h"

using namespace trelvan::stdplugins;

TRELVAN_PLUGIN_EXPORT TTextStrings* GetStrings(int32_t X, int32_t Size) {
  if (!InImage(X)) return nullptr;
  return Guarded<TTextStrings*>(nullptr, [&] {
    std::string text;
    if (Size > 0)
      text = ImageBytes(X, int64_t{X} + Size);
    else
      text = ScanTerminated(X, State().size, kMaxStringBytes, nullptr);
    return MakeList({text});
  });
}

TRELVAN_PLUGIN_EXPORT int32_t GetData(const TTextStrings* TextStrings, const uint8_t** Data) {
  return ReturnConcatenated(TextStrings, Data);
}

TRELVAN_PLUGIN_EXPORT int32_t NeedEnd(void) {
  return 1;
}

TRELVAN_PLUGIN_EXPORT TMethod GetMethod(void) {
  return tmNormal;
}

TRELVAN_PLUGIN_EXPORT int32_t Description(const uint8_t** Text) {
  return ReturnDescription(
      "One string per pointer, ended by a terminator code of the table (kept in the "
      "string), or the fixed string length when the pointer list sets one. Insertion writes "
      "the strings as they are, cut or zero-padded to the fixed length when there is one.",
      Text);
}
