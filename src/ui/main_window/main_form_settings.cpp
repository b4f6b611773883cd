// The window's settings file: the text font and colour, the encoding option, recent files,
// the window's size and its splitters.
#include <QAction>
#include <QFont>
#include <QFontInfo>
#include <QListView>
#include <QPlainTextEdit>
#include <QSplitter>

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

  const auto window = settings_.layout.find(u"Window");
  if (window != settings_.layout.end() && window->second.size() == 2)
    resize(window->second[0], window->second[1]);
}

std::vector<std::pair<std::u16string, QSplitter*>> TMainForm::RememberedSplitters() const {
  // Not the original and translation panes: they always share their width evenly.
  return {{u"MainSplitter", mainSplitter_},
          {u"ProjectSplitter", leftSplitter_},
          {u"TreeSplitter", gridSplitter_},
          {u"TextSplitter", textSplitter_},
          {u"MessageSplitter", messageSplitter_}};
}

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (layoutShown_) return;
  layoutShown_ = true;
  // Only now do the splitters have their final size; sizes set earlier would be rescaled.
  for (const auto& [name, splitter] : RememberedSplitters()) {
    const auto sizes = settings_.layout.find(name);
    if (sizes == settings_.layout.end() || std::ssize(sizes->second) != splitter->count()) continue;
    splitter->setSizes(QList<int>(sizes->second.begin(), sizes->second.end()));
  }
  EvenPanes();
}

void TMainForm::EvenPanes() {
  const int paneWidth = paneSplitter_->width() / 2;
  paneSplitter_->setSizes({paneWidth, paneSplitter_->width() - paneWidth});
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
  const QSize size = isMaximized() || isFullScreen() ? normalGeometry().size() : this->size();
  settings_.layout[u"Window"] = {size.width(), size.height()};
  // A window never shown has no sizes of its own yet; the stored ones stay.
  if (layoutShown_) {
    for (const auto& [name, splitter] : RememberedSplitters()) {
      const QList<int> sizes = splitter->sizes();
      settings_.layout[name] = std::vector<int32_t>(sizes.begin(), sizes.end());
    }
  }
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
