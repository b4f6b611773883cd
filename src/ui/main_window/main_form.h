#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "frontend/command_rules.h"
#include "frontend/recent_files.h"
#include "frontend/text_exchange.h"
#include "frontend/text_search.h"
#include "frontend/window_settings.h"
#include "insert/insert_report.h"
#include "model/project.h"
#include "tables/text_codec.h"
#include "ui/dialogs/search_dialogs.h"
#include "ui/jobs/fit_meter.h"
#include "workspace/string_status.h"
#include "workspace/translation_check.h"
#include "workspace/workspace.h"

class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QListView;
class QPlainTextEdit;
class QSplitter;
class QStatusBar;
class QStringListModel;
class QTabBar;
class QTimer;
class QToolBar;

namespace trelvan::ui {

class TFileDialogs;
class TLocalizer;
class TMainActions;
class TMessageArea;
class TProjectTreeModel;
class TPropertyGrid;
class TProjectTreeView;
class TStringFilterModel;
class TStringListModel;
class TTranslateMemo;
class TUiHost;
class TWindowFileNameQuestions;

/// The workbench's main window: wires the project tabs, the tree, the group and list tabs, the
/// string list, the text panes and the message area to the core and to the commands.
class TMainForm final : public QMainWindow {
  Q_OBJECT

 public:
  /// `settingsFile` empty: trelvan7.cfg beside the program, or in the user's configuration
  /// folder when the program's folder is not writable.
  explicit TMainForm(std::filesystem::path settingsFile = {}, QWidget* parent = nullptr);
  ~TMainForm() override;

  // Projects and files
  TProjects& OpenProjects() { return workspace_.Projects(); }
  TWorkspace& Workspace() { return workspace_; }
  const TSelection& Selection() const { return selection_; }
  bool AllSaved() const { return allSaved_; }
  void OpenFile(const QString& fileName);
  /// Files dropped from the desktop: only the first is opened. False when it is no local file.
  bool OpenDroppedFiles(const QList<QUrl>& urls);
  void OpenFiles(const QStringList& files);
  bool SaveProject(TProject* project);
  void SaveProjectAs(TProject* project);
  void SaveAll();
  void CloseProject();
  /// False when a save question was cancelled or a save failed; nothing is closed then.
  bool CloseAll();
  /// Saved: the project is what its file holds. Not saved: it was changed by an edit that no
  /// undo step takes back, so its history is forgotten.
  void SetSaved(TProject* project, bool saved);
  void AllSavedCheck();
  void AddRecent(const QString& fileName);
  QStringList RecentFiles() const;

  // Views
  void RefreshProjectTabs(int projectIndex);
  void RefreshTree(int projectIndex);
  void RefreshList();
  void ShowCurrentString();
  void ReportMessage(int kind, const QString& source, int line, bool toList, const QString& text);
  /// The focused edit or memo, or the tree's caption editor; none when `checkReadOnly` and it is
  /// read-only, or when the focus is elsewhere.
  QWidget* GetEditHandle(bool checkReadOnly) const;
  /// Selects string `line` (1-based) as "Goto line" does.
  void GotoLine(int line);
  /// Fills the status panels of the panes and the list; the status timer calls it.
  void UpdateStatusPanels();
  /// Whether the shown group's text fits; its line is the last panel of the list's status bar.
  TFitMeter* FitMeter() const { return fitMeter_.get(); }

  /// The snapshot of the window that the command rules read.
  TCommandState CommandState() const;
  void UpdateCommands();
  void Execute(TCommand command);

  // Interface language
  /// Lists the language files of `folder` in the Language menu and chooses the one the
  /// settings name (else the first); with none the menu is disabled and every text is English.
  void LoadLanguages(const std::filesystem::path& folder);
  /// Chooses language `index` of the Language menu, as clicking it does.
  void LangActionClick(int index);
  TLocalizer* Localizer() const { return localizer_; }
  QActionGroup* LanguageActions() const { return languageActions_; }

