/*
 * Checks the steps that remove, append or reorder records of a project, above all what happens to
 * the references between records. While a record is out, the fields that named it are null, and
 * undo puts the same object back in its old place and names it again. The steps run through the
 * workspace, which also keeps tpSaved in line with the history. Records are compared by address,
 * so a copy put back in place of the original would fail.
 */
#include "workspace/record_steps.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "workspace/workspace.h"

namespace trelvan {
namespace {

// Two groups: "Dict" is the dictionary of "Script"'s lists; "Script" has two lists of two
// pointers, both using one table, and two insert ranges.
struct RecordStepsTest : ::testing::Test {
  RecordStepsTest() {
    project = workspace.Projects().Add();
    project->tpSaved = true;
    table = project->tpTables.Add();
    dictionary = project->tpGroups.Add();
    dictionary->grName = u"Dict";
    dictionary->grDictTable = table;
    script = project->tpGroups.Add();
    script->grName = u"Script";
    // The two starts differ so that a test can tell which range is left after a removal.
    script->grBlocks.Add()->blStart = 0x100;
    script->grBlocks.Add()->blStart = 0x200;
    for (int l = 0; l < 2; ++l) {
      TPointerTable* list = script->AddPtrTable();
      list->ptSrcTable = table;
      list->ptDictionary = dictionary;
      for (int p = 0; p < 2; ++p) {
        TPointer* pointer = list->ptPointers.Add();
        pointer->pnTable1 = table;
        pointer->pnStrings.Add()->stNew = u"text";
      }
    }
    // The active list and the cursor are references from outside the record lists themselves, so
    // removing either record has to clear them as well.
    script->grActivePtrTable = script->grPtrTables.First();
    script->grActivePtrTable->ptCursor = script->grActivePtrTable->ptPointers.Last();
  }

  TPointerTable& List(int i) { return *script->grPtrTables.ItemAt(i); }

