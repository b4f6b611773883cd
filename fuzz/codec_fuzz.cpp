// A table from the fuzzer's bytes; random game bytes decoded through it and random text
// encoded through it, both ways of splitting.
#include <string>

#include "fuzz_support.h"
#include "tables/table.h"
#include "tables/tbl_file.h"
#include "tables/text_codec.h"

// The input is one byte of flags, a counted run of table bytes, a counted run of game bytes, and
// the rest as text. The encoded results are dropped, so a run fails only by crashing, hanging or
// tripping a sanitizer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace trelvan;
  static const bool ready = [] {
    fuzz::QuietSinks();
    fuzz::LoadStandardPlugins();
    return true;
  }();
  (void)ready;
  fuzz::Input input(data, size);
  const uint8_t flags = input.Byte();
  // Gives -1 to 6, so values below 1 are tried as well.
  const int32_t charSize = static_cast<int32_t>(flags & 7) - 1;  // below 1 counts as 1
  const bool lineBreaks = (flags & 8) != 0;
  TTable table;
  LoadTableBytes(table, input.Bytes(255), 65001);
  const std::string_view game = input.Bytes(255);
  const std::u16string text = DecodeBytes(table, game, lineBreaks, charSize);
  EncodeText(table, text, charSize, lineBreaks, emLongestMatch);
  EncodeText(table, text, charSize, lineBreaks, emFewestBytes);
  const std::string_view rest = input.Rest();
  // Two bytes make a unit, low byte first, and an odd last byte is dropped: 7 bytes give 3 units.
  // Unpaired surrogates can occur.
  std::u16string random(rest.size() / 2, u'\0');
  for (size_t i = 0; i < random.size(); ++i)
    random[i] = static_cast<char16_t>(static_cast<uint8_t>(rest[2 * i]) |
                                      (static_cast<uint8_t>(rest[2 * i + 1]) << 8));
  EncodeText(table, random, charSize, lineBreaks, emLongestMatch);
  EncodeText(table, random, charSize, lineBreaks, emFewestBytes);
  return 0;
}
