/*
 * Handles the special keys of the translation pane before QPlainTextEdit sees them. keyPressEvent
 * tests in turn for the Insert toggle, the moves through the string list, Enter and overwrite
 * typing. The moves only emit signals, and keys not consumed here go on to the base class.
 */
#include "ui/widgets/translate_memo.h"

#include <QKeyEvent>
#include <QTextCursor>

namespace trelvan::ui {

TTranslateMemo::TTranslateMemo(QWidget* parent) : QPlainTextEdit(parent) {}

bool TTranslateMemo::event(QEvent* event) {
  // With nothing left to undo here, Undo and Redo belong to the window: the project's history.
  if (event->type() == QEvent::ShortcutOverride) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->matches(QKeySequence::Undo) && !document()->isUndoAvailable()) ||
        (key->matches(QKeySequence::Redo) && !document()->isRedoAvailable())) {
      // Ignoring the override lets Qt try the key as a shortcut of the window.
      event->ignore();
      return false;
    }
  }
  return QPlainTextEdit::event(event);
}

void TTranslateMemo::keyPressEvent(QKeyEvent* event) {
  // Keypad keys carry an extra modifier that would defeat the exact comparisons below.
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  const int key = event->key();
  if (key == Qt::Key_Insert && modifiers == Qt::NoModifier) {
    insertMode_ = !insertMode_;
    return;
  }
  if (modifiers == Qt::ControlModifier && (key == Qt::Key_Up || key == Qt::Key_Down)) {
    emit stepRequested(key == Qt::Key_Up ? -1 : 1);
    return;
  }
  if (modifiers == (Qt::ControlModifier | Qt::AltModifier) &&
      (key == Qt::Key_Home || key == Qt::Key_End)) {
    if (key == Qt::Key_Home)
      emit firstRequested();
    else
      emit lastRequested();
    return;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    if (isReadOnly()) return;
    // The codes go in before the break, so they end the old line; Ctrl+Enter breaks without them.
    if (!(modifiers & Qt::ControlModifier) && breakCodes_)
      insertPlainText(breakCodes_((modifiers & Qt::ShiftModifier) != 0));
    textCursor().insertBlock();
    ensureCursorVisible();
    return;
  }
  const QString text = event->text();
  if (!insertMode_ && !isReadOnly() && !text.isEmpty() && text.front().unicode() >= 32 &&
      !(modifiers & (Qt::ControlModifier | Qt::AltModifier))) {
    // Overwrite: the typed character replaces the one after the caret, never a line end.
    QTextCursor cursor = textCursor();
    // With the caret after a in abc, typing X deletes b here and the base class inserts X, giving
    // aXc. A selection is left for the base class to replace.
    if (!cursor.hasSelection() && !cursor.atBlockEnd()) {
      cursor.deleteChar();
      setTextCursor(cursor);
    }
  }
  QPlainTextEdit::keyPressEvent(event);
}

}  // namespace trelvan::ui
