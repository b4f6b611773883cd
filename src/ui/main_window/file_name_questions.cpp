/*
 * Passes the questions to modal dialogs and converts text between UTF-16 strings and QString; a
 * filter has to be set before ChooseFile for the dialog to use it.
 */
#include "ui/main_window/file_name_questions.h"

#include "ui/support/file_dialogs.h"
#include "ui/support/message_box.h"
#include "ui/support/qt_text.h"

namespace trelvan::ui {

void TWindowFileNameQuestions::SetFileFilter(const std::u16string& filter) {
  filter_ = ToQString(filter);
}

bool TWindowFileNameQuestions::AskForReplacement(const std::u16string& text, bool required) {
  const int32_t answer = required ? LocMessageDlg(ToQString(text), mtWarning, kButtonsOKCancel)
                                  : LocMessageDlg(ToQString(text), mtConfirmation, kButtonsYesNo);
  // OK comes from the required box and Yes from the optional one; Cancel or No gives false.
  return answer == mrOk || answer == mrYes;
}

std::optional<std::u16string> TWindowFileNameQuestions::ChooseFile(
    const std::u16string& initialPath) {
  const QString chosen = dialogs_.OpenFileName(TFileKind::Rom, {}, filter_, ToQString(initialPath));
  if (chosen.isEmpty()) return std::nullopt;
  return FromQString(chosen);
}

}  // namespace trelvan::ui
