/*
 * Expands a format text with a list of tagged arguments. FormatW builds a TFormatter for one call;
 * Run copies literal text and hands a percent sign to Specifier, which parses the fields, checks
 * the argument's kind against the type letter, has Convert make the text and then pads it. These
 * methods share the cursor pos_ and the argument position argIndex_, and ReadNumber may advance
 * both. Errors leave as EConvertError, so no partial result comes back with them.
 */
#include "support/format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <span>

#include "support/code_pages.h"
#include "support/utf.h"

namespace trelvan {
namespace {

using K = TFormatArgKind;

// Indexed by the numeric value of TFormatArgKind, so the entries must keep the order of that
// enumeration.
constexpr std::array<std::u16string_view, 17> kKindNames{
    u"Integer",  u"Int64",        u"Boolean",    u"Char",      u"WideChar",  u"Float",
    u"Currency", u"NarrowString", u"WideString", u"PChar",     u"PWideChar", u"ShortString",
    u"Pointer",  u"Object",       u"Class",      u"Interface", u"Variant"};

// The kinds each type letter accepts, in the order the error texts list them.
constexpr K kIntegerKinds[] = {K::Integer, K::Variant, K::Int64};
constexpr K kPointerKinds[] = {K::Pointer, K::PChar, K::Object, K::PWideChar, K::Interface};
constexpr K kStringKinds[] = {K::Boolean, K::Char,      K::ShortString, K::PChar,
                              K::Class,   K::WideChar,  K::PWideChar,   K::NarrowString,
                              K::Variant, K::WideString};
constexpr K kFloatKinds[] = {K::Float, K::Currency, K::Variant};

std::u16string Ascii(std::string_view text) {
  return std::u16string(text.begin(), text.end());
}

std::u16string Number(uint64_t value) {
  return Ascii(std::to_string(value));
}

std::u16string KindList(std::span<const K> kinds) {
  std::u16string list;
  for (K kind : kinds) {
    if (!list.empty()) list += u", ";
    list += FormatArgKindName(kind);
  }
  return list;
}

// Positions are reported the way an unsigned 32-bit number prints; a negative position taken
// from an argument thus shows as its two's complement.
std::u16string Position(int64_t position) {
  return Number(static_cast<uint32_t>(position));
}

[[noreturn]] void SyntaxError(size_t index) {
  throw EConvertError(u"Syntax error at index " + Number(index + 1));
}

// Holds only views of the format and the arguments, so it must not outlive the FormatW call. It is
// good for one Run, which moves the result out.
class TFormatter final {
 public:
  TFormatter(std::u16string_view format, std::initializer_list<TFormatArg> args)
      : format_(format), args_(args.begin(), args.size()) {}

  std::u16string Run();

 private:
  bool AtEnd() const { return pos_ >= format_.size(); }
  char16_t Peek() const { return format_[pos_]; }
  static bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
  // The signed index lets a negative position taken from an argument end in null, just like one
  // past the end; callers turn null into an error.
  const TFormatArg* ArgAt(int64_t index) const {
    return index >= 0 && static_cast<uint64_t>(index) < args_.size()
               ? &args_[static_cast<size_t>(index)]
               : nullptr;
  }

  // Reads digits or an asterisk; false when the format ends on the way.
  bool ReadNumber(int64_t& value);
  // One format specifier starting at the percent sign at `start`; false when the format ends in it.
  bool Specifier(size_t start);
  std::u16string Convert(char16_t type, const TFormatArg& arg, int64_t precision) const;

