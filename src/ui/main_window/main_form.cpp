/*
 * Builds the application's main window: nested splitters holding the project tree, string list,
 * text panes, message area and result list, with the menus, toolbar and signal connections that
 * drive them. The constructor fixes the order: widgets first, then actions and menus, then the
 * connections that use both, and finally settings and languages. User commands arrive through one
 * signal and go to Execute, while a timer and focus changes keep re-evaluating which commands are
 * enabled. The destructor and the close handler do the reverse work, detaching views from project
 * data and refusing to close while an insertion runs. Files dropped on the window go through the
 * same OpenFile as the recent-file items.
 */
#include "ui/main_window/main_form.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStringListModel>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "frontend/value_step.h"
#include "ui/app/localizer.h"
#include "ui/app/ui_host.h"
#include "ui/main_window/file_name_questions.h"
#include "ui/main_window/main_actions.h"
#include "ui/main_window/message_area.h"
#include "ui/models/project_tree_model.h"
#include "ui/models/string_list_model.h"
#include "ui/models/value_rows_model.h"
#include "ui/support/file_dialogs.h"
#include "ui/support/linked_texts.h"
#include "ui/support/qt_text.h"
#include "ui/widgets/project_tree_view.h"
#include "ui/widgets/property_grid.h"
#include "ui/widgets/translate_memo.h"

namespace trelvan::ui {
namespace {

// Design sizes of the window's regions, in pixels.
constexpr int kLeftPanelWidth = 290;  // room for the Russian folder names of a list
constexpr int kValuePaletteHeight = 335;
constexpr int kResultListWidth = 200;
constexpr int kBottomPanelHeight = 308;
constexpr int kMessageAreaHeight = 76;
// Shared floor for the left panel's width and for the heights of the property panel and the
// message area, so a divider cannot squeeze them to nothing.
constexpr int kMinimumPane = 48;
constexpr int kMinimumWindowWidth = 256;

// The custom context menu policy replaces Qt's built-in edit menu with a signal, which
// ConnectMenus answers with the shared text popup. The parent owns the memo.
QPlainTextEdit* CreateMemo(const QString& name, bool readOnly, QWidget* parent) {
  auto* memo = new QPlainTextEdit(parent);
  memo->setObjectName(name);
  memo->setReadOnly(readOnly);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->setContextMenuPolicy(Qt::CustomContextMenu);
  return memo;
}

// Makes one label per width and names it after the bar plus a zero-based index, so other code can
// find a panel by name. The last width is not applied: {100, 140, 0} gives minimums of 100 and 140
// pixels and a third panel that stretches. An empty list gives a bar without panels.
QStatusBar* CreatePaneStatusBar(const QString& name, const std::vector<int>& panelWidths,
                                QWidget* parent) {
  auto* bar = new QStatusBar(parent);
  bar->setObjectName(name);
  bar->setSizeGripEnabled(false);
  for (size_t i = 0; i < panelWidths.size(); ++i) {
    auto* panel = new QLabel(bar);
    panel->setObjectName(QStringLiteral("%1Panel%2").arg(name).arg(i));
    // The last panel takes the rest of the bar and may shrink to its text.
    const bool last = i + 1 == panelWidths.size();
    if (!last) panel->setMinimumWidth(panelWidths[i]);
    bar->addWidget(panel, last ? 1 : 0);
  }
  return bar;
}

}  // namespace

TMainForm::TMainForm(std::filesystem::path settingsFile, QWidget* parent)
    : QMainWindow(parent), settingsFile_(std::move(settingsFile)) {
  // Tests the member, not the parameter, whose content has already been moved out by the
  // initializer list.
  if (settingsFile_.empty())
    settingsFile_ = WindowSettingsPath(
        QCoreApplication::applicationDirPath().toStdString(),
        QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation).toStdString());
  setWindowTitle(QStringLiteral("Trelvan 7+"));
  host_ = new TUiHost(this);
  localizer_ = new TLocalizer(this);
  // The questions object is built on a reference to the dialogs, so the dialogs must exist first.
  // The members are declared in the same order, so destruction runs the other way round and the
  // reference stays valid.
  fileDialogs_ = std::make_unique<TFileDialogs>(this);
  fileNameQuestions_ = std::make_unique<TWindowFileNameQuestions>(*fileDialogs_);
  // The order of these calls matters: ConnectMenus, for one, dereferences widgets made by
  // CreateComponents and the actions made by CreateMenusAndToolBar.
  CreateComponents();
  CreateMenusAndToolBar();
  ConnectProjectTree();
  ConnectTabs();
  ConnectStringList();
  ConnectMenus();
  ConnectStructureEditing();
  setMinimumWidth(kMinimumWindowWidth);
  // 698 is the design height of the central area alone, so the bars are added on top. With hints
  // of 24, 32 and 22 pixels the window becomes 776 high. The menus and toolbar must be filled
  // before this, or their hints would be those of empty bars.
  resize(1101, 698 + menuBar()->sizeHint().height() + toolBar_->sizeHint().height() +
                   statusBar()->sizeHint().height());
  // Must precede LoadLanguages, which looks in the settings for the language to choose.
  RestoreSettings();
  LoadLanguages(std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) /
                "Lang");
  setAcceptDrops(true);
  // Gives the actions their proper state at once instead of leaving it to the first timer tick.
  UpdateCommands();
}

