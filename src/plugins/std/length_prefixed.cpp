/*
 * Reads and writes strings that each follow a one-byte or two-byte little-endian length. Both
 * directions depend on State() for the image or the size limit, so the variables must be set
 * first. Reading also leaves the number of bytes consumed in taken, which some plug-ins return
 * from NeedEnd.
 */
#include "length_prefixed.h"

#include <algorithm>
#include <limits>

namespace trelvan::stdplugins {

TTextStrings* ReadLengthPrefixed(int32_t offset, int32_t size, int width, int count) {
  if (!InImage(offset)) return nullptr;
  return Guarded<TTextStrings*>(nullptr, [&] {
    const Variables& v = State();
    const int64_t limit = size > 0 ? std::min<int64_t>(int64_t{offset} + size, v.size) : v.size;
    int64_t p = offset;
    std::vector<std::string> strings;
    for (int i = 0; i < count; ++i) {
      // A length field that does not fit gives an empty string and moves p to the limit, so the
      // list still holds `count` strings.
      if (p + width > limit) {
        p = limit;
        strings.emplace_back();
        continue;
      }
      int64_t length = v.rom[p];
      if (width == 2) length |= int64_t{v.rom[p + 1]} << 8;
      p += width;
      const int64_t end = std::min(p + length, limit);
      strings.emplace_back(ImageBytes(p, end));
      p = end;
    }
    State().taken = static_cast<int32_t>(p - offset);
    return MakeList(strings);
  });
}

int32_t WriteLengthPrefixed(const TTextStrings* list, int width, const uint8_t** data) {
  *data = nullptr;
  return Guarded<int32_t>(0, [&] {
    const int32_t maxCodes = State().maxCodes;
    const int64_t fieldMax = width == 1 ? 0xFF : 0xFFFF;
    const int64_t room = maxCodes > 0 ? maxCodes : std::numeric_limits<int32_t>::max();
    std::string out;
    for (const auto& s : ReadList(list)) {
      const int64_t left = room - static_cast<int64_t>(out.size());
      if (left < width) break;
      // With maxCodes 10, width 1 and a first text of 12 bytes, this is min(12, 255, 9) = 9, so
      // field and text fill the room exactly.
      const int64_t length = std::min({static_cast<int64_t>(s.size()), fieldMax, left - width});
      out.push_back(static_cast<char>(length & 0xFF));
      if (width == 2) out.push_back(static_cast<char>((length >> 8) & 0xFF));
      out.append(s, 0, static_cast<size_t>(length));
    }
    if (maxCodes > 0) out = FitTo(std::move(out), maxCodes);
    return ReturnBytes(out, data);
  });
}

}  // namespace trelvan::stdplugins
