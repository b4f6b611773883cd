#pragma once

#include <optional>
#include <string>

#include "frontend/text_exchange.h"

namespace trelvan {

/// Which of the window's file dialogs a file of the exchange goes through.
enum class TExchangeFileKind : int32_t { Text, Table };

struct TSaveProposal {
  TExchangeFileKind kind = TExchangeFileKind::Text;
  std::u16string name;  ///< the file name proposed, without folder; may be empty
};

/// `name` made fit for a file name: control characters, the double quote, * / : < > ? \ and the
/// vertical bar become underscores.
std::u16string FileNameOf(std::u16string_view name);

/// The dialog and the proposed name of Save To File for the target: a table, its folders, a
/// pointer list and the insert ranges in the tree; the selection, the group or the list on the
/// string side. Nothing without a project, or in the tree without a node that holds data.
std::optional<TSaveProposal> SaveToFileProposal(const TExchangeTarget& target);

/// The proposed name of Save Source Text: the group's name on the group tabs, else the shown
/// list's name, with ".txt".
std::u16string SourceTextFileName(const TExchangeTarget& target);

}  // namespace trelvan
