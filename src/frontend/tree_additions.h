#pragma once

#include <string>
#include <string_view>

#include "frontend/tree_node_ref.h"
#include "model/group.h"
#include "model/project.h"
#include "tables/table.h"
#include "workspace/workspace.h"

namespace trelvan {

/// "Project%d" with the smallest N >= 1 that no open project without a file uses as its file
/// name without extension; projects that have a file never block a name.
std::u16string NewProjectName(const TProjects& projects);
/// "Table%d" / "Group%d" / "List%d" with the smallest N >= 1 no record of the list has.
std::u16string NewTableName(const TTables& tables);
std::u16string NewGroupName(const TGroups& groups);
std::u16string NewPointerListName(const TPointerTables& lists);
/// The name of a table read from `fileName`: the file's name without folder and extension, or
/// the first of name1, name2, ... no table has when a table has it already.
std::u16string TableNameForFile(const TTables& tables, std::u16string_view fileName);

/// Appends an unsaved, file-less project with the next free name and UTF-8 as code page.
TProject* AddNewProject(TProjects& projects);
/// Appends a table with the next free name.
TTable* AddNewTable(TProject& project);
/// Appends a group with the next free name and `plugin` as its plug-in.
TGroup* AddNewGroup(TProject& project, std::u16string plugin = {});
/// Appends the range 0..0 (start 0, count 1).
TBlock* AddNewInsertRange(TGroup& group);
/// Appends a list with the next free name; it takes over the reading and writing parameters
/// (and a copy of the destination parameters) of the group's last list, never its variables.
TPointerTable* AddNewPointerList(TGroup& group);
/// Appends an entry to the chain of `folderKind` (terminators, line breaks or characters) with
/// empty text and one code byte: the chain's count before, modulo 256. Nil for another kind.
TTableItem* AddNewTableEntry(TTable& table, TNodeKind folderKind);

/// What Add Item created: the record to select and the kind of its node.
struct TAddedItem {
  TNodeKind kind = TNodeKind::None;
  void* record = nullptr;
};

/// Whether Add Item on a node of this kind works on the node's parent folder instead: a range,
/// a pointer list or a table entry.
bool AddItemUsesParentFolder(TNodeKind kind);

/// Add Item on a folder node (the window passes the parent folder when a range, a pointer list
/// or a table entry is selected); `folder.parentData` is the group or table that owns it.
/// Answers an empty result for other kinds or a folder without parent data.
TAddedItem AddItemToFolder(const TNodeRef& folder);
/// AddItemToFolder as an undo step of `workspace` named `caption`.
TAddedItem AddItemAsStep(TWorkspace& workspace, TProject& project, const TNodeRef& folder,
                         std::u16string caption);

/// The table whose characters ANSI Fill works on: the parent of a Characters folder, or the
/// owner of a table entry's chain when that is the Characters chain; nil otherwise.
TTable* AnsiFillTarget(const TProject& project, const TNodeRef& node);
/// Fills the characters with the one-byte codes 20..FF and answers the last entry added.
TTableItem* AnsiFillTable(TTable& table);

}  // namespace trelvan
