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
