/*
 * Exercises the property grid from the editor widget down to the project record, and the row model
 * beneath it on its own. Most tests show a node, make a value cell current to open its editor,
 * change the editor's content and then write it back through CheckValues or the Return key. They
 * then compare the record, the text shown and the counts of the modified and structure signals.
 * Refusals raise message boxes, which a scoped recorder answers so that no test waits for a user.
 * The final test calls the row model directly under Qt's model tester.
 */
#include "ui/widgets/property_grid.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "common/property_test_project.h"
#include "common/temp_folder.h"
#include "ui/models/value_rows_model.h"
#include "ui/support/message_box.h"
#include "ui/support/qt_text.h"
#include "ui/widgets/value_delegate.h"

namespace trelvan::ui {
namespace {

using test::PropertyTestProject;

// Answers every message box with OK and keeps its text.
class BoxRecorder final {
 public:
  // The handler captures this object, so the recorder must stay alive and in place while it is
  // installed. The handler it replaces is kept for the destructor.
  BoxRecorder() {
    previous_ = SetMessageBoxAnswerer([this](TLocMessageForm& box) {
      texts.append(box.Message()->text());
      // The type is spelled out so that the lambda returns an int32_t, whatever type the constant
      // has.
      return int32_t{mrOk};
    });
  }
  // Hands the earlier handler back, so recorders nest as long as they are destroyed in reverse
  // order of creation.
  ~BoxRecorder() { SetMessageBoxAnswerer(std::move(previous_)); }
  // A copy would put the saved handler back a second time, while the installed lambda would still
  // point at the first object.
  BoxRecorder(const BoxRecorder&) = delete;
  BoxRecorder& operator=(const BoxRecorder&) = delete;

  QStringList texts;

 private:
  TMessageBoxAnswerer previous_;
};

// A missing key fails the test at once but does not end it: the caller goes on with -1, for which
// the model yields an invalid index and so an empty text or no editor.
int RowOf(const TPropertyGrid& grid, std::u16string_view key) {
  const TValueRowsModel* model = grid.Model();
  for (int row = 0; row < model->rowCount(); ++row) {
    if (model->RowAt(row)->Key == key) return row;
  }
  ADD_FAILURE() << "no row " << ToQString(key).toStdString();
  return -1;
}

QString Shown(const TPropertyGrid& grid, std::u16string_view key) {
  return grid.Model()->index(RowOf(grid, key), 1).data().toString();
}

// Makes the value cell of `key` current, which opens its editor as a click would.
QWidget* Edit(TPropertyGrid& grid, std::u16string_view key) {
  const QModelIndex index = grid.Model()->index(RowOf(grid, key), 1);
  grid.View()->setCurrentIndex(index);
  // Null means that no editor was opened, which is how the tests recognise a locked or read-only
  // row.
  return grid.View()->indexWidget(index);
}

// The project is declared before the grid and the spies after it, because the spies connect to the
// grid on construction and the grid refers to the records until it is destroyed.
struct GridFixture {
  PropertyTestProject p;
  TPropertyGrid grid;
  QSignalSpy modified{&grid, &TPropertyGrid::projectModified};
  QSignalSpy structure{&grid, &TPropertyGrid::structureChanged};

  explicit GridFixture(TNodeKind kind = TNodeKind::PointerList) {
    grid.resize(240, 600);
    grid.show();
    // An ASSERT macro returns from the function and so cannot be used in a constructor; hence
    // EXPECT.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&grid));
    Show(kind);
  }

