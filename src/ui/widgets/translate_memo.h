#pragma once

#include <QPlainTextEdit>
#include <functional>

namespace trelvan::ui {

/// The translation pane: insert or overwrite typing, line-break codes before Enter, and the
/// keys that move through the string list without leaving the pane.
class TTranslateMemo final : public QPlainTextEdit {
  Q_OBJECT

 public:
  /// Gives the code escapes to type before a line break (empty: none); `second` for Shift.
  using TBreakCodes = std::function<QString(bool second)>;

  explicit TTranslateMemo(QWidget* parent = nullptr);

  bool InsertMode() const { return insertMode_; }
  void SetInsertMode(bool insertMode) { insertMode_ = insertMode; }
  void SetBreakCodes(TBreakCodes breakCodes) { breakCodes_ = std::move(breakCodes); }

 signals:
  /// Ctrl+Up / Ctrl+Down (-1 / +1) and Ctrl+Alt+Home / End (first / last).
  void stepRequested(int step);
  void firstRequested();
  void lastRequested();

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool insertMode_ = true;
  TBreakCodes breakCodes_;
};

}  // namespace trelvan::ui
