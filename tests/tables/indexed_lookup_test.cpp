// The indexed lookups and the codec against a plain scan of the chains, on random tables.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>

#include "support/utf.h"
#include "tables/table_fixtures.h"
#include "tables/table_items.h"
#include "tables/text_codec.h"

namespace trelvan {
namespace {

using test::Hex;

// Finds the longest code that starts `bytes` by trying each length from the longest down. At one
// length the ends come before the breaks and the breaks before the characters, and within a chain
// the first item wins. If an end and a character both have the code FE, the end is returned.
// Lengths stop at 1, so an item with an empty code is never found.
const TTableItem* ScanCode(const TTable& table, std::string_view bytes) {
  const int32_t count = static_cast<int32_t>(bytes.size());
  if (count <= 0) return nullptr;
  // The limit comes from the table's recorded maxima, not from the codes themselves, because
  // Mutate may lower one of them. The largest of the three counts for all chains: with
  // tbMaxCodeLen 1 and tbMaxEndLen 3, a three-byte character code is still tried.
  const int32_t longest =
      std::min(std::max({table.tbMaxEndLen, table.tbMaxBreakLen, table.tbMaxCodeLen}), count);
  for (int32_t length = longest; length >= 1; --length)
    for (const TTableItems* chain : {&table.tbEnds, &table.tbBreaks, &table.tbChars})
      for (const TTableItem& item : *chain)
        if (static_cast<int32_t>(item.tiCodes.size()) == length &&
            bytes.substr(0, length) == item.tiCodes)
          return &item;
  return nullptr;
}

// Only the character chain is searched, and texts longer than tbMaxTextLen are not found even if
// an item has them. With equal texts the first item in the chain wins.
const TTableItem* ScanText(const TTable& table, std::u16string_view text) {
  const int32_t longest = std::min(static_cast<int32_t>(text.size()), table.tbMaxTextLen);
  for (int32_t length = longest; length >= 1; --length)
    for (const TTableItem& item : table.tbChars)
      if (static_cast<int32_t>(item.tiString.size()) == length &&
          text.substr(0, length) == item.tiString)
        return &item;
  return nullptr;
}

const TTableItem* ScanBreakByChar(const TTable& table, char16_t c) {
  for (const TTableItem& item : table.tbBreaks)
    if (item.tiString.size() == 1 && item.tiString[0] == c) return &item;
  return nullptr;
}

// The unsigned parameter matters: a negative char would otherwise shift to a negative index. Byte
// 2F becomes "/2F".
void Escape(std::u16string& out, unsigned char byte) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  out += u'/';
  out += kDigits[byte >> 4];
  out += kDigits[byte & 15];
}

// The decoding rules written out step by step over the scans.
std::u16string ScanDecode(const TTable& table, std::string_view bytes, bool flag, size_t size) {
  std::u16string out;
  size_t pos = 0;
  while (pos < bytes.size()) {
    const TTableItem* item = ScanCode(table, bytes.substr(pos));
    if (!item) {
      // Without a match a whole character of `size` bytes is escaped, fewer at the end of the
      // data, so the next lookup does not start in the middle of it.
      for (size_t k = 0; k < size && pos < bytes.size(); ++k, ++pos) Escape(out, bytes[pos]);
      continue;
    }
    if (item->tiState == isCode) {
      out += item->tiString;
    } else {
      // With the flag set, the first break gives only a line end. Another break, or the first with
      // the flag clear, is spelled out before it: code FE gives "/FE" and then the line end. An
      // end item gives its escapes alone.
      if (!(item->tiState == isBreak && flag && item == table.tbBreaks.First()))
        for (const char b : item->tiCodes) Escape(out, b);
      if (item->tiState == isBreak) out += u"\r\n";
    }
    pos += item->tiCodes.size();
    // A code that ends inside a character leaves the rest of that character as escapes: with size
    // 2, a three-byte code is followed by one escaped byte.
    for (size_t used = item->tiCodes.size(); used % size != 0 && pos < bytes.size(); ++used)
      Escape(out, bytes[pos++]);
  }
  return out;
}

int Digit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

// The encoding rules written out step by step over the scans, with the raw run kept apart.
std::string ScanEncode(const TTable& table, std::u16string_view text, size_t size, bool flag) {
  std::string out;
  std::string raw;
  // Adds the zeros that bring a piece of `k` bytes to a multiple of `size`: for size 2, one after
  // three bytes and none after four. `k` is the length of that piece, not of the whole output.
  const auto pad = [&](size_t k) { out.append((size - k % size) % size, '\0'); };
  size_t i = 0;
  while (i < text.size()) {
    if ((text[i] == u'\r' || text[i] == u'\n') && flag && !table.tbBreaks.Empty()) {
      // Escapes directly before a line end may already have written a break code, which must not
      // be written twice: "/FE" and a line end give a single FE if FE is a break. An empty break
      // code matches after any escape.
      bool spelled = false;
      for (const TTableItem& item : table.tbBreaks)
        if (!raw.empty() && std::string_view(raw).ends_with(item.tiCodes)) spelled = true;
      if (!spelled) out += table.tbBreaks.First()->tiCodes;
      if (text[i] == u'\r') ++i;
      if (i < text.size() && text[i] == u'\n') ++i;
      // Only the raw run is counted here, not the break code. With size 2, "/41" and a line end
      // under break FE give 41 FE 00.
      pad(raw.size());
      raw.clear();
      continue;
    }
    // Escapes are tried before the table, even if an item's text starts with "/". A slash without
    // two hex digits after it is looked up like other text.
    if (text[i] == u'/' && i + 2 < text.size() && Digit(text[i + 1]) >= 0 &&
        Digit(text[i + 2]) >= 0) {
      const char byte = static_cast<char>(Digit(text[i + 1]) * 16 + Digit(text[i + 2]));
      out += byte;
      raw += byte;
      i += 3;
      continue;
    }
    pad(raw.size());
    raw.clear();
    if (const TTableItem* item = ScanText(table, text.substr(i))) {
      out += item->tiCodes;
      pad(item->tiCodes.size());
      i += item->tiString.size();
    } else {
      // A unit that starts no item's text is dropped without writing a byte.
      ++i;
    }
  }
  // Breaks can leave the output unaligned, so the last padding counts all of it.
  pad(out.size());
  return out;
}

class RandomTables : public ::testing::Test {
 protected:
  std::mt19937 random_{987654321};

