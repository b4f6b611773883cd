// length8_run.tpl: strings behind a one-byte length for lists without pointers. It reports
// the bytes each entry took (length byte included) so the next entry is found.
#include "length_prefixed.h"

using namespace trelvan::stdplugins;

TRELVAN_PLUGIN_EXPORT TTextStrings* GetStrings(int32_t X, int32_t Size) {
  return ReadLengthPrefixed(X, Size, 1, 1);
}

TRELVAN_PLUGIN_EXPORT int32_t GetData(const TTextStrings* TextStrings, const uint8_t** Data) {
  return WriteLengthPrefixed(TextStrings, 1, Data);
}

TRELVAN_PLUGIN_EXPORT int32_t NeedEnd(void) {
  return State().taken;
}

TRELVAN_PLUGIN_EXPORT TMethod GetMethod(void) {
  return tmNone;
}

TRELVAN_PLUGIN_EXPORT int32_t Description(const uint8_t** Text) {
  return ReturnDescription(
      "Strings behind a length byte that counts the bytes of the text, for lists without "
      "pointers whose entries follow one another: each entry takes its length byte and its "
      "text. Works for pointer lists as well. Insertion writes the length byte and the "
      "text, cutting texts longer than 255 bytes.",
      Text);
}
