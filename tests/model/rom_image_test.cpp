/*
 * Checks loading a ROM file into a project's image, releasing it, and the messages a failure
 * gives. The fixture holds recording sinks, a temporary folder and a project: a test writes a
 * file, loads it, then compares tpROM and the recorded messages. A load drops the image held
 * before, even when it then fails. An empty file name stands for the project's tpSourceROM, which
 * is checked first and has messages of its own. TROMImageGuard ties an image to a scope, and
 * CheckFileName is also tested alone.
 */
#include "model/rom_image.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/recording_sinks.h"
#include "common/temp_folder.h"
#include "loc/message_table.h"
#include "support/utf.h"

namespace trelvan {
namespace {

// On POSIX path.string() gives the native bytes, which are read as UTF-8 here.
std::u16string Wide(const std::filesystem::path& path) {
  return FromUtf8(path.string());
}

class ROMImage : public ::testing::Test {
 protected:
  /// One error message, as every failure here must give.
  void ExpectOneError(const std::u16string& text, bool toList) {
    // A fatal check, because the next line reads element 0. It ends this helper only; the calling
    // test goes on.
    ASSERT_EQ(sinks.messages.size(), 1u);
    const test::RecordedMessage& m = sinks.messages[0];
    EXPECT_EQ(m.kind, mkError);
    EXPECT_TRUE(m.source.empty());
    EXPECT_EQ(m.line, 0);
    // The caller's toList flag must arrive in the message unchanged.
    EXPECT_EQ(m.toList, toList);
    EXPECT_EQ(m.text, text);
  }

