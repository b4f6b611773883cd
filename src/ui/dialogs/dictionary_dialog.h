#pragma once

#include <QDialog>
#include <QSpinBox>
#include <QStringList>
#include <cstdint>
#include <string>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace trelvan::ui {

/// The word-length spin edit: also takes "h" and hexadecimal digits, and keeps 2 to 64.
class TWordLengthSpinBox final : public QSpinBox {
  Q_OBJECT

 public:
  explicit TWordLengthSpinBox(QWidget* parent = nullptr);

 protected:
  int valueFromText(const QString& text) const override;
  QValidator::State validate(QString& text, int& pos) const override;
};

/// The DTE/MTE options of a dictionary group: the table that receives the words, the first
/// bytes and size of the codes, the count origin and the longest word.
class TDictionaryDialog final : public QDialog {
  Q_OBJECT

 public:
  explicit TDictionaryDialog(QWidget* parent = nullptr);

  /// Fills the controls: `list` for the table box ("[None]" first) with `index` selected,
  /// the first bytes `fs`, code-size entry `el`, count origin `es` and word length `ws`.
  void Start(const QStringList& list, const std::string& fs, int index, int el, int32_t es,
             int32_t ws);
  /// Start, then the dialog modally; true when it was closed with OK.
  bool Execute(const QStringList& list, const std::string& fs, int index, int el, int32_t es,
               int32_t ws);

  // What the dialog holds after OK.
  int TableIndex() const;
  const std::string& FirstBytes() const { return firstBytes_; }
  int CodeSizeEntry() const;
  int32_t CountOrigin() const;
  int32_t MaxWordLen() const;

  QComboBox* TablesBox() const { return tablesBox_; }
  QLineEdit* FirstBytesEdit() const { return firstBytesEdit_; }
  QComboBox* SizeBox() const { return sizeBox_; }
  QLineEdit* ItemStartEdit() const { return itemStartEdit_; }
  QSpinBox* MaxWordSizeEdit() const { return maxWordSizeEdit_; }

 public slots:
  /// OK: stays open with an error box while the count origin is no valid number.
  void accept() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void CreateWidgets();
  void FirstBytesChanged(const QString& text);

  std::string firstBytes_;
  QComboBox* tablesBox_ = nullptr;
  QLineEdit* firstBytesEdit_ = nullptr;
  QComboBox* sizeBox_ = nullptr;
  QLineEdit* itemStartEdit_ = nullptr;
  TWordLengthSpinBox* maxWordSizeEdit_ = nullptr;
};

}  // namespace trelvan::ui
