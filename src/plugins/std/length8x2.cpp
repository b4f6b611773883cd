// length8x2.tpl: two strings behind one pointer, each behind a one-byte length.
#include "length_prefixed.h"

using namespace trelvan::stdplugins;

TRELVAN_PLUGIN_EXPORT TTextStrings* GetStrings(int32_t X, int32_t Size) {
  return ReadLengthPrefixed(X, Size, 1, 2);
}

TRELVAN_PLUGIN_EXPORT int32_t GetData(const TTextStrings* TextStrings, const uint8_t** Data) {
  return WriteLengthPrefixed(TextStrings, 1, Data);
}

// The lengths end the strings; no terminator is needed.
TRELVAN_PLUGIN_EXPORT int32_t NeedEnd(void) {
  return 0;
}

TRELVAN_PLUGIN_EXPORT TMethod GetMethod(void) {
  return tmL1TL1T;
}

TRELVAN_PLUGIN_EXPORT int32_t Description(const uint8_t** Text) {
  return ReturnDescription(
      "Two strings behind one pointer, each behind a length byte that counts the bytes of "
      "its text. Insertion writes each string behind its length byte, cutting texts longer "
      "than 255 bytes. For pointer lists; a list without pointers holding such pairs can "
      "be read with length8_run.tpl, one string per entry.",
      Text);
}
