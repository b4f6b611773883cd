/*
 * Runs the dictionary commands of the main window from menu to result: generating and optimising
 * words, copying them into a table, undoing that, and editing the group's options. These commands
 * open modal dialogs that would block a test, so a TWhenShown is created before Execute and acts
 * on the dialog from inside its event loop; checks follow once Execute returns. Message boxes are
 * answered from `answer_` and their texts gathered in `boxes_`, which a test clears before
 * counting a further run. The fixture supplies a dictionary group with empty strings to fill. The
 * last two tests use the options dialog and the word list model directly, without a command.
 */
#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <functional>
#include <string>

#include "dict/dictionary_codes.h"
#include "tables/table_items.h"
#include "ui/dialogs/dictionary_dialog.h"
#include "ui/dialogs/progress_dialog.h"
#include "ui/dialogs/words_dialog.h"
#include "ui/main_window/message_area.h"
#include "window_test_fixture.h"

namespace trelvan::ui::test {
namespace {

/// Acts on the first shown dialog of type D, as soon as it is up, from inside its modal loop.
template <typename D>
class TWhenShown final {
 public:
  // Must exist before the command that opens the dialog, because that command does not return
  // until the dialog is closed.
  explicit TWhenShown(std::function<void(D&)> act) : act_(std::move(act)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<D*>(widget);
        // A dialog can exist without being on screen, so hidden ones are passed over until a later
        // tick finds one visible.
        if (!dialog || !dialog->isVisible()) continue;
        // Stopped before `act_` runs, because the action may process events itself and a further
        // tick would then act twice.
        timer_.stop();
        ++shown_;
        act_(*dialog);
        return;
      }
    });
    // Ticks arrive only while an event loop runs, so nothing happens between here and the modal
    // loop.
    timer_.start(5);
  }
  // Either 0 or 1, since the timer is not started again after the first hit.
  int Shown() const { return shown_; }

 private:
  std::function<void(D&)> act_;
  QTimer timer_;
  int shown_ = 0;
};

/// The demo project with a dictionary group of `kSlots` strings that the script's list names.
class DictionaryWindowTest : public WindowTest {
 protected:
  // The number of strings in the group, and so the most words it can take. Tests also build a
  // vector of this many empty texts to state that nothing was written.
  static constexpr int kSlots = 6;

  void SetUp() override {
    WindowTest::SetUp();
    form_->OpenFile(Demo());
    TProject& project = Project();
    table_ = project.tpTables.First();
    dictionary_ = project.tpGroups.Add();
    dictionary_->grName = u"Dictionary";
    dictionary_->grIsDictionary = true;
    dictionary_->grDictMaxWordLen = 4;
    dictionary_->grDictFirstBytes = "\xF0";
    dictionary_->grDictCodeOrigin = 0x80;
    dictionary_->grDictTable = table_;
    TPointer* pointer = dictionary_->AddPtrTable()->ptPointers.Add();
    pointer->pnTable1 = table_;
    for (int i = 0; i < kSlots; ++i) pointer->pnStrings.Add();
    // Ties the script's first list to the group, so the list's text is what the dictionary serves.
    project.tpGroups.First()->grPtrTables.First()->ptDictionary = dictionary_;
    // The group was added behind the window's back: the tree must be rebuilt before the node can
    // be selected, and the commands work on the selected node.
    form_->RefreshTree(0);
    SelectNode(dictionary_);
  }

  // Copies the new texts in slot order, so a result stays comparable after the project changes
  // again.
  std::vector<std::u16string> Slots() const {
    std::vector<std::u16string> texts;
    for (const TString& string : dictionary_->grPtrTables.First()->ptPointers.First()->pnStrings)
      texts.push_back(string.stNew);
    return texts;
  }

  TTable* table_ = nullptr;
  TGroup* dictionary_ = nullptr;
};

