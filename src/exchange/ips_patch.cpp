#include "exchange/ips_patch.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "support/format.h"

namespace trelvan {
namespace {

constexpr size_t kMaxRecord = 0xFFFF;
constexpr size_t kAddressable = 0x1000000;  // offsets are three bytes
constexpr size_t kEofOffset = 0x454F46;     // these offset bytes spell the end marker "EOF"
// A record costs five bytes of header: equal bytes between differences are cheaper to repeat.
constexpr size_t kMergeGap = 5;
constexpr size_t kRecordHeader = 5;
constexpr size_t kRunRecord = 8;

struct TSpan {
  size_t begin;
  size_t end;
};

/// Ranges of the target to write: where it differs from the source or lies beyond it, with
/// short equal gaps between them taken along.
std::vector<TSpan> ChangedSpans(std::string_view source, std::string_view target) {
  std::vector<TSpan> spans;
  const size_t common = std::min(source.size(), target.size());
  size_t p = 0;
  while (p < target.size()) {
    while (p < common && source[p] == target[p]) ++p;
    if (p == target.size()) break;
    const size_t begin = p;
    while (p < target.size() && (p >= common || source[p] != target[p])) ++p;
    if (!spans.empty() && begin - spans.back().end <= kMergeGap)
      spans.back().end = p;
    else
      spans.push_back({begin, p});
  }
  return spans;
}

/// The first offset from `from` on where the target differs from the source or lies beyond it.
std::optional<size_t> FirstChangeFrom(size_t from, std::string_view source,
                                      std::string_view target) {
  const size_t common = std::min(source.size(), target.size());
  for (size_t p = from; p < common; ++p)
    if (source[p] != target[p]) return p;
  if (target.size() > std::max(from, common)) return std::max(from, common);
  return std::nullopt;
}

size_t RunLength(std::string_view bytes, size_t at, size_t end) {
  size_t p = at + 1;
  while (p < end && bytes[p] == bytes[at]) ++p;
  return p - at;
}

class TIpsWriter final {
 public:
  explicit TIpsWriter(std::string_view target) : target_(target) { patch_ = "PATCH"; }

  /// Writes the span as literal and run records, a run where it saves bytes.
  void WriteSpan(const TSpan& span) {
    size_t literal = span.begin;
    size_t p = span.begin;
    while (p < span.end) {
      const size_t run = RunLength(target_, p, span.end);
      const bool before = p > literal;
      const bool after = p + run < span.end;
      // A run in the middle splits the literal around it: one header more.
      const size_t runCost = kRunRecord + (before && after ? kRecordHeader : 0);
      const size_t literalCost = run + (!before && !after ? kRecordHeader : 0);
      if (runCost < literalCost) {
        WriteLiteral(literal, p);
        WriteRun(p, run);
        literal = p + run;
      }
      p += run;
    }
    WriteLiteral(literal, span.end);
  }

  /// The end marker, and the truncation record when the target is shorter than the source.
  std::optional<std::string> Finish(size_t sourceSize, std::u16string& error) {
    patch_ += "EOF";
    if (target_.size() < sourceSize) {
      if (target_.size() >= kAddressable) {
        error = FormatW(
            u"IPS cannot shorten a ROM to %d bytes: its offsets end at 16 MiB. "
            u"Use a BPS patch.",
            {static_cast<int64_t>(target_.size())});
        return std::nullopt;
      }
      PutOffset(target_.size());
    }
    return std::move(patch_);
  }

 private:
  void PutOffset(size_t offset) {
    patch_ += static_cast<char>(offset >> 16 & 0xFF);
    patch_ += static_cast<char>(offset >> 8 & 0xFF);
    patch_ += static_cast<char>(offset & 0xFF);
  }
  void PutLength(size_t length) {
    patch_ += static_cast<char>(length >> 8 & 0xFF);
    patch_ += static_cast<char>(length & 0xFF);
  }
  void Header(size_t offset, size_t length) {
    PutOffset(offset);
    PutLength(length);
  }

  void WriteLiteral(size_t begin, size_t end) {
    while (begin < end) {
      // The byte before is written along, whatever it is, to move the start off the marker.
      if (begin == kEofOffset) --begin;
      const size_t length = std::min(kMaxRecord, end - begin);
      Header(begin, length);
      patch_.append(target_.substr(begin, length));
      begin += length;
    }
  }

  void WriteRun(size_t begin, size_t count) {
    while (count > 0) {
      if (begin == kEofOffset) {
        WriteLiteral(begin, begin + 1);
        ++begin;
        --count;
        continue;
      }
      const size_t length = std::min(kMaxRecord, count);
      Header(begin, 0);
      PutLength(length);
      patch_ += target_[begin];
      begin += length;
      count -= length;
    }
  }

  std::string_view target_;
  std::string patch_;
};

}  // namespace

std::optional<std::string> MakeIpsPatch(std::string_view source, std::string_view target,
                                        std::u16string& error) {
  // Checked before any record: a record that starts below 16 MiB may still reach past it.
  if (const std::optional<size_t> offset = FirstChangeFrom(kAddressable, source, target)) {
    error = FormatW(
        u"IPS cannot address offset $%X, where the ROMs differ: its offsets end at 16 MiB. "
        u"Use a BPS patch.",
        {static_cast<int64_t>(*offset)});
    return std::nullopt;
  }
  TIpsWriter writer(target);
  for (const TSpan& span : ChangedSpans(source, target)) writer.WriteSpan(span);
  return writer.Finish(source.size(), error);
}

}  // namespace trelvan