  std::u16string_view format_;
  std::span<const TFormatArg> args_;
  size_t pos_ = 0;
  // Position of the next argument. An explicit index resets it and later specifiers go on from
  // there: "%1:s %s" reads arguments 1 and 2, counted from 0.
  int64_t argIndex_ = 0;
  std::u16string out_;
};

// Needs a character under the cursor. An asterisk uses up an argument, so "%*d" takes the width
// first and the value from the argument after it. Reaching the end gives false because a type
// letter must still follow.
bool TFormatter::ReadNumber(int64_t& value) {
  if (Peek() == u'*') {
    const TFormatArg* arg = ArgAt(argIndex_);
    if (!arg) throw EConvertError(u"No argument at index " + Position(argIndex_));
    if (arg->kind != K::Integer && arg->kind != K::Int64) {
      throw EConvertError(u"Invalid argument type (" +
                          std::u16string(FormatArgKindName(arg->kind)) + u") at index " +
                          Position(argIndex_) + u". Expected [" + KindList(kIntegerKinds) + u"]");
    }
    value = arg->integer;
    ++argIndex_;
    ++pos_;
    return !AtEnd();
  }
  value = 0;
  while (!AtEnd() && IsDigit(Peek())) {
    // Saturate: a huge number is as good as any other too-large one.
    value = std::min<int64_t>(value * 10 + (Peek() - u'0'), INT32_MAX);
    ++pos_;
  }
  return !AtEnd();
}

bool TFormatter::Specifier(size_t start) {
  int64_t width = 0;
  bool haveWidth = false;
  int64_t precision = -1;
  bool left = false;
  pos_ = start + 1;
  if (AtEnd()) return false;

  if (IsDigit(Peek()) || Peek() == u'*') {
    // A leading number is an index or a width, and only the character behind it decides: "%2:d"
    // selects argument 2, "%8d" sets width 8. After an index, the minus and the width are still to
    // be read below; after a width, a minus is a syntax error.
    int64_t value = 0;
    if (!ReadNumber(value)) return false;
    if (Peek() == u':') {
      argIndex_ = value;
      ++pos_;
      if (AtEnd()) return false;
    } else {
      width = value;
      haveWidth = true;
    }
  } else if (Peek() == u':') {
    SyntaxError(pos_);
  }
  if (!haveWidth) {
    if (Peek() == u'-') {
      left = true;
      ++pos_;
      if (AtEnd()) return false;
    }
    if (IsDigit(Peek()) || Peek() == u'*') {
      if (!ReadNumber(width)) return false;
    }
  }
  if (Peek() == u'.') {
    ++pos_;
    if (AtEnd()) return false;
    if (!IsDigit(Peek()) && Peek() != u'*') SyntaxError(pos_);
    if (!ReadNumber(precision)) return false;
  }

  char16_t type = Peek();
  if (type >= u'A' && type <= u'Z') type = static_cast<char16_t>(type - u'A' + u'a');
  if (std::u16string_view(u"duxefgnmps").find(type) == std::u16string_view::npos) {
    SyntaxError(pos_);
  }
  ++pos_;
  const std::u16string spec(format_.substr(start, pos_ - start));
  const TFormatArg* arg = ArgAt(argIndex_);
  if (!arg) {
    throw EConvertError(u"No argument at index " + Position(argIndex_) + u" for format '" + spec +
                        u"'");
  }
  std::span<const K> accepted;
  switch (type) {
    case u'd':
    case u'u':
    case u'x':
      accepted = kIntegerKinds;
      break;
    case u'p':
      accepted = kPointerKinds;
      break;
    case u's':
      accepted = kStringKinds;
      break;
    default:
      accepted = kFloatKinds;
      break;
  }
  // Convert relies on this check: it reads the member of the argument that the type letter implies
  // and does not test for a mismatch itself.
  if (std::find(accepted.begin(), accepted.end(), arg->kind) == accepted.end()) {
    throw EConvertError(u"Invalid argument type (" + std::u16string(FormatArgKindName(arg->kind)) +
                        u") at index " + Position(argIndex_) + u" for format '" + spec +
                        u"'. Expected [" + KindList(accepted) + u"]");
  }
  // Advanced only after the checks, so their messages name the failing argument.
  ++argIndex_;

  std::u16string text = Convert(type, *arg, precision);
  // A negative width, possible through an asterisk, becomes 0 and pads nothing; it does not mean
  // left alignment.
  const size_t minLength = static_cast<size_t>(std::clamp<int64_t>(width, 0, kMaxFormatWidth));
  if (text.size() < minLength) {
    const std::u16string fill(minLength - text.size(), u' ');
    text = left ? text + fill : fill + text;
  }
  out_ += text;
  return true;
}

std::u16string Digits(uint64_t value, int base) {
  std::array<char, 24> buffer{};
  auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, base);
  std::u16string text;
  for (const char* c = buffer.data(); c != end; ++c) {
    // to_chars writes hexadecimal letters in lower case, so they are raised here.
    text += static_cast<char16_t>(*c >= 'a' ? *c - 'a' + 'A' : *c);
  }
  return text;
}

std::u16string ToChars(double value, std::chars_format form, int precision) {
  // The largest double has 309 digits before the point; with a sign, a point and at most 18
  // decimals that makes 329 characters, so fixed notation fits.
  std::array<char, 400> buffer{};
  auto [end, ec] =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, form, precision);
  if (ec != std::errc()) return u"";
  return Ascii(std::string_view(buffer.data(), static_cast<size_t>(end - buffer.data())));
}

