#include "exchange/bps_patch.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace trelvan {
namespace {

enum TAction : uint64_t { kSourceRead = 0, kTargetRead = 1, kSourceCopy = 2, kTargetCopy = 3 };

constexpr size_t kMinMatch = 4;  // the hashed prefix of a copy
// A copy must save this much over spelling the bytes, counting the header the literal after
// it will need.
constexpr int64_t kMinGain = 2;
constexpr unsigned kMaxHashBits = 22;

size_t NumberSize(uint64_t value) {
  size_t size = 1;
  while (value >= 0x80) {
    value = (value >> 7) - 1;
    ++size;
  }
  return size;
}

uint64_t SignedNumber(int64_t delta) {
  return delta < 0 ? (static_cast<uint64_t>(-(delta + 1)) + 1) << 1 | 1
                   : static_cast<uint64_t>(delta) << 1;
}

uint32_t Crc32(std::string_view bytes) {
  return static_cast<uint32_t>(
      crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

/// How many bytes from `a` and `b` on are equal, up to `limit`. The ranges may overlap.
size_t MatchLength(const char* a, const char* b, size_t limit) {
  size_t n = 0;
  while (n + 8 <= limit) {
    uint64_t x = 0;
    uint64_t y = 0;
    std::memcpy(&x, a + n, 8);
    std::memcpy(&y, b + n, 8);
    if (x != y) {
      if constexpr (std::endian::native == std::endian::little)
        return n + static_cast<size_t>(std::countr_zero(x ^ y) / 8);
      break;
    }
    n += 8;
  }
  while (n < limit && a[n] == b[n]) ++n;
  return n;
}

/// The last position seen of each hashed four-byte prefix; 0 is "none", so positions are kept
/// plus one.
class TPrefixTable final {
 public:
  explicit TPrefixTable(size_t positions) {
    bits_ = 10;
    while (bits_ < kMaxHashBits && (size_t{1} << bits_) < positions) ++bits_;
    slots_.assign(size_t{1} << bits_, 0);
  }
  void Put(const char* bytes, size_t position) {
    if (position < std::numeric_limits<uint32_t>::max())
      slots_[Hash(bytes)] = static_cast<uint32_t>(position + 1);
  }
  /// A position whose prefix may equal that of `bytes`; -1 for none.
  int64_t Get(const char* bytes) const { return int64_t{slots_[Hash(bytes)]} - 1; }

 private:
  size_t Hash(const char* bytes) const {
    uint32_t prefix = 0;
    std::memcpy(&prefix, bytes, 4);
    return (prefix * 2654435761u) >> (32 - bits_);
  }
  unsigned bits_;
  std::vector<uint32_t> slots_;
};

class TBpsWriter final {
 public:
  TBpsWriter(std::string_view source, std::string_view target) : source_(source), target_(target) {}

  std::string Run() {
    patch_ = "BPS1";
    PutNumber(source_.size());
    PutNumber(target_.size());
    PutNumber(0);  // no metadata
    size_t literal = 0;
    while (at_ < target_.size()) {
      const TCopy copy = BestCopy();
      if (copy.gain < kMinGain) {
        Remember(at_);
        ++at_;
        continue;
      }
      PutTargetRead(literal);
      PutCopy(copy);
      at_ += copy.length;
      literal = at_;
    }
    PutTargetRead(literal);
    PutCrc(Crc32(source_));
    PutCrc(Crc32(target_));
    PutCrc(Crc32(patch_));
    return std::move(patch_);
  }

 private:
  struct TCopy {
    TAction action = kTargetRead;
    size_t from = 0;
    size_t length = 0;
    int64_t gain = std::numeric_limits<int64_t>::min();
  };

  size_t HeaderSize(size_t length) const { return NumberSize(uint64_t{length - 1} << 2); }

  /// Considers copying from `from` for the action; keeps it when it saves more.
  void Consider(TCopy& best, TAction action, int64_t from) const {
    if (from < 0) return;
    const auto start = static_cast<size_t>(from);
    const std::string_view origin = action == kTargetCopy ? target_ : source_;
    if (start >= origin.size() || (action == kTargetCopy && start >= at_)) return;
    const size_t limit = std::min(origin.size() - start, target_.size() - at_);
    const size_t length = MatchLength(origin.data() + start, target_.data() + at_, limit);
    if (length == 0) return;
    int64_t cost = static_cast<int64_t>(HeaderSize(length));
    if (action == kSourceCopy)
      cost += static_cast<int64_t>(NumberSize(SignedNumber(from - sourceOffset_)));
    if (action == kTargetCopy)
      cost += static_cast<int64_t>(NumberSize(SignedNumber(from - targetOffset_)));
    const int64_t gain = static_cast<int64_t>(length) - cost;
    if (gain > best.gain) best = {action, start, length, gain};
  }

  TCopy BestCopy() {
    TCopy best;
    Consider(best, kSourceRead, static_cast<int64_t>(at_));
    // Where the last copies left off, and the byte before (runs of one byte).
    Consider(best, kSourceCopy, sourceOffset_);
    Consider(best, kTargetCopy, targetOffset_);
    Consider(best, kTargetCopy, static_cast<int64_t>(at_) - 1);
    if (target_.size() - at_ >= kMinMatch) {
      const char* here = target_.data() + at_;
      if (source_.size() >= kMinMatch) Consider(best, kSourceCopy, SourceTable().Get(here));
      if (targetTable_) Consider(best, kTargetCopy, targetTable_->Get(here));
    }
    return best;
  }

  /// Built when first needed: a target equal to its source never needs it.
  const TPrefixTable& SourceTable() {
    if (!sourceTable_) {
      sourceTable_.emplace(source_.size());
      for (size_t p = 0; p + kMinMatch <= source_.size(); ++p)
        sourceTable_->Put(source_.data() + p, p);
    }
    return *sourceTable_;
  }

  /// Spelled-out target bytes can be copied again later.
  void Remember(size_t position) {
    if (position + kMinMatch > target_.size()) return;
    if (!targetTable_) targetTable_.emplace(target_.size());
    targetTable_->Put(target_.data() + position, position);
  }

  void PutNumber(uint64_t value) {
    while (true) {
      const auto low = static_cast<char>(value & 0x7F);
      value >>= 7;
      if (value == 0) {
        patch_ += static_cast<char>(low | 0x80);
        return;
      }
      patch_ += low;
      --value;
    }
  }
  void PutAction(TAction action, size_t length) { PutNumber(uint64_t{length - 1} << 2 | action); }
  void PutCrc(uint32_t crc) {
    for (int shift = 0; shift < 32; shift += 8) patch_ += static_cast<char>(crc >> shift & 0xFF);
  }

  void PutTargetRead(size_t from) {
    if (from == at_) return;
    PutAction(kTargetRead, at_ - from);
    patch_.append(target_.substr(from, at_ - from));
  }

  void PutCopy(const TCopy& copy) {
    PutAction(copy.action, copy.length);
    const auto from = static_cast<int64_t>(copy.from);
    if (copy.action == kSourceCopy) {
      PutNumber(SignedNumber(from - sourceOffset_));
      sourceOffset_ = from + static_cast<int64_t>(copy.length);
    } else if (copy.action == kTargetCopy) {
      PutNumber(SignedNumber(from - targetOffset_));
      targetOffset_ = from + static_cast<int64_t>(copy.length);
    }
  }

  std::string_view source_;
  std::string_view target_;
  std::string patch_;
  size_t at_ = 0;  ///< the next target byte to produce
  int64_t sourceOffset_ = 0;
  int64_t targetOffset_ = 0;
  std::optional<TPrefixTable> sourceTable_;
  std::optional<TPrefixTable> targetTable_;
};

}  // namespace

std::string MakeBpsPatch(std::string_view source, std::string_view target) {
  return TBpsWriter(source, target).Run();
}

}  // namespace trelvan
