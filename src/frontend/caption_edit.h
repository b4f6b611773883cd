#pragma once

#include <string>
#include <string_view>

#include "frontend/tree_node_ref.h"
#include "model/project.h"
#include "workspace/workspace.h"

namespace trelvan {

/// The outcome of editing a node's caption in place.
struct TCaptionEdit {
  std::u16string caption;  ///< what the node shows now: the typed text or a caption put back
  bool modified = false;   ///< mark the project modified (table entries: always)
  std::u16string error;    ///< non-empty: show it in an error box
};

/// Validates `text` typed over the caption `oldCaption` of `node` and, when it is accepted,
/// writes it into the record: a table, group or pointer-list name; a range as "start-end" in
/// hex; a pointer's pnPtr in hex; a table entry's codes (and, under Characters, its text as
/// "codes=text" in escaped form), recomputing the table statistics. Other kinds, or a node
/// without data, keep `oldCaption` and change nothing. For a renamed group the window also
/// renames its group tab; for a renamed list it runs the group tab change; after a table entry
/// it refreshes the panes.
TCaptionEdit EditCaption(TProject& project, const TNodeRef& node, std::u16string_view oldCaption,
                         std::u16string_view text);

/// EditCaption recorded as an undo step of `workspace` named `caption`.
TCaptionEdit EditCaptionAsStep(TWorkspace& workspace, TProject& project, const TNodeRef& node,
                               std::u16string_view oldCaption, std::u16string_view text,
                               std::u16string caption);

}  // namespace trelvan