TEST_F(DictionaryWindowTest, GenerateAsksAtTheSlotCountAndWritesTheWordsOnOk) {
  answer_ = mrYes;  // stop at the slot count
  std::vector<TDictWord> listed;
  QString caption;
  bool windowDisabled = false;
  // The words are copied out while the dialog is open, for comparison with the strings after
  // Execute has returned.
  TWhenShown<TWordsDialog> words([&](TWordsDialog& dialog) {
    listed = dialog.Words();
    caption = dialog.windowTitle();
    dialog.accept();
  });
  TWhenShown<TMyProgressDialog> progress(
      [&](TMyProgressDialog&) { windowDisabled = !form_->isEnabled(); });
  ASSERT_TRUE(Enabled(C::MenuProjectGroupDictGenerate));
  form_->Execute(C::MenuProjectGroupDictGenerate);

  ASSERT_EQ(words.Shown(), 1);
  ASSERT_EQ(boxes_.size(), 1);
  EXPECT_EQ(boxes_.front(), "Maximum words for the dictionary found. Stop the process?");
  ASSERT_EQ(listed.size(), static_cast<size_t>(kSlots));
  EXPECT_EQ(caption, "6 words");
  // Neighbours may weigh the same; the list only must never rise.
  for (size_t i = 1; i < listed.size(); ++i) EXPECT_GE(listed[i - 1].Weight(), listed[i].Weight());
  const std::vector<std::u16string> strings = Slots();
  // Slot i receives word i with the end code appended: "the " is stored as "the /FF".
  for (size_t i = 0; i < strings.size(); ++i) EXPECT_EQ(strings[i], listed[i].Str + u"/FF");
  // A quick search can finish between two 5 ms ticks, so the progress dialog may never be caught;
  // the disabled window is checked only if it was.
  if (progress.Shown() > 0) {
    EXPECT_TRUE(windowDisabled);
  }
  EXPECT_TRUE(form_->isEnabled());
  EXPECT_FALSE(Project().tpSaved);
}

TEST_F(DictionaryWindowTest, CancelWritesNothing) {
  answer_ = mrYes;
  TWhenShown<TWordsDialog> words([](TWordsDialog& dialog) { dialog.reject(); });
  form_->Execute(C::MenuProjectGroupDictGenerate);
  EXPECT_EQ(words.Shown(), 1);
  EXPECT_EQ(Slots(), std::vector<std::u16string>(kSlots));
}

TEST_F(DictionaryWindowTest, CancelDuringTheSearchShowsNoWordsAndWritesNothing) {
  // The question at the slot count comes while the search runs: Cancel there, then go on.
  bool cancelShown = false;
  // Replaces the fixture's answerer, which the call returns and which is put back after the run.
  // It still records the text in `boxes_`, so the count below holds.
  const TMessageBoxAnswerer fixture = SetMessageBoxAnswerer([&](TLocMessageForm& box) {
    boxes_.push_back(box.Message()->text());
    auto* progress = form_->findChild<TMyProgressDialog*>();
    // Without a progress dialog `cancelShown` stays false, and the test fails on that instead of
    // crashing.
    if (!progress) return int32_t{mrNo};
    cancelShown = progress->CancelButton()->isVisibleTo(progress);
    progress->CancelButton()->click();
    // The answer No lets the search go on, so only the click on Cancel can be what ends it.
    return int32_t{mrNo};
  });
  // Set to accept, not reject: if the words did appear after a cancel, they would be written and
  // the slot check would notice too.
  TWhenShown<TWordsDialog> words([](TWordsDialog& dialog) { dialog.accept(); });
  form_->Execute(C::MenuProjectGroupDictGenerate);
  SetMessageBoxAnswerer(fixture);

  ASSERT_EQ(boxes_.size(), 1);
  EXPECT_TRUE(cancelShown);
  EXPECT_EQ(words.Shown(), 0);
  EXPECT_EQ(Slots(), std::vector<std::u16string>(kSlots));
  EXPECT_TRUE(Project().tpSaved);
  EXPECT_TRUE(form_->isEnabled());
  EXPECT_TRUE(form_->MessageArea()->toPlainText().contains(QStringLiteral("cancelled")));

  // The next run is not cancelled by the last one's request.
  answer_ = mrYes;
  TWhenShown<TWordsDialog> again([](TWordsDialog& dialog) { dialog.accept(); });
  form_->Execute(C::MenuProjectGroupDictGenerate);
  // `words` never fired and its timer is still running, so either watcher may reach the dialog
  // first. The one that does closes it, hence the sum.
  EXPECT_EQ(words.Shown() + again.Shown(), 1);
  EXPECT_NE(Slots(), std::vector<std::u16string>(kSlots));
}

