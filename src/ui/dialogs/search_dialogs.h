#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace trelvan::ui {

/// The search texts typed in either search dialog, in the order they were confirmed; both
/// dialogs offer the same list.
struct TSearchHistories {
  QStringList search;
  QStringList replace;
};

/// "Find Text": the text to find, case sensitivity, source or translation, and the Filter.
class TSearchTextDialog final : public QDialog {
  Q_OBJECT

 public:
  TSearchTextDialog(TSearchHistories& histories, QWidget* parent);

  /// Runs modally; true after OK, with the text stored and added to the history. Otherwise the
  /// stored text is cleared.
  bool Execute();
  const QString& SearchString() const { return searchString_; }
  bool CaseSensitive() const;
  bool SourceText() const;

  QComboBox* SearchText() const { return searchText_; }
  QCheckBox* CaseCheckBox() const { return caseCheckBox_; }
  QCheckBox* WholeCheckBox() const { return wholeCheckBox_; }
  QPushButton* FilterButton() const { return filterButton_; }
  QPushButton* OkButton() const { return okButton_; }

 signals:
  /// The Filter button with a text: list every matching string, then the dialog closes.
  void filterRequested(const QString& text, bool caseSensitive, bool sourceText);

 public slots:
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Filter();

  TSearchHistories& histories_;
  QString searchString_;
  QComboBox* searchText_ = nullptr;
  QCheckBox* caseCheckBox_ = nullptr;
  QCheckBox* wholeCheckBox_ = nullptr;
  QPushButton* filterButton_ = nullptr;
  QPushButton* okButton_ = nullptr;
};

/// "Find And Replace": the texts to find and to put in, case sensitivity and the prompt.
class TReplaceTextDialog final : public QDialog {
  Q_OBJECT

 public:
  /// The result of the Replace All button.
  static constexpr int kReplaceAll = 14;

  TReplaceTextDialog(TSearchHistories& histories, QWidget* parent);

  /// Runs modally; true after OK or Replace All, with both texts stored and added to their
  /// histories. Otherwise both stored texts are cleared.
  bool Execute();
  bool ReplaceAllChosen() const { return result() == kReplaceAll; }
  const QString& SearchString() const { return searchString_; }
  const QString& ReplaceString() const { return replaceString_; }
  bool CaseSensitive() const;
  bool Prompt() const;

  QComboBox* SearchText() const { return searchText_; }
  QComboBox* ReplaceText() const { return replaceText_; }
  QCheckBox* CaseCheckBox() const { return caseCheckBox_; }
  QCheckBox* PromptCheckBox() const { return promptCheckBox_; }
  QPushButton* OkButton() const { return okButton_; }
  QPushButton* ReplaceAllButton() const { return replaceAllButton_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  /// Closes with `code` unless the text to find is empty.
  void CloseWith(int code);

  TSearchHistories& histories_;
  QString searchString_;
  QString replaceString_;
  QComboBox* searchText_ = nullptr;
  QComboBox* replaceText_ = nullptr;
  QCheckBox* caseCheckBox_ = nullptr;
  QCheckBox* promptCheckBox_ = nullptr;
  QPushButton* okButton_ = nullptr;
  QPushButton* replaceAllButton_ = nullptr;
};

}  // namespace trelvan::ui
