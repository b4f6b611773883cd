#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "frontend/node_kind.h"
#include "model/project.h"

class QTableView;

namespace trelvan::ui {

class TValueDelegate;
class TValueRowsModel;

/// The key/value grid below the project tree: the settings of the selected project, group,
/// pointer list or pointer, checked and written straight into the record when edited.
class TPropertyGrid final : public QWidget {
  Q_OBJECT

 public:
  /// Asks for a file; returns the chosen path, or an empty text when the user cancelled.
  using TFileChooser = std::function<QString(const QString& filter, const QString& start)>;

  explicit TPropertyGrid(QWidget* parent = nullptr);

  /// Writes back a pending edit, then shows the rows of the node. `data` is the node's record
  /// (TProject*, TGroup*, TPointerTable* or TPointer*); any other kind leaves no rows.
  void ShowNode(TNodeKind kind, void* data, TProject* project);
  /// Builds the rows of the shown node again, after its record changed elsewhere.
  void Rebuild();
  /// Drops the rows without writing anything back: their records are about to go.
  void Clear();
  /// True while rows for a project, group, pointer list or pointer are shown.
  bool HasRows() const;
  TProject* Project() const;

  /// Writes back the value being edited. False when it was refused; its message was shown and
  /// the record keeps its value.
  bool CheckValues();

  /// Opens the file dialog of the file-name row `row` and stores the chosen file.
  void ChooseFile(int row);
  /// Replaces the file dialog, for tests.
  void SetFileChooser(TFileChooser chooser);

  QTableView* View() const { return view_; }
  TValueRowsModel* Model() const { return model_; }

 signals:
  /// A value of `project` was changed; the window marks it modified.
  void projectModified(TProject* project);
  /// A value changed that decides how strings are decoded or shown (code page, flags, table
  /// links): the string list and the panes must be read again. No row changes the tree.
  void structureChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ValueRefused(int row, const QString& message);
  void ValueWritten(int row);
  void FileButtonClicked(int row);
  void CloseEditor();
  bool CurrentRowReadOnly() const;

  QTableView* view_ = nullptr;
  TValueRowsModel* model_ = nullptr;
  TValueDelegate* delegate_ = nullptr;
  TFileChooser chooser_;
  bool reporting_ = false;
  bool refused_ = false;
};

}  // namespace trelvan::ui
