#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "common/sentences.h"

namespace trelvan::bench {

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
