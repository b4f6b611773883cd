/*
 * Checks the tree model that presents a project's tables, groups and pointers as nodes. A test
 * builds records, attaches them with SetProject, and finds nodes by the address of their record or
 * container through IndexOfData; KindOf and DataOf lead back from an index. Changes to the records
 * become nodes only after Rebuild, so the tests edit first, rebuild second and then look the
 * indexes up again. Qt's own model tester watches one such sequence, with its warnings collected
 * as test failures.
 */
#include "ui/models/project_tree_model.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStringList>
#include <string>
#include <vector>

#include "ui/support/qt_text.h"
#include "ui/tree_test_project.h"

namespace trelvan::ui {
namespace {

using test::TreeTestProject;

// Collects the warnings the model tester reports while it is alive.
class WarningCatcher final {
 public:
  // Qt takes a plain function as message handler, so the live instance is reached through a static
  // pointer. It is set before the handler is installed, because a message may arrive at once; the
  // destructor undoes both steps in reverse order. Only one catcher can be active at a time.
  WarningCatcher() {
    current_ = this;
    previous_ = qInstallMessageHandler(&Handle);
  }
  ~WarningCatcher() {
    qInstallMessageHandler(previous_);
    current_ = nullptr;
  }
  QStringList warnings;

 private:
  static void Handle(QtMsgType type, const QMessageLogContext&, const QString& text) {
    // Keeps warnings and anything more severe. Messages are not passed on to the previous handler.
    if (type != QtDebugMsg && type != QtInfoMsg) current_->warnings << text;
  }
  static inline WarningCatcher* current_ = nullptr;
  QtMessageHandler previous_ = nullptr;
};

// Kinds of the direct children in row order, so that one comparison covers their number, type and
// sequence. A node without children gives an empty list.
std::vector<TNodeKind> ChildKinds(const TProjectTreeModel& model, const QModelIndex& parent) {
  std::vector<TNodeKind> kinds;
  for (int row = 0; row < model.rowCount(parent); ++row)
    kinds.push_back(TProjectTreeModel::KindOf(model.index(row, 0, parent)));
  return kinds;
}

TEST(ProjectTreeModel, PassesTheModelTesterOverEveryKindAndThroughRebuilds) {
  TreeTestProject fx;
  TProjectTreeModel model;
  model.SetProject(&fx.project);
  // Created before the tester and destroyed after it, so warnings from the tester's whole lifetime
  // are caught. The inner scope ends the tester before the list is read.
  WarningCatcher catcher;
  {
    QAbstractItemModelTester tester(&model,
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
    TGroup* added = fx.project.tpGroups.Add();
    TPointerTable* list = added->AddPtrTable();
    TreeTestProject::AddPointer(*list, 5);
    model.Rebuild();
    // From here on the fixture's pointers to the removed table and lists must not be used. The
    // model is told only by the Rebuild that follows.
    fx.project.tpTables.Remove(fx.table);
    fx.group->grPtrTables.Clear();
    model.Rebuild();
    // Without a project the model is empty and has not even a root row. Attaching the project
    // again takes the tester through the opposite reset.
    model.SetProject(nullptr);
    EXPECT_EQ(model.rowCount(), 0);
    model.SetProject(&fx.project);
  }
  EXPECT_TRUE(catcher.warnings.isEmpty()) << catcher.warnings.join('\n').toStdString();
}

TEST(ProjectTreeModel, LaysOutTheNodesInTheOrderOfTheRecords) {
  TreeTestProject fx;
  TProjectTreeModel model;
  model.SetProject(&fx.project);
  using K = TNodeKind;

  const QModelIndex root = model.index(0, 0);
  EXPECT_EQ(model.rowCount(), 1);
  EXPECT_EQ(ChildKinds(model, root), (std::vector{K::TablesFolder, K::GroupsFolder}));
  const QModelIndex table = model.IndexOfData(fx.table);
  EXPECT_EQ(ChildKinds(model, table),
            (std::vector{K::TerminatorsFolder, K::LineBreaksFolder, K::CharactersFolder}));
  // Folders have no record of their own, so the address of the container they show serves as their
  // key.
  const QModelIndex characters = model.IndexOfData(&fx.table->tbChars);
  EXPECT_EQ(ChildKinds(model, characters), (std::vector{K::TableEntry, K::TableEntry}));
  EXPECT_EQ(TProjectTreeModel::DataOf(model.index(1, 0, characters)), fx.escaped);

  const QModelIndex groups = model.IndexOfData(&fx.project.tpGroups);
  EXPECT_EQ(ChildKinds(model, groups), (std::vector{K::Group, K::Group}));
  EXPECT_EQ(TProjectTreeModel::DataOf(model.index(1, 0, groups)), fx.emptyGroup);
  EXPECT_EQ(ChildKinds(model, model.index(0, 0, groups)),
            (std::vector{K::InsertRangesFolder, K::PointerListsFolder}));

  const QModelIndex list = model.IndexOfData(fx.list);
  EXPECT_EQ(ChildKinds(model, list), (std::vector{K::Pointer, K::Pointer}));
  EXPECT_EQ(TProjectTreeModel::DataOf(model.index(0, 0, list)), fx.pointer);
  EXPECT_EQ(TProjectTreeModel::DataOf(model.index(1, 0, list)), fx.widePointer);
  // Going down to a child and back up must give an equal index, which views rely on to keep
  // selection and expansion.
  EXPECT_EQ(model.parent(model.index(1, 0, list)), list);
  EXPECT_FALSE(model.hasChildren(model.index(1, 0, list)));
}

// One expected node. `data` is used both ways: it finds the index and must also come back from it.
struct NodeCase {
  const char* name;
  const void* data;
  TNodeKind kind;
  std::u16string caption;
  bool editable;
};

TEST(ProjectTreeModel, ShowsEveryKindWithItsCaptionDataAndEditability) {
  TreeTestProject fx;
  TProjectTreeModel model;
  model.SetProject(&fx.project);
  using K = TNodeKind;
  // Only names and values that a user may change are editable; the project and the folders are
  // not. Positions are upper-case hexadecimal padded to 7 digits, so 12AB becomes 00012AB, while
  // 12345678 keeps its eighth digit. A tab, a quote and a backslash in a table entry appear as
  // escapes.
  const std::vector<NodeCase> cases = {
      {"project with a file", &fx.project, K::Project, u"/games/quest.tpx", false},
      {"tables folder", &fx.project.tpTables, K::TablesFolder, u"Tables", false},
      {"table", fx.table, K::Table, u"Main", true},
      {"terminators", &fx.table->tbEnds, K::TerminatorsFolder, u"String Terminators", false},
      {"line breaks", &fx.table->tbBreaks, K::LineBreaksFolder, u"CRLF Codes", false},
      {"characters", &fx.table->tbChars, K::CharactersFolder, u"Characters", false},
      {"terminator", fx.terminator, K::TableEntry, u"00", true},
      {"line break", fx.lineBreak, K::TableEntry, u"FE", true},
      {"character", fx.letters, K::TableEntry, u"4142=AB", true},
      {"escaped character", fx.escaped, K::TableEntry, u"800A=a\\tb\\\"c\\\\", true},
      {"groups folder", &fx.project.tpGroups, K::GroupsFolder, u"Groups", false},
      {"group", fx.group, K::Group, u"Script", true},
      {"ranges folder", &fx.group->grBlocks, K::InsertRangesFolder, u"Text Insert Range", false},
      {"range", fx.range, K::InsertRange, u"0000010-000001F", true},
      {"lists folder", &fx.group->grPtrTables, K::PointerListsFolder, u"Lists of Pointers", false},
      {"pointer list", fx.list, K::PointerList, u"Menu", true},
      {"pointer", fx.pointer, K::Pointer, u"00012AB", true},
      {"pointer beyond 7 digits", fx.widePointer, K::Pointer, u"12345678", true},
  };
  for (const NodeCase& c : cases) {
    // Adds the case's name to a failure, since the same checks run for each row of the table.
    SCOPED_TRACE(c.name);
    const QModelIndex index = model.IndexOfData(c.data);
    ASSERT_TRUE(index.isValid());
    EXPECT_EQ(TProjectTreeModel::KindOf(index), c.kind);
    EXPECT_EQ(TProjectTreeModel::DataOf(index), c.data);
    EXPECT_EQ(index.data().toString(), ToQString(c.caption));
    EXPECT_EQ(model.flags(index).testFlag(Qt::ItemIsEditable), c.editable);
    EXPECT_FALSE(index.data(Qt::DecorationRole).value<QIcon>().isNull());
  }
}

TEST(ProjectTreeModel, ProjectWithoutFileShowsTheFileNameAndReportsCaptionChanges) {
  TreeTestProject fx;
  fx.project.tpHasFile = false;
  TProjectTreeModel model;
  model.SetProject(&fx.project);
  const QModelIndex root = model.index(0, 0);
  // A project without a file shows just the file name; once it has one, the caption is the full
  // path.
  EXPECT_EQ(root.data().toString(), QStringLiteral("quest.tpx"));

  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  fx.project.tpHasFile = true;
  // The model cannot notice that the flag was changed, so it has to be told. One dataChanged for
  // the root is enough for a view to repaint the caption.
  model.ProjectCaptionChanged();
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>(), root);
  EXPECT_EQ(root.data().toString(), QStringLiteral("/games/quest.tpx"));
}

TEST(ProjectTreeModel, FindsRecordsAddedByARebuildAndKeepsFindingTheOldOnes) {
  TreeTestProject fx;
  TProjectTreeModel model;
  model.SetProject(&fx.project);
  TGroup* added = fx.project.tpGroups.Add();
  added->grName = u"Extra";
  TPointerTable* list = added->AddPtrTable();
  TPointer* pointer = TreeTestProject::AddPointer(*list, 0x40);
  // The record exists but the model has not been rebuilt, so the lookup must give an invalid
  // index.
  EXPECT_FALSE(model.IndexOfData(added).isValid());

  model.Rebuild();
  const QModelIndex group = model.IndexOfData(added);
  ASSERT_TRUE(group.isValid());
  // The fixture already holds two groups, at rows 0 and 1, so the added one follows at row 2.
  EXPECT_EQ(group.row(), 2);
  EXPECT_EQ(group.data().toString(), QStringLiteral("Extra"));
  const QModelIndex found = model.IndexOfData(pointer);
  EXPECT_EQ(found.parent(), model.IndexOfData(list));
  // Three steps up from the pointer: its list, the folder of lists, then the group.
  EXPECT_EQ(found.parent().parent().parent(), group);
  EXPECT_EQ(model.IndexOfData(fx.widePointer).row(), 1);
  EXPECT_EQ(model.IndexOfData(fx.widePointer).parent(), model.IndexOfData(fx.list));
}

TEST(ProjectTreeModel, RowsOfRecordsRemovedBeforeTheRebuildShowNothing) {
  TreeTestProject fx;
  TProjectTreeModel model;
  model.SetProject(&fx.project);
  const QModelIndex list = model.IndexOfData(fx.list);
  // Removed behind the model's back. Row 1 belonged to this pointer, and a view that still asks
  // for it must not reach the removed record.
  fx.list->ptPointers.Remove(fx.widePointer);

  // The view may still ask before the window rebuilds: the row answers empty, never stale.
  const QModelIndex gone = model.index(1, 0, list);
  EXPECT_EQ(TProjectTreeModel::DataOf(gone), nullptr);
  EXPECT_FALSE(gone.data().isValid());
  model.Rebuild();
  EXPECT_EQ(model.rowCount(model.IndexOfData(fx.list)), 1);
}

// An edit through the model is refused: setData returns false and the record keeps its name.
TEST(ProjectTreeModel, SetDataChangesNothing) {
  TreeTestProject fx;
  TProjectTreeModel model;
  model.SetProject(&fx.project);
  EXPECT_FALSE(model.setData(model.IndexOfData(fx.group), QStringLiteral("Renamed")));
  EXPECT_EQ(fx.group->grName, u"Script");
}

TEST(ProjectTreeModel, AddressesAHundredThousandPointersByRow) {
  constexpr int kCount = 100000;
  TProject project;
  TPointerTable* list = project.tpGroups.Add()->AddPtrTable();
  // Positions are twice the row number, so the expected captions can be computed: the last row,
  // 99999, lies at 199998, which is 30D3E in hexadecimal.
  for (int i = 0; i < kCount; ++i) TreeTestProject::AddPointer(*list, i * 2);
  TProjectTreeModel model;
  model.SetProject(&project);

  const QModelIndex listIndex = model.IndexOfData(list);
  ASSERT_EQ(model.rowCount(listIndex), kCount);
  const QModelIndex first = model.index(0, 0, listIndex);
  const QModelIndex last = model.index(kCount - 1, 0, listIndex);
  EXPECT_EQ(first.data().toString(), QStringLiteral("0000000"));
  EXPECT_EQ(last.data().toString(), QStringLiteral("0030D3E"));
  EXPECT_EQ(TProjectTreeModel::DataOf(last), list->ptPointers.Last());
  EXPECT_EQ(model.parent(last), listIndex);
  // The row just past the end must give an invalid index, not an index to a pointer that does not
  // exist.
  EXPECT_FALSE(model.index(kCount, 0, listIndex).isValid());
  // Looks up a record from the middle, so a search that works only near the ends would fail.
  EXPECT_EQ(model.IndexOfData(list->ptPointers.ItemAt(50000)).row(), 50000);
}

}  // namespace
}  // namespace trelvan::ui
