/*
 * Builds the captions of table entries, insert ranges and pointers, and tells which kinds of node
 * can have theirs edited. The caption builders share AppendHex, which appends to the string under
 * construction, so the parts are added in reading order.
 */
#include "frontend/tree_captions.h"

#include <cstdint>

#include "support/escape_text.h"

namespace trelvan {
namespace {

constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";

// Offsets are shown as their 32-bit pattern, as "%X" does with a negative value.
void AppendHex(std::u16string& text, uint32_t value, int minDigits) {
  // Eight digits hold any 32-bit value. They are collected lowest first and written backwards
  // after the padding: 0x1A with minDigits 7 gives "000001A". The do loop makes zero yield one
  // digit.
  char16_t digits[8];
  int count = 0;
  do {
    digits[count++] = kHexDigits[value & 0xF];
    value >>= 4;
  } while (value != 0);
  for (int i = count; i < minDigits; ++i) text += u'0';
  while (count > 0) text += digits[--count];
}

}  // namespace

std::u16string TableEntryCaption(const TTableItem& item, bool withText) {
  std::u16string caption;
  caption.reserve(item.tiCodes.size() * 2 + (withText ? item.tiString.size() + 1 : 0));
  // The cast to uint8_t matters where char is signed: byte FF would otherwise widen to FFFFFFFF.
  for (const char byte : item.tiCodes) AppendHex(caption, static_cast<uint8_t>(byte), 2);
  if (!withText) return caption;
  caption += u'=';
  caption += EscapeText(item.tiString);
  return caption;
}

std::u16string InsertRangeCaption(const TBlock& block) {
  std::u16string caption;
  // Seven digits, the dash and seven digits; longer offsets merely make the string grow.
  caption.reserve(15);
  const auto first = static_cast<uint32_t>(block.blStart);
  AppendHex(caption, first, 7);
  caption += u'-';
  // The end is inclusive, hence the minus one: start 0x100 with count 0x10 gives
  // "0000100-000010F". Unsigned arithmetic wraps, so a count of 0 at start 0 shows FFFFFFFF as its
  // end.
  AppendHex(caption, first + static_cast<uint32_t>(block.blCount) - 1, 7);
  return caption;
}

std::u16string PointerCaption(const TPointer& pointer) {
  std::u16string caption;
  AppendHex(caption, static_cast<uint32_t>(pointer.pnPtr), 7);
  return caption;
}

bool IsCaptionEditable(TNodeKind kind) {
  switch (kind) {
    case TNodeKind::Table:
    case TNodeKind::TableEntry:
    case TNodeKind::Group:
    case TNodeKind::InsertRange:
    case TNodeKind::PointerList:
    case TNodeKind::Pointer:
      return true;
    default:
      return false;
  }
}

}  // namespace trelvan
