/*
 * Builds the names shown for undo steps: a command's name, taken from its menu caption, is put
 * into a language text together with the group, list or strings it worked on.
 */
#include "workspace/step_captions.h"

#include "loc/message_table.h"

namespace trelvan {

std::u16string StepOfGroup(std::u16string_view command, const TGroup& group) {
  return FormatLanguageText(u"StepOfGroup", u"%s of group %s",
                            {std::u16string(command), group.grName});
}

std::u16string StepOfList(std::u16string_view command, const TPointerTable& list) {
  return FormatLanguageText(u"StepOfList", u"%s of list %s",
                            {std::u16string(command), list.ptName});
}

std::u16string StepOfStrings(std::u16string_view command, int32_t firstNumber, int32_t count) {
  // One string is named by its number; for other counts firstNumber is not used.
  if (count == 1)
    return FormatLanguageText(u"StepOfString", u"%s of string %d",
                              {std::u16string(command), firstNumber});
  return FormatLanguageText(u"StepOfStrings", u"%s of %d strings",
                            {std::u16string(command), count});
}

// Drops single ampersands, then trailing dots, ellipses and spaces in whatever mix they come:
// "&Save && Close..." gives "Save & Close". A caption of nothing else gives an empty name.
std::u16string CommandStepName(std::u16string_view caption) {
  std::u16string name;
  for (size_t i = 0; i < caption.size(); ++i) {
    // "&&" stands for a real ampersand.
    if (caption[i] == u'&' && i + 1 < caption.size() && caption[i + 1] == u'&') {
      name += u'&';
      ++i;
    } else if (caption[i] != u'&') {
      name += caption[i];
    }
  }
  while (!name.empty() && (name.back() == u'.' || name.back() == u'\u2026' || name.back() == u' '))
    name.pop_back();
  return name;
}

}  // namespace trelvan
