/*
 * Checks the sentence that reports missing room: the count in decimal, again in hexadecimal after
 * a dollar sign, then a unit that follows the count's plural form.
 */
#include "jobs/group_insertion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "support/utf.h"

namespace trelvan {
namespace {

TEST(GroupInsertion, NotEnoughSpaceMessageGivesTheCountTwiceAndThePluralUnit) {
  // 21 takes the singular unit as 1 does but 11 does not, so the last digit alone cannot choose
  // it.
  const std::pair<int32_t, const char*> cases[] = {
      {1, "1 ($1) byte."},    {3, "3 ($3) bytes."},    {11, "11 ($B) bytes."},
      {21, "21 ($15) byte."}, {22, "22 ($16) bytes."}, {255, "255 ($FF) bytes."},
  };
  for (const auto& [count, tail] : cases)
    EXPECT_EQ(NotEnoughSpaceMessage(u"Menu", count),
              u"[Menu]: Not enough space for " + FromUtf8(tail));
}

}  // namespace
}  // namespace trelvan
