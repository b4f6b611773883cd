#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace trelvan::bench {

/// The language of a script's words: Japanese joins its words with particles, not spaces.
enum class TScriptLanguage : uint8_t { English, Russian, Japanese };

/// Sentences of common words, so that many strings share every gram; about a tenth are
/// repeats or pieces of earlier ones. UTF-8. The same n and language give the same strings.
class Sentences final {
 public:
  explicit Sentences(int32_t n, TScriptLanguage language = TScriptLanguage::English)
      : rng_(20261216u + static_cast<uint32_t>(n)), language_(language) {}

  std::string Next();

 private:
  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  std::string NewSentence();

  std::mt19937 rng_;
  TScriptLanguage language_;
  std::vector<std::string> made_;
};

}  // namespace trelvan::bench
