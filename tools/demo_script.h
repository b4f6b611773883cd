#pragma once

#include <string>
#include <vector>

namespace trelvan::demo {

/// The English dialogue of the demo game, a few hundred lines (some repeated, as real scripts
/// repeat "Not enough gold."). Plain ASCII without line breaks.
std::vector<std::string> DialogueLines();

/// The names of the demo game's items, one each.
std::vector<std::string> ItemNames();

/// `text` in the demo's made-up target language (pig latin): each word's leading consonants
/// move behind it followed by "ay" ("way" after a vowel), keeping the word's capitals.
std::string ToPigLatin(const std::string& text);

/// Breaks `text` into lines of at most `width` characters at spaces; a longer word stays whole.
/// The lines are joined with '\n'.
std::string WrapText(const std::string& text, size_t width);

}  // namespace trelvan::demo