TEST_F(DictionaryWindowTest, OptimisedWordsSaveAtLeastAsMuchAndGoIntoTheTable) {
  QString sizes;
  TWhenShown<TWordsDialog> words([&](TWordsDialog& dialog) {
    sizes = dialog.SizesLabel()->text();
    dialog.accept();
  });
  ASSERT_TRUE(Enabled(C::MenuProjectGroupDictOptimise));
  form_->Execute(C::MenuProjectGroupDictOptimise);
  ASSERT_EQ(words.Shown(), 1);
  EXPECT_TRUE(boxes_.isEmpty());  // the optimiser fills the strings without asking

  // "..., N saved" on the generated and the optimised line.
  const QStringList lines = sizes.split('\n');
  ASSERT_EQ(lines.size(), 3);
  const auto saved = [](const QString& line) {
    // Takes the part after the last ", " and then its first word: "..., 42 saved" gives "42 saved"
    // and then 42.
    return line.section(QStringLiteral(", "), -1).section(' ', 0, 0).toLongLong();
  };
  EXPECT_GE(saved(lines[2]), saved(lines[1]));
  EXPECT_GT(saved(lines[2]), 0);

  const int charsBefore = table_->tbCharCount();
  ASSERT_TRUE(Enabled(C::MenuProjectGroupDictToTable));
  form_->Execute(C::MenuProjectGroupDictToTable);
  const std::vector<std::u16string> strings = Slots();
  int written = 0;
  for (size_t i = 0; i < strings.size(); ++i) {
    // A slot with nothing but the end code holds no word, so it gets no table entry and is not
    // counted.
    if (strings[i] == u"/FF") continue;
    ++written;
    // The code depends on the slot's index, so empty slots still use up their number.
    const std::string code = DictionaryCode(*dictionary_, static_cast<int32_t>(i));
    const TTableItem* entry = FindCodeItem(*table_, code);
    ASSERT_NE(entry, nullptr);
    // The table entry holds the bare word; the end code belongs only to the string in the slot.
    EXPECT_EQ(entry->tiString + u"/FF", strings[i]);
  }
  EXPECT_EQ(table_->tbCharCount(), charsBefore + written);
  // The command moves the selection to the table, so a test that runs it again must select the
  // group first.
  EXPECT_EQ(form_->Selection().SelectedData(), table_);
}

TEST_F(DictionaryWindowTest, ToTableIsOneUndoStepThatGivesTheTableItsOwnEntriesBack) {
  int n = 0;
  for (TString& string : dictionary_->grPtrTables.First()->ptPointers.First()->pnStrings)
    string.stNew = u"wd" + std::u16string(1, static_cast<char16_t>(u'0' + n++)) + u"/FF";
  // Copies codes and texts by value, to compare the content of the table. Record identity is
  // checked separately through Records.
  const auto entries = [this] {
    std::vector<std::pair<std::string, std::u16string>> all;
    for (const TTableItem& entry : table_->tbChars) all.emplace_back(entry.tiCodes, entry.tiString);
    return all;
  };
  // An older step names an entry record: it must find it again after To TBL is undone.
  TTableItem* removed = table_->tbChars.ItemAt(5);
  const auto start = entries();
  SelectNode(removed);
  form_->Execute(C::MenuProjectItemRemove);
  SelectNode(dictionary_);

  const auto before = entries();
  // Pointers to the entry objects. Undo has to bring back these very objects and not equal copies,
  // because older undo steps refer to them.
  const std::vector<TTableItem*> records = table_->tbChars.Records();
  form_->Execute(C::MenuProjectGroupDictToTable);
  const auto after = entries();
  ASSERT_NE(after, before);
  EXPECT_FALSE(Project().tpSaved);

  form_->StringList()->setFocus();
  form_->Execute(C::MenuEditUndo);
  EXPECT_EQ(entries(), before);
  EXPECT_EQ(table_->tbChars.Records(), records);
  EXPECT_EQ(FindCodeItem(*table_, DictionaryCode(*dictionary_, 0)), nullptr) << "lookup rebuilt";
  form_->Execute(C::MenuEditRedo);
  EXPECT_EQ(entries(), after);
  EXPECT_NE(FindCodeItem(*table_, DictionaryCode(*dictionary_, 0)), nullptr);
  // The first undo takes back To TBL once more, the second the removal of the entry, which must
  // return to position 5 as the same object.
  form_->Execute(C::MenuEditUndo);
  form_->Execute(C::MenuEditUndo);
  EXPECT_EQ(entries(), start);
  EXPECT_EQ(table_->tbChars.ItemAt(5), removed);
}

