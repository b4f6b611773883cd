#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

class QAbstractButton;

class QLabel;
class QPushButton;

namespace trelvan::ui {

/// Kinds of a message box.
enum TMsgDlgType : int32_t {
  mtWarning = 0,
  mtError = 1,
  mtInformation = 2,
  mtConfirmation = 3,
  mtCustom = 4,
};

/// Button kinds; a button set has bit (1 << kind) for each button it shows.
enum TMsgDlgBtn : int32_t {
  mbYes = 0,
  mbNo = 1,
  mbOK = 2,
  mbCancel = 3,
  mbAbort = 4,
  mbRetry = 5,
  mbIgnore = 6,
  mbAll = 7,
  mbNoToAll = 8,
  mbYesToAll = 9,
  mbHelp = 10,
  mbClose = 11,
};

/// The button sets the program uses.
inline constexpr uint16_t kButtonsOK = 1u << mbOK;
inline constexpr uint16_t kButtonsYesNo = (1u << mbYes) | (1u << mbNo);
inline constexpr uint16_t kButtonsYesNoCancel = kButtonsYesNo | (1u << mbCancel);
inline constexpr uint16_t kButtonsOKCancel = (1u << mbOK) | (1u << mbCancel);
inline constexpr uint16_t kButtonsYesNoCancelYesToAll = kButtonsYesNoCancel | (1u << mbYesToAll);

/// Answers (modal results) of the buttons.
enum TModalResult : int32_t {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrAbort = 3,
  mrRetry = 4,
  mrIgnore = 5,
  mrYes = 6,
  mrNo = 7,
  mrClose = 8,
  mrAll = 12,
  mrNoToAll = 13,
  mrYesToAll = 14,
};

/// The message box window: icon, word-wrapped text and one button per kind of the set.
class TLocMessageForm final : public QDialog {
  Q_OBJECT

 public:
  TLocMessageForm(const QString& text, int32_t kind, uint16_t buttons, QWidget* parent);

  QLabel* Message() const { return message_; }
  /// The whole box as plain text, as Ctrl+C puts it on the clipboard.
  QString CopyText() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void AddIcon(int32_t kind, QPoint position);
  QPushButton* AddButton(int32_t button, const QRect& geometry);
  void CopyToClipboard() const;

  QLabel* message_ = nullptr;
  QString text_;
  std::vector<QPushButton*> buttons_;
  QPushButton* cancel_ = nullptr;
};

/// The box kind for a kind of the message area (1 information, 2 warning, else error).
int32_t BoxKindForReport(int32_t reportKind);

/// Caption of a message kind, or of a button kind, in the current language.
QString GetMessageCaption(int32_t kind);
QString GetButtonCaption(int32_t button);
/// Links `target`'s caption to the caption of a button kind, so it follows language changes.
void LocButtonCaption(QAbstractButton* target, int32_t button);
/// The language keys of the captions of the kinds and buttons.
std::vector<std::u16string_view> MessageBoxLanguageKeys();

/// A new box owned by the active window, not yet shown; the caller places, shows and frees it.
TLocMessageForm* CreateLocMessageDialog(const QString& text, int32_t kind, uint16_t buttons);

/// Shows a box the caller built and placed, modally, and frees it; the answer as LocMessageDlg.
int32_t ShowLocMessageForm(TLocMessageForm* box);

/// Shows a box modally, centred on the screen, and returns the answer of the button pressed
/// (Cancel when the box is closed through its frame).
int32_t LocMessageDlg(const QString& text, int32_t kind, uint16_t buttons, int32_t helpContext = 0);
/// As LocMessageDlg, with the left and top edges placed where they are not negative.
int32_t LocMessageDlgPosHelp(const QString& text, int32_t kind, uint16_t buttons,
                             int32_t helpContext, int32_t x, int32_t y);

/// Lets tests answer boxes without showing them: while set, every box calls it with the box
/// (built but not shown) and returns its result instead of running modally.
using TMessageBoxAnswerer = std::function<int32_t(TLocMessageForm& box)>;
TMessageBoxAnswerer SetMessageBoxAnswerer(TMessageBoxAnswerer answerer);

}  // namespace trelvan::ui
