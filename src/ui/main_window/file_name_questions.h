#pragma once

#include <QString>

#include "project/load_hooks.h"

namespace trelvan::ui {

class TFileDialogs;

/// Answers the questions of a project load about missing files with the window's boxes and its
/// ROM open dialog.
class TWindowFileNameQuestions final : public TFileNameResolver {
 public:
  explicit TWindowFileNameQuestions(TFileDialogs& dialogs) : dialogs_(dialogs) {}

  void SetFileFilter(const std::u16string& filter) override;
  bool AskForReplacement(const std::u16string& text, bool required) override;
  std::optional<std::u16string> ChooseFile(const std::u16string& initialPath) override;

 private:
  TFileDialogs& dialogs_;
  QString filter_;
};

}  // namespace trelvan::ui