TEST_F(DictionaryWindowTest, ToTableAsksBeforeReplacingLettersAndRefusesRepeatingCodes) {
  // Without first bytes each code is a single byte, counted up from the origin: slot 0 gets 0A and
  // slot 5 gets 0F, which the table already uses for letters.
  dictionary_->grDictFirstBytes.clear();
  dictionary_->grDictCodeOrigin = 0x0A;  // the demo table's codes of A to F
  TKStrings& strings = dictionary_->grPtrTables.First()->ptPointers.First()->pnStrings;
  int n = 0;
  for (TString& string : strings)
    string.stNew = u"w" + std::u16string(1, static_cast<char16_t>(u'0' + n++)) + u"/FF";
  // Dereferences the lookup without a check, so it may be asked only for codes that the table
  // holds.
  const auto textOf = [this](char code) {
    return FindCodeItem(*table_, std::string(1, code))->tiString;
  };

  // Answering No must leave the letters alone; the same command is then repeated with Yes to see
  // them replaced.
  answer_ = mrNo;
  form_->Execute(C::MenuProjectGroupDictToTable);
  ASSERT_EQ(boxes_.size(), 1);
  EXPECT_TRUE(boxes_.front().contains("0A=A, 0B=B, 0C=C, 0D=D, 0E=E, 0F=F"))
      << boxes_.front().toStdString();
  EXPECT_EQ(textOf('\x0A'), u"A");

  boxes_.clear();
  answer_ = mrYes;
  form_->Execute(C::MenuProjectGroupDictToTable);
  EXPECT_EQ(boxes_.size(), 1);
  EXPECT_EQ(textOf('\x0A'), u"w0");
  EXPECT_EQ(textOf('\x0F'), u"w5");

  // 257 strings for 256 one-byte codes: refused with the numbers, the table as it was.
  while (strings.Count() < 257) strings.Add()->stNew = u"zz/FF";
  SelectNode(dictionary_);  // the last run selected the table
  boxes_.clear();
  const int charsBefore = table_->tbCharCount();
  form_->Execute(C::MenuProjectGroupDictToTable);
  ASSERT_EQ(boxes_.size(), 1);
  EXPECT_TRUE(boxes_.front().contains("257") && boxes_.front().contains("256"))
      << boxes_.front().toStdString();
  EXPECT_EQ(table_->tbCharCount(), charsBefore);
  // Still the word from the accepted run, so the refused one wrote nothing, not even its first
  // entries.
  EXPECT_EQ(textOf('\x0A'), u"w0");
}

TEST_F(DictionaryWindowTest, BadWordLengthFromAFileIsReportedAndNothingRuns) {
  // Set directly on the group, past the options dialog, as a loaded project could bring it.
  dictionary_->grDictMaxWordLen = 0;
  TWhenShown<TWordsDialog> words([](TWordsDialog& dialog) { dialog.reject(); });
  form_->Execute(C::MenuProjectGroupDictGenerate);
  EXPECT_EQ(words.Shown(), 0);
  ASSERT_EQ(boxes_.size(), 1);
  EXPECT_TRUE(boxes_.front().contains("maximal word length"));
  EXPECT_EQ(Slots(), std::vector<std::u16string>(kSlots));
}

TEST_F(DictionaryWindowTest, OptionsDialogWritesTheGroupOnOk) {
  TWhenShown<TDictionaryDialog> options([](TDictionaryDialog& dialog) {
    EXPECT_EQ(dialog.TablesBox()->count(), 2);  // [None] and the demo's table
    EXPECT_EQ(dialog.TablesBox()->currentIndex(), 1);
    EXPECT_EQ(dialog.FirstBytesEdit()->text(), "F0");
    EXPECT_EQ(dialog.ItemStartEdit()->text(), "h80");
    // One index stands for both size and byte order: index 2 must come back as code size 2 with
    // the big-endian flag set.
    dialog.SizeBox()->setCurrentIndex(2);  // 2 (BIG_ENDIAN)
    // The leading "h" marks hexadecimal, so this is read back as 0x1234.
    dialog.ItemStartEdit()->setText("h1234");
    dialog.TablesBox()->setCurrentIndex(0);
    dialog.accept();
  });
  form_->Execute(C::MenuProjectGroupDictOptions);
  ASSERT_EQ(options.Shown(), 1);
  EXPECT_EQ(dictionary_->grDictCodeSize, 2);
  EXPECT_TRUE(dictionary_->grDictBigEndian);
  EXPECT_EQ(dictionary_->grDictCodeOrigin, 0x1234);
  EXPECT_EQ(dictionary_->grDictTable, nullptr);
  // With [None] chosen the group has no table to write to, so the command has to be disabled.
  EXPECT_FALSE(Enabled(C::MenuProjectGroupDictToTable));
}

