/*
 * Builds message boxes with a fixed layout, runs them and returns the number of the answer.
 * LocMessageDlg and LocMessageDlgPosHelp create the form and hand it to ShowLocMessageForm, which
 * asks the installed answerer or runs the dialog and then deletes the form. The form's constructor
 * works out all sizes and positions once, from the font and the screen. Kind and button numbers
 * index two tables directly, so the order of the table entries must match the constants.
 */
#include "ui/support/message_box.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "loc/message_table.h"
#include "support/utf.h"
#include "ui/support/linked_texts.h"
#include "ui/support/qt_text.h"

namespace trelvan::ui {
namespace {

constexpr int32_t kIconSize = 32;
constexpr int32_t kSeparatorLength = 27;

struct TKindInfo {
  const char* stockCaption;
  std::u16string_view key;
  QStyle::StandardPixmap icon;
  bool hasIcon;
};

// The position of an entry is its kind number. The last entry has hasIcon false, so the
// constructor adds no image and its icon value goes unused.
constexpr std::array<TKindInfo, 5> kKinds{{
    {"Warning", u"MsgDlgWarning", QStyle::SP_MessageBoxWarning, true},
    {"Error", u"MsgDlgError", QStyle::SP_MessageBoxCritical, true},
    {"Information", u"MsgDlgInformation", QStyle::SP_MessageBoxInformation, true},
    {"Confirm", u"MsgDlgConfirm", QStyle::SP_MessageBoxQuestion, true},
    {"", u"", QStyle::SP_CustomBase, false},
}};

// `name` becomes the object name of the button and is not translated; `answer` is what the box
// returns when the button is clicked.
struct TButtonInfo {
  const char* name;
  const char* stockCaption;
  std::u16string_view key;
  int32_t answer;
};

// The position of an entry is both the button number and its bit in the `buttons` mask. The order
// also sets how the buttons stand in the row.
constexpr std::array<TButtonInfo, 12> kButtons{{
    {"Yes", "&Yes", u"ButtonYes", mrYes},
    {"No", "&No", u"ButtonNo", mrNo},
    {"OK", "OK", u"ButtonOK", mrOk},
    {"Cancel", "Cancel", u"ButtonCancel", mrCancel},
    {"Abort", "&Abort", u"ButtonAbort", mrAbort},
    {"Retry", "&Retry", u"ButtonRetry", mrRetry},
    {"Ignore", "&Ignore", u"ButtonIgnore", mrIgnore},
    {"All", "&All", u"ButtonAll", mrAll},
    {"NoToAll", "N&o to All", u"ButtonNoToAll", mrNoToAll},
    {"YesToAll", "Yes to &All", u"ButtonYesToAll", mrYesToAll},
    {"Help", "&Help", u"ButtonHelp", mrNone},
    {"Close", "&Close", u"ButtonClose", mrClose},
}};

// Returned by reference so that SetMessageBoxAnswerer can exchange the stored function in place.
TMessageBoxAnswerer& Answerer() {
  static TMessageBoxAnswerer answerer;
  return answerer;
}

// `button` is a bit number, not a mask: `buttons` of 5, binary 101, holds buttons 0 and 2, Yes and
// OK.
bool Has(uint16_t buttons, int32_t button) {
  return (buttons & (1u << button)) != 0;
}

/// a * b / c rounded to the nearest integer, halves away from zero, for non-negative values.
int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
  // Doubling both sides lets the half be added as a whole `c`: 50 * 7 / 4 is 17.5 times 5, or
  // 87.5, and (700 + 4) / 8 gives 88. The 64-bit product cannot overflow.
  return static_cast<int32_t>((int64_t{a} * b * 2 + c) / (int64_t{c} * 2));
}

// A key the current language lacks falls back to the stock caption.
QString LocalizedOr(const char* stock, std::u16string_view key) {
  if (key.empty()) return QString::fromUtf8(stock);
  if (std::optional<std::u16string> text = LookupLanguageText(key)) return ToQString(*text);
  return QString::fromUtf8(stock);
}

// The available geometry leaves out space reserved for task bars and the like. The fixed rectangle
// keeps the layout working when there is no screen.
QRect ScreenArea() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
}

// The sequence of `order` decides, not the bit position. The -1 for no match equals no button
// number, so the constructor then marks no button.
int32_t FirstPresent(uint16_t buttons, std::initializer_list<int32_t> order) {
  for (int32_t button : order) {
    if (Has(buttons, button)) return button;
  }
  return -1;
}

