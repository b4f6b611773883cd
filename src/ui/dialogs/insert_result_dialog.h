#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

class QPlainTextEdit;

namespace trelvan::ui {

/// Lists the groups whose text did not fit after an insertion run.
class TInsertResultDialog final : public QDialog {
  Q_OBJECT

 public:
  explicit TInsertResultDialog(QWidget* parent = nullptr);

  void SetLines(const QStringList& lines);
  QStringList Lines() const;
  QPlainTextEdit* Memo() const { return memo_; }

 private:
  QPlainTextEdit* memo_ = nullptr;
};

/// Shows the result dialog; modal by default. Tests replace it so that no run waits for a user.
using TInsertResultShower = std::function<void(TInsertResultDialog& dialog)>;
/// Returns the shower it replaces; an empty one restores the modal default.
TInsertResultShower SetInsertResultShower(TInsertResultShower shower);
void ShowInsertResult(TInsertResultDialog& dialog);

}  // namespace trelvan::ui
