#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>

class QDialogButtonBox;
class QLineEdit;

namespace trelvan::ui {

/// The offsets an accepted Add Pointers dialog holds.
struct TAddPointersRange {
  int32_t start = 0;
  int32_t finish = 0;
};

/// Asks for the start and finish offsets of the pointers or text entries to add. OK closes it
/// only when the core accepts both texts; otherwise the refusal is shown and it stays open.
class TAddPointersDialog final : public QDialog {
  Q_OBJECT

 public:
  explicit TAddPointersDialog(QWidget* parent = nullptr);

  /// Shows the dialog modally under `title`; true when it was closed with OK, and Range() then
  /// holds the accepted offsets.
  bool Execute(const QString& title);
  const TAddPointersRange& Range() const { return range_; }

  QLineEdit* BlockStartEdit() const { return startEdit_; }
  QLineEdit* BlockEndEdit() const { return endEdit_; }
  QDialogButtonBox* Buttons() const { return buttons_; }

 public slots:
  void accept() override;

 private:
  QLineEdit* startEdit_ = nullptr;
  QLineEdit* endEdit_ = nullptr;
  QDialogButtonBox* buttons_ = nullptr;
  TAddPointersRange range_;
};

/// Lets tests run the dialog without a modal loop: while set, Execute calls it with the titled
/// dialog in place of exec() and takes its answer as the dialog's result code.
using TAddPointersDialogRunner = std::function<int(TAddPointersDialog& dialog)>;
TAddPointersDialogRunner SetAddPointersDialogRunner(TAddPointersDialogRunner runner);

}  // namespace trelvan::ui
