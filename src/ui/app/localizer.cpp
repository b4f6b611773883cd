#include "ui/app/localizer.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include "support/sinks.h"
#include "ui/support/linked_texts.h"

namespace trelvan::ui {
namespace {

void ReportUnusableFile(TLanguageLoad result, const TLanguageListItem& language) {
  const std::u16string fileName = language.FileName().u16string();
  switch (result) {
    case TLanguageLoad::Loaded:
      return;
    case TLanguageLoad::NoFile:
      ReportMessage(mkError, u"", -1, true, FormatMessageText(msg::FileNotFound, {fileName}));
      return;
    case TLanguageLoad::TooLarge:
      ReportMessage(mkError, u"", -1, true,
                    FormatLanguageText(u"LanguageFileTooLarge",
                                       u"Language file '%s' is too large to be a language file; "
                                       u"the English texts are shown.",
                                       {fileName}));
      return;
    case TLanguageLoad::Damaged:
      ReportMessage(mkError, u"", -1, true,
                    FormatLanguageText(u"LanguageFileDamaged",
                                       u"Language file '%s' is damaged or in an unknown encoding; "
                                       u"the English texts are shown.",
                                       {fileName}));
      return;
  }
}

}  // namespace

TLocalizer::TLocalizer(QObject* parent) : QObject(parent) {
  previousLookup_ =
      SetLanguageLookup([this](std::u16string_view key) { return languages_.Lookup(key); });
}

TLocalizer::~TLocalizer() {
  SetLanguageLookup(std::move(previousLookup_));
}

void TLocalizer::LoadLanguages(const std::filesystem::path& folder) {
  languages_ = TLanguageList();
  languages_.AddLanguageFolder(folder);
  RetranslateLinkedTexts();
}

void TLocalizer::SetLanguageIndex(int index) {
  if (index == languages_.LanguageIndex()) return;
  const TLanguageLoad result = languages_.SetLanguageIndex(index);
  // Installed again, so that the new language reports its own unfit texts once more.
  SetLanguageLookup([this](std::u16string_view key) { return languages_.Lookup(key); });
  // Windows with texts built from the language (descriptions, counts) set them again. Qt's own
  // widgets reset their stock texts on this event, so the linked texts come after it.
  for (QWidget* window : QApplication::topLevelWidgets()) {
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(window, &change);
  }
  RetranslateLinkedTexts();
  // Reported after the texts are set, so the report reads in the language it is about.
  if (const TLanguageListItem* language = languages_.Current())
    ReportUnusableFile(result, *language);
  emit languageChanged();
}

}  // namespace trelvan::ui
