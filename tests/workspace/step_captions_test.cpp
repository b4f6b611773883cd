/*
 * Checks the texts that name undo steps: a command with the group, list or strings it worked on,
 * and menu captions reduced to plain names.
 */
#include "workspace/step_captions.h"

#include <gtest/gtest.h>

namespace trelvan {
namespace {

TEST(StepCaptions, NameTheCommandAndWhatItWorkedOn) {
  TGroup group;
  group.grName = u"Script";
  TPointerTable list;
  list.ptName = u"Menu";
  EXPECT_EQ(StepOfGroup(u"Restore Source Text", group), u"Restore Source Text of group Script");
  EXPECT_EQ(StepOfList(u"Clear", list), u"Clear of list Menu");
  // A single string is named by its number, here 12. With several, only their count appears.
  EXPECT_EQ(StepOfStrings(u"Paste", 12, 1), u"Paste of string 12");
  EXPECT_EQ(StepOfStrings(u"Paste", 12, 5), u"Paste of 5 strings");
}

TEST(StepCaptions, MenuCaptionsLoseTheirMarks) {
  const struct {
    std::u16string_view caption;
    std::u16string_view name;
  } cases[] = {{u"&Load From File...", u"Load From File"},
               {u"Find And &Replace\u2026", u"Find And Replace"},
               {u"Copy && Paste", u"Copy & Paste"},
               {u"Clear", u"Clear"}};
  // A single ampersand goes and a doubled one leaves one. Trailing dots go too, whether three
  // characters or the one character U+2026.
  for (const auto& c : cases) EXPECT_EQ(CommandStepName(c.caption), c.name);
}

}  // namespace
}  // namespace trelvan
