/*
 * Empties the selection in a single assignment that carries only the listeners over, then calls
 * them once for each part that held something, so a listener already finds the fields null when it
 * is told.
 */
#include "workspace/selection.h"

namespace trelvan {

void TSelection::Clear() {
  const bool tree = selectedData_ || selectedRoot_ || selectedGroup_ || selectedPtrTable_;
  const bool tab = currentGroup_ || lastTreeRoot_;
  const bool string = currentString_ || currentPointer_;
  *this = TSelection{std::move(listeners_)};
  if (tree) Notify(TSelectionPart::TreeNode);
  if (tab) Notify(TSelectionPart::GroupTab);
  if (string) Notify(TSelectionPart::String);
}

void TSelection::Forget(const TProject* project) {
  if (selectedRoot_ != project && lastTreeRoot_ != project) return;
  Clear();
}

void TSelection::Notify(TSelectionPart part) const {
  for (const TListener& listener : listeners_) listener(part);
}

}  // namespace trelvan