  TWorkspace workspace;
  TProject* project = nullptr;
  TTable* table = nullptr;
  TGroup* dictionary = nullptr;
  TGroup* script = nullptr;
};

TEST_F(RecordStepsTest, ARemovedRecordComesBackToItsPlaceWithItsReferences) {
  struct TCase {
    const char* name;
    // The step is built only when its case runs, so it sees the project as the earlier cases left
    // it.
    std::function<std::unique_ptr<TEditCommand>()> step;
    std::function<bool()> removed;  ///< the record is out and nothing names it
    std::function<bool()> back;     ///< the record is in its place and named again
  };
  // These addresses are taken up front. While a removal is in effect, List(0) may be another list
  // and ptCursor may be null, yet the checks need the original records.
  TPointerTable& first = List(0);
  TPointer* cursor = first.ptCursor;
  TBlock* block = script->grBlocks.First();
  const std::vector<TCase> cases = {
      {"group named as a dictionary", [&] { return GroupRemoval(u"", *project, *dictionary); },
       [&] { return project->tpGroups.IndexOf(dictionary) < 0 && !List(0).ptDictionary; },
       [&] {
         return project->tpGroups.First() == dictionary && List(0).ptDictionary == dictionary &&
                List(1).ptDictionary == dictionary;
       }},
      {"table in use", [&] { return TableRemoval(u"", *project, *table); },
       [&] {
         // The table is named at three levels: by a group, by a list and by a pointer. Looking at
         // the last list and its last pointer catches a removal that clears only the first
         // reference it meets.
         return project->tpTables.Empty() && !dictionary->grDictTable && !List(1).ptSrcTable &&
                !List(1).ptPointers.Last()->pnTable1;
       },
       [&] {
         return project->tpTables.First() == table && dictionary->grDictTable == table &&
                List(1).ptSrcTable == table && List(1).ptPointers.Last()->pnTable1 == table;
       }},
      {"active list", [&] { return PtrTableRemoval(u"", *script, first); },
       [&] { return script->grPtrTables.Count() == 1 && !script->grActivePtrTable; },
       [&] { return script->grPtrTables.First() == &first && script->grActivePtrTable == &first; }},
      {"pointer under the cursor", [&] { return PointerRemoval(u"", first, *cursor); },
       [&] { return first.ptPointers.Count() == 1 && !first.ptCursor; },
       [&] { return first.ptPointers.Last() == cursor && first.ptCursor == cursor; }},
      {"insert range", [&] { return BlockRemoval(u"", script->grBlocks, *block); },
       [&] { return script->grBlocks.Count() == 1 && script->grBlocks.First()->blStart == 0x200; },
       [&] { return script->grBlocks.First() == block; }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    workspace.Perform(*project, c.step());
    EXPECT_TRUE(c.removed());
    EXPECT_FALSE(project->tpSaved);
    ASSERT_TRUE(workspace.Undo(*project));
    EXPECT_TRUE(c.back());
    // The project started as saved and the undo returns to that very place, so the flag comes back
    // without a new save.
    EXPECT_TRUE(project->tpSaved);
    ASSERT_TRUE(workspace.Redo(*project));
    EXPECT_TRUE(c.removed());
    // Each case ends undone, so the next one starts from the full fixture. Its Perform then drops
    // this undone step, which must not take the restored record with it.
    ASSERT_TRUE(workspace.Undo(*project));
    EXPECT_TRUE(c.back());
  }
}

TEST_F(RecordStepsTest, StepsBeforeARemovalFindTheirStringsWhenItIsUndone) {
  TPointer& pointer = *List(1).ptPointers.First();
  TString& string = *pointer.pnStrings.First();
  workspace.TypeTranslation(*project, u"Typing", List(1), pointer, string, u"typed", std::nullopt,
                            0);
  // The typing step below this one still refers to a string inside the list. The removed list
  // therefore has to stay alive as the same object, since a rebuilt one would leave that step
  // without its string.
  workspace.Perform(*project, PtrTableRemoval(u"Remove", *script, List(1)));
  workspace.Undo(*project);
  // The first undo brings the list back and this one takes back the typing inside it. The other
  // order would edit a list that is not in the project.
  workspace.Undo(*project);
  EXPECT_EQ(List(1).ptPointers.First()->pnStrings.First()->stNew, u"text");
  // This redoes the typing alone. The removal is the later step and stays undone, so List(1) can
  // still be looked up.
  workspace.Redo(*project);
  EXPECT_EQ(List(1).ptPointers.First()->pnStrings.First()->stNew, u"typed");
}

TEST_F(RecordStepsTest, AReorderIsUndoneToTheOldOrder) {
  TPointerTable& list = List(0);
  const std::vector<TPointer*> before = list.ptPointers.Records();
  list.ptPointers.MoveUp(list.ptPointers.Last());
  // The move is already done, so the step gets the old order and is recorded rather than
  // performed. With pointers a and b the list now reads b, a, and undo gives a, b.
  auto step = std::make_unique<TReorderStep<TPointer>>(u"Sort", list.ptPointers, before);
  // This is asked before the step is moved into Record, which leaves the local pointer null.
  ASSERT_TRUE(step->Changed());
  const std::vector<TPointer*> after = list.ptPointers.Records();
  workspace.Record(*project, std::move(step));
  workspace.Undo(*project);
  EXPECT_EQ(list.ptPointers.Records(), before);
  workspace.Redo(*project);
  EXPECT_EQ(list.ptPointers.Records(), after);
}

TEST_F(RecordStepsTest, AppendedRecordsGoOutOnUndoAndBackOnRedo) {
  TPointerTable& list = List(0);
  const std::vector<TPointer*> before = list.ptPointers.Records();
  TPointer* first = list.ptPointers.Add();
  TPointer* second = list.ptPointers.Add();
  list.ptCursor = second;
  // The 2 is the number of pointers before the additions, so the records from index 2 on belong to
  // the step.
  workspace.Record(*project, AppendedPointers(u"Add Pointers", list, 2));
  ASSERT_TRUE(workspace.Undo(*project));
  EXPECT_EQ(list.ptPointers.Records(), before);
  EXPECT_EQ(list.ptCursor, nullptr) << "nothing points at a pointer taken out";
  ASSERT_TRUE(workspace.Redo(*project));
  EXPECT_EQ(list.ptPointers.Records(),
            (std::vector<TPointer*>{before[0], before[1], first, second}));
  // The list again has four pointers after the redo, so a former count of 4 leaves nothing to take
  // out.
  EXPECT_EQ(AppendedPointers(u"", list, 4), nullptr) << "nothing appended, no step";
}

}  // namespace
}  // namespace trelvan