// The workspace is a member and is destroyed right after this body, but the child widgets and
// models live on until the QMainWindow base deletes them. They must therefore drop their project
// pointers here, or they would outlive the data they point to.
TMainForm::~TMainForm() {
  propertyGrid_->Clear();
  // Focus changes while the widgets go must not reach a half-destroyed window.
  disconnect(qApp, nullptr, this, nullptr);
  idleTimer_->stop();
  statusTimer_->stop();
  // The views hold pointers into the projects; let them go first.
  stringModel_->SetPtrTable(nullptr);
  treeModel_->SetProject(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Construction

void TMainForm::CreateComponents() {
  auto* central = new QWidget(this);
  auto* centralLayout = new QVBoxLayout(central);
  centralLayout->setContentsMargins(0, 0, 0, 0);
  centralLayout->setSpacing(0);

  mainSplitter_ = new QSplitter(Qt::Horizontal, central);
  mainSplitter_->setObjectName(QStringLiteral("Splitter1"));
  mainSplitter_->setHandleWidth(4);

  auto* projectArea = new QWidget(mainSplitter_);
  auto* projectLayout = new QVBoxLayout(projectArea);
  projectLayout->setContentsMargins(0, 0, 0, 0);
  projectLayout->setSpacing(0);
  projectTabs_ = new QTabBar(projectArea);
  projectTabs_->setObjectName(QStringLiteral("ProjectTabs"));
  projectTabs_->setExpanding(false);
  projectTabs_->setDocumentMode(true);
  projectLayout->addWidget(projectTabs_);

  leftSplitter_ = new QSplitter(Qt::Horizontal, projectArea);
  // Dragging cannot hide either side here. The main splitter keeps Qt's default, so the result
  // list can be dragged shut.
  leftSplitter_->setChildrenCollapsible(false);
  leftSplitter_->addWidget(CreateLeftPanel());
  leftSplitter_->addWidget(CreateTextPanel());
  // The arguments are index and factor: extra width goes to the text panel at index 1, while the
  // left panel keeps its size.
  leftSplitter_->setStretchFactor(1, 1);
  // Shares the 1101-pixel design width: 290 for the left panel and 1101 - 290 - 200 = 611 for the
  // text panel, leaving 200 for the result list.
  leftSplitter_->setSizes({kLeftPanelWidth, 1101 - kLeftPanelWidth - kResultListWidth});
  projectLayout->addWidget(leftSplitter_, 1);

  resultModel_ = new QStringListModel(this);
  resultView_ = new QListView(mainSplitter_);
  resultView_->setObjectName(QStringLiteral("result_list"));
  resultView_->setModel(resultModel_);
  resultView_->setUniformItemSizes(true);
  resultView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  resultView_->setContextMenuPolicy(Qt::CustomContextMenu);

  // Both widgets are already children of the splitter. Adding them explicitly fixes their order,
  // which the indexes in the stretch factor and the sizes below rely on.
  mainSplitter_->addWidget(projectArea);
  mainSplitter_->addWidget(resultView_);
  mainSplitter_->setStretchFactor(0, 1);
  mainSplitter_->setSizes({1101 - kResultListWidth, kResultListWidth});
  centralLayout->addWidget(mainSplitter_);
  setCentralWidget(central);

  statusBar()->setObjectName(QStringLiteral("StatusBar"));
}

// The returned splitter has no parent yet; the caller's addWidget takes ownership. CreateTextPanel
// and CreateBottomPanel follow the same rule.
QWidget* TMainForm::CreateLeftPanel() {
  gridSplitter_ = new QSplitter(Qt::Vertical);
  gridSplitter_->setObjectName(QStringLiteral("LeftPanel"));
  gridSplitter_->setChildrenCollapsible(false);
  gridSplitter_->setMinimumWidth(kMinimumPane);

  treeModel_ = new TProjectTreeModel(this);
  tree_ = new TProjectTreeView(gridSplitter_);
  tree_->setObjectName(QStringLiteral("TreeView"));
  tree_->setModel(treeModel_);

  // The grid's panel shows only for nodes with properties.
  valuePalette_ = new QWidget(gridSplitter_);
  valuePalette_->setObjectName(QStringLiteral("ValuePalette"));
  valuePalette_->setMinimumHeight(kMinimumPane);
  auto* paletteLayout = new QVBoxLayout(valuePalette_);
  paletteLayout->setContentsMargins(0, 0, 0, 0);
  propertyGrid_ = new TPropertyGrid(valuePalette_);
  paletteLayout->addWidget(propertyGrid_);
  valuePalette_->hide();
  gridSplitter_->addWidget(tree_);
  gridSplitter_->addWidget(valuePalette_);
  gridSplitter_->setStretchFactor(0, 1);
  // 698 - 335 leaves 363 pixels for the tree when the property panel is showing.
  gridSplitter_->setSizes({698 - kValuePaletteHeight, kValuePaletteHeight});
  return gridSplitter_;
}

QWidget* TMainForm::CreateTextPanel() {
  textSplitter_ = new QSplitter(Qt::Vertical);
  textSplitter_->setObjectName(QStringLiteral("Panel"));
  textSplitter_->setChildrenCollapsible(false);

  auto* listArea = new QWidget(textSplitter_);
  auto* listLayout = new QVBoxLayout(listArea);
  listLayout->setContentsMargins(0, 0, 0, 0);
  listLayout->setSpacing(0);
  groupTabs_ = new QTabBar(listArea);
  groupTabs_->setObjectName(QStringLiteral("GroupsTabControl"));
  groupTabs_->setExpanding(false);
  // A tab bar normally takes focus from the keyboard only; strong focus adds the mouse click.
  // Clearing and text exchange depend on which element has the focus, so a clicked tab bar has to
  // be able to hold it.
  groupTabs_->setFocusPolicy(Qt::StrongFocus);
  stringModel_ = new TStringListModel(this);
  stringList_ = new QListView(listArea);
  stringList_->setObjectName(QStringLiteral("ListBox"));
  // Lets the view measure one row and reuse its height for the rest, which keeps long lists quick.
  // It holds only as long as all rows are equally high.
  stringList_->setUniformItemSizes(true);
  // Ctrl and Shift can pick several strings, which the commands working on the selected rows need.
  stringList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  stringList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  stringList_->setContextMenuPolicy(Qt::CustomContextMenu);
  listTabs_ = new QTabBar(listArea);
  listTabs_->setObjectName(QStringLiteral("PTablesTabControl"));
  listTabs_->setShape(QTabBar::RoundedSouth);
  listTabs_->setExpanding(false);
  listTabs_->setFocusPolicy(Qt::StrongFocus);
  // The second panel counts, in red, the characters without a code; the third is the fit meter.
  listStatus_ = CreatePaneStatusBar(QStringLiteral("ListStatusBar"), {100, 140, 0}, listArea);
  // Panel names count from zero, so this is the second panel. The lookup result is used unchecked,
  // so the name must stay in step with the pattern in CreatePaneStatusBar.
  listStatus_->findChild<QLabel*>(QStringLiteral("ListStatusBarPanel1"))
      ->setStyleSheet(QStringLiteral("color: #c00000;"));

  listLayout->addWidget(groupTabs_);
  listLayout->addWidget(stringList_, 1);
  listLayout->addWidget(listTabs_);
  listLayout->addWidget(listStatus_);

  textSplitter_->addWidget(listArea);
  textSplitter_->addWidget(CreateBottomPanel());
  textSplitter_->setStretchFactor(0, 1);
  textSplitter_->setSizes({698 - kBottomPanelHeight, kBottomPanelHeight});
  return textSplitter_;
}

QWidget* TMainForm::CreateBottomPanel() {
  messageSplitter_ = new QSplitter(Qt::Vertical);
  messageSplitter_->setObjectName(QStringLiteral("BottomPanel"));
  messageSplitter_->setChildrenCollapsible(false);
  // The text splitter may not squeeze the panes below the message area plus a margin.
  messageSplitter_->setMinimumHeight(kMessageAreaHeight + 32);

  paneSplitter_ = new QSplitter(Qt::Horizontal, messageSplitter_);
  paneSplitter_->setChildrenCollapsible(false);
  auto* originalPanel = new QWidget(paneSplitter_);
  originalPanel->setObjectName(QStringLiteral("OriginalPanel"));
  auto* originalLayout = new QVBoxLayout(originalPanel);
  originalLayout->setContentsMargins(0, 0, 0, 0);
  originalLayout->setSpacing(0);
  originalMemo_ = CreateMemo(QStringLiteral("OriginalMemo"), true, originalPanel);
  originalStatus_ =
      CreatePaneStatusBar(QStringLiteral("OriginalStatusBar"), {70, 70, 70, 70}, originalPanel);
  originalLayout->addWidget(originalMemo_, 1);
  originalLayout->addWidget(originalStatus_);

  auto* translatePanel = new QWidget(paneSplitter_);
  translatePanel->setObjectName(QStringLiteral("TranslatePanel"));
  auto* translateLayout = new QVBoxLayout(translatePanel);
  translateLayout->setContentsMargins(0, 0, 0, 0);
  translateLayout->setSpacing(0);
  // CreateMemo only makes a plain QPlainTextEdit, so its settings are repeated here for the
  // derived class. A change to the look or behaviour of one pane usually belongs in both places.
  translateMemo_ = new TTranslateMemo(translatePanel);
  translateMemo_->setObjectName(QStringLiteral("TranslateMemo"));
  translateMemo_->setReadOnly(true);
  translateMemo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  translateMemo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  translateMemo_->setContextMenuPolicy(Qt::CustomContextMenu);
  translateStatus_ = CreatePaneStatusBar(QStringLiteral("TranslateStatusBar"), {70, 70, 70, 70, 50},
                                         translatePanel);
  translateLayout->addWidget(translateMemo_, 1);
  translateLayout->addWidget(translateStatus_);
  paneSplitter_->addWidget(originalPanel);
  paneSplitter_->addWidget(translatePanel);

  messageArea_ = new TMessageArea(messageSplitter_);
  messageArea_->setMinimumHeight(kMinimumPane);
  messageSplitter_->addWidget(paneSplitter_);
  messageSplitter_->addWidget(messageArea_);
  messageSplitter_->setStretchFactor(0, 1);
  // The panes start with 308 - 76 = 232 pixels, the message area with 76.
  messageSplitter_->setSizes({kBottomPanelHeight - kMessageAreaHeight, kMessageAreaHeight});
  return messageSplitter_;
}

void TMainForm::CreateMenusAndToolBar() {
  actions_ = new TMainActions(this);
  // A fixed set of hidden items is made up front because BuildMenus places them in the menu once.
  // Later changes to the recent files only need to refill and show these items.
  for (int i = 0; i < TRecentFiles::kCapacity; ++i) {
    auto* item = new QAction(this);
    item->setVisible(false);
    // The file name is read from the item at the moment of the click, so an item can be given
    // another file without reconnecting it.
    connect(item, &QAction::triggered, this, [this, item] { OpenFile(item->data().toString()); });
    recentItems_.push_back(item);
  }
  recentSeparator_ = new QAction(this);
  recentSeparator_->setSeparator(true);
  recentSeparator_->setVisible(false);
  // This action is not a TCommand: it calls its own slot instead of passing through Execute, and
  // it starts disabled because the command rules do not cover it.
  gotoLine_ = new QAction(this);
  LocText(gotoLine_, u"MenuSearchGotoLine", u"Goto line");
  gotoLine_->setEnabled(false);
  connect(gotoLine_, &QAction::triggered, this, &TMainForm::MenuSearchGotoLineExecute);
  actions_->BuildMenus(menuBar(), recentItems_, recentSeparator_, gotoLine_);

  toolBar_ = addToolBar(QString());
  LocText(toolBar_, u"ToolBarTitle", u"Toolbar");
  toolBar_->setObjectName(QStringLiteral("ToolBar"));
  toolBar_->setMovable(false);
  toolBar_->setIconSize(QSize(22, 22));
  actions_->BuildToolBar(toolBar_);
}

void TMainForm::ConnectMenus() {
  connect(actions_, &TMainActions::triggered, this, &TMainForm::Execute);
  // Each value written is an undo step of the project it belongs to.
  propertyGrid_->Model()->SetValueWriter([this](const TValue& row, std::u16string_view text) {
    // The project is looked up at each write, since the grid may show another one by then. Without
    // a project there is no history to record into, so the value goes through CheckValue alone.
    TProject* project = propertyGrid_->Project();
    return project ? CheckValueAsStep(workspace_, *project, row, text) : CheckValue(row, text);
  });
  // A write the writer above did not record still leaves the project modified.
  connect(propertyGrid_, &TPropertyGrid::projectModified, this, [this](TProject* project) {
    // SetSaved with false also forgets the undo history. The test limits that to a project still
    // marked as saved; one already modified keeps its steps.
    if (project && project->tpSaved) SetSaved(project, false);
  });
  connect(propertyGrid_, &TPropertyGrid::structureChanged, this, [this] {
    stringModel_->Reload();
    RefreshList();
  });
  connect(host_, &TUiHost::messageReported, this, &TMainForm::ReportMessage);
  connect(localizer_, &TLocalizer::languageChanged, this, &TMainForm::LanguageChanged);

  // The popups are built once, belong to the window and are reused for each request, so the
  // handlers can capture the pointers.
  QMenu* statesPopup = actions_->BuildPopup({TCommand::MenuOtherClearMessageList}, this);
  connect(messageArea_, &QWidget::customContextMenuRequested, this,
          [this, statesPopup](const QPoint& pos) {
            statesPopup->popup(messageArea_->mapToGlobal(pos));
          });
  auto* resultPopup = new QMenu(this);
  // The item starts without a caption; LocText supplies it below and ties it to the interface
  // language.
  QAction* clearResults =
      resultPopup->addAction(QString(), this, [this] { resultModel_->setStringList({}); });
  LocText(clearResults, u"ResultListClear", u"Clear results");
  connect(resultView_, &QWidget::customContextMenuRequested, this,
          [this, resultPopup](const QPoint& pos) {
            // A list view reports the position relative to its viewport, so the viewport has to do
            // the mapping to the screen.
            resultPopup->popup(resultView_->viewport()->mapToGlobal(pos));
          });
  connect(resultView_, &QListView::doubleClicked, this, &TMainForm::ResultListDoubleClick);

  QMenu* textPopup = actions_->BuildPopup(TMainActions::TextEditPopupEntries(), this);
  // The casts give the three different widget classes one common type, which the braced list needs
  // for deduction.
  for (QWidget* widget : {static_cast<QWidget*>(stringList_), static_cast<QWidget*>(originalMemo_),
                          static_cast<QWidget*>(translateMemo_)}) {
    connect(widget, &QWidget::customContextMenuRequested, this,
            [this, widget, textPopup](const QPoint& pos) {
              // Refreshes the actions before the popup opens, so it does not show a state up to
              // one timer interval old.
              UpdateCommands();
              const QWidget* surface = widget == stringList_ ? stringList_->viewport() : widget;
              textPopup->popup(surface->mapToGlobal(pos));
            });
  }

  // Enabling follows the state whenever the program has nothing else to do.
  idleTimer_ = new QTimer(this);
  // UpdateCommands runs up to 20 times a second for the whole life of the window, so it has to
  // stay cheap and must not open dialogs.
  idleTimer_->setInterval(50);
  connect(idleTimer_, &QTimer::timeout, this, &TMainForm::UpdateCommands);
  idleTimer_->start();
  // Many commands depend on the focused widget, so a focus change updates them without waiting for
  // the timer. The sender is the application object, which outlives the window; the destructor
  // therefore cuts this connection explicitly.
  connect(qApp, &QApplication::focusChanged, this, [this] { UpdateCommands(); });
}

// ---------------------------------------------------------------------------------------------
// Window events

void TMainForm::closeEvent(QCloseEvent* event) {
  // The running insertion is tested first, so CloseAll is not even called while the worker thread
  // uses the projects. A cancelled save question or a failed save also keeps the window open.
  if (insertionRunning_ || !CloseAll()) {
    event->ignore();
    return;
  }
  // Reached only when the window really closes, so a refused close writes no settings.
  StoreSettings();
  event->accept();
}

void TMainForm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // Both text panes go back to equal widths on a resize, so a divider moved by hand holds only
  // until the next one.
  EvenPanes();
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
  // Without acceptance here Qt would deliver no drop. This checks only that there are URLs;
  // whether the first is a local file is decided on the drop, so a dragged web link is accepted
  // here and refused there.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
  if (OpenDroppedFiles(event->mimeData()->urls())) event->acceptProposedAction();
}

// True means that a local file was handed to OpenFile, not that it opened, since OpenFile returns
// nothing. A web link followed by a local file gives false, because later entries are not tried.
bool TMainForm::OpenDroppedFiles(const QList<QUrl>& urls) {
  // Only the first dropped file is opened.
  if (urls.isEmpty() || !urls.front().isLocalFile()) return false;
  // The drag usually comes from another program, which still has the focus; this asks for
  // attention before any question from OpenFile appears. It has no effect when the window is
  // already active.
  QApplication::alert(this);
  OpenFile(urls.front().toLocalFile());
  return true;
}

}  // namespace trelvan::ui
