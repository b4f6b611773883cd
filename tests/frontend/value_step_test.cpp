/*
 * Checks that storing a typed value through CheckValueAsStep makes one undoable step in the
 * workspace. The same sequence of write, undo and redo runs on a row that points straight at an
 * integer and on a row that goes through a getter and setter.
 */
#include "frontend/value_step.h"

#include <gtest/gtest.h>

#include <string>

namespace trelvan {
namespace {

// The row keeps the pointer or accessors it is given, so the variables behind them must outlive
// it.
TValue IntegerRow(std::u16string key, TValueField field) {
  TValue row;
  row.Key = std::move(key);
  row.ValueType = TValueType::Integer;
  row.Min = 0;
  row.Max = 1000;
  row.Field = std::move(field);
  return row;
}

TEST(ValueStep, AWrittenValueIsOneStepThroughAFieldOrItsAccessors) {
  TWorkspace workspace;
  TProject& project = *workspace.Projects().Add();
  // Marked as saved up front, so the check after the undo can show that this state comes back too.
  project.tpSaved = true;
  int32_t plain = 5;
  int32_t behindSetter = 7;
  const TValue rows[] = {
      IntegerRow(u"plain", &plain),
      IntegerRow(u"access", TIntAccess{[&] { return behindSetter; },
                                       [&](int32_t value) { behindSetter = value; }}),
  };
  for (const TValue& row : rows) {
    SCOPED_TRACE(std::string(row.Key.begin(), row.Key.end()));
    const TValueCheck result = CheckValueAsStep(workspace, project, row, u"42");
    ASSERT_TRUE(result.accepted && result.changed);
    EXPECT_EQ(workspace.UndoText(project), u"Undo " + row.Key + u": 42");
    ASSERT_TRUE(workspace.Undo(project));
    EXPECT_EQ(plain, 5);
    EXPECT_EQ(behindSetter, 7);
    EXPECT_TRUE(project.tpSaved);
    ASSERT_TRUE(workspace.Redo(project));
    EXPECT_EQ(&row == &rows[0] ? plain : behindSetter, 42);
    // Puts the value back, so the next row again finds 5 and 7 and the final CanUndo check starts
    // with nothing to undo.
    workspace.Undo(project);
  }
  // A refused or unchanged value leaves no step.
  EXPECT_FALSE(CheckValueAsStep(workspace, project, rows[0], u"x").accepted);
  EXPECT_FALSE(CheckValueAsStep(workspace, project, rows[0], u"5").changed);
  EXPECT_FALSE(workspace.CanUndo(project));
}

}  // namespace
}  // namespace trelvan
