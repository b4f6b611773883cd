/*
 * Holds the variables of the last host call in one static record and supplies the image reads, the
 * terminator scan and the memory hand-over that the exported plug-in functions build on.
 * StoreVariables has to run before any read, because until then the image counts as empty. Reading
 * goes from ImageBytes or ScanTerminated through std::string into MakeList; writing goes from
 * ReadList through Concatenate and FitTo into ReturnBytes. Results for the host lie in malloc
 * memory and have to come back through FreeList or FreeBytes.
 */
#include "plugin_kit.h"

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <new>

namespace trelvan::stdplugins {

namespace {

// A host chain is finite; the bound only keeps a damaged one from hanging the plug-in.
constexpr int kMaxChainItems = 1 << 16;

}  // namespace

Variables& State() {
  static Variables variables;
  return variables;
}

void StoreVariables(const uint8_t* rom, int32_t size, const TPluginTableItem* ends,
                    int32_t maxCodes, int32_t align) {
  Variables& v = State();
  // A size of 0 or less drops the pointer, and a nil pointer drops the size below, so the two are
  // either both usable or both empty.
  v.rom = size > 0 ? rom : nullptr;
  v.size = v.rom ? size : 0;
  v.ends = ends;
  v.maxCodes = maxCodes;
  v.align = align;
  v.taken = 0;
}

bool InImage(int64_t offset) {
  return State().rom && offset >= 0 && offset < State().size;
}

int32_t Step() {
  return std::max(State().align, 1);
}

std::string_view ImageBytes(int64_t from, int64_t to) {
  const Variables& v = State();
  // Clamping `to` against the clamped `from` makes reversed and outside ranges empty: with a size
  // of 100, 90 to 120 gives 10 bytes and 120 to 130 gives none.
  from = std::clamp<int64_t>(from, 0, v.size);
  to = std::clamp<int64_t>(to, from, v.size);
  if (from == to) return {};
  return {reinterpret_cast<const char*>(v.rom) + from, static_cast<size_t>(to - from)};
}

int32_t MatchTerminator(int64_t offset, int64_t limit) {
  const Variables& v = State();
  limit = std::min<int64_t>(limit, v.size);
  int32_t best = 0;
  int count = 0;
  for (const TPluginTableItem* item = v.ends; item && count < kMaxChainItems;
       item = item->Next, ++count) {
    const int32_t length = item->tiCodesLen;
    // Since best starts at 0, this also drops codes whose length is 0 or less before the cast to
    // size_t.
    if (length <= best || !item->tiCodes || offset + length > limit) continue;
    if (std::memcmp(v.rom + offset, item->tiCodes, static_cast<size_t>(length)) == 0) best = length;
  }
  return best;
}

std::string ScanTerminated(int64_t offset, int64_t limit, int64_t maxBytes, bool* terminatorOnly) {
  limit = std::min<int64_t>(limit, State().size);
  const int64_t start = offset;
  bool onlyTerminator = false;
  while (offset < limit && offset - start < maxBytes) {
    if (const int32_t length = MatchTerminator(offset, limit)) {
      onlyTerminator = offset == start;
      offset += length;
      break;
    }
    // Terminators are looked for only at whole steps from the start: with a step of 2, a code that
    // begins 3 bytes in is passed over.
    offset = std::min<int64_t>(offset + Step(), limit);
  }
  if (terminatorOnly) *terminatorOnly = onlyTerminator;
  // A step or a terminator that begins before maxBytes can end behind it, so the length is cut
  // here.
  return std::string(ImageBytes(start, std::min(offset, start + maxBytes)));
}

std::vector<std::string> ReadList(const TTextStrings* list) {
  std::vector<std::string> strings;
  if (!list) return strings;
  const TTextString* node = list->first;
  for (int32_t i = 0; node && i < list->count; ++i, node = node->Next) {
    // A node without text still gives an empty string, which keeps the positions in the result
    // equal to those in the list.
    if (node->Str && node->StrLen > 0)
      strings.emplace_back(reinterpret_cast<const char*>(node->Str),
                           static_cast<size_t>(node->StrLen));
    else
      strings.emplace_back();
  }
  return strings;
}

std::string FitTo(std::string bytes, int64_t size) {
  bytes.resize(static_cast<size_t>(std::max<int64_t>(size, 0)), '\0');
  return bytes;
}

std::string Concatenate(const std::vector<std::string>& strings) {
  std::string all;
  for (const auto& s : strings) all += s;
  return all;
}

TTextStrings* MakeList(const std::vector<std::string>& strings) noexcept {
  size_t bytes = 0;
  for (const auto& s : strings) bytes += s.size();
  // One block holds the list head, then the nodes, then all the texts, so a single free releases
  // everything.
  const size_t header = sizeof(TTextStrings) + strings.size() * sizeof(TTextString);
  auto* block = static_cast<unsigned char*>(std::malloc(header + bytes));
  if (!block) return nullptr;
  auto* list = new (block) TTextStrings{};
  auto* nodes = reinterpret_cast<TTextString*>(block + sizeof(TTextStrings));
  unsigned char* text = block + header;
  for (size_t i = 0; i < strings.size(); ++i) {
    TTextString* node = new (&nodes[i]) TTextString{};
    if (!strings[i].empty()) std::memcpy(text, strings[i].data(), strings[i].size());
    node->Str = text;
    node->StrLen = static_cast<int32_t>(strings[i].size());
    text += strings[i].size();
    if (i > 0) nodes[i - 1].Next = node;
  }
  if (!strings.empty()) {
    list->first = &nodes[0];
    list->last = &nodes[strings.size() - 1];
    list->count = static_cast<int32_t>(strings.size());
  }
  return list;
}

void FreeList(TTextStrings* list) noexcept {
  std::free(list);
}

int32_t ReturnBytes(const std::string& bytes, const uint8_t** out) noexcept {
  *out = nullptr;
  // The length crosses the boundary as a 32-bit count.
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) return 0;
  // The host gets its own copy because `bytes` ends with the caller, and FreeBytes needs memory
  // from malloc.
  auto* copy = static_cast<uint8_t*>(std::malloc(bytes.size()));
  if (!copy) return 0;
  std::memcpy(copy, bytes.data(), bytes.size());
  *out = copy;
  return static_cast<int32_t>(bytes.size());
}

void FreeBytes(const uint8_t* bytes) noexcept {
  std::free(const_cast<uint8_t*>(bytes));
}

int32_t ReturnConcatenated(const TTextStrings* list, const uint8_t** out) noexcept {
  *out = nullptr;
  // Joining and padding can throw when memory runs out; the nil set above then stays beside the
  // returned 0.
  return Guarded<int32_t>(0, [&] {
    std::string data = Concatenate(ReadList(list));
    if (State().maxCodes > 0) data = FitTo(std::move(data), State().maxCodes);
    return ReturnBytes(data, out);
  });
}

int32_t ReturnDescription(std::string_view text, const uint8_t** out) noexcept {
  *out = nullptr;
  return Guarded<int32_t>(0, [&] { return ReturnBytes("\xEF\xBB\xBF" + std::string(text), out); });
}

}  // namespace trelvan::stdplugins
