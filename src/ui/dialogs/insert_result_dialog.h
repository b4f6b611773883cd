#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>
#include <vector>

#include "ui/widgets/free_space_map.h"

class QListWidget;
class QScrollArea;
class QPlainTextEdit;

namespace trelvan::ui {

/// Lists the groups whose text did not fit after an insertion run, and below them each string
/// that found no room or lost characters; a double click on one selects that string.
class TInsertResultDialog final : public QDialog {
  Q_OBJECT

 public:
  explicit TInsertResultDialog(QWidget* parent = nullptr);

  void SetLines(const QStringList& lines);
  QStringList Lines() const;
  /// A string line; `group` and `list` index the project's groups and the group's lists, and
  /// `number` counts from 1 as the string list does.
  void AddString(const QString& line, int group, int list, int number);
  int StringCount() const;
  /// The insert ranges of the run, drawn as the free-space map.
  void SetFreeSpace(std::vector<TFreeSpaceBar> bars);
  TFreeSpaceMap* FreeSpaceMap() const { return map_; }
  QPlainTextEdit* Memo() const { return memo_; }
  QListWidget* Strings() const { return strings_; }

 signals:
  void stringChosen(int group, int list, int number);

 private:
  QPlainTextEdit* memo_ = nullptr;
  QListWidget* strings_ = nullptr;
  TFreeSpaceMap* map_ = nullptr;
  QScrollArea* mapArea_ = nullptr;
};

/// Shows the result dialog; modal by default. Tests replace it so that no run waits for a user.
using TInsertResultShower = std::function<void(TInsertResultDialog& dialog)>;
/// Returns the shower it replaces; an empty one restores the modal default.
TInsertResultShower SetInsertResultShower(TInsertResultShower shower);
void ShowInsertResult(TInsertResultDialog& dialog);

}  // namespace trelvan::ui
