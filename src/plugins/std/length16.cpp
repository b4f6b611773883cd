// length16.tpl: strings behind a two-byte little-endian length.
#include "length_prefixed.h"

using namespace trelvan::stdplugins;

// Width 2, count 1: the bytes 03 00 41 42 43 give the string ABC and set taken to 5.
TRELVAN_PLUGIN_EXPORT TTextStrings* GetStrings(int32_t X, int32_t Size) {
  return ReadLengthPrefixed(X, Size, 2, 1);
}

TRELVAN_PLUGIN_EXPORT int32_t GetData(const TTextStrings* TextStrings, const uint8_t** Data) {
  return WriteLengthPrefixed(TextStrings, 2, Data);
}

// Holds the bytes used by the last successful read, so call it after GetStrings. An offset outside
// the image returns before taken is updated.
TRELVAN_PLUGIN_EXPORT int32_t NeedEnd(void) {
  return State().taken;
}

TRELVAN_PLUGIN_EXPORT TMethod GetMethod(void) {
  return tmNone;
}

TRELVAN_PLUGIN_EXPORT int32_t Description(const uint8_t** Text) {
  return ReturnDescription(
      "One string behind a two-byte little-endian length that counts the bytes of the "
      "text (0 to 65535). For pointer lists and for lists without pointers (each entry "
      "takes its length field and its text). Insertion writes the length and the text.",
      Text);
}
