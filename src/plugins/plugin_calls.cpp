#include "plugins/plugin_calls.h"

#include <algorithm>
#include <array>
#include <exception>
#include <limits>
#include <span>
#include <vector>

#include "support/utf.h"

namespace trelvan {

namespace {

constexpr int32_t kMaxInt32 = std::numeric_limits<int32_t>::max();

// Gives a GetStrings list back to its plug-in however the copy ends. A failure there cannot
// be reported from a destructor, and the strings are already safe.
class DisposeGuard final {
 public:
  DisposeGuard(const TDLL& dll, TTextStrings* list) : dll_(dll), list_(list) {}
  ~DisposeGuard() {
    try {
      if (list_) dll_.DisposeStrings(list_);
    } catch (...) {
    }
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
    try {
      if (bytes_) dll_.ReleaseBytes(bytes_);
    } catch (...) {
    }
  }
  ReleaseGuard(const ReleaseGuard&) = delete;
  ReleaseGuard& operator=(const ReleaseGuard&) = delete;

 private:
  const TDLL& dll_;
  const uint8_t* bytes_;
};

std::string Number(int64_t value) {
  return std::to_string(value);
}

// Why a length and its bytes cannot be copied; empty when they can.
std::string BytesProblem(const uint8_t* bytes, int32_t length) {
  if (length < 0 || length > kMaxPluginBytes) return "the length " + Number(length);
  if (length > 0 && !bytes) return "no bytes for the length " + Number(length);
  return {};
}

std::string CopyBytes(const uint8_t* bytes, int32_t length) {
  if (length == 0) return {};
  return std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
}

// Checks the whole list before a single byte is copied: the chain must hold exactly `count`
// nodes, end at `last`, and every length must be sane. Empty when it is well formed.
std::string ListProblem(const TTextStrings& list) {
  const int32_t count = list.count;
  if (count < 0 || count > kMaxPluginStringCount) return "the count " + Number(count);
  if (count == 0)
    return list.first || list.last ? "first or last is set with the count 0" : std::string();
  int64_t total = 0;
  const TTextString* node = list.first;
  for (int32_t i = 0; i < count; ++i) {
    if (!node) return "the chain ends after " + Number(i) + " of " + Number(count) + " strings";
    const std::string problem = BytesProblem(node->Str, node->StrLen);
    if (!problem.empty()) return "string " + Number(i + 1) + " has " + problem;
    total += node->StrLen;
    if (total > kMaxPluginBytes) return "the strings hold more than 64 MiB";
    if (i + 1 == count) {
      if (node->Next) return "the chain goes on after the count " + Number(count);
      if (node != list.last) return "last is not the end of the chain";
      return {};
    }
    node = node->Next;
  }
  return {};
}

bool HoldsEnds(const TPluginEnds& copy, const TTableItems* ends) {
  if (!ends) return copy.codes.empty();
  if (copy.codes.size() != static_cast<size_t>(ends->Count())) return false;
  size_t i = 0;
  for (const auto& item : *ends) {
    if (copy.codes[i] != item.tiCodes || copy.texts[i] != item.tiString) return false;
    ++i;
  }
  return true;
}

}  // namespace

EPluginError::EPluginError(const std::u16string& plugin, const std::string& problem)
    : std::runtime_error("Plugin '" + ToUtf8(plugin) + "' failed: " + problem + "."),
      problem_(problem) {}

std::string RaisedText(const char* exportName) {
  const std::string name = exportName;
  try {
    throw;
  } catch (const std::exception& error) {
    return name + " raised an exception: " + error.what();
  } catch (...) {
    return name + " raised an exception that is not a std::exception";
  }
}

void CallSetVariables(TDLL& dll, std::span<const uint8_t> rom, const TTableItems* ends,
                      int32_t maxCodes, int32_t align) {
  TPluginEnds& copy = dll.Ends;
  // Nearly every call repeats the ends of the call before; keeping those copies spares
  // allocating them again for every pointer.
  if (!HoldsEnds(copy, ends)) {
    copy = {};
    if (ends) {
      for (const auto& item : *ends) {
        copy.codes.push_back(item.tiCodes);
        copy.texts.push_back(item.tiString);
      }
    }
  }
  // Made afresh each time, as the plug-in may have written over them; they point into the
  // strings, so only once the strings stopped moving.
  copy.items.resize(copy.codes.size());
  if (ends) {
    size_t i = 0;
    for (const auto& item : *ends) {
      TPluginTableItem& out = copy.items[i];
      out.tiCodes = reinterpret_cast<const uint8_t*>(copy.codes[i].data());
      out.tiCodesLen = static_cast<int32_t>(std::min<size_t>(copy.codes[i].size(), kMaxInt32));
      out.tiString = reinterpret_cast<const uint16_t*>(copy.texts[i].data());
      out.tiStringLen = static_cast<int32_t>(std::min<size_t>(copy.texts[i].size(), kMaxInt32));
      out.tiState = static_cast<uint8_t>(item.tiState);
      out.Next = i + 1 < copy.items.size() ? &copy.items[i + 1] : nullptr;
      ++i;
    }
  }
  const auto size = static_cast<int32_t>(std::min<size_t>(rom.size(), kMaxInt32));
  try {
    dll.SetVariables(rom.empty() ? nullptr : rom.data(), size,
                     copy.items.empty() ? nullptr : copy.items.data(), maxCodes, align);
  } catch (...) {
    throw EPluginError(dll.Name, RaisedText("SetVariables"));
  }
}

TPluginAnswer<TByteStrings> CallGetStrings(const TDLL& dll, int32_t x, int32_t size) {
  TTextStrings* list = nullptr;
  try {
    list = dll.GetStrings(x, size);
  } catch (...) {
    return {std::nullopt, RaisedText("GetStrings")};
  }
  if (!list) return {std::nullopt, "GetStrings returned no list"};
  DisposeGuard guard(dll, list);
  const std::string problem = ListProblem(*list);
  if (!problem.empty())
    return {std::nullopt, "GetStrings returned a malformed list: " + problem, true};
  TByteStrings strings;
  strings.reserve(static_cast<size_t>(list->count));
  const TTextString* node = list->first;
  for (int32_t i = 0; i < list->count; ++i, node = node->Next)
    strings.push_back(CopyBytes(node->Str, node->StrLen));
  return {std::move(strings), {}};
}

TPluginAnswer<std::string> CallGetData(const TDLL& dll, const TByteStrings& strings) {
  // Called once a pointer: the message is built only when it is needed, and the usual few
  // strings are listed without a heap block.
  const char* const tooLarge = "the strings of the pointer are too large for GetData";
  if (strings.size() > static_cast<size_t>(kMaxPluginStringCount)) return {std::nullopt, tooLarge};
  std::array<TTextString, 4> fewNodes{};
  std::vector<TTextString> manyNodes;
  if (strings.size() > fewNodes.size()) manyNodes.resize(strings.size());
  const std::span<TTextString> nodes =
      manyNodes.empty() ? std::span(fewNodes).first(strings.size()) : std::span(manyNodes);
  for (size_t i = 0; i < strings.size(); ++i) {
    if (strings[i].size() > static_cast<size_t>(kMaxPluginBytes)) return {std::nullopt, tooLarge};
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
  int32_t length = 0;
  try {
    length = dll.GetData(&list, &data);
  } catch (...) {
    // Bytes the call handed out before it threw are not trusted; the plug-in still owns them.
    return {std::nullopt, RaisedText("GetData")};
  }
  ReleaseGuard guard(dll, data);
  const std::string problem = BytesProblem(data, length);
  if (!problem.empty()) return {std::nullopt, "GetData returned " + problem};
  return {CopyBytes(data, length), {}};
}

int32_t CallNeedEnd(const TDLL& dll) {
  try {
    return dll.NeedEnd();
  } catch (...) {
    throw EPluginError(dll.Name, RaisedText("NeedEnd"));
  }
}

TMethod CallGetMethod(const TDLL& dll) {
  try {
    return dll.GetMethod();
  } catch (...) {
    throw EPluginError(dll.Name, RaisedText("GetMethod"));
  }
}

std::optional<std::string> CallDescription(const TDLL& dll) {
  if (!dll.Description) return std::nullopt;
  const uint8_t* text = nullptr;
  int32_t length = 0;
  try {
    length = dll.Description(&text);
  } catch (...) {
    return std::nullopt;  // the same as no description: the listing still shows the plug-in
  }
  ReleaseGuard guard(dll, text);
  if (!BytesProblem(text, length).empty()) return std::nullopt;
  return CopyBytes(text, length);
}

}  // namespace trelvan
