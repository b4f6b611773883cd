/*
 * Produces all the text of the demo from fixed word lists, with no random source, so each run
 * gives the same script. DialogueLines picks a template for each line number and Fill replaces its
 * placeholders with words chosen by that same number. ToPigLatin cuts a text into runs of letters,
 * sends each through PigLatinWord and copies everything else unchanged. WrapText works on either
 * language and is applied last, since translation changes word lengths. No function keeps state
 * between calls.
 */
#include "demo_script.h"

#include <array>
#include <cctype>
#include <sstream>
#include <string_view>

namespace trelvan::demo {
namespace {

// The array sizes are deduced and Fill takes its remainders from size(), so names can be added
// freely, as long as the demo's character table can write them.
constexpr std::array kTowns = {"Ashford",  "Brindlemoor", "Coldwater", "Duskvale",
                               "Emberlea", "Frostholm",   "Greywick"};
constexpr std::array kPeople = {"Mira",        "Tobin",        "Old Garrick",    "Sister Wren",
                                "Captain Roe", "Lady Ysolde",  "Pell the smith", "Brother Anselm",
                                "Nessa",       "the ferryman", "Quill"};
constexpr std::array kPlaces = {"the Sunken Library", "the North Tower", "the Whispering Woods",
                                "the old mine",       "Lake Merrow",     "the Ember Caves",
                                "the lighthouse",     "the Hollow Road", "the Glass Marsh"};
// Serves both as the item list of the game and as the source for {i} in the dialogue, so
// reordering it changes both.
constexpr std::array kItems = {
    "Lantern",       "Iron Sword",   "Healing Herb", "Silver Key", "Old Map",  "Rope",
    "Wool Cloak",    "Smoke Bomb",   "Moon Pearl",   "Oak Shield", "Fire Oil", "Bread",
    "Compass",       "Bone Flute",   "Ember Stone",  "Tin Helmet", "Antidote", "Fishing Rod",
    "Sealed Letter", "Crystal Lens", "Hunting Bow",  "Arrows",     "Lockpick", "Star Charm"};

// Each template is filled from the tables above: {n} a person, {t} a town, {p} a place,
// {i} an item and {g} an amount of gold.
constexpr std::array kTemplates = {
    "Welcome to {t}, traveller.",
    "Have you seen {n}? They left for {p} at dawn.",
    "The {i} costs {g} gold. Will you buy it?",
    "You got the {i}!",
    "Not enough gold.",
    "{n}: We should rest in {t} before we enter {p}.",
    "The road to {p} is closed until the storm passes.",
    "{n}: Keep the {i} close. You will need it in {p}.",
    "Thank you! Come again.",
    "Nobody has come back from {p} since the lantern went out.",
    "{n}: My grandmother spoke of a light under {p}.",
    "The inn of {t} costs {g} gold a night. Stay?",
    "Your party rested and feels refreshed.",
    "{n}: I traded my {i} for a boat ride to {t}.",
    "The door is locked. It needs the {i}.",
    "Saved the game.",
    "{n}: The people of {t} fear the night now.",
    "A strange voice echoes through {p}.",
    "{n}: If you find {n2}, tell them {t} still waits.",
    "You cannot carry any more.",
    "{n}: Bring me the {i} and I will show you the way to {p}.",
    "The bridge to {t} was washed away last spring.",
    "Is this the {i} from {p}? Then the stories are true.",
    "{n} joined the party!",
};

// The line number k selects every word, each list with its own step so that the combinations vary.
// For k = 1 the template "{n}: We should rest in {t} before we enter {p}." takes person 1, town 0
// and place 5: "Tobin: We should rest in Ashford before we enter the Ember Caves."
std::string Fill(std::string_view pattern, size_t k) {
  std::string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '{') {
      out += pattern[i];
      continue;
    }
    // Each '{' in a template needs its '}', because scanning resumes from the position found here.
    const size_t close = pattern.find('}', i);
    const std::string_view key = pattern.substr(i + 1, close - i - 1);
    // {n2} is three people further on, so it never equals {n} in the same line. Towns change every
    // second line, and prices stay within 10 to 499. An unknown key adds nothing.
    if (key == "n")
      out += kPeople[k % kPeople.size()];
    else if (key == "n2")
      out += kPeople[(k + 3) % kPeople.size()];
    else if (key == "t")
      out += kTowns[(k / 2) % kTowns.size()];
    else if (key == "p")
      out += kPlaces[(k * 5) % kPlaces.size()];
    else if (key == "i")
      out += kItems[(k * 7) % kItems.size()];
    else if (key == "g")
      out += std::to_string(10 + (k * 37) % 490);
    i = close;
  }
  // A person's name may open the line: "the ferryman: ..." reads better capitalised.
  if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
  return out;
}

