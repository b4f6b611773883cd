#include "ui/support/command_icons.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace trelvan::ui {
namespace {

using C = TCommand;

QIcon Standard(QStyle::StandardPixmap pixmap) {
  return QApplication::style()->standardIcon(pixmap);
}

// A badge with a short symbol, for commands that have no stock icon.
QIcon Badge(const QString& symbol, const QColor& color) {
  QIcon icon;
  for (const int size : {16, 24, 32}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(color.darker(140));
    painter.setBrush(color);
    painter.drawRoundedRect(QRectF(0.5, 0.5, size - 1.0, size - 1.0), size / 5.0, size / 5.0);
    QFont font = QApplication::font();
    font.setBold(true);
    font.setPixelSize(symbol.size() > 1 ? size * 9 / 20 : size * 11 / 16);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, symbol);
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

const QColor kBlue(52, 101, 164);
const QColor kGreen(78, 154, 6);
const QColor kRed(204, 0, 0);
const QColor kOrange(206, 92, 0);
const QColor kPurple(117, 80, 123);
const QColor kGray(85, 87, 83);

}  // namespace

QIcon CommandIcon(TCommand command) {
  switch (command) {
    case C::MenuFileNew:
      return Standard(QStyle::SP_FileIcon);
    case C::MenuFileOpen:
      return Standard(QStyle::SP_DialogOpenButton);
    case C::MenuFileSave:
      return Standard(QStyle::SP_DialogSaveButton);
    case C::MenuFileSaveAs:
      return Badge(QStringLiteral("S…"), kBlue);
    case C::MenuFileSaveAll:
      return Badge(QStringLiteral("S*"), kBlue);
    case C::MenuProjectTableAdd:
      return Badge(QStringLiteral("T+"), kPurple);
    case C::MenuProjectGroupAdd:
      return Badge(QStringLiteral("G+"), kGreen);
    case C::MenuProjectItemAdd:
      return Badge(QStringLiteral("+"), kGreen);
    case C::MenuProjectPointersAdd:
      return Badge(QStringLiteral("P+"), kOrange);
    case C::MenuProjectItemsAddFromFile:
      return Badge(QStringLiteral("F+"), kGreen);
    case C::MenuProjectItemUp:
      return Standard(QStyle::SP_ArrowUp);
    case C::MenuProjectItemDown:
      return Standard(QStyle::SP_ArrowDown);
    case C::MenuProjectItemRemove:
      return Badge(QStringLiteral("×"), kRed);
    case C::MenuEditLoad:
      return Badge(QStringLiteral("⇩"), kBlue);
    case C::MenuEditSave:
      return Badge(QStringLiteral("⇧"), kBlue);
    case C::MenuProjectGroupTextReload:
      return Standard(QStyle::SP_BrowserReload);
    case C::MenuProjectGroupTextReset:
      return Badge(QStringLiteral("↺"), kOrange);
    case C::MenuEditUndo:
      return Badge(QStringLiteral("↶"), kGray);
    case C::MenuEditRedo:
      return Badge(QStringLiteral("↷"), kGray);
    case C::MenuEditCut:
      return Badge(QStringLiteral("✂"), kGray);
    case C::MenuEditCopy:
      return Badge(QStringLiteral("⧉"), kGray);
    case C::MenuEditPaste:
      return Badge(QStringLiteral("P"), kGray);
    case C::MenuEditClear:
      return Standard(QStyle::SP_DialogResetButton);
    case C::MenuProjectGroupTextInsert:
      return Badge(QStringLiteral("▶"), kRed);
    case C::MenuProjectTextInsert:
      return Badge(QStringLiteral("▶▶"), kRed);
    case C::MenuProjectRunRom1:
      return Badge(QStringLiteral("R1"), kGreen);
    case C::MenuProjectRunRom2:
      return Badge(QStringLiteral("R2"), kGreen);
    case C::MenuHelpAbout:
      return Standard(QStyle::SP_MessageBoxInformation);
    default:
      return {};
  }
}

}  // namespace trelvan::ui
