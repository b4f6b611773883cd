/*
 * Produces script-like text from a seeded generator. The constructor coins a vocabulary out of
 * syllable tables and weights each word by its rank; Next then draws words by those weights and
 * joins and ends them in the manner of the language, or returns an earlier line. Everything draws
 * from the one generator, so adding, dropping or moving a draw changes all the text that follows
 * for the same seed.
 */
#include "common/script_lines.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <span>

namespace trelvan::bench {
namespace {

using Syllables = std::span<const char* const>;

// Repeated entries act as weights, since Word picks by index: two empty onsets in twenty let about
// a tenth of the syllables start with their vowel. The vowel and coda tables work the same way.
constexpr const char* kEnglishOnsets[] = {"",  "",  "t", "th", "s", "st", "m", "n", "l", "r",
                                          "d", "k", "b", "br", "w", "h", "g", "f", "p", "ch"};
constexpr const char* kEnglishVowels[] = {"a", "e", "i", "o", "u", "ea", "ou", "ai", "ee", "o"};
constexpr const char* kEnglishCodas[] = {"", "", "", "n", "r", "s", "t", "ng", "nd", "ll", "ck"};

constexpr const char* kRussianOnsets[] = {"",  "",  "т", "с", "п", "в", "н", "к", "м", "д",
                                          "р", "л", "б", "г", "з", "ж", "ч", "ш", "пр", "ст"};
constexpr const char* kRussianVowels[] = {"а", "о", "е", "и", "у", "ы", "я", "ю", "ё", "о"};
constexpr const char* kRussianCodas[] = {"", "", "", "н", "р", "с", "т", "й", "л", "ть", "м"};

constexpr const char* kKana[] = {
    "か", "き", "く", "け", "こ", "さ", "し", "す", "せ", "そ", "た", "ち", "つ", "て",
    "と", "な", "に", "ぬ", "ね", "の", "は", "ひ", "ふ", "へ", "ほ", "ま", "み", "む",
    "め", "も", "や", "ゆ", "よ", "ら", "り", "る", "れ", "ろ", "わ", "ん", "い", "う"};
constexpr const char* kKatakana[] = {"ア", "イ", "ス", "ト", "ド", "ラ", "ゴ", "ン", "ー",
                                     "ル", "ム", "テ", "ク", "リ", "エ", "オ", "マ", "ジ"};
constexpr const char* kKanji[] = {"王", "剣", "盾", "城", "町", "魔", "法", "力", "光", "闇",
                                  "敵", "宿", "屋", "鍵", "扉", "勇", "者", "世", "界", "時",
                                  "間", "北", "南", "東", "西", "薬", "草", "金", "銀", "道"};
constexpr const char* kParticles[] = {"は", "を", "に", "が", "の", "で", "と", "も"};
constexpr const char* kJapaneseEnds[] = {"。", "！", "です。", "ます。", "た。", "か？"};

}  // namespace

ScriptLines::ScriptLines(TScriptLanguage language, uint32_t seed)
    : language_(language), rng_(seed) {
  std::vector<std::string> words(3000);
  for (std::string& word : words) word = Word();
  // Frequent words are short, as in every language.
  std::stable_sort(words.begin(), words.end(),
                   [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
  vocabulary_ = std::move(words);
  std::vector<double> weights(vocabulary_.size());
  // The index is the rank after the sort: weight 1/2 for the first word, 1/3 for the second, 1/10
  // for the ninth. A word coined twice keeps both entries, so its weights add up.
  for (size_t i = 0; i < weights.size(); ++i) weights[i] = 1.0 / (static_cast<double>(i) + 2.0);
  pick_ = std::discrete_distribution<size_t>(weights.begin(), weights.end());
}

std::string ScriptLines::Word() {
  const auto any = [&](Syllables from) { return std::string(from[rng_() % from.size()]); };
  std::string word;
  const size_t syllables = 1 + rng_() % 3;
  for (size_t s = 0; s < syllables; ++s) {
    switch (language_) {
      case TScriptLanguage::English:
        word += any(kEnglishOnsets) + any(kEnglishVowels) + any(kEnglishCodas);
        break;
      case TScriptLanguage::Russian:
        word += any(kRussianOnsets) + any(kRussianVowels) + any(kRussianCodas);
        break;
      case TScriptLanguage::Japanese:
        // A quarter of the characters are kanji, a third of the other three quarters katakana, so
        // again a quarter, and the remaining half kana.
        word += rng_() % 4 == 0 ? any(kKanji) : rng_() % 3 == 0 ? any(kKatakana) : any(kKana);
        break;
    }
  }
  return word;
}

std::string ScriptLines::Next() {
  // The empty test must come first: on the first call the modulo by lines_.size() would divide by
  // zero. A repeated line is not stored again, so being repeated does not raise its chances later.
  if (!lines_.empty() && rng_() % 10 == 0) return lines_[rng_() % lines_.size()];
  const bool japanese = language_ == TScriptLanguage::Japanese;
  std::string line;
  const size_t words = 2 + rng_() % 10;
  for (size_t w = 0; w < words; ++w) {
    if (w > 0) line += japanese ? kParticles[rng_() % std::size(kParticles)] : " ";
    line += vocabulary_[pick_(rng_)];
  }
  line += japanese ? kJapaneseEnds[rng_() % std::size(kJapaneseEnds)] : rng_() % 3 ? "." : "!";
  lines_.push_back(line);
  return line;
}

}  // namespace trelvan::bench