  test::RecordingSinks sinks;
  test::TempFolder folder;
  TProject project;
};

// The image size is the larger of file size and minimum: 100 and 150 give 150, 100 and 50 give
// 100. A minimum of -1 never raises it.
struct SizeCase {
  size_t fileSize;
  int32_t minimumSize;
  size_t imageSize;
};

TEST_F(ROMImage, TheImageIsTheFileRaisedToTheMinimumWithZeros) {
  const SizeCase cases[] = {
      {100, 150, 150},  // a range ends beyond the file: the rest reads as zeros
      {100, 50, 100},   // a smaller minimum keeps the file's size
      {100, 100, 100}, {100, -1, 100}, {0, -1, 0}, {0, 16, 16},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fileSize << " bytes, minimum " << c.minimumSize);
    std::string bytes(c.fileSize, '\0');
    // The high bit is set in each byte, from 0x80 at index 0 to 0xE3 at index 99, so file contents
    // cannot be mistaken for the zeros of the padding.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0x80 | (i & 0x7F));
    const auto file = folder.WriteFile("rom.bin", bytes);

    // The project is reused, so the second case also shows an image shrinking from 150 bytes to
    // 100.
    ASSERT_TRUE(LoadROMImage(project, true, Wide(file), c.minimumSize));
    ASSERT_EQ(project.tpROMSize(), static_cast<int32_t>(c.imageSize));
    EXPECT_EQ(std::string(project.tpROM.begin(), project.tpROM.begin() + c.fileSize), bytes);
    for (size_t i = c.fileSize; i < c.imageSize; ++i) ASSERT_EQ(project.tpROM[i], 0) << i;
  }
  EXPECT_TRUE(sinks.messages.empty());
}

TEST_F(ROMImage, AnEmptyFileNameLoadsTheSourceROM) {
  // The space, the brackets and the letter outside ASCII check that the name survives the
  // conversion from UTF-16 to a path.
  project.tpSourceROM = Wide(folder.WriteFile("source ROM (ü).gba", "ABC"));
  ASSERT_TRUE(LoadROMImage(project, false, u"", -1));
  EXPECT_EQ(project.tpROM, (std::vector<uint8_t>{'A', 'B', 'C'}));
}

TEST_F(ROMImage, AnEmptySourceROMFieldIsReportedAndNothingLoaded) {
  // An image is put in place beforehand to show that the refusal clears it although no file is
  // opened.
  project.tpROM.assign(8, 1);
  EXPECT_FALSE(LoadROMImage(project, true, u"", -1));
  EXPECT_EQ(project.tpROMSize(), 0);
  ExpectOneError(u"File name field 'tpSourceROM' is empty.", true);
}

TEST_F(ROMImage, AMissingSourceROMIsReportedAsNotFound) {
  project.tpSourceROM = Wide(folder.path() / "gone.bin");
  EXPECT_FALSE(LoadROMImage(project, false, u"", -1));
  ExpectOneError(u"File '" + project.tpSourceROM + u"' not found.", false);
}

TEST_F(ROMImage, ANamedFileThatCannotBeReadIsALoadError) {
  const std::u16string missing = Wide(folder.path() / "gone.bin");
  // A name passed in gives the load error, whereas a missing file taken from tpSourceROM is
  // reported as not found.
  EXPECT_FALSE(LoadROMImage(project, true, missing, 10));
  ExpectOneError(u"Unable to load file '" + missing + u"'.", true);
  EXPECT_EQ(project.tpROMSize(), 0);
}

TEST_F(ROMImage, FoldersFifosAndNamesWithNulAreRefused) {
  const auto fifo = folder.path() / "pipe";
  // Opening a FIFO for reading normally blocks until a writer appears, so a loader that did not
  // turn it away could hang here.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // This file exists, so a loader that cut the third name at its NUL would find "rom" and succeed.
  folder.WriteFile("rom", "data");
  const std::u16string names[] = {Wide(folder.path()), Wide(fifo),
                                  Wide(folder.path() / "rom") + std::u16string(1, u'\0') + u"x"};
  for (const std::u16string& name : names) {
    // ExpectOneError wants exactly one message, so those of the previous name have to go.
    sinks.messages.clear();
    EXPECT_FALSE(LoadROMImage(project, true, name, -1));
    ExpectOneError(u"Unable to load file '" + name + u"'.", true);
    EXPECT_EQ(project.tpROMSize(), 0);
  }
}

TEST_F(ROMImage, AFileTooLargeForAnImageIsALoadErrorNotACrash) {
  // Sparse: takes no disk space, but is larger than a 32-bit signed size can hold.
  const auto huge = folder.WriteFile("huge.bin", "");
  // The size is 2147483649, two more than the largest int32_t. off_t keeps the shift from
  // overflowing a 32-bit int.
  ASSERT_EQ(::truncate(huge.c_str(), (off_t{1} << 31) + 1), 0);
  EXPECT_FALSE(LoadROMImage(project, false, Wide(huge), -1));
  ExpectOneError(u"Unable to load file '" + Wide(huge) + u"'.", false);
  EXPECT_EQ(project.tpROMSize(), 0);
}

TEST_F(ROMImage, ASecondLoadReleasesTheFirstImage) {
  const auto big = folder.WriteFile("big.bin", std::string(64, 'B'));
  const auto small = folder.WriteFile("small.bin", "s");
  ASSERT_TRUE(LoadROMImage(project, true, Wide(big), -1));
  ASSERT_TRUE(LoadROMImage(project, true, Wide(small), -1));
  EXPECT_EQ(project.tpROM, std::vector<uint8_t>{'s'});
  // A failed load releases the image it replaced as well.
  EXPECT_FALSE(LoadROMImage(project, true, Wide(folder.path() / "gone"), -1));
  EXPECT_EQ(project.tpROMSize(), 0);
}

TEST_F(ROMImage, ReleaseFreesTheImageAndMayRunTwice) {
  project.tpROM.assign(32, 7);
  ReleaseROMImage(project);
  EXPECT_EQ(project.tpROMSize(), 0);
  // A capacity of 0 shows that the memory was given back; clear() alone would leave it allocated.
  EXPECT_EQ(project.tpROM.capacity(), 0u);
  ReleaseROMImage(project);
  EXPECT_EQ(project.tpROMSize(), 0);
}

TEST_F(ROMImage, TheGuardReleasesTheImageOnEveryWayOut) {
  const std::u16string file = Wide(folder.WriteFile("rom.bin", "1234"));
  {
    // The image exists while the guard is in scope, and its destructor releases it, both at the
    // closing brace and when an exception unwinds the stack.
    TROMImageGuard guard(project);
    ASSERT_TRUE(guard.Load(true, file, -1));
    EXPECT_EQ(project.tpROMSize(), 4);
  }
  EXPECT_EQ(project.tpROMSize(), 0);
  try {
    TROMImageGuard guard(project);
    ASSERT_TRUE(guard.Load(true, file, 8));
    throw std::runtime_error("operation failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(project.tpROMSize(), 0);
}

TEST_F(ROMImage, ATranslationWithABrokenFormatFallsBackToTheEnglishText) {
  const TLanguageLookup old =
      SetLanguageLookup([](std::u16string_view key) -> std::optional<std::u16string> {
        // The %d does not fit the file name, which is text. Other keys get no translation and so
        // keep their English text.
        if (key == u"FileNotFound") return u"Datei %d fehlt.";
        return std::nullopt;
      });
  EXPECT_FALSE(CheckFileName(u"tpSourceROM", u"/no/such/file", true));
  // The lookup is global, so it is put back before the ASSERT below, which could leave the test
  // early.
  SetLanguageLookup(old);
  // The unfit language text is named in a warning of its own, ahead of the error it spoiled.
  ASSERT_EQ(sinks.messages.size(), 2u);
  EXPECT_EQ(sinks.messages[0].kind, mkWarning);
  EXPECT_NE(sinks.messages[0].text.find(u"'FileNotFound'"), std::u16string::npos);
  // With the warning taken out, the helper's rule of exactly one message applies to the error that
  // remains.
  sinks.messages.erase(sinks.messages.begin());
  ExpectOneError(u"File '/no/such/file' not found.", true);
}

// The label shows up in the message for an empty name, while a file that is not found is reported
// by its path.
struct CheckCase {
  const char* what;
  std::u16string label;
  std::u16string fileName;
  bool result;
  std::u16string message;  // empty: no message
};

TEST_F(ROMImage, CheckFileNameAcceptsOnlyAnExistingFile) {
  const std::u16string dir = Wide(folder.path()) + u"/";
  folder.WriteFile("dest.bin", "x");
  // A folder exists on disk but is still reported as not found, because a file is required.
  const CheckCase cases[] = {
      {"existing", u"tpDestinationROM", dir + u"dest.bin", true, u""},
      {"missing", u"tpDestinationROM", dir + u"none.bin", false,
       u"File '" + dir + u"none.bin' not found."},
      {"folder", u"tpDestinationROM", dir, false, u"File '" + dir + u"' not found."},
      {"empty", u"tpDestinationROM", u"", false, u"File name field 'tpDestinationROM' is empty."},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool toList : {false, true}) {
      sinks.messages.clear();
      EXPECT_EQ(CheckFileName(c.label, c.fileName, toList), c.result);
      if (c.message.empty()) {
        EXPECT_TRUE(sinks.messages.empty());
      } else {
        ExpectOneError(c.message, toList);
      }
    }
  }
}

}  // namespace
}  // namespace trelvan
