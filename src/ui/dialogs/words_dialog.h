#pragma once

#include <QAbstractTableModel>
#include <QDialog>
#include <vector>

#include "dict/word_search.h"

class QLabel;
class QTableView;

namespace trelvan::ui {

/// The found words as two columns: the word and its count.
class TWordsModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit TWordsModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

  void SetWords(const std::vector<TDictWord>* words);
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  const std::vector<TDictWord>* words_ = nullptr;
};

/// The generated words, best first, with what they would save; OK writes them.
class TWordsDialog final : public QDialog {
  Q_OBJECT

 public:
  explicit TWordsDialog(QWidget* parent = nullptr);

  /// The words in the order they are listed (and written); the caption counts them.
  void SetWords(std::vector<TDictWord> words);
  /// The lines under the list that compare the encoded sizes.
  void SetSizesText(const QString& text);
  /// Shows the dialog modally; true when it was closed with OK.
  bool Execute();

  const std::vector<TDictWord>& Words() const { return words_; }
  QTableView* ListView() const { return listView_; }
  TWordsModel* Model() const { return model_; }
  QLabel* SizesLabel() const { return sizesLabel_; }

 private:
  std::vector<TDictWord> words_;
  TWordsModel* model_ = nullptr;
  QTableView* listView_ = nullptr;
  QLabel* sizesLabel_ = nullptr;
};

}  // namespace trelvan::ui