std::u16string FloatText(char16_t type, double value, int64_t precision) {
  if (std::isnan(value)) return u"NAN";
  if (std::isinf(value)) return value < 0 ? u"-INF" : u"INF";
  switch (type) {
    case u'e': {
      const int digits = precision < 0 ? 6 : static_cast<int>(std::min<int64_t>(precision, 18));
      std::u16string text = ToChars(value, std::chars_format::scientific, digits);
      for (char16_t& c : text) {
        if (c == u'e') c = u'E';
      }
      return text;
    }
    case u'g': {
      // A precision of 0 falls back to 15 here, unlike for e and f, where 0 means no decimals.
      const int digits = precision <= 0 ? 15 : static_cast<int>(std::min<int64_t>(precision, 18));
      std::u16string text = ToChars(value, std::chars_format::general, digits);
      for (char16_t& c : text) {
        if (c == u'e') c = u'E';
      }
      return text;
    }
    default: {
      const int digits = precision < 0 ? 2 : static_cast<int>(std::min<int64_t>(precision, 18));
      std::u16string text = ToChars(value, std::chars_format::fixed, digits);
      if (type == u'f') return text;
      // n and m: group the integer part in thousands.
      const size_t sign = !text.empty() && text[0] == u'-' ? 1 : 0;
      size_t point = text.find(u'.');
      if (point == std::u16string::npos) point = text.size();
      // Working from the right keeps the positions still to come unshifted. For "-1234567.50",
      // sign is 1 and point is 8: commas go in at 5 and 2, giving "-1,234,567.50". The bound sign
      // + 3 prevents a comma in front of the first digit.
      for (size_t i = point; i > sign + 3; i -= 3) text.insert(i - 3, 1, u',');
      if (type == u'm') text.insert(sign, 1, u'$');
      return text;
    }
  }
}

std::u16string TFormatter::Convert(char16_t type, const TFormatArg& arg, int64_t precision) const {
  switch (type) {
    case u'd':
    case u'u':
    case u'x': {
      bool negative = false;
      uint64_t magnitude = 0;
      if (type == u'd') {
        negative = arg.integer < 0;
        // Negating in unsigned arithmetic also works for the lowest int64_t, whose magnitude
        // 9223372036854775808 has no signed counterpart.
        magnitude =
            negative ? 0 - static_cast<uint64_t>(arg.integer) : static_cast<uint64_t>(arg.integer);
      } else if (arg.kind == K::Integer) {
        // Cut to 32 bits so that an Integer -1 prints as FFFFFFFF with x; an Int64 -1 prints
        // sixteen F digits.
        magnitude = static_cast<uint32_t>(arg.integer);
      } else {
        magnitude = static_cast<uint64_t>(arg.integer);
      }
      std::u16string digits = Digits(magnitude, type == u'x' ? 16 : 10);
      // Precision is a minimum digit count that leaves out the sign: "%.3d" turns -7 into "-007".
      // Above 16 it has no effect.
      if (precision >= 0 && precision <= 16 && digits.size() < static_cast<size_t>(precision)) {
        digits.insert(0, static_cast<size_t>(precision) - digits.size(), u'0');
      }
      return negative ? u"-" + digits : digits;
    }
    case u'p': {
      const auto address = reinterpret_cast<uintptr_t>(arg.pointer);
      std::u16string digits = Digits(address, 16);
      digits.insert(0, sizeof(void*) * 2 - digits.size(), u'0');
      return digits;
    }
    case u's': {
      std::u16string text;
      switch (arg.kind) {
        case K::Boolean:
          text = arg.integer ? u"True" : u"False";
          break;
        case K::Char: {
          const char byte = static_cast<char>(arg.integer);
          text = CodePageToWide(SystemAnsiCodePage(), std::string_view(&byte, 1));
          break;
        }
        case K::WideChar:
          text = std::u16string(1, static_cast<char16_t>(arg.integer));
          break;
        case K::NarrowString:
        case K::PChar:
          text = CodePageToWide(SystemAnsiCodePage(), arg.narrow);
          break;
        default:
          text = std::u16string(arg.wide);
          break;
      }
      // For s, precision is a maximum length in UTF-16 code units. It applies to Boolean texts
      // too, so "%.1s" gives "T" or "F".
      if (precision >= 0 && text.size() > static_cast<size_t>(precision)) {
        text.resize(static_cast<size_t>(precision));
      }
      return text;
    }
    default:
      return FloatText(type, arg.real, precision);
  }
}

std::u16string TFormatter::Run() {
  while (!AtEnd()) {
    const size_t percent = format_.find(u'%', pos_);
    if (percent == std::u16string_view::npos) {
      out_ += format_.substr(pos_);
      break;
    }
    out_ += format_.substr(pos_, percent - pos_);
    // Handled before Specifier, so "%%" uses up no argument.
    if (percent + 1 < format_.size() && format_[percent + 1] == u'%') {
      out_ += u'%';
      pos_ = percent + 2;
      continue;
    }
    // An unfinished specifier can only be the last thing in the format, so the text gathered so
    // far is the result.
    if (!Specifier(percent)) break;
  }
  return std::move(out_);
}

}  // namespace

// message_ is declared before utf8_, so it is already filled when ToUtf8 reads it; swapping the
// two members would break this.
EConvertError::EConvertError(std::u16string message)
    : message_(std::move(message)), utf8_(ToUtf8(message_)) {}

std::u16string_view FormatArgKindName(TFormatArgKind kind) {
  const auto index = static_cast<size_t>(kind);
  return index < kKindNames.size() ? kKindNames[index] : std::u16string_view(u"Unknown");
}

std::u16string FormatW(std::u16string_view format, std::initializer_list<TFormatArg> args) {
  return TFormatter(format, args).Run();
}

}  // namespace trelvan
