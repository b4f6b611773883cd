/*
 * Builds a small valid project as raw bytes: a ROM, the data file, its members and the finished
 * archive. Data() writes the words in file order from the object's fields, so a test can change a
 * field and get a file with that one value altered. Archive() wraps Members(), which includes
 * Data().
 */
#include "project/hand_made_project.h"

namespace trelvan::test {

std::string HandMadeRom() {
  std::string rom(0x100, '\0');
  // Little-endian pointers to 0x40 and 0x48, where the strings follow.
  rom.replace(0x10, 4, std::string("\x40\x00\x48\x00", 4));
  rom.replace(0x40, 3, "HI\xFF");
  rom.replace(0x48, 3, "OK\xFF");
  return rom;
}

std::string HandMadeProject::Data() const {
  DataBytes data;
  data.Raw(magic).Marked("game.rom").Marked("game.rom").Int(65001 * 4 + 3 + (1 << 24)).Int(1);
  data.Int(tableCount);
  // At most one name is written whatever the count claims: with tableCount 5 the file promises
  // five tables and names one.
  for (int32_t i = 0; i < std::min(tableCount, 1); ++i) data.Marked(tableName);
  data.Int(1).Marked(groupName).Marked(plugin);
  data.Int(1).Int(4).Int(0).Int(1).Int(0x8000).Int(dictionaryCodeSize).Counted("\xF0");
  data.Int(1).Int(0x80).Int(0x40);
  data.Int(1).MarkedWide("List").Int(0).Int(0).Int(-1).Int(0);
  data.Int(0).Int(0).Int(2).Int(1).Int(charSize).Int(2).Int(0);
  data.Int(static_cast<int32_t>(0x80000080u))
      .Int(0)
      .Int(2)
      .Int(0)
      .Int(1)
      .Int(1)
      .Int(0)
      .Int(0)
      .Int(3);
  data.Int(1).Int(1).Int(1).Int(0).Marked("Len").Int(0).Int(variableType).Int(2);
  data.Int(2);
  data.Int(0x10).Int(0x40).Int(0).Int(static_cast<int32_t>(0x80000000u)).Int(0x10).Int(0);
  data.Int(0).Int(0).Counted(std::string_view("\x05\x00", 2)).Int(1);
  // Bit 31 announces the two insertion words, and bit 0 marks the pointer as fixed.
  data.Int(0x12).Int(0x48).Int(0).Int(static_cast<int32_t>(0x80000001u)).Int(0x12).Int(0);
  data.Int(0).Int(-1).Counted("").Int(2);
  return data.str();
}

// The three text records match the string counts in Data(), 1 and 2, in pointer order.
std::vector<ZipEntry> HandMadeProject::Members() const {
  return {
      {tableName + ".tbl", "48=H\r\n49=I\r\n4B=K\r\n4F=O\r\nends\r\nFF\r\n"},
      {groupName + ".txt", "\xEF\xBB\xBFHallo\r\n{END}\r\n\r\nJa\r\n{END}\r\n\r\n{END}\r\n\r\n"},
      {"p.tdt", Data()}};
}

std::string HandMadeProject::Archive() const {
  return BuildZip(Members(), "\xEF\xBB\xBF[Project]\r\nEmulator=\r\nDOS_FNames=0\r\n\r\n");
}

}  // namespace trelvan::test