  void Show(TNodeKind kind) {
    // Kinds not listed here are shown with a null record.
    void* data = nullptr;
    if (kind == TNodeKind::PointerList) data = p.list;
    if (kind == TNodeKind::Pointer) data = p.pointer;
    if (kind == TNodeKind::Project) data = &p.project;
    if (kind == TNodeKind::Group) data = p.script;
    if (kind == TNodeKind::Table) data = p.main;
    grid.ShowNode(kind, data, &p.project);
  }
};

TEST(PropertyGrid, ShowsTwoColumnsOfTheNodeAndNothingForOtherNodes) {
  GridFixture f;
  EXPECT_EQ(f.grid.objectName(), QStringLiteral("ValueListBox"));
  ASSERT_TRUE(f.grid.HasRows());
  EXPECT_EQ(f.grid.Model()->columnCount(), 2);
  EXPECT_EQ(f.grid.Model()->index(0, 0).data().toString(), QStringLiteral("ptSrcTable"));
  EXPECT_EQ(f.grid.Model()->index(0, 1).data().toString(), QStringLiteral("Main"));
  // The grid starts on the key column, so showing a node opens no value editor.
  EXPECT_EQ(f.grid.View()->currentIndex().column(), 0);
  EXPECT_EQ(f.grid.Project(), &f.p.project);

  // A table has a record but no rows to show. With nothing pending, the write-back counts as a
  // success.
  f.Show(TNodeKind::Table);
  EXPECT_FALSE(f.grid.HasRows());
  EXPECT_EQ(f.grid.Model()->rowCount(), 0);
  EXPECT_TRUE(f.grid.CheckValues());
}

TEST(PropertyGrid, AnEditThroughTheDelegateWritesTheRecord) {
  GridFixture f;
  auto* edit = qobject_cast<QLineEdit*>(Edit(f.grid, u"ptAlignment"));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text(), QStringLiteral("1"));
  edit->setText(QStringLiteral("4"));
  // CheckValues takes over the text of the editor that is still open; setText alone leaves the
  // record as it was.
  EXPECT_TRUE(f.grid.CheckValues());
  EXPECT_EQ(f.p.list->ptAlignment, 4);
  EXPECT_EQ(Shown(f.grid, u"ptAlignment"), QStringLiteral("4"));
  ASSERT_EQ(f.modified.count(), 1);
  EXPECT_EQ(f.modified.front().front().value<TProject*>(), &f.p.project);
  EXPECT_EQ(f.structure.count(), 0);

  // Enter in the editor writes back as well.
  edit = qobject_cast<QLineEdit*>(Edit(f.grid, u"ptReference"));
  ASSERT_NE(edit, nullptr);
  edit->setText(QStringLiteral("hBEEF"));
  QTest::keyClick(edit, Qt::Key_Return);
  // Qt's stock delegates commit on Return through a queued call, so the event loop has to run
  // before the record is read.
  QCoreApplication::processEvents();
  // The prefix h marks hexadecimal input, and the stored number is shown in that form again.
  EXPECT_EQ(f.p.list->ptReference, 0xBEEF);
  EXPECT_EQ(Shown(f.grid, u"ptReference"), QStringLiteral("hBEEF"));
  EXPECT_EQ(f.modified.count(), 2);

  // Retyping the stored value changes nothing.
  edit = qobject_cast<QLineEdit*>(Edit(f.grid, u"ptInterval"));
  ASSERT_NE(edit, nullptr);
  // The text equals the stored value, so the write-back succeeds and the modified count stays at
  // 2.
  edit->setText(QStringLiteral("6"));
  EXPECT_TRUE(f.grid.CheckValues());
  EXPECT_EQ(f.modified.count(), 2);
}

TEST(PropertyGrid, ARefusedValueShowsOneBoxAndLeavesTheRecord) {
  struct Case {
    std::u16string key;
    QString text;
    QString message;
    QString shown;
  };
  // One case for each reason to refuse: h1F is well formed but is 31 and above the limit of 8; hG
  // has the prefix but no hexadecimal digit; 1G has no prefix and so is read as decimal; yes is
  // not among the choices.
  const Case cases[] = {
      {u"ptAlignment", QStringLiteral("h1F"), QStringLiteral("Value must be between 1 and 8."),
       QStringLiteral("1")},
      {u"ptReference", QStringLiteral("hG"), QStringLiteral("Invalid hexadecimal value."),
       QStringLiteral("h1234")},
      {u"ptReference", QStringLiteral("1G"), QStringLiteral("Invalid decimal value."),
       QStringLiteral("h1234")},
      {u"ptSeekSame", QStringLiteral("yes"), QStringLiteral("String 'yes' is not in list."),
       QStringLiteral("TRUE")},
  };
  for (const bool byEnter : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.text.toStdString() + (byEnter ? " by Enter" : " by CheckValues"));
      // A new grid and project for each case keep a refused value from leaking into the next one.
      // The recorder comes second, so it is destroyed before the grid.
      GridFixture f;
      BoxRecorder boxes;
      QWidget* editor = Edit(f.grid, c.key);
      ASSERT_NE(editor, nullptr);
      // Pick-list rows open a combo box and the others a line edit. The edit text is set directly
      // because the combo has no entry to select for an invalid word.
      if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        combo->setEditText(c.text);
      } else {
        qobject_cast<QLineEdit*>(editor)->setText(c.text);
      }
      if (byEnter) {
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
      } else {
        EXPECT_FALSE(f.grid.CheckValues());
      }
      // Comparing the whole list also proves that the message came up once, not again when the
      // editor lost focus or closed.
      EXPECT_EQ(boxes.texts, QStringList{c.message});
      EXPECT_EQ(Shown(f.grid, c.key), c.shown);
      EXPECT_EQ(f.p.list->ptAlignment, 1);
      EXPECT_EQ(f.p.list->ptReference, 0x1234);
      EXPECT_TRUE(f.p.list->ptSeekSame);
      EXPECT_EQ(f.modified.count(), 0);
      // The next write-back has nothing pending and succeeds.
      EXPECT_TRUE(f.grid.CheckValues());
    }
  }
}

