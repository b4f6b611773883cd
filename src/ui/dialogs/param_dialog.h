#pragma once

#include <QDialog>
#include <array>
#include <optional>

#include "model/pointer_table.h"
#include "pointers/variables_editor.h"

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace trelvan::ui {

/// The near-pointer variables of one pointer list: the split of the interval between the
/// bytes after and before the pointer, and one page of variables for each side. It edits a
/// private copy; only Apply and OK write it to the list.
class TParamDialog final : public QDialog {
  Q_OBJECT

 public:
  /// The controls of one page.
  struct TPage {
    QWidget* page = nullptr;
    QTreeWidget* tree = nullptr;
    QComboBox* type = nullptr;
    QCheckBox* bigEndian = nullptr;
    QCheckBox* stringSize = nullptr;
    QLabel* used = nullptr;
    QToolButton* add = nullptr;
    QToolButton* up = nullptr;
    QToolButton* down = nullptr;
    QToolButton* remove = nullptr;
  };

  explicit TParamDialog(QWidget* parent = nullptr);

  /// Shows the dialog modally for the list's variables. True when anything was changed, also
  /// when the changes were discarded at Close.
  bool Execute(TPointerTable& ptrTable);

  /// The two halves of Execute around the modal loop, so tests can drive a shown dialog.
  void Start(TPointerTable& ptrTable);
  bool Finish();

  QLabel* TotalInterval() const { return totalInterval_; }
  QLineEdit* AfterEdit() const { return afterEdit_; }
  QLineEdit* BeforeEdit() const { return beforeEdit_; }
  QTabWidget* PageControl() const { return pages_; }
  const TPage& Page(TVarSide side) const { return page_[Index(side)]; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* ApplyButton() const { return apply_; }
  QPushButton* CloseButton() const { return close_; }

 public slots:
  void accept() override;
  /// Close, Escape and the window's close box: asks before changes are lost.
  void reject() override;

 private:
  static size_t Index(TVarSide side) { return static_cast<size_t>(side); }
  void CreateWidgets();
  TPage CreatePage(TVarSide side);
  void ConnectWidgets();
  void ConnectPage(TVarSide side);

  TVarSide ShownSide() const;
  int32_t SelectedIndex(TVarSide side) const;
  void Select(TVarSide side, int32_t index);
  void FillTree(TVarSide side);
  void ShowSelected(TVarSide side);
  void ShowUsed(TVarSide side);
  void ShowBytes();

  void BytesEdited(TVarSide side, const QString& text);
  void AddVariable();
  void MoveVariable(bool up);
  void RemoveVariable();
  void TypeChosen(TVarSide side, int index);
  void FlagClicked(TVarSide side, int32_t bits, bool on);
  void CaptionChanged(TVarSide side, QTreeWidgetItem* item);
  void RenameEdited(TVarSide side, QTreeWidgetItem* item);
  void UpdateButtons();
  void ApplyChanges();

  QLabel* totalInterval_ = nullptr;
  QLabel* afterLabel_ = nullptr;
  QLabel* beforeLabel_ = nullptr;
  QLineEdit* afterEdit_ = nullptr;
  QLineEdit* beforeEdit_ = nullptr;
  QTabWidget* pages_ = nullptr;
  std::array<TPage, 2> page_;
  QDialogButtonBox* buttons_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* apply_ = nullptr;
  QPushButton* close_ = nullptr;
  QTimer* stateTimer_ = nullptr;

  TPointerTable* table_ = nullptr;
  std::optional<TVariablesEditor> editor_;
  bool filling_ = false;    // the trees are being filled: their changes are not the user's
  int pendingRenames_ = 0;  // names typed in place whose check has not run yet
};

}  // namespace trelvan::ui
