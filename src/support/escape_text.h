#pragma once

#include <string>
#include <string_view>

namespace trelvan {

/// The one-line form in which table texts are shown and stored: tab as \t, every line break
/// (CR, LF, CR LF or LF CR) as one \n, a double quote as \", a backslash as \\, and every other
/// code unit below 32 as \[XXXX] with four upper-case hexadecimal digits. The code unit 0 is
/// written as \[0000] as well, so nothing after it is lost.
std::u16string EscapeText(std::u16string_view text);

/// Reads the escaped form: \n gives CR LF, \r nothing, \t a tab, \[ with up to four
/// hexadecimal digits and ] the code unit they give (none: 0); a \[ that is not closed that
/// way gives "[" and reading goes on behind it, unless its digits reach the end of the text,
/// where reading stops. A backslash before any other character gives that character; a lone
/// backslash at the very end is kept.
std::u16string UnescapeText(std::u16string_view text);

}  // namespace trelvan
