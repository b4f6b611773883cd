#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

namespace trelvan {

/// Raised by FormatW on a bad format text or an argument that does not fit it.
class EConvertError final : public std::exception {
 public:
  explicit EConvertError(std::u16string message);
  const std::u16string& Message() const { return message_; }
  /// The message in UTF-8.
  const char* what() const noexcept override { return utf8_.c_str(); }

 private:
  std::u16string message_;
  std::string utf8_;
};

/// The kinds of value a format argument can carry. The names returned by FormatArgKindName are
/// the ones the error texts quote. Currency, short string, object, class, interface and variant
/// have no constructor here; they exist so the error texts list every kind a letter accepts.
enum class TFormatArgKind : uint8_t {
  Integer,  // 32-bit signed
  Int64,    // 64-bit signed
  Boolean,
  Char,      // one narrow (system ANSI code page) character
  WideChar,  // one UTF-16 code unit
  Float,
  Currency,
  NarrowString,  // std::string, system ANSI code page
  WideString,    // std::u16string
  PChar,         // zero-terminated narrow string
  PWideChar,     // zero-terminated wide string
  ShortString,
  Pointer,
  Object,
  Class,
  Interface,
  Variant,
};

std::u16string_view FormatArgKindName(TFormatArgKind kind);

/// One tagged argument of FormatW. It only refers to the strings it was made from, so it is
/// meant to live inside the argument list of one call, as in FormatW(fmt, {name, 12}).
///
/// Integers: signed types up to 32 bits and unsigned types below 32 bits are Integer; int64_t
/// is Int64; uint32_t and uint64_t are Int64 as well (uint64_t by its two's complement), so an
/// unsigned 32-bit value prints as itself with %d.
struct TFormatArg {
  TFormatArgKind kind = TFormatArgKind::Integer;
  int64_t integer = 0;  // Integer, Int64, Boolean (0/1), Char (the byte), WideChar
  double real = 0;
  const void* pointer = nullptr;
  std::string_view narrow;   // NarrowString, PChar
  std::u16string_view wide;  // WideString, PWideChar

  template <typename T>
  requires std::is_arithmetic_v<T> TFormatArg(T value) {  // NOLINT(google-explicit-constructor)
    if constexpr (std::is_same_v<T, bool>) {
      kind = TFormatArgKind::Boolean;
      integer = value ? 1 : 0;
    } else if constexpr (std::is_same_v<T, char> || std::is_same_v<T, signed char> ||
                         std::is_same_v<T, unsigned char> || std::is_same_v<T, char8_t>) {
      kind = TFormatArgKind::Char;
      integer = static_cast<unsigned char>(value);
    } else if constexpr (std::is_same_v<T, char16_t>) {
      kind = TFormatArgKind::WideChar;
      integer = static_cast<char16_t>(value);
    } else if constexpr (std::is_floating_point_v<T>) {
      kind = TFormatArgKind::Float;
      real = static_cast<double>(value);
    } else if constexpr (std::is_signed_v<T> ? sizeof(T) <= 4 : sizeof(T) < 4) {
      kind = TFormatArgKind::Integer;
      integer = static_cast<int32_t>(value);
    } else {
      kind = TFormatArgKind::Int64;
      integer = static_cast<int64_t>(value);
    }
  }

  template <typename T>
  requires std::is_enum_v<T> TFormatArg(T value)  // NOLINT(google-explicit-constructor)
      : TFormatArg(static_cast<std::underlying_type_t<T>>(value)) {}

  TFormatArg(const char* text)  // NOLINT(google-explicit-constructor)
      : kind(TFormatArgKind::PChar), pointer(text), narrow(text ? text : "") {}
  TFormatArg(const char16_t* text)  // NOLINT(google-explicit-constructor)
      : kind(TFormatArgKind::PWideChar), pointer(text), wide(text ? text : u"") {}
  TFormatArg(const std::string& text)  // NOLINT(google-explicit-constructor)
      : kind(TFormatArgKind::NarrowString), narrow(text) {}
  TFormatArg(std::string_view text)  // NOLINT(google-explicit-constructor)
      : kind(TFormatArgKind::NarrowString), narrow(text) {}
  TFormatArg(const std::u16string& text)  // NOLINT(google-explicit-constructor)
      : kind(TFormatArgKind::WideString), wide(text) {}
  TFormatArg(std::u16string_view text)  // NOLINT(google-explicit-constructor)
      : kind(TFormatArgKind::WideString), wide(text) {}
  TFormatArg(const void* address)  // NOLINT(google-explicit-constructor)
      : kind(TFormatArgKind::Pointer), pointer(address) {}
  TFormatArg(std::nullptr_t)  // NOLINT(google-explicit-constructor)
      : kind(TFormatArgKind::Pointer) {}
};

/// Formats `format` with `args`. A format specifier is
///   % [index:] [-] [width] [.precision] type
/// with index, width and precision as decimal digits or "*" (taken from the next argument),
/// and type one of d u x e f g n m p s in either case; "%%" gives one percent sign.
/// A format that ends inside a format specifier drops it. Raises EConvertError on a character
/// that cannot stand in a format specifier, a missing argument or an argument of the wrong kind;
/// it never reads past the argument list. Widths are capped at kMaxFormatWidth so that a
/// hostile translated text cannot ask for gigabytes of blanks.
///
/// e, f, g, n, m: e is d.dddE+dd with `precision` digits after the point (default 6); f is fixed
/// with `precision` decimals (default 2); g is the shorter of both with `precision` significant
/// digits (default 15, trailing zeros dropped); n is f with "," between thousands; m is n with a
/// leading "$". They do not depend on the C locale. p writes the address as upper-case
/// hexadecimal with two digits per byte of a pointer.
std::u16string FormatW(std::u16string_view format, std::initializer_list<TFormatArg> args = {});

inline constexpr int32_t kMaxFormatWidth = 65536;

}  // namespace trelvan
