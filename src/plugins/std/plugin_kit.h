#pragma once

#include <trelvan/plugin.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// Shared machinery of the standard plug-ins. Each plug-in links its own copy, so the state
/// below is per plug-in.
namespace trelvan::stdplugins {

/// What the host gave to the last SetVariables call.
struct Variables {
  const uint8_t* rom = nullptr;
  int32_t size = 0;
  const TPluginTableItem* ends = nullptr;
  int32_t maxCodes = 0;
  int32_t align = 1;
  /// Bytes the last GetStrings call took in the image (for tmNone plug-ins).
  int32_t taken = 0;
};

/// Strings never grow beyond this when nothing else ends them.
inline constexpr int64_t kMaxStringBytes = 65536;

Variables& State();
void StoreVariables(const uint8_t* rom, int32_t size, const TPluginTableItem* ends,
                    int32_t maxCodes, int32_t align);

bool InImage(int64_t offset);
/// The character size: Align, at least 1.
int32_t Step();
std::string_view ImageBytes(int64_t from, int64_t to);

/// Length of the longest terminator code that lies at `offset` and ends before `limit`;
/// 0 when none does.
int32_t MatchTerminator(int64_t offset, int64_t limit);

/// One terminated string from `offset`: characters of Step() bytes until a terminator (kept
/// in the string), `limit` or `maxBytes`. `terminatorOnly` tells whether the string is
/// nothing but a terminator.
std::string ScanTerminated(int64_t offset, int64_t limit, int64_t maxBytes, bool* terminatorOnly);

/// The strings of a host list (at most `count` nodes are followed).
std::vector<std::string> ReadList(const TTextStrings* list);
/// `bytes` cut or zero-padded to exactly `size` bytes.
std::string FitTo(std::string bytes, int64_t size);
std::string Concatenate(const std::vector<std::string>& strings);

/// A list in one block of plug-in memory, freed by FreeList; nil when memory runs out.
TTextStrings* MakeList(const std::vector<std::string>& strings) noexcept;
void FreeList(TTextStrings* list) noexcept;
/// Hands `bytes` to the host in plug-in memory; returns their length (0 and nil on failure).
int32_t ReturnBytes(const std::string& bytes, const uint8_t** out) noexcept;
void FreeBytes(const uint8_t* bytes) noexcept;
/// The strings of the list one after another, cut or zero-padded to MaxCodes bytes when it is
/// above 0, handed to the host as by ReturnBytes.
int32_t ReturnConcatenated(const TTextStrings* list, const uint8_t** out) noexcept;
/// A description for the host: the UTF-8 byte-order mark, then `text`.
int32_t ReturnDescription(std::string_view text, const uint8_t** out) noexcept;

/// Runs `body`, turning any exception into `fallback`: nothing may reach the host.
template <typename Result, typename Body>
Result Guarded(Result fallback, Body body) noexcept {
  try {
    return body();
  } catch (...) {
    return fallback;
  }
}

}  // namespace trelvan::stdplugins
