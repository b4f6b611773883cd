#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace trelvan::bench {

/// Sentences of common words, so that many strings share every gram; about a tenth are
/// repeats or pieces of earlier ones. The same n gives the same strings.
class Sentences final {
 public:
  explicit Sentences(int32_t n) : rng_(20261216u + static_cast<uint32_t>(n)) {}

  std::string Next();

 private:
  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

  std::mt19937 rng_;
  std::vector<std::string> made_;
};

}  // namespace trelvan::bench

namespace trelvan::bench {

/// The language of a script's words: Japanese joins its words with particles, not spaces.
enum class TScriptLanguage : uint8_t { English, Russian, Japanese };

/// Lines of a game script: words built from the language's syllables, a few thousand of them
/// with Zipf's spread (the short ones the most frequent), and about a tenth of the lines said
/// again whole, as scripts repeat "Not enough gold.". UTF-8; the same seed gives the same lines.
class ScriptLines final {
 public:
  ScriptLines(TScriptLanguage language, uint32_t seed);

  std::string Next();

 private:
  std::string Word();

  TScriptLanguage language_;
  std::mt19937 rng_;
  std::vector<std::string> vocabulary_;
  std::discrete_distribution<size_t> pick_;
  std::vector<std::string> lines_;
};

}  // namespace trelvan::bench
