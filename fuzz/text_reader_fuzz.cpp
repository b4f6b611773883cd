// The signature-aware text reader under every kind of flags.
#include "fuzz_support.h"
#include "support/text_reader_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace trelvan;
  static const bool ready = [] {
    fuzz::QuietSinks();
    fuzz::LoadStandardPlugins();
    return true;
  }();
  (void)ready;
  fuzz::Input input(data, size);
  static const uint32_t kCodePages[] = {65001, 1200, 1201, 65000, 1252, 932, 866, 0, 12345};
  const uint8_t choice = input.Byte();
  // For example, choice 0x06 gives index 1, code page 1200, with the first switch off and the
  // second on.
  const uint32_t flags =
      TextFlags(kCodePages[(choice >> 2) % std::size(kCodePages)], choice & 1, choice & 2);
  const std::string_view bytes = input.Rest();
  size_t position = 0;
  // Detection has its own position, so the reader below still starts from the full bytes,
  // signature included.
  DetectSignature(bytes, position);
  uint32_t used = 0;
  const std::u16string text = ReadCodePagedText(bytes, flags, &used);
  LooksLikeCodePageHeader(text);
  WriteCodePagedText(text, flags);
  return 0;
}
