#include "common/sentences.h"

#include <iterator>

namespace trelvan::bench {

std::string Sentences::Next() {
  std::string text;
  if (!made_.empty() && Uniform(0, 9) == 0) {
    const std::string& from = made_[Uniform(0, static_cast<int>(made_.size()) - 1)];
    const int length = Uniform(1, static_cast<int>(from.size()));
    text = from.substr(Uniform(0, static_cast<int>(from.size()) - length), length);
  } else {
    static const char* const kWords[] = {
        "the",   "king",   "sword", "shield", "potion", "castle", "dragon", "gold",
        "you",   "have",   "found", "a",      "of",     "and",    "to",     "is",
        "in",    "it",     "magic", "power",  "north",  "south",  "east",   "west",
        "door",  "key",    "open",  "hero",   "time",   "world",  "dark",   "light",
        "lord",  "queen",  "town",  "inn",    "rest",   "buy",    "sell",   "item",
        "armor", "helmet", "ring",  "herb",   "elixir", "enemy",  "wins",   "loses",
        "level", "up",     "HP",    "MP",     "EXP",    "takes",  "damage"};
    const int words = Uniform(2, 9);
    for (int w = 0; w < words; ++w) {
      if (w) text += ' ';
      text += kWords[Uniform(0, std::size(kWords) - 1)];
    }
    text += Uniform(0, 1) ? "." : "!";
  }
  if (made_.size() < 4096) made_.push_back(text);
  return text;
}

}  // namespace trelvan::bench
