#pragma once

#include <QDialog>
#include <functional>

class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace trelvan::ui {

/// Help > Plugins...: the loaded plug-ins in listing order with the description of the selected
/// one; Refresh loads them again from the Lib folder.
class TLibraryDialog final : public QDialog {
  Q_OBJECT

 public:
  explicit TLibraryDialog(QWidget* parent = nullptr);

  QListWidget* Names() const { return names_; }
  QPlainTextEdit* Description() const { return description_; }
  QPushButton* RefreshButton() const { return refresh_; }

  /// Releases every plug-in, loads them again and selects the same row when it still exists.
  void Refresh();

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void CreateWidgets();
  void ConnectWidgets();
  void FillNames();
  void ShowDescription();

  QListWidget* names_ = nullptr;
  QPlainTextEdit* description_ = nullptr;
  QPushButton* refresh_ = nullptr;
  QPushButton* close_ = nullptr;
};

/// Tests show the dialog without a modal loop; returns the runner it replaces.
using TLibraryDialogRunner = std::function<int(TLibraryDialog& dialog)>;
TLibraryDialogRunner SetLibraryDialogRunner(TLibraryDialogRunner runner);
/// Shows the dialog modally, or hands it to the runner a test installed.
int ExecLibraryDialog(TLibraryDialog& dialog);

}  // namespace trelvan::ui
