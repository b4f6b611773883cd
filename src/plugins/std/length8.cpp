// length8.tpl: one string behind a one-byte length, for pointer lists.
#include "length_prefixed.h"

using namespace trelvan::stdplugins;

TRELVAN_PLUGIN_EXPORT TTextStrings* GetStrings(int32_t X, int32_t Size) {
  return ReadLengthPrefixed(X, Size, 1, 1);
}

TRELVAN_PLUGIN_EXPORT int32_t GetData(const TTextStrings* TextStrings, const uint8_t** Data) {
  return WriteLengthPrefixed(TextStrings, 1, Data);
}

// The length ends the string; no terminator is needed.
TRELVAN_PLUGIN_EXPORT int32_t NeedEnd(void) {
  return 0;
}

TRELVAN_PLUGIN_EXPORT TMethod GetMethod(void) {
  return tmL1T;
}

TRELVAN_PLUGIN_EXPORT int32_t Description(const uint8_t** Text) {
  return ReturnDescription(
      "One string behind a length byte that counts the bytes of the text (0 to 255); the "
      "string holds the text only. Insertion writes the length byte and the text, cutting "
      "texts longer than 255 bytes. For pointer lists; lists without pointers and without "
      "a fixed length use length8_run.tpl.",
      Text);
}
