#include "support/packed_strings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trelvan {
namespace {

TEST(PackedStrings, GivesBackEveryStringWithItsOwnBytes) {
  // Empty strings at the start and between others, zero bytes, and enough bytes to make the
  // buffer grow several times.
  const std::vector<std::string> strings = {
      "", "ABC", "", std::string("\0\x01\0", 3), std::string(5000, 'x'), "Z", "",
  };
  TPackedStrings packed;
  packed.Reserve(strings.size());
  for (const std::string& s : strings) packed.Append(s);
  ASSERT_EQ(packed.Size(), strings.size());
  for (size_t i = 0; i < strings.size(); ++i) EXPECT_EQ(packed[i], strings[i]) << i;
}

}  // namespace
}  // namespace trelvan
