#pragma once

#include <QPlainTextEdit>

namespace trelvan::ui {

/// The message area under the text panes: read-only lines, hidden until a line arrives and
/// hidden again when cleared.
class TMessageArea final : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit TMessageArea(QWidget* parent = nullptr);

  void AppendLine(const QString& line);
  /// Empties the list and hides it.
  void ClearAndHide();
  QStringList Lines() const;
};

}  // namespace trelvan::ui
