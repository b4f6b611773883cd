/*
 * Turns text typed or picked in a property row into a stored value, or into a refusal with a
 * message. CheckValue sends pick-list rows to CheckChoice, and the others by type to WriteText or
 * CheckNumber. Each path ends in a Write function that compares with the stored value first, so
 * `changed` is set only when the model really differs. Parsing and bounds are settled before any
 * write, which keeps a refused value out of the model.
 */
#include "frontend/value_check.h"

#include <initializer_list>
#include <optional>
#include <variant>
#include <vector>

#include "loc/message_table.h"
#include "support/files.h"
#include "support/format.h"

namespace trelvan {
namespace {

bool IsHexMark(char16_t c) {
  return c == u'h' || c == u'H';
}

// Knows hexadecimal digits only; ReadMagnitude narrows this to its base, so "A" gives 10 and is
// turned down when reading decimal.
int HexDigitValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

char16_t AsciiUpper(char16_t c) {
  return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

// Only ASCII letters are folded: "true" matches "TRUE", while other letters must match exactly.
bool SameAsciiText(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

// The magnitude of `digits` in `base`, nothing when a character is no digit or it exceeds
// `limit`.
std::optional<uint64_t> ReadMagnitude(std::u16string_view digits, int base, uint64_t limit) {
  if (digits.empty()) return std::nullopt;
  uint64_t value = 0;
  for (char16_t c : digits) {
    const int digit = HexDigitValue(c);
    if (digit < 0 || digit >= base) return std::nullopt;
    value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
    // Checked after each digit, not at the end: `value` never goes into the next multiplication
    // above a 32-bit limit, so long input cannot wrap the 64-bit sum.
    if (value > limit) return std::nullopt;
  }
  return value;
}

std::u16string Message(int32_t index, std::initializer_list<TFormatArg> args) {
  return FormatMessageText(index, args);
}

TValueCheck Refuse(std::u16string message) {
  return {false, false, std::move(message)};
}

TValueCheck Changed() {
  return {true, true, {}};
}

// A setter behind TIntAccess may throw EBadFieldValue, which becomes a refusal here. A row with no
// numeric field takes nothing and reports no error.
TValueCheck WriteNumber(const TValue& row, int32_t value) {
  if (value == StoredNumber(row)) return {};
  try {
    if (auto* const* field = std::get_if<int32_t*>(&row.Field)) {
      **field = value;
    } else if (auto* const* flag = std::get_if<bool*>(&row.Field)) {
      **flag = value != 0;
    } else if (const auto* access = std::get_if<TIntAccess>(&row.Field)) {
      access->set(value);
    } else {
      return {};
    }
  } catch (const EBadFieldValue&) {
    return Refuse(EBadFieldValue::kText);
  }
  return Changed();
}

TValueCheck WriteText(const TValue& row, std::u16string_view text) {
  auto* const* field = std::get_if<std::u16string*>(&row.Field);
  if (!field || **field == text) return {};
  **field = std::u16string(text);
  return Changed();
}

template <typename T>
TValueCheck WriteLink(const TValue& row, T* link) {
  auto* const* field = std::get_if<T**>(&row.Field);
  if (!field || **field == link) return {};
  **field = link;
  return Changed();
}

// The position of the match carries the meaning, so the entries must come in the same order as the
// choices they name. When two entries have the same text, the first one is taken.
TValueCheck CheckChoice(const TValue& row, std::u16string_view text) {
  const std::vector<std::u16string> entries = PickList(row);
  size_t index = 0;
  while (index < entries.size() && !SameAsciiText(entries[index], text)) ++index;
  if (index == entries.size()) return Refuse(Message(msg::StringNotFoundInList, {text}));

  switch (row.ValueType) {
    case TValueType::Dynamic: {
      const std::vector<TTable*> tables = TableChoices(row);
      // Entry 0 is the "no link" line, which is not in `tables`; entry 3 therefore stands for
      // `tables[2]`.
      return WriteLink<TTable>(row, index == 0 ? nullptr : tables[index - 1]);
    }
    case TValueType::Group: {
      const std::vector<TGroup*> groups = GroupChoices(row);
      return WriteLink<TGroup>(row, index == 0 ? nullptr : groups[index - 1]);
    }
    case TValueType::String:
    case TValueType::FileName:
      // The entry, not the typed text: plug-in names are looked up with their exact case.
      return WriteText(row, entries[index]);
    default: {
      // The stored number is the entry's position counted from Min, so "TRUE" at index 1 with Min
      // 0 stores 1. The sum is made in 64 bits so that it cannot overflow before the comparison
      // with Max.
      const int64_t value = int64_t{row.Min} + static_cast<int64_t>(index);
      if (value > row.Max) return Refuse(Message(msg::ValueIsOutOfBounds, {row.Min, row.Max}));
      return WriteNumber(row, static_cast<int32_t>(value));
    }
  }
}

TValueCheck CheckNumber(const TValue& row, std::u16string_view text) {
  const TNumberTextResult number = ReadTypedNumber(text);
  // Selects the message to match the form ReadTypedNumber took, which also goes by the first
  // character.
  const bool hex = !text.empty() && IsHexMark(text.front());
  if (hex && number.hexError) return Refuse(GetMessageText(msg::InvalidHexadecimalValue1));
  if (!hex && number.decimalError) return Refuse(GetMessageText(msg::InvalidDecimalValue1));
  if (number.value < row.Min || number.value > row.Max) {
    return Refuse(Message(msg::ValueIsOutOfBounds, {row.Min, row.Max}));
  }
  return WriteNumber(row, number.value);
}

}  // namespace

TNumberTextResult ReadTypedNumber(std::u16string_view text) {
  if (!text.empty() && IsHexMark(text.front())) return ReadNumberText(text);
  // "0100h", as assemblers and ROM documents write hexadecimal.
  if (!text.empty() && IsHexMark(text.back()) && text.front() != u' ') {
    if (const std::optional<int32_t> typed = ReadNumberAsTyped(text)) return {*typed, false, false};
  }
  TNumberTextResult result;
  // Set in advance so that each early exit reports failure; it is cleared only once a magnitude
  // has been read.
  result.decimalError = true;
  size_t start = 0;
  while (start < text.size() && text[start] == u' ') ++start;
  std::u16string_view rest = text.substr(start);
  bool negative = false;
  if (!rest.empty() && (rest.front() == u'-' || rest.front() == u'+')) {
    negative = rest.front() == u'-';
    rest.remove_prefix(1);
  }
  std::optional<uint64_t> magnitude;
  if (rest.starts_with(u"$") || rest.starts_with(u"0x") || rest.starts_with(u"0X")) {
    rest.remove_prefix(rest.front() == u'$' ? 1 : 2);
    // Hexadecimal digits fill all 32 bits, as with "h": "$FFFFFFFF" is -1.
    magnitude = ReadMagnitude(rest, 16, 0xFFFFFFFFu);
  } else {
    // The negative side reaches one further: "-2147483648" is accepted, "2147483648" is not.
    // Trailing blanks fail, as a blank is no digit.
    magnitude = ReadMagnitude(rest, 10, negative ? uint64_t{1} << 31 : 0x7FFFFFFFu);
  }
  if (!magnitude) return result;
  const auto bits = static_cast<uint32_t>(*magnitude);
  // Negated as unsigned, because 2147483648 has no positive int32_t form; 0u - 0x80000000 gives
  // 0x80000000 again, which is the lowest int32_t.
  result.value = static_cast<int32_t>(negative ? 0u - bits : bits);
  result.decimalError = false;
  return result;
}

TValueCheck CheckValue(const TValue& row, std::u16string_view text) {
  if (!row.CanEdit) return {};
  // Comes before the switch on type, so a String row with a pick list, such as grPlugin, accepts
  // only listed names and not free text.
  if (row.Editor == TValueEditor::PickList) return CheckChoice(row, text);
  switch (row.ValueType) {
    case TValueType::String:
      return WriteText(row, text);
    case TValueType::FileName:
      // Empty text passes without a look at the disk, which lets a file name be cleared.
      if (!text.empty() && !FileExists(text)) return Refuse(Message(msg::FileNotFound, {text}));
      return WriteText(row, text);
    case TValueType::Dynamic:
    case TValueType::Group:
    case TValueType::Dynamics:
      return {};  // links are only ever picked from their list
    default:
      return CheckNumber(row, text);
  }
}

}  // namespace trelvan