TEST(PropertyGrid, PickListRowsOfferTheirChoices) {
  GridFixture f;
  auto* combo = qobject_cast<QComboBox*>(Edit(f.grid, u"ptDictionary"));
  ASSERT_NE(combo, nullptr);
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items.append(combo->itemText(i));
  EXPECT_EQ(items, (QStringList{QStringLiteral("[None]"), QStringLiteral("Dict"),
                                QStringLiteral("Words")}));
  EXPECT_EQ(combo->currentText(), QStringLiteral("[None]"));
  // Entry 2 is Words, and the record then holds a pointer to that dictionary rather than its name.
  combo->setCurrentIndex(2);
  EXPECT_TRUE(f.grid.CheckValues());
  EXPECT_EQ(f.p.list->ptDictionary, f.p.words);
  EXPECT_EQ(f.structure.count(), 0);

  // A table link changes how the strings decode: the window is told to show them again.
  combo = qobject_cast<QComboBox*>(Edit(f.grid, u"ptDestTable"));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->count(), 3);
  combo->setCurrentIndex(combo->findText(QStringLiteral("Kana")));
  EXPECT_TRUE(f.grid.CheckValues());
  EXPECT_EQ(f.p.list->ptDestTable, f.p.kana);
  EXPECT_EQ(f.modified.count(), 2);
  // Two edits were written but one structure signal came: the dictionary counts as a plain change,
  // the table link as a structural one.
  EXPECT_EQ(f.structure.count(), 1);

  combo = qobject_cast<QComboBox*>(Edit(f.grid, u"ptPointerSize"));
  EXPECT_EQ(combo, nullptr);  // locked: the list holds pointers
}

TEST(PropertyGrid, ReadOnlyRowsOpenNoEditorAndSwallowTyping) {
  GridFixture f(TNodeKind::Pointer);
  const int row = RowOf(f.grid, u"pnSrcPtrPos");
  const QModelIndex value = f.grid.Model()->index(row, 1);
  EXPECT_FALSE(f.grid.Model()->flags(value).testFlag(Qt::ItemIsEditable));
  // Read-only rows set a text colour of their own, while the editable first row leaves the role
  // empty and so keeps the view's default.
  EXPECT_TRUE(f.grid.Model()->index(row, 0).data(Qt::ForegroundRole).isValid());
  EXPECT_FALSE(f.grid.Model()->index(0, 1).data(Qt::ForegroundRole).isValid());
  EXPECT_EQ(Edit(f.grid, u"pnSrcPtrPos"), nullptr);

  // Elsewhere a letter jumps to the next key that starts with it ("pnSrcReference" here).
  const QModelIndex key = f.grid.Model()->index(row, 0);
  f.grid.View()->setCurrentIndex(key);
  f.grid.View()->setFocus();
  QTest::keyClick(f.grid.View(), Qt::Key_P);
  EXPECT_EQ(f.grid.View()->currentIndex(), key);
}

