/*
 * Keeps the latest counts of a word search in relaxed atomics, which ShowIn reads to fill the
 * dialog. The callbacks store absolute positions, so a missed value is simply replaced by the
 * next. The counts are independent of each other, so no lock ties them together.
 */
#include "ui/dialogs/word_search_relay.h"

#include <QLabel>

#include "loc/message_table.h"
#include "support/format.h"
#include "ui/dialogs/progress_dialog.h"
#include "ui/support/qt_text.h"

namespace trelvan::ui {

TWordSearchCallbacks TWordSearchRelay::Callbacks() {
  TWordSearchCallbacks callbacks;
  callbacks.wordFound = WordFound();
  callbacks.cancelled = Cancelled();
  callbacks.progress.chunkTaken = [this](int32_t position, int32_t) {
    chunkPosition_.store(position, std::memory_order_relaxed);
    stepped_.store(true, std::memory_order_relaxed);
  };
  // Does not set stepped_, so this progress alone does not bring up a hidden dialog.
  callbacks.progress.sameWords = [this](int32_t position, int32_t) {
    sameWordsPosition_.store(position, std::memory_order_relaxed);
  };
  return callbacks;
}

std::function<void(int32_t found)> TWordSearchRelay::WordFound() {
  return [this](int32_t found) {
    found_.store(found, std::memory_order_relaxed);
    stepped_.store(true, std::memory_order_relaxed);
  };
}

std::function<bool()> TWordSearchRelay::Cancelled() {
  // Polled by the worker; the flag guards no other data, so relaxed order is enough.
  return [this] { return cancelled_.load(std::memory_order_relaxed); };
}

void TWordSearchRelay::ShowIn(TMyProgressDialog& dialog) {
  // Loaded once, so the label and the gauge show the same number even if the worker stores a new
  // one in between.
  const int32_t found = found_.load(std::memory_order_relaxed);
  dialog.ProjectLabel()->setText(ToQString(FormatW(GetMessageText(msg::WordsFound), {found})));
  dialog.SetProjectProgress(found);
  dialog.SetGroupProgress(chunkPosition_.load(std::memory_order_relaxed));
  dialog.SetPtrTableProgress(sameWordsPosition_.load(std::memory_order_relaxed));
  if (stepped_.load(std::memory_order_relaxed)) dialog.ShowWhenHidden();
  dialog.ShowValues();
}

}  // namespace trelvan::ui
