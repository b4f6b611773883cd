/*
 * Builds the whole box in the constructor: an icon on the left, name, version, date and
 * description to its right, and an OK button below. Texts linked with LocText follow a change of
 * language, while the version line and the date are formatted once and stay as they are.
 */
#include "ui/dialogs/about_dialog.h"

#include <QApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStyle>

#include "loc/message_table.h"
#include "support/format.h"
#include "support/utf.h"
#include "ui/support/linked_texts.h"
#include "ui/support/qt_text.h"
#include "version.h"

namespace trelvan::ui {

TAboutDialog::TAboutDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AboutBox"));
  LocText(this, u"AboutBoxTitle", u"About Trelvan 7");
  auto* layout = new QGridLayout(this);
  // The dialog keeps to the size its layout asks for, so it adapts when a linked text gets longer,
  // and the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->setHorizontalSpacing(16);

  auto* icon = new QLabel(this);
  // The style's computer icon stands in when the application has no window icon.
  const QIcon programIcon = QApplication::windowIcon().isNull()
                                ? style()->standardIcon(QStyle::SP_ComputerIcon)
                                : QApplication::windowIcon();
  icon->setPixmap(programIcon.pixmap(48, 48));
  // Spans rows 0 to 3, beside the four text rows; the buttons take row 4 across both columns.
  layout->addWidget(icon, 0, 0, 4, 1, Qt::AlignTop);

  auto* product = new QLabel(QStringLiteral("Trelvan 7"), this);
  QFont productFont = product->font();
  productFont.setPointSizeF(productFont.pointSizeF() * 1.5);
  productFont.setBold(true);
  product->setFont(productFont);
  layout->addWidget(product, 0, 1);

  const QString version =
      ToQString(FormatMessageText(msg::ProgramVersion, {FromUtf8(TRELVAN_VERSION)}));
  layout->addWidget(new QLabel(version, this), 1, 1);
  // The date is the modification time of the program file on disk, not one compiled in.
  const QDateTime built = QFileInfo(QApplication::applicationFilePath()).lastModified();
  layout->addWidget(new QLabel(QLocale().toString(built, QLocale::ShortFormat), this), 2, 1);
  auto* description = new QLabel(this);
  LocText(description, u"AboutBoxDescription",
          u"A workbench for translating the text of game ROM images.\n"
          u"Tables, pointers, plug-ins and insertion in one place.");
  layout->addWidget(description, 3, 1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  LocText(buttons->button(QDialogButtonBox::Ok), u"ButtonOk", u"OK");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons, 4, 0, 1, 2);
}

}  // namespace trelvan::ui
