/*
 * Checks the workspace as the way through which a project's strings are edited and the edits
 * undone. A batch run by EditStrings becomes one step made of the differences it left, while typed
 * text merges into one step as long as it stays in one string without a pause. The workspace keeps
 * tpSaved in line with the history and gives notice of history changes. An edit that adds or
 * removes records empties the history, because its steps could not restore them.
 */
#include "workspace/workspace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "workspace/edit_history.h"
#include "workspace/string_edits.h"

namespace trelvan {
namespace {

// A project of one group "Script" with one list of three pointers, one string each; the list
// has a one-byte "String Size" variable after each pointer.
struct WorkspaceTest : ::testing::Test {
  WorkspaceTest() {
    project = workspace.Projects().Add();
    project->tpSaved = true;
    TGroup* group = project->tpGroups.Add();
    group->grName = u"Script";
    list = group->AddPtrTable();
    *list->ptVariables.items.Add() = TVariable{u"size", false, vtByte, 2};
    for (int i = 0; i < 3; ++i) {
      TPointer* pointer = list->ptPointers.Add();
      // This is the one byte that the list's size variable occupies. It starts at zero so that a
      // written length shows.
      pointer->pnParamData = std::string(1, '\0');
      TString* string = pointer->pnStrings.Add();
      string->stOriginal = "orig" + std::to_string(i);
      string->stNew = u"new" + std::u16string(1, static_cast<char16_t>(u'0' + i));
    }
    workspace.SetHistoryChanged([this](TProject&) { ++notices; });
  }

  TPointer& Pointer(int i) { return *list->ptPointers.ItemAt(i); }
  TString& String(int i) { return *Pointer(i).pnStrings.First(); }
  std::vector<std::u16string> Translations() {
    std::vector<std::u16string> texts;
    for (TPointer& pointer : list->ptPointers) texts.push_back(pointer.pnStrings.First()->stNew);
    return texts;
  }