  TMainActions* Actions() const { return actions_; }
  TMessageArea* MessageArea() const { return messageArea_; }
  TProjectTreeView* Tree() const { return tree_; }
  TProjectTreeModel* TreeModel() const { return treeModel_; }
  QTabBar* ProjectTabs() const { return projectTabs_; }
  QTabBar* GroupTabs() const { return groupTabs_; }
  QTabBar* ListTabs() const { return listTabs_; }
  QListView* StringList() const { return stringList_; }
  /// All strings, only the untranslated ones, or only those with a problem.
  QComboBox* StringFilter() const { return filterBox_; }
  TStringListModel* StringModel() const { return stringModel_; }
  /// The shown list's string row (of the whole list, not of the filtered view) of the current
  /// view row; -1 for none.
  int CurrentStringRow() const;
  /// The state a string of the shown list is in, as its row shows it.
  TStringState StateOf(const TPointer& pointer, const TString& string);
  QPlainTextEdit* OriginalMemo() const { return originalMemo_; }
  TTranslateMemo* TranslateMemo() const { return translateMemo_; }
  QStringListModel* ResultList() const { return resultModel_; }
  TPropertyGrid* PropertyGrid() const { return propertyGrid_; }
  QWidget* ValuePalette() const { return valuePalette_; }
  const TWindowSettings& Settings() const { return settings_; }
  TFileDialogs& FileDialogs() { return *fileDialogs_; }
  const TSearchTextRec& SearchRequest() const { return search_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Construction, in this order.
  void CreateComponents();
  QWidget* CreateLeftPanel();
  QWidget* CreateTextPanel();
  QWidget* CreateBottomPanel();
  void CreateMenusAndToolBar();
  void ConnectProjectTree();
  void ConnectTabs();
  void ConnectStringList();
  void ConnectFitMeter();
  /// Tells the fit meter which group the panes show now.
  void ShowFitOfShownGroup();
  /// A copy begun of the shown string's group for a trial insertion; none without one.
  std::unique_ptr<TGroupSnapshot> ShownGroupSnapshot() const;
  void HistoryChanged(TProject& project);
  void ConnectMenus();
  void RestoreSettings();
  void StoreSettings();
  /// The splitters whose sizes the settings keep, with the names they are kept under.
  std::vector<std::pair<std::u16string, QSplitter*>> RememberedSplitters() const;
  /// Gives the original and translation panes half of the width each.
  void EvenPanes();
  void ApplyTextFont(const QFont& font, const QColor& color);
  /// The texts the window keeps outside linked widgets: tree folders and status panels.
  void LanguageChanged();
  /// The size panels of the panes and the uncodable count, for the open string.
  void ShowSizePanels();

  // Tree and tabs
  void TreeCurrentChanged(const QModelIndex& index);
  void TreeClick(const QModelIndex& index);
  /// Shows the properties of the tree's current node, or hides the grid's panel.
  void ShowProperties();
  void TreeDoubleClick(const QModelIndex& index);
  void TreePopup(const QModelIndex& index, const QPoint& globalPos);
  void FillGroupTabs(const TProject* project);
  void GroupTabChanged(int index);
  void ListTabChanged(int index);
  void TabsMousePress(QTabBar* tabs, const QPoint& pos, int popupOffset);
  void SelectStringRow(int row);
  void ClearStringView();
  void TranslateMemoChanged();
  /// Shows the encoded size of the translation; its byte count, nothing without a table.
  /// The encoded size of `text` as a translation of `pointer`; none without a table.
  /// `text` encoded as the translation of `pointer` in the shown list.
  TTranslationCheck CheckPaneText(const TPointer& pointer, const std::u16string& text) const;
  /// The size panel, and the characters without a code marked in the translation pane.
  void ShowCheck(const TTranslationCheck& check, const std::u16string& text);
  void StepString(int step);
  void SelectOnlyRow(int row);
  void MenuSearchGotoLineExecute();
  void EditCommand(TCommand command);
  /// Edit > Undo / Redo: the focused field's own history first, then the shown project's.
  void UndoOrRedo(bool redo);
  /// The name of an undo step made by `command`, from its menu caption.
  std::u16string StepName(TCommand command) const;
  /// The Undo and Redo items name the steps they would take.
  void ShowHistoryCaptions();
  void ClearSelectedStrings();
  /// Rows of the whole list, ascending, of the strings selected in the filtered view.
  std::vector<int> SelectedStringRows() const;
  /// The view index of a row of the whole list; invalid when the filter hides it.
  QModelIndex ViewIndexOfRow(int row) const;
  /// The same, showing every string first when the filter hides the row: the user asked for it.
  QModelIndex RevealRow(int row);
  /// Applies the filter box's choice, keeping the current string when it stays in view.
  void StringFilterChanged();

  // Translation status
  void ConnectStatus();
  /// Edit > Keep As Is: marks the selected strings to stay as the original, or, when all of them
  /// are marked, takes the mark off; one undo step.
  void ToggleKeepAsIs();
  /// Selects the next (`forward`) or previous untranslated string of the filtered view, going
  /// round at its end with a word in the status bar.
  void JumpToUntranslated(bool forward);
  /// Counts and row marks again, soon: after edits, undo and insertions.
  void ScheduleStatusRefresh();
  /// "214 of 320 translated" for the shown list and the shares in the tree.
  void ShowStatusCounts();
  /// Remembers for the session the strings that found no room in an insertion run.
  void RememberWithoutRoom(TProject& project, const std::vector<TGroup*>& groups,
                           const std::vector<TGroupInsertReport>& reports);
  void ResultListDoubleClick(const QModelIndex& index);

  // Commands
  void MenuFileOpenActionExecute();
  void MenuFileNewActionExecute();
  void MenuOptionsFontActionExecute();
  void MenuProjectPointersVarOptionsActionExecute();
  void MenuFileCreatePatchActionExecute();

  // Structure of a project in the tree
  void ConnectStructureEditing();
  /// After a change of the project's structure that no undo step takes back: forget the
  /// history, then show it as ShowStructure does.
  void StructureChanged(TProject* project, const void* select);
  /// Rebuilds the tree after a change of the project's structure and selects `select`.
  void ShowStructure(TProject* project, const void* select);
  void AddTable();
  void AddGroup();
  void AddItem();
  void AnsiFill();
  void MoveItem(bool up);
  void RemoveItem();
  /// The tree side of Clear; false when the selected node has nothing to clear.
  bool ClearTreeNode();
  /// Clear on the group tabs (every string of the group) or the list tabs (the shown list).
  void ClearTabTranslations(bool wholeGroup);

  // Adding pointers
  /// Add Pointers on the selected pointer list: checks, asks for the offsets, adds and refreshes.
  void AddPointers();

  // Pointer lists and their text
  void ReworkPointerList(TCommand command);
  void ReloadSourceText();
  void RestoreSourceText();
  void MenuHelpAboutActionExecute();
  void MenuHelpPluginsActionExecute();

  // Text exchange: the clipboard, text files and the CSV export
  /// The focused element of the window with the selection it works on.
  TExchangeTarget ExchangeTarget() const;
  /// Lets go of every view of pointers and strings before the core may free some.
  void ReleaseStringViews();
  /// Shows again what an exchange changed; `released` views come back in any case.
  void ShowExchange(TProject* project, const TExchangeResult& result, bool released);
  /// Cut and Copy where no text control has the focus; a tree node is emptied only when the
  /// user agrees.
  void CopyStringData(bool cut);
  void PasteStringData(const QString& text);
  /// Load From File (`replace`) and Add From File.
  void LoadFromFile(bool replace);
  void SaveToFile();
  void SaveSourceText();
  void CopySourceText();
  void ExportBilingualCsv();
  /// File > Import Bilingual CSV: the translations of the shown list, as one undo step.
  void ImportBilingualCsv();

  // DTE/MTE dictionaries
  /// The dictionary group of the tree's selection: the group of a group, folder, pointer-list
  /// or pointer node, if that group is a dictionary group.
  TGroup* SelectedDictionaryGroup() const;
  void DictionaryOptions();
  /// Generate Dictionary, or with `optimal` the optimising builder: progress, the words dialog
  /// and, on OK, the words written into the dictionary group's strings.
  void GenerateDictionary(bool optimal);
  void DictionaryToTable();

  // Insertion into the destination ROM
  /// Recalculate And Insert: the tree's group when the tree has the focus on one, else the
  /// current group; with `allGroups` every group of the shown project.
  void InsertText(bool allGroups);

  // Search and replace
  void MenuSearchFindActionExecute();
  void MenuSearchFindReplaceActionExecute();
  void MenuSearchFindNextActionExecute();
  TSearchTextDialog* SearchDialog();
  TReplaceTextDialog* ReplaceDialog();
  /// The source pane's text of the open string as the core keeps it (CR LF line ends).
  std::u16string CurrentSourceText() const;
  /// Switches the tabs to the hit's list, opens its string and selects in the pane.
  void ShowSearchHit(const TSearchShow& show);
  TReplaceAnswer AskReplace();
  /// Lists in the result list every string of the shown list that contains `text`.
  void FilterStrings(const QString& text, bool caseSensitive, bool sourceText);

  void MenuProjectEmulatorSelectActionExecute();
  void RunRom(bool destination);
  void UpdateRecentFileItems();
  TProject* ShownProject() const { return selection_.SelectedRoot(); }
  /// The encoding the settings choose, for the sizes shown and the insertion.
  TEncodeMode EncodeMode() const { return settings_.fewestBytes ? emFewestBytes : emLongestMatch; }
  int IndexOfProject(const TProject* project) const;
  /// Shows the project's modified mark as its history left it.
  void ShowSavedMark(TProject& project);
  void ReleaseProject(TProject* project);

  TWorkspace workspace_;
  TSelection& selection_ = workspace_.Selection();  ///< read everywhere in the window
  std::filesystem::path settingsFile_;
  TWindowSettings settings_;
  TRecentFiles recentFiles_;
  bool allSaved_ = true;
  bool insertMode_ = true;
  bool treeRefreshing_ = false;
  bool memoTracking_ = false;
  int saveTab1Index_ = -1;
  int saveTab2Index_ = -1;

  TUiHost* host_ = nullptr;
  TLocalizer* localizer_ = nullptr;
  QActionGroup* languageActions_ = nullptr;
  TMainActions* actions_ = nullptr;
  std::unique_ptr<TFileDialogs> fileDialogs_;
  std::unique_ptr<TWindowFileNameQuestions> fileNameQuestions_;
  QToolBar* toolBar_ = nullptr;
  QTabBar* projectTabs_ = nullptr;
  QSplitter* mainSplitter_ = nullptr;     ///< project area | result list
  QSplitter* leftSplitter_ = nullptr;     ///< left panel | text panel
  QSplitter* gridSplitter_ = nullptr;     ///< tree | property grid
  QSplitter* textSplitter_ = nullptr;     ///< string list | bottom panel
  QSplitter* paneSplitter_ = nullptr;     ///< original | translation
  QSplitter* messageSplitter_ = nullptr;  ///< panes | message area
  TProjectTreeView* tree_ = nullptr;
  TProjectTreeModel* treeModel_ = nullptr;
  QWidget* valuePalette_ = nullptr;
  TPropertyGrid* propertyGrid_ = nullptr;
  QTabBar* groupTabs_ = nullptr;
  QTabBar* listTabs_ = nullptr;
  QListView* stringList_ = nullptr;
  TStringListModel* stringModel_ = nullptr;
  TStringFilterModel* stringFilter_ = nullptr;
  QComboBox* filterBox_ = nullptr;
  QLabel* countPanel_ = nullptr;
  QTimer* statusRefreshTimer_ = nullptr;
  TStringStatusCache statusCache_;
  std::unordered_map<const void*, int> shares_;  ///< percent translated by group and list
  QStatusBar* listStatus_ = nullptr;
  QPlainTextEdit* originalMemo_ = nullptr;
  QStatusBar* originalStatus_ = nullptr;
  TTranslateMemo* translateMemo_ = nullptr;
  QStatusBar* translateStatus_ = nullptr;
  TMessageArea* messageArea_ = nullptr;
  QListView* resultView_ = nullptr;
  QStringListModel* resultModel_ = nullptr;
  QAction* recentSeparator_ = nullptr;
  std::vector<QAction*> recentItems_;
  QAction* gotoLine_ = nullptr;
  TSearchTextRec search_;
  TSearchHistories searchHistories_;
  TSearchTextDialog* searchDialog_ = nullptr;
  TReplaceTextDialog* replaceDialog_ = nullptr;
  bool searchPaneStale_ = false;  ///< a replacement changed the open string behind its pane
  QTimer* idleTimer_ = nullptr;
  QTimer* statusTimer_ = nullptr;
  /// An insertion runs on a worker thread: nothing here may read or change the projects.
  bool insertionRunning_ = false;
  bool layoutShown_ = false;  ///< the remembered splitter sizes were applied at the first show
  /// Last, so it goes first: its runs may still be calling the plug-ins.
  std::unique_ptr<TFitMeter> fitMeter_;
};

}  // namespace trelvan::ui
