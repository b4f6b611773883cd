/*
 * Compares two ways of choosing dictionary words on the demo project's dialogue: the built
 * dictionary must save at least as many bytes as the plain word search run to its end. The
 * dialogue is loaded once, chosen lines are joined back into a text, and both word lists are
 * measured on that text with the same slots and threshold. Loading works through program-wide
 * plugin state, so the folder is set before the plugins load and put back after they are released.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/demo_project.h"
#include "common/temp_folder.h"
#include "dict/dictionary_text.h"
#include "dict/encoded_size.h"
#include "dict/optimal_dictionary.h"
#include "dict/word_search.h"
#include "model/project.h"
#include "plugins/plugin_host.h"
#include "project/project_archive.h"
#include "support/code_pages.h"
#include "support/utf.h"

namespace trelvan {
namespace {

/// The demo script's translated dialogue as a dictionary run gathers it, line by line (no word
/// spans a line end).
std::vector<std::u16string> DemoDialogue() {
  test::TempFolder folder;
  test::WriteDemoProject(folder.path());
  const std::u16string previous = SetPluginProgramFolder(FromUtf8(TRELVAN_BIN_DIR "/"));
  if (ProgramCodePageList().empty()) FillCodePageList(ProgramCodePageList());
  LoadPlugins(NewCurrentPlugins());
  TProject project;
  const bool read = ReadProjectArchive(project, FromUtf8((folder.path() / "demo.tpx").string()),
                                       ConsoleLoadHooks());
  ReleaseCurrentPlugins();
  SetPluginProgramFolder(previous);
  EXPECT_TRUE(read);
  std::vector<std::u16string> dialogue;
  if (!read) return dialogue;
  TGroup* dictionary = project.tpGroups.Add();
  dictionary->grIsDictionary = true;
  project.tpGroups.First()->grPtrTables.First()->ptDictionary = dictionary;
  const std::u16string text = GatherDictionaryText(project, *dictionary).text;
  // Counts on each line ending in \r\n, so that end + 2 is the start of the next one. For
  // "ab\r\ncd\r\n" the ends are 2 and 6, and at goes 0, 4, 8, where the loop stops.
  for (size_t at = 0, end = 0; at < text.size(); at = end + 2) {
    end = text.find(u"\r\n", at);
    dialogue.push_back(text.substr(at, end - at));
  }
  return dialogue;
}

std::u16string Lines(const std::vector<std::u16string>& strings,
                     const std::vector<size_t>& picked) {
  std::u16string text;
  for (const size_t k : picked)
    if (k < strings.size()) text += strings[k] + u"\r\n";
  return text;
}

std::vector<size_t> All(const std::vector<std::u16string>& strings) {
  std::vector<size_t> all(strings.size());
  for (size_t k = 0; k < all.size(); ++k) all[k] = k;
  return all;
}

// The code length passed on is one less than the threshold, so threshold 2 goes with one-byte
// codes and 3 with two-byte codes.
int64_t Saved(const std::u16string& text, const std::vector<TDictWord>& words, int32_t slots,
              int32_t threshold) {
  return MeasureDictionary({text, 0}, words, slots, threshold - 1).Saved();
}

TEST(OptimalDictionaryDemo, NeverSavesLessThanTheWordSearchRunToItsEnd) {
  const std::vector<std::u16string> dialogue = DemoDialogue();
  // A failed read gives an empty list; stopping here keeps the comparisons below from passing on
  // empty texts.
  ASSERT_GT(dialogue.size(), 800u);
  const struct {
    std::vector<size_t> strings;
    int32_t maxLen;
    int32_t threshold;
    int32_t slots;
  } cases[] = {
      // 21 strings on which a greedy choice saved 195 bytes against the search's 204.
      {{574, 575, 581, 639, 641, 666, 668, 706, 707, 708, 709,
        711, 733, 735, 740, 773, 774, 775, 777, 779, 896},
       8,
       2,
       256},
      {All(dialogue), 8, 2, 256},
      {All(dialogue), 2, 2, 64},
      {All(dialogue), 4, 3, 64},
      {All(dialogue), 16, 2, 128},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.strings.size() << " strings, length " << c.maxLen
                                    << ", threshold " << c.threshold << ", slots " << c.slots);
    const std::u16string text = Lines(dialogue, c.strings);
    std::vector<TDictWord> searched = SearchWords(text, c.maxLen, c.threshold, 0);
    // The slots may be fewer than the words found, so the heaviest must come first for the search
    // to be measured at its best.
    OrderByWeight(searched);
    const std::vector<TDictWord> optimal =
        BuildOptimalDictionary(text, c.maxLen, c.threshold, c.slots);
    EXPECT_GE(Saved(text, optimal, c.slots, c.threshold),
              Saved(text, searched, c.slots, c.threshold));
  }
}

}  // namespace
}  // namespace trelvan
