/*
 * Stands in for the user when files are missing: the overrides record their arguments in call
 * order, and the two that return something give the reply the test has set beforehand. The reply
 * stays the same until the test changes it.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "project/load_hooks.h"

namespace trelvan::test {

/// Answers the questions about missing files from a script and records them.
class ScriptedResolver final : public TFileNameResolver {
 public:
  void SetFileFilter(const std::u16string& filter) override { filters.push_back(filter); }
  bool AskForReplacement(const std::u16string& text, bool required) override {
    questions.push_back(text);
    requiredFlags.push_back(required);
    return answer;
  }
  std::optional<std::u16string> ChooseFile(const std::u16string& initialPath) override {
    dialogStarts.push_back(initialPath);
    return chosen;
  }

  // Unless a test sets them, questions are answered with no and no file is chosen.
  bool answer = false;
  std::optional<std::u16string> chosen;
  std::vector<std::u16string> filters;
  std::vector<std::u16string> questions;
  std::vector<bool> requiredFlags;
  std::vector<std::u16string> dialogStarts;
};

}  // namespace trelvan::test