// 'y' counts as a consonant, so "my" has no vowel at all and becomes "myway".
bool IsVowel(char c) {
  return std::string_view("aeiouAEIOU").find(c) != std::string_view::npos;
}

// Expects a non-empty word of letters only, which ToPigLatin ensures.
std::string PigLatinWord(const std::string& word) {
  size_t split = 0;
  while (split < word.size() && !IsVowel(word[split])) {
    // "qu" moves as one sound: "quill" becomes "illquay".
    const bool qu = (word[split] == 'q' || word[split] == 'Q') && split + 1 < word.size() &&
                    (word[split + 1] == 'u' || word[split + 1] == 'U');
    split += qu ? 2 : 1;
  }
  std::string result = split == 0 || split >= word.size()
                           ? word + "way"
                           : word.substr(split) + word.substr(0, split) + "ay";
  // A single capital does not count as all capitals, so "I" becomes "Iway" and not "IWAY".
  bool allCaps = word.size() > 1;
  for (char c : word) allCaps = allCaps && std::isupper(static_cast<unsigned char>(c));
  // Lowering everything first removes the capital that moved inward: "Lantern" goes through
  // "anternLay" to "anternlay", and the step below makes it "Anternlay".
  for (char& c : result)
    c = static_cast<char>(allCaps ? std::toupper(static_cast<unsigned char>(c))
                                  : std::tolower(static_cast<unsigned char>(c)));
  if (std::isupper(static_cast<unsigned char>(word[0])))
    result[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(result[0])));
  return result;
}

}  // namespace

std::vector<std::string> DialogueLines() {
  // The generator's pointer area has room for 384 entries.
  constexpr size_t kLineCount = 320;
  std::vector<std::string> lines;
  lines.reserve(kLineCount);
  // The stride of 5 shares no factor with the 24 templates, so each run of 24 lines uses every
  // template once. A template count divisible by 5 would leave most of them unused.
  for (size_t k = 0; k < kLineCount; ++k) {
    // Walk the templates with a stride, so neighbouring lines differ and repeats are spread.
    lines.push_back(Fill(kTemplates[(k * 5) % kTemplates.size()], k));
  }
  return lines;
}

std::vector<std::string> ItemNames() {
  // The braces hold an iterator pair, not two names; each entry is converted to a std::string.
  return {kItems.begin(), kItems.end()};
}

std::string ToPigLatin(const std::string& text) {
  std::string out;
  std::string word;
  for (char c : text) {
    if (std::isalpha(static_cast<unsigned char>(c))) {
      word += c;
      continue;
    }
    if (!word.empty()) out += PigLatinWord(word);
    word.clear();
    out += c;
  }
  // Text that ends in a letter, such as "Wool Cloak", still has its last word pending here; the
  // result is "Oolway Oakclay".
  if (!word.empty()) out += PigLatinWord(word);
  return out;
}

std::string WrapText(const std::string& text, size_t width) {
  std::istringstream words(text);
  std::string out;
  std::string word;
  size_t column = 0;
  while (words >> word) {
    // The 1 is the space before the word. At width 28, "Welcome to Ashford," fills 19 columns and
    // "traveller." would make it 30, so it moves down. Testing the column first keeps an overlong
    // word from leaving an empty line before it.
    if (column > 0 && column + 1 + word.size() > width) {
      out += '\n';
      column = 0;
    } else if (column > 0) {
      out += ' ';
      ++column;
    }
    out += word;
    column += word.size();
  }
  return out;
}

}  // namespace trelvan::demo
