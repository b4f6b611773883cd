#include "plugins/plugin_calls.h"

#include <algorithm>
#include <limits>

namespace trelvan {

namespace {

constexpr int32_t kMaxInt32 = std::numeric_limits<int32_t>::max();

// Gives a GetStrings list back to its plug-in however the copy ends.
class DisposeGuard final {
 public:
  DisposeGuard(const TDLL& dll, TTextStrings* list) : dll_(dll), list_(list) {}
  ~DisposeGuard() {
    if (list_) dll_.DisposeStrings(list_);
  }
  DisposeGuard(const DisposeGuard&) = delete;
  DisposeGuard& operator=(const DisposeGuard&) = delete;

 private:
  const TDLL& dll_;
  TTextStrings* list_;
};

// Gives bytes back to their plug-in however the copy ends.
class ReleaseGuard final {
 public:
  ReleaseGuard(const TDLL& dll, const uint8_t* bytes) : dll_(dll), bytes_(bytes) {}
  ~ReleaseGuard() {
    if (bytes_) dll_.ReleaseBytes(bytes_);
  }
  ReleaseGuard(const ReleaseGuard&) = delete;
  ReleaseGuard& operator=(const ReleaseGuard&) = delete;

 private:
  const TDLL& dll_;
  const uint8_t* bytes_;
};

bool ValidBytes(const uint8_t* bytes, int32_t length) {
  if (length < 0 || length > kMaxPluginBytes) return false;
  return length == 0 || bytes != nullptr;
}

std::string CopyBytes(const uint8_t* bytes, int32_t length) {
  if (length == 0) return {};
  return std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
}

// Checks the whole list before a single byte is copied: the chain must hold exactly `count`
// nodes, end at `last`, and every length must be sane.
bool WellFormed(const TTextStrings& list) {
  if (list.count < 0 || list.count > kMaxPluginStringCount) return false;
  if (list.count == 0) return list.first == nullptr && list.last == nullptr;
  int64_t total = 0;
  const TTextString* node = list.first;
  for (int32_t i = 0; i < list.count; ++i) {
    if (!node) return false;
    if (!ValidBytes(node->Str, node->StrLen)) return false;
    total += node->StrLen;
    if (total > kMaxPluginBytes) return false;
    if (i + 1 == list.count) return node->Next == nullptr && node == list.last;
    node = node->Next;
  }
  return false;
}

}  // namespace

void CallSetVariables(TDLL& dll, std::span<const uint8_t> rom, const TTableItems* ends,
                      int32_t maxCodes, int32_t align) {
  TPluginEnds& copy = dll.Ends;
  copy = {};
  std::vector<uint8_t> states;
  if (ends) {
    for (const auto& item : *ends) {
      copy.codes.push_back(item.tiCodes);
      copy.texts.push_back(item.tiString);
      states.push_back(static_cast<uint8_t>(item.tiState));
    }
  }
  // The items point into the strings, so they are made only once the strings stopped moving.
  copy.items.resize(copy.codes.size());
  for (size_t i = 0; i < copy.items.size(); ++i) {
    TPluginTableItem& out = copy.items[i];
    out.tiCodes = reinterpret_cast<const uint8_t*>(copy.codes[i].data());
    out.tiCodesLen = static_cast<int32_t>(std::min<size_t>(copy.codes[i].size(), kMaxInt32));
    out.tiString = reinterpret_cast<const uint16_t*>(copy.texts[i].data());
    out.tiStringLen = static_cast<int32_t>(std::min<size_t>(copy.texts[i].size(), kMaxInt32));
    out.tiState = states[i];
    out.Next = i + 1 < copy.items.size() ? &copy.items[i + 1] : nullptr;
  }
  const auto size = static_cast<int32_t>(std::min<size_t>(rom.size(), kMaxInt32));
  dll.SetVariables(rom.empty() ? nullptr : rom.data(), size,
                   copy.items.empty() ? nullptr : copy.items.data(), maxCodes, align);
}

std::optional<TByteStrings> CallGetStrings(const TDLL& dll, int32_t x, int32_t size) {
  TTextStrings* list = dll.GetStrings(x, size);
  if (!list) return std::nullopt;
  DisposeGuard guard(dll, list);
  if (!WellFormed(*list)) return std::nullopt;
  TByteStrings strings;
  strings.reserve(static_cast<size_t>(list->count));
  const TTextString* node = list->first;
  for (int32_t i = 0; i < list->count; ++i, node = node->Next)
    strings.push_back(CopyBytes(node->Str, node->StrLen));
  return strings;
}

std::optional<std::string> CallGetData(const TDLL& dll, const TByteStrings& strings) {
  if (strings.size() > static_cast<size_t>(kMaxPluginStringCount)) return std::nullopt;
  std::vector<TTextString> nodes(strings.size());
  for (size_t i = 0; i < strings.size(); ++i) {
    if (strings[i].size() > static_cast<size_t>(kMaxPluginBytes)) return std::nullopt;
    nodes[i].Str = reinterpret_cast<const uint8_t*>(strings[i].data());
    nodes[i].StrLen = static_cast<int32_t>(strings[i].size());
    nodes[i].Next = i + 1 < nodes.size() ? &nodes[i + 1] : nullptr;
  }
  TTextStrings list{};
  if (!nodes.empty()) {
    list.first = &nodes.front();
    list.last = &nodes.back();
    list.count = static_cast<int32_t>(nodes.size());
  }
  const uint8_t* data = nullptr;
  const int32_t length = dll.GetData(&list, &data);
  ReleaseGuard guard(dll, data);
  if (!ValidBytes(data, length)) return std::nullopt;
  return CopyBytes(data, length);
}

int32_t CallNeedEnd(const TDLL& dll) {
  return dll.NeedEnd();
}

TMethod CallGetMethod(const TDLL& dll) {
  return dll.GetMethod();
}

std::optional<std::string> CallDescription(const TDLL& dll) {
  if (!dll.Description) return std::nullopt;
  const uint8_t* text = nullptr;
  const int32_t length = dll.Description(&text);
  ReleaseGuard guard(dll, text);
  if (!ValidBytes(text, length)) return std::nullopt;
  return CopyBytes(text, length);
}

}  // namespace trelvan