  TWorkspace workspace;
  TProject* project = nullptr;
  TPointerTable* list = nullptr;
  int notices = 0;
};

using Texts = std::vector<std::u16string>;

TEST_F(WorkspaceTest, AnEditOfManyStringsIsOneStepHoldingOnlyWhatChanged) {
  // The callback writes straight into the records and reports nothing. What belongs to the step is
  // found from the state before and after, so string 1 stays out of it.
  const bool changed = workspace.EditStrings(*project, u"Restore Source Text of group Script", [&] {
    String(0).stNew = u"orig0";
    String(2).stNew = u"orig2";
    String(2).stOriginal = "reread";
  });
  ASSERT_TRUE(changed);
  EXPECT_FALSE(project->tpSaved);
  EXPECT_EQ(workspace.UndoText(*project), u"Undo Restore Source Text of group Script");
  EXPECT_GT(notices, 0);

  ASSERT_TRUE(workspace.Undo(*project));
  EXPECT_EQ(Translations(), (Texts{u"new0", u"new1", u"new2"}));
  // A step covers the original bytes as well as the translation, so both come back together.
  EXPECT_EQ(String(2).stOriginal, "orig2");
  EXPECT_TRUE(project->tpSaved) << "undone back to the loaded state";
  EXPECT_EQ(workspace.RedoText(*project), u"Redo Restore Source Text of group Script");

  ASSERT_TRUE(workspace.Redo(*project));
  EXPECT_EQ(Translations(), (Texts{u"orig0", u"new1", u"orig2"}));
  EXPECT_EQ(String(2).stOriginal, "reread");
  EXPECT_FALSE(project->tpSaved);
}

TEST_F(WorkspaceTest, AnEditThatChangesNothingLeavesNoStep) {
  // The text written is the one already there, so there is no difference to record.
  EXPECT_FALSE(workspace.EditStrings(*project, u"Paste", [&] { String(1).stNew = u"new1"; }));
  EXPECT_FALSE(workspace.CanUndo(*project));
  EXPECT_TRUE(project->tpSaved);
}

TEST_F(WorkspaceTest, AnEditThatMovesRecordsForgetsTheHistory) {
  workspace.EditStrings(*project, u"Clear", [&] { String(0).stNew.clear(); });
  // Saving here makes the project clean, so the cleared flag checked below can only come from the
  // load.
  workspace.MarkSaved(*project);
  workspace.EditStrings(*project, u"Load From File", [&] {
    // After this, String(0) is the string of the former second pointer.
    list->ptPointers.Remove(&Pointer(0));
    String(0).stNew = u"loaded";
  });
  EXPECT_FALSE(workspace.CanUndo(*project)) << "no step could put the pointer back";
  EXPECT_FALSE(project->tpSaved);
  EXPECT_EQ(workspace.UndoText(*project), u"Undo");
}

TEST_F(WorkspaceTest, AnEditThatDropsAnyRecordForgetsTheHistory) {
  // The first edit below needs a range to drop, or it would change no record.
  project->tpGroups.First()->grBlocks.Add();
  // The history ends whichever way the records change: the first edit drops a range, the others
  // add a table and a list.
  const std::function<void()> edits[] = {
      [&] { project->tpGroups.First()->grBlocks.Clear(); },
      [&] { project->tpTables.Add(); },
      [&] { project->tpGroups.First()->AddPtrTable(); },
  };
  for (const auto& edit : edits) {
    // The pass before emptied the history, so each pass first makes a step that can be lost.
    workspace.EditStrings(*project, u"Clear", [&] { String(0).stNew += u"x"; });
    ASSERT_TRUE(workspace.CanUndo(*project));
    workspace.EditStrings(*project, u"Load", [&] {
      edit();
      String(1).stNew += u"y";
    });
    EXPECT_FALSE(workspace.CanUndo(*project));
  }
}

TEST_F(WorkspaceTest, TypingInOneStringWithoutAPauseIsOneStep) {
  const int64_t pause = TTypingEdit::kTypingPauseMs;
  workspace.TypeTranslation(*project, u"Typing", *list, Pointer(0), String(0), u"n", 4, 1000);
  workspace.TypeTranslation(*project, u"Typing", *list, Pointer(0), String(0), u"ne", 5, 1100);
  workspace.TypeTranslation(*project, u"Typing", *list, Pointer(0), String(0), u"new", 6, 1200);
  // The byte holds the size passed with the last typing, 6, which is not the length of the text.
  EXPECT_EQ(Pointer(0).pnParamData, std::string(1, '\x06'));
  // Another string, then the first again after a pause: two more steps.
  workspace.TypeTranslation(*project, u"Typing", *list, Pointer(1), String(1), u"x", 1, 1300);
  // This is one millisecond more than the pause after the last typing. The step for string 1 also
  // lies between the two edits of string 0.
  workspace.TypeTranslation(*project, u"Typing", *list, Pointer(0), String(0), u"new!", 7,
                            1300 + pause + 1);
  EXPECT_EQ(workspace.HistoryOf(*project)->StepCount(), 3u);
  EXPECT_EQ(workspace.UndoText(*project), u"Undo Typing");

  workspace.Undo(*project);
  // The first three calls merged, so the state before the last step is the whole word and not a
  // part of it.
  EXPECT_EQ(String(0).stNew, u"new");
  workspace.Undo(*project);
  EXPECT_EQ(String(1).stNew, u"new1");
  workspace.Undo(*project);
  EXPECT_EQ(String(0).stNew, u"new0");
  EXPECT_EQ(Pointer(0).pnParamData, std::string(1, '\0')) << "the size variable comes back too";
  EXPECT_TRUE(project->tpSaved);
}

TEST_F(WorkspaceTest, TypingAfterAnUndoStartsItsOwnStep) {
  workspace.TypeTranslation(*project, u"Typing", *list, Pointer(0), String(0), u"a", std::nullopt,
                            0);
  workspace.TypeTranslation(*project, u"Typing", *list, Pointer(0), String(0), u"ab", std::nullopt,
                            10);
  workspace.Undo(*project);
  workspace.TypeTranslation(*project, u"Typing", *list, Pointer(0), String(0), u"c", std::nullopt,
                            20);
  // This merges with the c typed 10 ms before, but neither joins the undone typing, although all
  // the times lie close together.
  workspace.TypeTranslation(*project, u"Typing", *list, Pointer(0), String(0), u"cd", std::nullopt,
                            30);
  workspace.Undo(*project);
  // The step for c began at the loaded text, so a single undo passes over both c and cd.
  EXPECT_EQ(String(0).stNew, u"new0");
  EXPECT_FALSE(workspace.CanUndo(*project));
}

TEST_F(WorkspaceTest, AHundredStepsOfTypingStaySmall) {
  std::u16string text;
  for (int i = 0; i < 100; ++i) {
    text += u"word ";
    // The string changes at every call, so nothing merges even though the calls are 1 ms apart.
    workspace.TypeTranslation(*project, u"Typing", *list, Pointer(i % 3), String(i % 3), text, 1,
                              i);
  }
  EXPECT_EQ(workspace.HistoryOf(*project)->StepCount(), 100u);
  // The text grows by 5 characters a call, so the hundred texts add up to 25,250 characters, about
  // 50 KB in UTF-16. The bound of 1 MiB leaves room for the old texts and the overhead of each
  // step.
  EXPECT_LT(workspace.HistoryOf(*project)->MemoryUse(), size_t{1} << 20);
}

}  // namespace
}  // namespace trelvan
