/*
 * One flag is toggled over a selection of strings as a single step. Toggle picks the new mark and
 * stores the old ones, but the marks change when Do runs, so the step suits TEditHistory::Perform.
 */
#include "workspace/keep_as_is_step.h"

#include <algorithm>
#include <utility>

namespace trelvan {

std::unique_ptr<TKeepAsIsStep> TKeepAsIsStep::Toggle(std::u16string caption,
                                                     std::vector<TString*> strings) {
  // Nulls go first, because the test below and the constructor read through each pointer.
  std::erase(strings, nullptr);
  if (strings.empty()) return nullptr;
  // Marks on, off, on give mark_ true, so Do sets all three and Undo restores on, off, on.
  const bool allMarked =
      std::all_of(strings.begin(), strings.end(), [](const TString* s) { return s->stKeepAsIs; });
  return std::unique_ptr<TKeepAsIsStep>(
      new TKeepAsIsStep(std::move(caption), std::move(strings), !allMarked));
}

TKeepAsIsStep::TKeepAsIsStep(std::u16string caption, std::vector<TString*> strings, bool mark)
    : caption_(std::move(caption)), strings_(std::move(strings)), mark_(mark) {
  before_.reserve(strings_.size());
  for (const TString* string : strings_) before_.push_back(string->stKeepAsIs);
}

void TKeepAsIsStep::Do() {
  for (TString* string : strings_) string->stKeepAsIs = mark_;
}

void TKeepAsIsStep::Undo() {
  for (size_t i = 0; i < strings_.size(); ++i) strings_[i]->stKeepAsIs = before_[i];
}

size_t TKeepAsIsStep::MemorySize() const {
  return sizeof *this + caption_.capacity() * sizeof(char16_t) +
         strings_.capacity() * sizeof(TString*) + before_.capacity() / 8;
}

}  // namespace trelvan
