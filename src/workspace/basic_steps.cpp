/*
 * Steps are priced here for the history's memory bound, and a variable list is exchanged with a
 * kept copy. A group answers by asking its steps in turn. A variables step holds whichever state
 * is not in place, so Do and Undo are the same swap and must alternate. A caller takes CopyOf
 * before its edit and can test the outcome with Same before making a step.
 */
#include "workspace/basic_steps.h"

namespace trelvan {

size_t TStepGroup::MemorySize() const {
  size_t bytes = sizeof *this + caption_.capacity() * sizeof(char16_t);
  for (const auto& step : steps_) bytes += step->MemorySize();
  return bytes;
}

bool TStepGroup::ChangesRecords() const {
  for (const auto& step : steps_)
    if (step->ChangesRecords()) return true;
  return false;
}

TVariablesStep::TCopy TVariablesStep::CopyOf(const TVariables& variables) {
  TCopy copy;
  for (const TVariable& variable : variables.items) copy.items.push_back(variable);
  copy.beforeBytes = variables.vrBeforeBytes;
  copy.afterUsed = variables.vrAfterUsed;
  copy.beforeUsed = variables.vrBeforeUsed;
  return copy;
}

bool TVariablesStep::Same(const TVariables& variables, const TCopy& copy) {
  if (variables.vrBeforeBytes != copy.beforeBytes || variables.vrAfterUsed != copy.afterUsed ||
      variables.vrBeforeUsed != copy.beforeUsed ||
      variables.items.Count() != static_cast<int32_t>(copy.items.size()))
    return false;
  // The counts were compared first, so this index cannot run past the end of the copy.
  size_t i = 0;
  for (const TVariable& variable : variables.items) {
    const TVariable& kept = copy.items[i++];
    if (variable.vrName != kept.vrName || variable.vrBefore != kept.vrBefore ||
        variable.vrType != kept.vrType || variable.vrFlags != kept.vrFlags)
      return false;
  }
  return true;
}

void TVariablesStep::Swap() {
  // The current state is copied before Clear, since it becomes the other side for the next call.
  TCopy now = CopyOf(variables_);
  variables_.items.Clear();
  for (const TVariable& variable : other_.items) *variables_.items.Add() = variable;
  variables_.vrBeforeBytes = other_.beforeBytes;
  variables_.vrAfterUsed = other_.afterUsed;
  variables_.vrBeforeUsed = other_.beforeUsed;
  other_ = std::move(now);
}

size_t TVariablesStep::MemorySize() const {
  size_t bytes = sizeof *this + caption_.capacity() * sizeof(char16_t);
  for (const TVariable& variable : other_.items)
    bytes += sizeof variable + variable.vrName.capacity() * sizeof(char16_t);
  return bytes;
}

}  // namespace trelvan