/// The label paints plain text with LF breaks only; a CR would show as a glyph.
QString DisplayText(QString text) {
  // Pairs must go first; replacing single CRs first would turn each CR LF into two line breaks.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

/// Spacing of the box, from the average character of its font as dialog units are defined.
struct TBoxMetrics final {
  explicit TBoxMetrics(const QFontMetrics& fm) {
    // A horizontal dialog unit is a quarter of the average character width, a vertical one an
    // eighth of the height. With an average width of 7 and a height of 16, the horizontal margin
    // is 14 and a button is 88 wide and 28 high.
    const int32_t cx = fm.horizontalAdvance(
                           QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
                       52;
    const int32_t cy = fm.height();
    horizontalMargin = MulDiv(8, cx, 4);
    verticalMargin = MulDiv(8, cy, 8);
    horizontalSpacing = MulDiv(10, cx, 4);
    verticalSpacing = MulDiv(10, cy, 8);
    buttonWidth = MulDiv(50, cx, 4);
    buttonHeight = MulDiv(14, cy, 8);
    buttonSpacing = MulDiv(4, cx, 4);
  }

  int32_t horizontalMargin;
  int32_t verticalMargin;
  int32_t horizontalSpacing;
  int32_t verticalSpacing;
  int32_t buttonWidth;
  int32_t buttonHeight;
  int32_t buttonSpacing;
};

}  // namespace

// Any number other than 1 and 2 counts as an error, unknown ones included.
int32_t BoxKindForReport(int32_t reportKind) {
  if (reportKind == 1) return mtInformation;
  if (reportKind == 2) return mtWarning;
  return mtError;
}

// Throws for a number outside the table, which would otherwise be read past its end.
QString GetMessageCaption(int32_t kind) {
  if (kind < 0 || kind >= static_cast<int32_t>(kKinds.size())) {
    throw std::logic_error("Unexpected MsgType in GetMessageCaption.");
  }
  const TKindInfo& info = kKinds[static_cast<size_t>(kind)];
  return LocalizedOr(info.stockCaption, info.key);
}

// The caption keeps its ampersand, which marks the shortcut letter.
QString GetButtonCaption(int32_t button) {
  if (button < 0 || button >= static_cast<int32_t>(kButtons.size())) {
    throw std::logic_error("Unexpected MsgDlgBtn in GetButtonCaption.");
  }
  const TButtonInfo& info = kButtons[static_cast<size_t>(button)];
  return LocalizedOr(info.stockCaption, info.key);
}

// Unlike GetButtonCaption, this links the text, so a button that outlives a language change
// follows it. The part name is the one LocText uses, so either call replaces the link of the
// other.
void LocButtonCaption(QAbstractButton* target, int32_t button) {
  if (button < 0 || button >= static_cast<int32_t>(kButtons.size())) {
    throw std::logic_error("Unexpected MsgDlgBtn in LocButtonCaption.");
  }
  const TButtonInfo& info = kButtons[static_cast<size_t>(button)];
  LocTextWith(target, "caption", info.key, FromUtf8(info.stockCaption),
              [target](const QString& text) { target->setText(text); });
}

// The views point at string literals and stay valid after the vector is gone.
std::vector<std::u16string_view> MessageBoxLanguageKeys() {
  std::vector<std::u16string_view> keys;
  for (const TKindInfo& kind : kKinds)
    if (!kind.key.empty()) keys.push_back(kind.key);
  for (const TButtonInfo& button : kButtons) keys.push_back(button.key);
  return keys;
}

TLocMessageForm::TLocMessageForm(const QString& text, int32_t kind, uint16_t buttons,
                                 QWidget* parent)
    : QDialog(parent), text_(text) {
  // The range test guards only this table access. A kind outside the table still makes
  // GetMessageCaption throw below, unless it is mtCustom.
  const bool hasIcon = kind >= 0 && kind < static_cast<int32_t>(kKinds.size()) &&
                       kKinds[static_cast<size_t>(kind)].hasIcon;
  setWindowTitle(kind == mtCustom ? QApplication::applicationDisplayName()
                                  : GetMessageCaption(kind));
  // Set before the metrics are taken, since every size below is measured in this font.
  setFont(QApplication::font("QMessageBox"));
  const QFontMetrics fm(font());
  const TBoxMetrics m(fm);

  std::vector<int32_t> present;
  // The widest caption sets one width for the whole row; the 8 added pixels keep it off the
  // button's edges.
  int32_t buttonWidth = m.buttonWidth;
  for (int32_t button = 0; button < static_cast<int32_t>(kButtons.size()); ++button) {
    if (!Has(buttons, button)) continue;
    present.push_back(button);
    const QSize caption =
        fm.size(Qt::TextSingleLine | Qt::TextShowMnemonic, GetButtonCaption(button));
    buttonWidth = std::max(buttonWidth, caption.width() + 8);
  }

  const QRect screen = ScreenArea();
  const QString shown = DisplayText(text);
  // Text wraps at half the screen width, 960 pixels on an area 1920 wide. The height of 0 is no
  // limit, as the result grows with the lines.
  const QRect textRect =
      fm.boundingRect(QRect(0, 0, screen.width() / 2, 0),
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs, shown);
  const int32_t iconShift = hasIcon ? m.horizontalSpacing + kIconSize : 0;
  const int32_t blockWidth = textRect.width() + iconShift;
  const int32_t blockHeight = hasIcon ? std::max(textRect.height(), kIconSize) : textRect.height();
  const int32_t count = static_cast<int32_t>(present.size());
  // Three buttons of 88 with gaps of 7 take 264 + 14 = 278. Without buttons the formula would give
  // a negative gap, hence the separate 0.
  const int32_t rowWidth = count == 0 ? 0 : count * buttonWidth + (count - 1) * m.buttonSpacing;
  const int32_t clientWidth = std::max(blockWidth, rowWidth) + 2 * m.horizontalMargin;
  const int32_t clientHeight =
      blockHeight + m.buttonHeight + m.verticalSpacing + 2 * m.verticalMargin;
  const bool rightToLeft = layoutDirection() == Qt::RightToLeft;

  setFixedSize(clientWidth, clientHeight);
  move(screen.x() + screen.width() / 2 - clientWidth / 2,
       screen.y() + screen.height() / 2 - clientHeight / 2);

  if (hasIcon) {
    // Mirrored with the label so the two never overlap in right-to-left mode.
    const int32_t x =
        rightToLeft ? clientWidth - m.horizontalMargin - kIconSize : m.horizontalMargin;
    AddIcon(kind, QPoint(x, m.verticalMargin));
  }

  message_ = new QLabel(this);
  message_->setObjectName(QStringLiteral("Message"));
  message_->setTextFormat(Qt::PlainText);
  message_->setWordWrap(true);
  message_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  message_->setText(shown);
  const int32_t labelLeft = m.horizontalMargin + iconShift;
  message_->setGeometry(rightToLeft ? clientWidth - labelLeft - textRect.width() : labelLeft,
                        m.verticalMargin, textRect.width(), textRect.height());

  // The two lists rank OK differently: first as default, last as cancel. A box with only OK uses
  // it for both Enter and Escape, while one with Yes, No and Cancel takes Yes for Enter and Cancel
  // for Escape.
  const int32_t defaultButton = FirstPresent(buttons, {mbOK, mbClose, mbYes, mbRetry});
  const int32_t cancelButton = FirstPresent(buttons, {mbCancel, mbClose, mbNo, mbOK});
  int32_t x = (clientWidth - rowWidth) / 2;
  const int32_t top = blockHeight + m.verticalMargin + m.verticalSpacing;
  for (int32_t button : present) {
    QPushButton* pushButton = AddButton(button, QRect(x, top, buttonWidth, m.buttonHeight));
    if (button == defaultButton) {
      pushButton->setDefault(true);
      pushButton->setFocus();
    }
    if (button == cancelButton) cancel_ = pushButton;
    x += buttonWidth + m.buttonSpacing;
  }
}

// The kind must have been checked before the call, as the table access here does no test of its
// own.
void TLocMessageForm::AddIcon(int32_t kind, QPoint position) {
  auto* image = new QLabel(this);
  image->setObjectName(QStringLiteral("Image"));
  const QIcon icon = style()->standardIcon(kKinds[static_cast<size_t>(kind)].icon, nullptr, this);
  image->setPixmap(icon.pixmap(kIconSize, kIconSize));
  image->setGeometry(position.x(), position.y(), kIconSize, kIconSize);
}

QPushButton* TLocMessageForm::AddButton(int32_t button, const QRect& geometry) {
  const TButtonInfo& info = kButtons[static_cast<size_t>(button)];
  auto* pushButton = new QPushButton(GetButtonCaption(button), this);
  pushButton->setObjectName(QString::fromUtf8(info.name));
  pushButton->setGeometry(geometry);
  // Kept in the order of creation, which CopyText uses to list the captions.
  buttons_.push_back(pushButton);
  // The program has no help viewer yet, so Help only keeps the box open.
  if (button == mbHelp) return pushButton;
  const int32_t answer = info.answer;
  // The number passed to done() becomes the result of exec() in ShowLocMessageForm.
  connect(pushButton, &QPushButton::clicked, this, [this, answer] { done(answer); });
  return pushButton;
}

// Uses the text as it was given, not the form with changed line breaks that the label shows. Yes
// and No appear as "Yes   No   ", since the ampersands are removed.
QString TLocMessageForm::CopyText() const {
  const QString separator(kSeparatorLength, QLatin1Char('-'));
  const QString lineEnd = QStringLiteral("\r\n");
  QString captions;
  for (const QPushButton* button : buttons_) captions += button->text() + QStringLiteral("   ");
  captions.remove(QLatin1Char('&'));
  return separator + lineEnd + windowTitle() + lineEnd + separator + lineEnd + text_ + lineEnd +
         separator + lineEnd + captions + lineEnd + separator + lineEnd;
}

void TLocMessageForm::CopyToClipboard() const {
  QApplication::beep();
  QGuiApplication::clipboard()->setText(CopyText());
}

void TLocMessageForm::keyPressEvent(QKeyEvent* event) {
  // The modifiers must match exactly, so Ctrl+Shift+C goes on to QDialog.
  if (event->key() == Qt::Key_C && event->modifiers() == Qt::ControlModifier) {
    CopyToClipboard();
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    // Without a cancel button Escape does nothing, rather than answering 0 through reject().
    if (cancel_) cancel_->click();
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// Closing the window answers mrCancel even when the box has no Cancel button. A box that is
// already hidden accepts the event without answering again.
void TLocMessageForm::closeEvent(QCloseEvent* event) {
  if (!isVisible()) {
    event->accept();
    return;
  }
  done(mrCancel);
  event->setAccepted(!isVisible());
}

// The active window becomes the parent and may delete the box; otherwise the caller owns it until
// ShowLocMessageForm takes it.
TLocMessageForm* CreateLocMessageDialog(const QString& text, int32_t kind, uint16_t buttons) {
  return new TLocMessageForm(text, kind, buttons, QApplication::activeWindow());
}

// The two -1 values leave the box centred.
int32_t LocMessageDlg(const QString& text, int32_t kind, uint16_t buttons, int32_t helpContext) {
  return LocMessageDlgPosHelp(text, kind, buttons, helpContext, -1, -1);
}

int32_t LocMessageDlgPosHelp(const QString& text, int32_t kind, uint16_t buttons,
                             [[maybe_unused]] int32_t helpContext, int32_t x, int32_t y) {
  TLocMessageForm* box = CreateLocMessageDialog(text, kind, buttons);
  // The box centres itself; only the edges asked for move.
  if (x >= 0) box->move(x, box->y());
  // Each edge is tested alone: x = 100 with y = -1 moves the box sideways only.
  if (y >= 0) box->move(box->x(), y);
  return ShowLocMessageForm(box);
}

int32_t ShowLocMessageForm(TLocMessageForm* formBox) {
  // A guarded pointer: the owner window may take the box with it while it runs.
  const QPointer<TLocMessageForm> box(formBox);
  // Runs on every way out, exceptions included. If the owner has already deleted the box, the
  // pointer is null and the delete does nothing.
  const auto freeBox = qScopeGuard([&box] { delete box.data(); });
  // Works on a copy, so the answerer may install another one while it runs.
  if (TMessageBoxAnswerer answerer = Answerer()) return answerer(*box);
  const int32_t answer = box->exec();
  // A box destroyed while it ran counts as cancelled.
  return box ? answer : mrCancel;
}

// Returns the previous answerer so that the caller can restore it; passing an empty one brings the
// real dialog back.
TMessageBoxAnswerer SetMessageBoxAnswerer(TMessageBoxAnswerer answerer) {
  return std::exchange(Answerer(), std::move(answerer));
}

}  // namespace trelvan::ui
