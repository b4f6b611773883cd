/*
 * Proposes file names for saving parts of a project, built from the name of a table, group or
 * pointer list plus an ending. SaveToFileProposal sends tree targets to TreeProposal and handles
 * the string side itself; both use Table and Text, which pair the cleaned name with the kind of
 * dialog. A list named "Menu:1" with selected strings gives "Menu_1_Selection.txt".
 */
#include "frontend/exchange_file_names.h"

#include "support/paths.h"

namespace trelvan {
namespace {

using E = TExchangeElement;
using K = TNodeKind;

TSaveProposal Table(std::u16string_view name, std::u16string_view ending) {
  return {TExchangeFileKind::Table, FileNameOf(name) + std::u16string(ending)};
}

TSaveProposal Text(std::u16string_view name, std::u16string_view ending) {
  return {TExchangeFileKind::Text, FileNameOf(name) + std::u16string(ending)};
}

std::optional<TSaveProposal> TreeProposal(const TNodeRef& node) {
  // The cast is made before the kind is known, so the pointer may be used only in the three table
  // folder cases; for the insert ranges folder the same parentData is a TGroup.
  const auto* table = static_cast<const TTable*>(node.parentData);
  switch (node.kind) {
    case K::Table:
      return Table(static_cast<const TTable*>(node.data)->tbName, u".tbl");
    case K::TerminatorsFolder:
      if (table) return Table(table->tbName, u"_TRMN.tbl");
      break;
    case K::LineBreaksFolder:
      if (table) return Table(table->tbName, u"_CLRF.tbl");
      break;
    case K::CharactersFolder:
      if (table) return Table(table->tbName, u"_CHR.tbl");
      break;
    case K::PointerList:
      return Text(static_cast<const TPointerTable*>(node.data)->ptName, u".txt");
    case K::InsertRangesFolder:
      if (node.parentData)
        return Text(static_cast<const TGroup*>(node.parentData)->grName, u"_Ranges.txt");
      break;
    default:
      break;
  }
  return TSaveProposal{};
}

}  // namespace

std::u16string FileNameOf(std::u16string_view name) {
  return ReplaceInvalidChars(name, u'_');
}

std::optional<TSaveProposal> SaveToFileProposal(const TExchangeTarget& target) {
  if (!target.project) return std::nullopt;
  if (target.element == E::Tree) {
    // TreeProposal reads node.data of tables and pointer lists without a check and relies on this
    // one.
    if (!target.node.data) return std::nullopt;
    return TreeProposal(target.node);
  }
  // An empty name of kind Text means there is no suggestion, which differs from nullopt.
  if (!target.group) return TSaveProposal{};
  switch (target.element) {
    case E::StringList:
      if (target.list) return Text(target.list->ptName, u"_Selection.txt");
      break;
    case E::GroupTabs:
      return Text(target.group->grName, u".txt");
    case E::ListTabs:
      if (target.list) return Text(target.list->ptName, u".txt");
      break;
    default:
      break;
  }
  return TSaveProposal{};
}

std::u16string SourceTextFileName(const TExchangeTarget& target) {
  if (target.element == E::GroupTabs && target.group)
    return Text(target.group->grName, u".txt").name;
  // Group tabs without a group also end up here.
  if (target.list) return Text(target.list->ptName, u".txt").name;
  return {};
}

}  // namespace trelvan
