#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <fstream>

#include "exchange/project_file.h"
#include "tables/text_codec.h"
#include "ui/dialogs/add_pointers_dialog.h"
#include "ui/dialogs/insert_result_dialog.h"
#include "ui/support/file_dialogs.h"
#include "ui/widgets/translate_memo.h"
#include "window_test_fixture.h"

namespace trelvan::ui {
namespace {

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

using FirstSessionTest = test::WindowTest;
namespace fs = std::filesystem;

/// A translator's first session: a project built from nothing in the window over the demo ROM,
/// two strings translated and inserted.
TEST_F(FirstSessionTest, ProjectBuiltFromNothingInsertsItsTranslations) {
  // What the demo project knows about its ROM: where the dialogue pointers lie, their form and
  // the free space the text may use.
  TProject demo;
  ASSERT_TRUE(
      ReadProjectFile(demo, FromUtf8((folder_.path() / "demo.tpx").string()), ConsoleLoadHooks()));
  const TGroup& demoGroup = *demo.tpGroups.First();
  const TPointerTable& demoList = *demoGroup.grPtrTables.First();
  const TBlock& demoRange = *demoGroup.grBlocks.First();
  const int32_t firstPointer = demoList.ptPointers.First()->pnPos;

  const fs::path destination = folder_.path() / "new.rom";
  fs::copy_file(folder_.path() / "demo.rom", destination);
  form_->FileDialogs().SetChooser([this](TFileKind, const QString&) {
    return QString::fromStdString((folder_.path() / "demo.tbl").string());
  });
  const auto previousRunner = SetAddPointersDialogRunner([&](TAddPointersDialog& dialog) {
    dialog.BlockStartEdit()->setText(QStringLiteral("h%1").arg(firstPointer, 0, 16));
    dialog.BlockEndEdit()->setText(QStringLiteral("h%1").arg(firstPointer + 3, 0, 16));
    dialog.accept();
    return dialog.result();
  });
  const auto previousShower = SetInsertResultShower([](TInsertResultDialog&) {});

  form_->Execute(TCommand::MenuFileNew);
  TProject& project = *form_->OpenProjects().First();
  project.tpSourceROM = FromUtf8((folder_.path() / "demo.rom").string());
  project.tpDestinationROM = FromUtf8(destination.string());

  // Add TBL, with its entries from the demo's table file.
  SelectNode(&project);
  form_->Execute(TCommand::MenuProjectTableAdd);
  TTable& table = *project.tpTables.First();
  form_->Tree()->setFocus();
  form_->Execute(TCommand::MenuEditLoad);
  ASSERT_GT(table.tbCharCount(), 0);

  // Add Group with the standard plug-in, an insert range and a pointer list.
  form_->Execute(TCommand::MenuProjectGroupAdd);
  TGroup& group = *project.tpGroups.First();
  group.grPlugin = demoGroup.grPlugin;
  SelectNode(&group.grBlocks);
  form_->Execute(TCommand::MenuProjectItemAdd);
  ASSERT_EQ(group.grBlocks.Count(), 1);
  const QModelIndex range = form_->TreeModel()->IndexOfData(group.grBlocks.First());
  ASSERT_TRUE(form_->TreeModel()->setData(
      range, QStringLiteral("%1-%2")
                 .arg(demoRange.blStart, 7, 16, QLatin1Char('0'))
                 .arg(demoRange.blStart + demoRange.blCount - 1, 7, 16, QLatin1Char('0'))
                 .toUpper()));
  QApplication::processEvents();
  ASSERT_EQ(group.grBlocks.First()->blStart, demoRange.blStart);
  SelectNode(&group.grPtrTables);
  form_->Execute(TCommand::MenuProjectItemAdd);
  TPointerTable& list = *group.grPtrTables.First();
  list.ptSrcTable = &table;
  list.ptDestTable = &table;
  list.SetPointerSize(demoList.ptPointerSize);
  list.ptReference = demoList.ptReference;

  // Add Pointers over the demo ROM: two pointers and their strings.
  SelectNode(&list);
  form_->Execute(TCommand::MenuProjectPointersAdd);
  ASSERT_EQ(list.ptPointers.Count(), 2);
  emit form_->Tree()->nodeDoubleClicked(form_->TreeModel()->IndexOfData(&list));
  ASSERT_EQ(form_->StringList()->model()->rowCount(), 2);

  // Translate both strings in the pane, then Recalculate And Insert.
  for (const QString& text : {QStringLiteral("Hello there/FF"), QStringLiteral("Good bye/FF")}) {
    form_->TranslateMemo()->setFocus();
    form_->TranslateMemo()->selectAll();
    QTest::keyClicks(form_->TranslateMemo(), text);
    QTest::keyClick(form_->TranslateMemo(), Qt::Key_Down, Qt::ControlModifier);
  }
  form_->Execute(TCommand::MenuProjectGroupTextInsert);
  EXPECT_TRUE(boxes_.isEmpty()) << boxes_.join(u'\n').toStdString();

  const std::string rom = ReadBytes(destination);
  for (const char16_t* text : {u"Hello there/FF", u"Good bye/FF"}) {
    const std::string encoded = EncodeText(table, text, 1, false);
    EXPECT_NE(rom.find(encoded), std::string::npos) << ToUtf8(text);
  }
  SetAddPointersDialogRunner(previousRunner);
  SetInsertResultShower(previousShower);
}

}  // namespace
}  // namespace trelvan::ui
