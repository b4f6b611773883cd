/*
 * A read-only, unwrapped text pane that shows itself when a line is added and hides when cleared;
 * its text document is the store that Lines() reads back.
 */
#include "ui/main_window/message_area.h"

#include <QScrollBar>
#include <QTextBlock>

namespace trelvan::ui {

TMessageArea::TMessageArea(QWidget* parent) : QPlainTextEdit(parent) {
  setObjectName(QStringLiteral("StatesMemo"));
  setReadOnly(true);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setContextMenuPolicy(Qt::CustomContextMenu);
  hide();
}

void TMessageArea::AppendLine(const QString& line) {
  appendPlainText(line);
  verticalScrollBar()->setValue(verticalScrollBar()->maximum());
  show();
}

void TMessageArea::ClearAndHide() {
  clear();
  hide();
}

QStringList TMessageArea::Lines() const {
  QStringList lines;
  // An empty document still has one block, so without this check a cleared area would give one
  // empty string.
  if (document()->isEmpty()) return lines;
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
    lines << block.text();
  return lines;
}

}  // namespace trelvan::ui