TEST_F(DictionaryWindowTest, OptionsDialogStartsWithTheGroupsCodeSize) {
  // Gives the size box index 2 while the table box stands at 1, so mixing up the two indices
  // cannot go unnoticed.
  dictionary_->grDictCodeSize = 2;
  dictionary_->grDictBigEndian = true;
  TWhenShown<TDictionaryDialog> options([](TDictionaryDialog& dialog) {
    EXPECT_EQ(dialog.TablesBox()->currentIndex(), 1);
    EXPECT_EQ(dialog.SizeBox()->currentIndex(), 2) << "2 (BIG_ENDIAN), not the table's index";
    dialog.reject();
  });
  form_->Execute(C::MenuProjectGroupDictOptions);
  ASSERT_EQ(options.Shown(), 1);
  EXPECT_TRUE(Project().tpSaved) << "a cancelled dialog changes nothing";
}

TEST_F(DictionaryWindowTest, OptionsDialogKeepsOnlyHexDigitsAndRefusesABadOrigin) {
  TDictionaryDialog dialog(form_.get());
  // Filled by hand and shown without a modal loop, so the test can type into it and call accept
  // itself.
  dialog.Start({"[None]"}, {}, 0, 0, 0, 2);
  dialog.show();
  dialog.FirstBytesEdit()->setFocus();
  // Typed characters are filtered one by one: g, - and z are dropped and a becomes a capital,
  // leaving A12.
  QTest::keyClicks(dialog.FirstBytesEdit(), "a1g-z2");
  EXPECT_EQ(dialog.FirstBytesEdit()->text(), "A12");
  // Two digits make a byte. A12 has one full pair, so the unpaired 2 is left out.
  EXPECT_EQ(dialog.FirstBytes(), "\xA1");
  dialog.FirstBytesEdit()->setText("x1b2");  // pasted text: bad characters become 0
  EXPECT_EQ(dialog.FirstBytesEdit()->text(), "01B2");
  EXPECT_EQ(dialog.FirstBytes(), "\x01\xB2");

  dialog.MaxWordSizeEdit()->findChild<QLineEdit*>()->setText("h10");
  // Setting the inner line edit's text does not commit a value, so the spin box is told to parse
  // it: "h10" becomes 16.
  dialog.MaxWordSizeEdit()->interpretText();
  EXPECT_EQ(dialog.MaxWordLen(), 16);

  // Without the "h" the text is read as decimal, where x is not a digit.
  dialog.ItemStartEdit()->setText("12x");
  dialog.accept();
  ASSERT_EQ(boxes_.size(), 1);
  EXPECT_EQ(boxes_.front(), "'12x' is invalid decimal value.");
  EXPECT_TRUE(dialog.isVisible());
  // Accept must return before closing: the dialog stays open, and the result keeps its initial
  // value, which equals Rejected.
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST(WordsModel, PassesTheModelTester) {
  // The model is given a pointer to this vector, so it is declared first and outlives the model.
  std::vector<TDictWord> words = {{u"the ", 12}, {u"and", 5}};
  TWordsModel model;
  // Attached while the model is still empty, so it also watches the change that SetWords makes. In
  // Fatal mode a broken model rule aborts the run.
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  model.SetWords(&words);
  EXPECT_EQ(model.rowCount(), 2);
  EXPECT_EQ(model.data(model.index(1, 0), Qt::DisplayRole).toString(), "and");
  EXPECT_EQ(model.data(model.index(0, 1), Qt::DisplayRole).toInt(), 12);
  EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Reference count");
}

}  // namespace
}  // namespace trelvan::ui::test
