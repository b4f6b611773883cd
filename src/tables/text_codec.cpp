#include "tables/text_codec.h"

#include <algorithm>
#include <cstring>

#include "tables/table_index.h"

namespace trelvan {

namespace {

constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";

char16_t* WriteEscape(char16_t* out, unsigned char byte) {
  out[0] = u'/';
  out[1] = kHexDigits[byte >> 4];
  out[2] = kHexDigits[byte & 15];
  return out + 3;
}

void AppendEscape(std::u16string& out, unsigned char byte) {
  char16_t escape[3];
  WriteEscape(escape, byte);
  out.append(escape, 3);
}

/// Writes through a raw cursor into a string that grows on demand: the codec's inner loops
/// then cost a compare and a copy per item instead of a checked append.
template <typename String>
class TOutputCursor final {
 public:
  using Char = typename String::value_type;
  explicit TOutputCursor(String& out, size_t expected) : out_(out), used_(out.size()) {
    out_.resize(used_ + expected + 16);
    Point();
  }
  ~TOutputCursor() { out_.resize(Used()); }
  TOutputCursor(const TOutputCursor&) = delete;
  TOutputCursor& operator=(const TOutputCursor&) = delete;

  /// Room for `count` more units; the returned cursor must be advanced with Advance.
  Char* Reserve(size_t count) {
    if (static_cast<size_t>(end_ - next_) < count) {
      used_ = Used();
      out_.resize(std::max(out_.size() * 2, used_ + count));
      Point();
    }
    return next_;
  }
  void Advance(Char* next) { next_ = next; }
  void Write(const Char* units, size_t count) {
    Char* at = Reserve(count);
    if (count == 1)
      *at = *units;
    else
      std::memcpy(at, units, count * sizeof(Char));
    next_ = at + count;
  }
  /// Write for sources with TTableIndex::kSlack readable units behind them: short ones are
  /// moved as one block, without a branch on their length.
  void WriteFromIndex(const Char* units, size_t count) {
    constexpr size_t kBlock = TTableIndex::kSlack;
    Char* at = Reserve(std::max(count, kBlock));
    if (count <= kBlock)
      std::memcpy(at, units, kBlock * sizeof(Char));
    else
      std::memcpy(at, units, count * sizeof(Char));
    next_ = at + count;
  }
  void Fill(Char unit, size_t count) {
    Char* at = Reserve(count);
    std::fill_n(at, count, unit);
    next_ = at + count;
  }
  size_t Used() const { return static_cast<size_t>(next_ - out_.data()); }
  /// The last `count` units written.
  std::basic_string_view<Char> Tail(size_t count) const { return {next_ - count, count}; }

 private:
  void Point() {
    next_ = out_.data() + used_;
    end_ = out_.data() + out_.size();
  }

