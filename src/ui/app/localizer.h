#pragma once

#include <QObject>
#include <filesystem>

#include "loc/language_list.h"
#include "loc/message_table.h"

namespace trelvan::ui {

/// The program's interface languages and the current one. While it lives, the core's message
/// lookup and every linked text of the window read the current language.
class TLocalizer final : public QObject {
  Q_OBJECT

 public:
  explicit TLocalizer(QObject* parent = nullptr);
  ~TLocalizer() override;

  /// Lists the language files of `folder` in place of the languages known so far; the current
  /// language is dropped, so every text reads English until one is chosen.
  void LoadLanguages(const std::filesystem::path& folder);
  const TLanguageList& Languages() const { return languages_; }
  int LanguageIndex() const { return languages_.LanguageIndex(); }

  /// Makes language `index` current and sets every linked text again. A file that cannot be
  /// read is reported and leaves the English texts. Choosing the current language does nothing.
  void SetLanguageIndex(int index);

 signals:
  /// After every change of the language, once the linked texts are set.
  void languageChanged();

 private:
  TLanguageList languages_;
  TLanguageLookup previousLookup_;
};

}  // namespace trelvan::ui
