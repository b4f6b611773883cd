/*
 * Drives an undo history with small steps that each swap a value into one int, so the int shows at
 * any moment which steps are applied. Steps enter through Perform, which applies them, or through
 * Record, which takes steps whose effect is already in place. After such calls the tests check the
 * step count, what can be undone or redone, the modified mark and the memory bound.
 */
#include "workspace/edit_history.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace trelvan {
namespace {

// A step that sets one value; merges with a step of the same key.
class TSetValue final : public TEditCommand {
 public:
  TSetValue(int& target, int value, int key = 0, size_t size = 10)
      : target_(target), value_(value), key_(key), size_(size) {}
  // Do and Undo are the same swap: value_ holds whichever state target_ is not in. With target 0
  // and value 1, Do leaves 1 and holds 0, and Undo puts the 0 back. This only works while the two
  // calls alternate.
  void Do() override { std::swap(target_, value_); }
  void Undo() override { std::swap(target_, value_); }
  std::u16string Caption() const override { return u"set"; }
  size_t MemorySize() const override { return size_; }
  // Nothing is copied from the next step: value_ already holds the state from before the first
  // step and target_ has the newest, so one swap undoes both. Key 0 never merges.
  bool MergeWith(const TEditCommand& next) override {
    const auto* other = dynamic_cast<const TSetValue*>(&next);
    return key_ != 0 && other && other->key_ == key_;
  }

 private:
  int& target_;
  int value_;
  int key_;
  size_t size_;
};

TEST(EditHistory, UndoAndRedoWalkTheStepsInOrder) {
  int value = 0;
  TEditHistory history;
  history.Perform(std::make_unique<TSetValue>(value, 1));
  history.Perform(std::make_unique<TSetValue>(value, 2));
  ASSERT_EQ(value, 2);
  EXPECT_TRUE(history.Undo());
  EXPECT_EQ(value, 1);
  EXPECT_TRUE(history.Undo());
  EXPECT_EQ(value, 0);
  EXPECT_FALSE(history.Undo());
  EXPECT_TRUE(history.Redo());
  EXPECT_TRUE(history.Redo());
  EXPECT_EQ(value, 2);
  EXPECT_FALSE(history.Redo());
}

TEST(EditHistory, ANewStepDropsTheUndoneOnes) {
  int value = 0;
  TEditHistory history;
  history.Perform(std::make_unique<TSetValue>(value, 1));
  history.Perform(std::make_unique<TSetValue>(value, 2));
  history.Undo();
  history.Perform(std::make_unique<TSetValue>(value, 3));
  EXPECT_FALSE(history.CanRedo());
  EXPECT_EQ(history.StepCount(), 2u);
  // The steps left are 1 and 3. Step 3 was performed over the value 1, so that is what its undo
  // gives back, not 2.
  history.Undo();
  EXPECT_EQ(value, 1);
}

TEST(EditHistory, TheModifiedMarkFollowsTheSavedPlace) {
  int value = 0;
  TEditHistory history;
  EXPECT_FALSE(history.IsModified());
  history.Perform(std::make_unique<TSetValue>(value, 1));
  EXPECT_TRUE(history.IsModified());
  history.MarkSaved();
  history.Perform(std::make_unique<TSetValue>(value, 2));
  EXPECT_TRUE(history.IsModified());
  history.Undo();
  EXPECT_FALSE(history.IsModified()) << "undoing back to the save clears the mark";
  history.Undo();
  EXPECT_TRUE(history.IsModified());
  history.Redo();
  EXPECT_FALSE(history.IsModified());
  // A new branch from before the save can never come back to it.
  history.Undo();
  history.Perform(std::make_unique<TSetValue>(value, 5));
  // This lands on 0, the start of the history, while the save was made at 1.
  history.Undo();
  EXPECT_TRUE(history.IsModified());
}

TEST(EditHistory, MergingNeverSwallowsTheSavedState) {
  int value = 0;
  TEditHistory history;
  // Record takes steps already applied, holding the value from before.
  value = 1;
  history.Record(std::make_unique<TSetValue>(value, 0, /*key=*/7));
  history.MarkSaved();
  value = 2;
  // Both steps have key 7 and could merge, but the saved value 1 lies between them. A merged step
  // would go from 2 straight back to 0 and skip it.
  history.Record(std::make_unique<TSetValue>(value, 1, 7));
  EXPECT_EQ(history.StepCount(), 2u);
  value = 3;
  history.Record(std::make_unique<TSetValue>(value, 2, 7));
  EXPECT_EQ(history.StepCount(), 2u) << "steps after the save merge again";
  history.Undo();
  EXPECT_EQ(value, 1);
  EXPECT_FALSE(history.IsModified());
}

TEST(EditHistory, CloseMergingStartsANewStep) {
  int value = 0;
  TEditHistory history;
  history.Perform(std::make_unique<TSetValue>(value, 1, 7));
  history.CloseMerging();
  history.Perform(std::make_unique<TSetValue>(value, 2, 7));
  EXPECT_EQ(history.StepCount(), 2u);
  history.Undo();
  // The step left after the undo also has key 7, so merging into it would give a count of 1.
  history.Perform(std::make_unique<TSetValue>(value, 3, 7));
  EXPECT_EQ(history.StepCount(), 2u) << "after an undo the next step stands alone";
}

TEST(EditHistory, TheMemoryBoundDropsTheOldestSteps) {
  int value = 0;
  TEditHistory history(/*memoryLimit=*/100);
  history.MarkSaved();
  // With 10 bytes a step and a limit of 100, steps 6 to 15 stay. Undoing them all ends at 5, the
  // value set by the newest step dropped.
  for (int i = 1; i <= 15; ++i) history.Perform(std::make_unique<TSetValue>(value, i, 0, 10));
  EXPECT_EQ(history.StepCount(), 10u);
  EXPECT_LE(history.MemoryUse(), 100u);
  while (history.Undo()) {
  }
  EXPECT_EQ(value, 5) << "the five oldest steps are gone";
  EXPECT_TRUE(history.IsModified()) << "the saved state went with them";
  // A single step beyond the bound still stays, so the last edit can be taken back.
  history.Perform(std::make_unique<TSetValue>(value, 99, 0, 1000));
  EXPECT_TRUE(history.Undo());
  EXPECT_EQ(value, 5);
}

TEST(EditHistory, ForgetKeepsTheModifiedMark) {
  int value = 0;
  TEditHistory history;
  history.Perform(std::make_unique<TSetValue>(value, 1));
  history.Forget();
  EXPECT_FALSE(history.CanUndo());
  // The value is still 1 and was never saved, so an empty history alone does not mean unmodified.
  EXPECT_TRUE(history.IsModified());
  history.MarkSaved();
  history.Forget();
  EXPECT_FALSE(history.IsModified());
}

}  // namespace
}  // namespace trelvan