TEST(PropertyGrid, TheFileButtonStoresTheChosenFile) {
  test::TempFolder folder;
  const QString rom = QString::fromStdString(folder.WriteFile("game.rom", "ROM").string());
  GridFixture f(TNodeKind::Project);
  QStringList asked;
  f.grid.SetFileChooser([&](const QString& filter, const QString& start) {
    asked << filter << start;
    return rom;
  });
  auto* edit = qobject_cast<TFileNameEdit*>(Edit(f.grid, u"tpSourceROM"));
  ASSERT_NE(edit, nullptr);
  QTest::mouseClick(edit->Button(), Qt::LeftButton);
  QCoreApplication::processEvents();
  // Two entries mean one call. The start path is empty because the project has no source file yet.
  EXPECT_EQ(asked, (QStringList{QStringLiteral("Any files (*.*)|*.*"), QString()}));
  EXPECT_EQ(f.p.project.tpSourceROM, FromQString(rom));
  EXPECT_EQ(Shown(f.grid, u"tpSourceROM"), rom);
  EXPECT_EQ(f.modified.count(), 1);
}

TEST(PropertyGrid, ACancelledFileChooserKeepsTheFileName) {
  GridFixture f(TNodeKind::Project);
  f.p.project.tpSourceROM = u"/games/kept.rom";
  // The name was set directly in the record, so the node is shown again to build its rows from the
  // new value.
  f.Show(TNodeKind::Project);
  // An empty result stands for a cancelled dialog and must not be stored as an empty file name.
  f.grid.SetFileChooser([](const QString&, const QString&) { return QString(); });
  auto* edit = qobject_cast<TFileNameEdit*>(Edit(f.grid, u"tpSourceROM"));
  ASSERT_NE(edit, nullptr);
  QTest::mouseClick(edit->Button(), Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(f.p.project.tpSourceROM, u"/games/kept.rom");
  EXPECT_EQ(f.modified.count(), 0);
}

TEST(ValueRowsModel, PassesTheModelTester) {
  PropertyTestProject p;
  TValueRowsModel model;
  // Attached before the first rows arrive, so it watches each later change of rows and aborts the
  // run on a breach of the model rules.
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  const TValueSources sources;
  model.SetRows(BuildValueRows(TNodeKind::Pointer, p.pointer, &p.project, sources));
  EXPECT_EQ(model.rowCount(), 10);
  QSignalSpy refused(&model, &TValueRowsModel::valueRefused);
  QSignalSpy written(&model, &TValueRowsModel::valueWritten);
  // Row 8 takes signed decimals. The next three calls fail for different reasons: bad text, the
  // key column and a read-only row.
  EXPECT_TRUE(model.setData(model.index(8, 1), QStringLiteral("-300")));
  EXPECT_FALSE(model.setData(model.index(8, 1), QStringLiteral("x")));
  EXPECT_FALSE(model.setData(model.index(8, 0), QStringLiteral("Key")));
  EXPECT_FALSE(model.setData(model.index(3, 1), QStringLiteral("5")));  // read-only
  EXPECT_EQ(written.count(), 1);
  // Of the three failed writes, the bad text alone is reported as refused; cells that cannot be
  // edited return false silently.
  ASSERT_EQ(refused.count(), 1);
  EXPECT_EQ(refused.front().at(1).toString(), QStringLiteral("Invalid decimal value."));
  EXPECT_EQ(model.index(8, 1).data().toString(), QStringLiteral("-300"));
  // A number field says which forms it takes; read-only and key cells say nothing.
  EXPECT_TRUE(model.index(8, 1).data(Qt::ToolTipRole).toString().contains(QStringLiteral("0100h")));
  EXPECT_FALSE(model.index(3, 1).data(Qt::ToolTipRole).isValid());
  EXPECT_FALSE(model.index(8, 0).data(Qt::ToolTipRole).isValid());
  model.SetRows(BuildValueRows(TNodeKind::PointerList, p.list, &p.project, sources));
  EXPECT_EQ(model.rowCount(), 27);
  model.SetRows({});
  EXPECT_EQ(model.rowCount(), 0);
}

}  // namespace
}  // namespace trelvan::ui
