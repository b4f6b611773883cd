/*
 * Names an undo step after the strings, list or group that a command worked on, and falls back to
 * the bare command when the target offers none of these.
 */
#include "frontend/exchange_step.h"

#include "workspace/step_captions.h"

namespace trelvan {

std::u16string ExchangeStepCaption(std::u16string_view command, const TExchangeTarget& target) {
  switch (target.element) {
    case TExchangeElement::StringList:
      // front() needs at least one row.
      if (target.rows.empty()) break;
      // Rows count from 0 and the caption from 1: rows 4, 5 and 6 pass 5 and a count of 3.
      return StepOfStrings(command, target.rows.front() + 1,
                           static_cast<int32_t>(target.rows.size()));
    case TExchangeElement::ListTabs:
      if (target.list) return StepOfList(command, *target.list);
      break;
    case TExchangeElement::GroupTabs:
      if (target.group) return StepOfGroup(command, *target.group);
      break;
    case TExchangeElement::Tree:
      if (target.node.kind == TNodeKind::Group)
        return StepOfGroup(command, *static_cast<const TGroup*>(target.node.data));
      if (target.node.kind == TNodeKind::PointerList)
        return StepOfList(command, *static_cast<const TPointerTable*>(target.node.data));
      break;
    default:
      break;
  }
  return std::u16string(command);
}

}  // namespace trelvan
