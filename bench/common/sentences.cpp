/*
 * Builds sentences by drawing words evenly from a fixed list for the language. Next either asks
 * NewSentence for a fresh one or cuts a piece out of a text it returned before, and stores the
 * result in made_ as material for later cuts. Pieces are stored too, so a piece can be cut from a
 * piece.
 */
#include "common/sentences.h"

#include <iterator>
#include <span>

namespace trelvan::bench {
namespace {

constexpr const char* kEnglish[] = {
    "the",   "king",   "sword", "shield", "potion", "castle", "dragon", "gold",
    "you",   "have",   "found", "a",      "of",     "and",    "to",     "is",
    "in",    "it",     "magic", "power",  "north",  "south",  "east",   "west",
    "door",  "key",    "open",  "hero",   "time",   "world",  "dark",   "light",
    "lord",  "queen",  "town",  "inn",    "rest",   "buy",    "sell",   "item",
    "armor", "helmet", "ring",  "herb",   "elixir", "enemy",  "wins",   "loses",
    "level", "up",     "HP",    "MP",     "EXP",    "takes",  "damage"};

constexpr const char* kRussian[] = {
    "король",  "меч",      "щит",     "зелье",  "замок",     "дракон",      "золото",
    "ты",      "нашёл",    "и",       "в",      "на",        "это",         "магия",
    "сила",    "север",    "юг",      "восток", "запад",     "дверь",       "ключ",
    "открыть", "герой",    "время",   "мир",    "тьма",      "свет",        "лорд",
    "королева", "город",   "трактир", "отдых",  "купить",    "продать",     "предмет",
    "броня",   "шлем",     "кольцо",  "трава",  "эликсир",   "враг",        "побеждает",
    "проигрывает", "уровень", "получает", "урон", "опыт",    "здоровье",    "мана"};

constexpr const char* kJapanese[] = {
    "王様",   "剣",     "盾",       "薬草",     "城",       "ドラゴン", "ゴールド",
    "あなた", "見つけた", "魔法",   "力",       "北",       "南",       "東",
    "西",     "扉",     "鍵",       "開けた",   "勇者",     "時間",     "世界",
    "闇",     "光",     "女王",     "町",       "宿屋",     "休む",     "買う",
    "売る",   "アイテム", "鎧",     "兜",       "指輪",     "エリクサー", "敵",
    "勝った", "負けた", "レベル",   "上がった", "ダメージ", "受けた",   "経験値"};

// Japanese words are joined by particles instead of spaces.
constexpr const char* kParticles[] = {"は", "を", "に", "が", "の", "で", "と"};

}  // namespace

std::string Sentences::NewSentence() {
  const bool japanese = language_ == TScriptLanguage::Japanese;
  // The word tables differ in length, so each is turned into a span to give the conditional one
  // common type.
  const std::span<const char* const> words =
      language_ == TScriptLanguage::Russian ? std::span<const char* const>(kRussian)
      : japanese                            ? std::span<const char* const>(kJapanese)
                                            : std::span<const char* const>(kEnglish);
  std::string text;
  const int count = Uniform(2, 9);
  for (int w = 0; w < count; ++w) {
    // Uniform includes both bounds, hence the minus one.
    if (w && japanese) text += kParticles[Uniform(0, std::size(kParticles) - 1)];
    if (w && !japanese) text += ' ';
    text += words[static_cast<size_t>(Uniform(0, static_cast<int>(words.size()) - 1))];
  }
  if (japanese) return text + (Uniform(0, 1) ? "。" : "！");
  return text + (Uniform(0, 1) ? "." : "!");
}

std::string Sentences::Next() {
  std::string text;
  if (!made_.empty() && Uniform(0, 9) == 0) {
    // A piece of an earlier sentence, cut on a byte that starts a UTF-8 character.
    const std::string& from = made_[Uniform(0, static_cast<int>(made_.size()) - 1)];
    // The stored text is never empty: a sentence has at least two words and an end mark, and a
    // piece keeps at least one byte. A length equal to the full size forces start to 0, which
    // repeats the text whole.
    const int length = Uniform(1, static_cast<int>(from.size()));
    size_t start = static_cast<size_t>(Uniform(0, static_cast<int>(from.size()) - length));
    // Both ends move outwards to character starts, so a piece can grow but never becomes empty. In
    // text beginning with "король", start 3 and length 4 give end 7; start falls back to 2, end
    // goes on to 8, and the piece is "оро".
    size_t end = start + static_cast<size_t>(length);
    while (start > 0 && (static_cast<unsigned char>(from[start]) & 0xC0) == 0x80) --start;
    while (end < from.size() && (static_cast<unsigned char>(from[end]) & 0xC0) == 0x80) ++end;
    text = from.substr(start, end - start);
  } else {
    text = NewSentence();
  }
  // The cap bounds memory. Once 4096 texts are stored, later pieces come from those first ones
  // alone.
  if (made_.size() < 4096) made_.push_back(text);
  return text;
}

}  // namespace trelvan::bench