  int Below(int n) { return static_cast<int>(random_() % n); }

  // Small alphabets, so that shared prefixes, equal codes and equal texts are common.
  std::string RandomCode(int maxLength) {
    static constexpr unsigned char kBytes[] = {0x00, 0x01, 0x2F, 0xFE, 0xFF};
    std::string code(Below(maxLength + 1), '\0');
    for (char& b : code) b = static_cast<char>(kBytes[Below(5)]);
    return code;
  }
  std::u16string RandomText(int maxLength) {
    static constexpr char16_t kUnits[] = {u'a', u'b', u'/', u'F', u'\r', u'\n', 0xD800, u'^'};
    std::u16string text(Below(maxLength + 1), u'\0');
    for (char16_t& c : text) c = kUnits[Below(8)];
    return text;
  }

  // The length is drawn from zero up, so items with an empty code or text occur too.
  void AddRandomItem(TTable& table) {
    const int chain = Below(3);
    TTableItem* item = chain == 0   ? AddCharItem(table)
                       : chain == 1 ? AddBreakItem(table)
                                    : AddEndItem(table);
    item->tiCodes = RandomCode(4);
    item->tiString = chain == 0 ? RandomText(3) : RandomText(1);
  }

  // Adds, removes or clears through the table operations, sometimes also changing a statistic
  // behind the table's back as code that forgot UpdateTableStats would.
  void Mutate(TTable& table) {
    switch (Below(6)) {
      case 0:
      case 1:
      case 2:
        AddRandomItem(table);
        UpdateTableStats(table);
        break;
      case 3: {
        TTableItems& chain = Below(2) ? table.tbChars : table.tbBreaks;
        // Adding one keeps the divisor in Below above zero when the chain is empty; the index can
        // then also equal Count().
        RemoveTableItem(table, chain, chain.ItemAt(Below(chain.Count() + 1)));
        break;
      }
      case 4:
        if (Below(4) == 0) ClearItemChain(table, Below(2) ? table.tbEnds : table.tbChars);
        break;
      case 5:
        // These limits can fall below the real lengths, as codes have up to four bytes and texts
        // up to three units.
        table.tbMaxCodeLen = Below(4);
        table.tbMaxTextLen = Below(3);
        break;
    }
  }
};

// Compares item addresses, so among items with equal codes or texts the index must return the very
// one the scan reaches first. The queries run again after each change but the last, which would
// expose an index left over from an earlier state of the table.
TEST_F(RandomTables, IndexedLookupsMatchTheChainScan) {
  for (int round = 0; round < 300; ++round) {
    TTable table;
    const int items = Below(30);
    for (int i = 0; i < items; ++i) AddRandomItem(table);
    UpdateTableStats(table);
    for (int step = 0; step < 10; ++step) {
      for (int query = 0; query < 40; ++query) {
        // Up to six bytes, two more than the longest code, so that matches followed by further
        // data are covered.
        const std::string bytes = RandomCode(6);
        ASSERT_EQ(FindCodeItem(table, bytes), ScanCode(table, bytes))
            << "round " << round << " bytes " << Hex(bytes);
        const std::u16string text = RandomText(5);
        ASSERT_EQ(FindCharItem(table, text), ScanText(table, text))
            << "round " << round << " text " << ToUtf8(text);
      }
      for (const char16_t marker : {u'a', u'/', u'^', u'\r'})
        ASSERT_EQ(FindBreakByChar(table, marker), ScanBreakByChar(table, marker));
      Mutate(table);
    }
  }
}

// About one table in five is changed once more after its statistics are updated, so the codec also
// runs with limits that do not fit the items.
TEST_F(RandomTables, CodecMatchesTheRulesOverTheChainScan) {
  for (int round = 0; round < 300; ++round) {
    TTable table;
    const int items = Below(25);
    for (int i = 0; i < items; ++i) AddRandomItem(table);
    UpdateTableStats(table);
    if (Below(5) == 0) Mutate(table);
    for (int sample = 0; sample < 20; ++sample) {
      const size_t size = 1 + Below(2);
      const bool flag = Below(2) == 0;
      const std::string bytes = RandomCode(12);
      ASSERT_EQ(DecodeBytes(table, bytes, flag, static_cast<int32_t>(size)),
                ScanDecode(table, bytes, flag, size))
          << "round " << round << " bytes " << Hex(bytes);
      const std::u16string text = RandomText(12);
      ASSERT_EQ(Hex(EncodeText(table, text, static_cast<int32_t>(size), flag)),
                Hex(ScanEncode(table, text, size, flag)))
          << "round " << round << " text " << ToUtf8(text);
    }
  }
}

}  // namespace
}  // namespace trelvan
