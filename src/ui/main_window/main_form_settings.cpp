// The window's settings file: the text font and colour, the encoding option, recent files.
#include <QAction>
#include <QFont>
#include <QFontInfo>
#include <QListView>
#include <QPlainTextEdit>

#include "ui/main_window/main_actions.h"
#include "ui/main_window/main_form.h"
#include "ui/support/qt_text.h"
#include "ui/widgets/translate_memo.h"

namespace trelvan::ui {

void TMainForm::RestoreSettings() {
  settings_ = ReadWindowSettings(settingsFile_);

  QFont font(ToQString(settings_.fontName));
  if (settings_.fontHeight < 0) font.setPixelSize(-settings_.fontHeight);
  font.setPointSize(settings_.fontSize);  // the size in points decides
  if (settings_.fontPitch == 2) font.setFixedPitch(true);
  if (settings_.fontPitch == 2) font.setStyleHint(QFont::TypeWriter);
  font.setBold((settings_.fontStyle & 1) != 0);
  font.setItalic((settings_.fontStyle & 2) != 0);
  font.setUnderline((settings_.fontStyle & 4) != 0);
  font.setStrikeOut((settings_.fontStyle & 8) != 0);
  const int32_t bgr = settings_.fontColor;
  ApplyTextFont(font, QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF));

  actions_->Action(TCommand::MenuOptionsFewestBytes)->setChecked(settings_.fewestBytes);
  recentFiles_.Load(settings_.recentFiles);
  UpdateRecentFileItems();
}

void TMainForm::StoreSettings() {
  const QFont font = originalMemo_->font();
  settings_.fontName = FromQString(font.family());
  settings_.fontHeight = font.pixelSize() > 0 ? -font.pixelSize() : -QFontInfo(font).pixelSize();
  settings_.fontSize = font.pointSize() > 0 ? font.pointSize() : settings_.fontSize;
  const QColor color = originalMemo_->palette().color(QPalette::Text);
  settings_.fontColor = color.red() | (color.green() << 8) | (color.blue() << 16);
  settings_.fontPitch = font.fixedPitch() ? 2 : 0;
  settings_.fontStyle = (font.bold() ? 1 : 0) | (font.italic() ? 2 : 0) |
                        (font.underline() ? 4 : 0) | (font.strikeOut() ? 8 : 0);
  settings_.recentFiles = recentFiles_.Stored();
  // A settings file that cannot be written costs the user nothing but the layout.
  (void)WriteWindowSettings(settingsFile_, settings_);
}

void TMainForm::ApplyTextFont(const QFont& font, const QColor& color) {
  for (QWidget* widget :
       {static_cast<QWidget*>(originalMemo_), static_cast<QWidget*>(translateMemo_),
        static_cast<QWidget*>(stringList_)}) {
    widget->setFont(font);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
  }
}

}  // namespace trelvan::ui