  String& out_;
  size_t used_;
  Char* next_ = nullptr;
  Char* end_ = nullptr;
};

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

// CR, LF and "/": the code units that may start a line end or a code escape.
constexpr uint64_t kSpecialUnits = 1ull << u'\r' | 1ull << u'\n' | 1ull << u'/';

size_t UnitOf(int32_t charSize) {
  return charSize < 1 ? 1 : static_cast<size_t>(charSize);
}

}  // namespace

void DecodeBytesTo(std::u16string& out, const TTable& table, std::string_view bytes,
                   bool lineBreakFlag, int32_t charSize) {
  const size_t unit = UnitOf(charSize);
  const TTableIndex& index = table.tbIndex.Get(table);
  const char16_t* texts = index.TextData();
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t count = bytes.size();
  TOutputCursor<std::u16string> cursor(out, count + count / 2);
  size_t pos = 0;
  while (pos < count) {
    int32_t length = 0;
    const TTableIndex::TCodeEntry* entry = index.FindCode(data + pos, count - pos, length);
    if (!entry) {
      const size_t group = std::min(unit, count - pos);
      char16_t* at = cursor.Reserve(3 * group);
      for (size_t k = 0; k < group; ++k) at = WriteEscape(at, data[pos++]);
      cursor.Advance(at);
      continue;
    }
    if (lineBreakFlag)
      cursor.WriteFromIndex(texts + entry->shownBegin, entry->shownLength);
    else
      cursor.WriteFromIndex(texts + entry->plainBegin, entry->plainLength);
    pos += length;
    if (unit > 1) {
      // The padding after a code is shown, so that encoding can give it back.
      const size_t padding = std::min((unit - length % unit) % unit, count - pos);
      char16_t* at = cursor.Reserve(3 * padding);
      for (size_t k = 0; k < padding; ++k) at = WriteEscape(at, data[pos++]);
      cursor.Advance(at);
    }
  }
}

std::u16string DecodeBytes(const TTable& table, std::string_view bytes, bool lineBreakFlag,
                           int32_t charSize) {
  std::u16string out;
  DecodeBytesTo(out, table, bytes, lineBreakFlag, charSize);
  return out;
}

std::u16string HexDumpBytes(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size() * 3);
  for (const char byte : bytes) AppendEscape(out, static_cast<unsigned char>(byte));
  return out;
}

void EncodeTextTo(std::string& out, const TTable& table, std::u16string_view text, int32_t charSize,
                  bool lineBreakFlag) {
  const size_t unit = UnitOf(charSize);
  const TTableIndex& index = table.tbIndex.Get(table);
  const char* codes = index.CodeData();
  const bool lineEndsAreBreaks = lineBreakFlag && index.HasBreaks();
  const std::string_view defaultBreak = index.DefaultBreakCode();
  const size_t base = out.size();
  const char16_t* units = text.data();
  const size_t count = text.size();
  TOutputCursor<std::string> cursor(out, count);
  const auto pad = [&cursor, unit](size_t length) {
    if (unit > 1 && length % unit != 0) cursor.Fill('\0', unit - length % unit);
  };
  // The raw run is always the tail of the output: the bytes spelled as code escapes since the
  // last character or line end. Only its length needs keeping.
  size_t raw = 0;
  size_t i = 0;
  while (i < count) {
    const char16_t c = units[i];
    if (c < 64 && ((kSpecialUnits >> c) & 1) != 0) {
      if ((c == u'\r' || c == u'\n') && lineEndsAreBreaks) {
        // A break already spelled as code escapes just before the line end is not doubled.
        if (raw == 0 || !index.EndsWithBreakCode(cursor.Tail(raw)))
          cursor.Write(defaultBreak.data(), defaultBreak.size());
        if (units[i] == u'\r') ++i;
        if (i < count && units[i] == u'\n') ++i;
        pad(raw);
        raw = 0;
        continue;
      }
      if (c == u'/' && count - i >= 3) {
        const int high = HexValue(units[i + 1]);
        const int low = HexValue(units[i + 2]);
        if (high >= 0 && low >= 0) {
          const char byte = static_cast<char>(high << 4 | low);
          cursor.Write(&byte, 1);
          ++raw;
          i += 3;
          continue;
        }
      }
    }
    if (raw > 0) {
      pad(raw);
      raw = 0;
    }
    int32_t length = 0;
    const TTableIndex::TTextEntry* entry = index.FindText(units + i, count - i, length);
    if (entry) {
      cursor.WriteFromIndex(codes + entry->codeBegin, entry->codeLength);
      pad(entry->codeLength);
      i += length;
    } else {
      ++i;  // nothing in the table writes this code unit
    }
  }
  pad(cursor.Used() - base);
}

std::string EncodeText(const TTable& table, std::u16string_view text, int32_t charSize,
                       bool lineBreakFlag) {
  std::string out;
  EncodeTextTo(out, table, text, charSize, lineBreakFlag);
  return out;
}

}  // namespace trelvan
