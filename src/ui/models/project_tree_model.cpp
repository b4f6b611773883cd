/*
 * Presents the node skeleton of one project as a Qt item tree. An index carries either a node
 * pointer or, for a record row, the pointer of its holder with the lowest bit set; index() and
 * IndexOfData() make both forms, and parent(), rowCount() and data() take them apart again.
 * Captions are read from the records on demand, while icons are loaded once in the constructor.
 * Shares and in-place edits go through callbacks set from outside. The skeleton is a snapshot, so
 * a structural change to the records has to be followed by Rebuild().
 */
#include "ui/models/project_tree_model.h"

#include <QApplication>
#include <QStyle>

#include "frontend/tree_captions.h"
#include "loc/message_table.h"
#include "model/project.h"
#include "model/project_lifecycle.h"
#include "ui/support/qt_text.h"

namespace trelvan::ui {
namespace {

// A record row carries its holder node with the lowest bit set; nodes are aligned, so a node
// of its own never has that bit.
constexpr quintptr kRecordRowTag = 1;
static_assert(alignof(TTreeNode) > 1);

bool IsRecordRow(const QModelIndex& index) {
  return (index.internalId() & kRecordRowTag) != 0;
}

// Clearing the tag gives the row's own node for a node row but the holder for a record row, so
// check IsRecordRow() before using the result as the row itself.
const TTreeNode* NodeOrHolder(const QModelIndex& index) {
  return reinterpret_cast<const TTreeNode*>(index.internalId() & ~kRecordRowTag);
}

TNodeKind KindAt(const QModelIndex& index) {
  const TTreeNode* node = NodeOrHolder(index);
  return IsRecordRow(index) ? RecordRowKind(node->kind) : node->kind;
}

QString FolderCaption(TNodeKind kind) {
  switch (kind) {
    case TNodeKind::TablesFolder:
      return ToQString(GetMessageText(msg::MenuProjectTables));
    case TNodeKind::GroupsFolder:
      return ToQString(GetMessageText(msg::MenuProjectGroups));
    case TNodeKind::TerminatorsFolder:
      return ToQString(GetMessageText(msg::TableStringTerminators));
    case TNodeKind::LineBreaksFolder:
      return ToQString(GetMessageText(msg::TableCRLFCodes));
    case TNodeKind::CharactersFolder:
      return ToQString(GetMessageText(msg::TableCharacters));
    case TNodeKind::InsertRangesFolder:
      return ToQString(GetMessageText(msg::TextInsertRange));
    case TNodeKind::PointerListsFolder:
      return ToQString(GetMessageText(msg::MenuProjectPointers));
    default:
      return {};
  }
}

// The data pointer is untyped: each cast relies on TTreeSkeleton::Build() having paired that kind
// with a record of that type.
QString NodeCaption(const TTreeNode& node) {
  switch (node.kind) {
    case TNodeKind::Project:
      return ToQString(ProjectCaption(*static_cast<const TProject*>(node.data)));
    case TNodeKind::Table:
      return ToQString(static_cast<const TTable*>(node.data)->tbName);
    case TNodeKind::Group:
      return ToQString(static_cast<const TGroup*>(node.data)->grName);
    case TNodeKind::PointerList:
      return ToQString(static_cast<const TPointerTable*>(node.data)->ptName);
    default:
      return FolderCaption(node.kind);
  }
}

// The three table folders share one record kind, so the holder is passed along to tell the
// characters folder from the other two.
QString RecordCaption(const TTreeNode& holder, const void* record) {
  switch (RecordRowKind(holder.kind)) {
    case TNodeKind::TableEntry:
      return ToQString(TableEntryCaption(*static_cast<const TTableItem*>(record),
                                         holder.kind == TNodeKind::CharactersFolder));
    case TNodeKind::InsertRange:
      return ToQString(InsertRangeCaption(*static_cast<const TBlock*>(record)));
    case TNodeKind::Pointer:
      return ToQString(PointerCaption(*static_cast<const TPointer*>(record)));
    default:
      return {};
  }
}

QStyle::StandardPixmap IconOf(TNodeKind kind) {
  switch (kind) {
    case TNodeKind::Project:
      return QStyle::SP_DriveHDIcon;
    case TNodeKind::Table:
      return QStyle::SP_FileDialogDetailedView;
    case TNodeKind::TableEntry:
      return QStyle::SP_FileIcon;
    case TNodeKind::Group:
      return QStyle::SP_FileDialogContentsView;
    case TNodeKind::PointerList:
      return QStyle::SP_FileDialogListView;
    case TNodeKind::InsertRange:
    case TNodeKind::Pointer:
      return QStyle::SP_ArrowRight;
    default:
      return QStyle::SP_DirIcon;
  }
}

}  // namespace

TProjectTreeModel::TProjectTreeModel(QObject* parent) : QAbstractItemModel(parent) {
  // Icons come from the style, which only a widget application has.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  QStyle* style = QApplication::style();
  // Entry 0 keeps its null icon; the loop fills the rest by the numeric value of the kind.
  for (size_t kind = 1; kind < icons_.size(); ++kind)
    icons_[kind] = style->standardIcon(IconOf(static_cast<TNodeKind>(kind)));
}

void TProjectTreeModel::SetProject(TProject* project) {
  project_ = project;
  Rebuild();
}

void TProjectTreeModel::Rebuild() {
  beginResetModel();
  // Frees every old node, and indexes hold raw node pointers, hence the reset around it. Indexes
  // kept from before are unusable afterwards; find the row again with IndexOfData().
  skeleton_.Build(project_);
  endResetModel();
}

// A null node gives the invalid index, which is how parent() reports that the project row has no
// parent.
QModelIndex TProjectTreeModel::NodeIndex(const TTreeNode* node) const {
  if (!node) return {};
  return createIndex(node->row, 0, node);
}

QModelIndex TProjectTreeModel::IndexOfData(const void* data) const {
  if (!data) return {};
  // The hash lookup answers for nodes; when it misses, the record rows are scanned one by one.
  if (const TTreeNode* node = skeleton_.NodeOf(data)) return NodeIndex(node);
  const auto [holder, row] = skeleton_.RecordRowOf(data);
  if (!holder) return {};
  return createIndex(row, 0, reinterpret_cast<quintptr>(holder) | kRecordRowTag);
}

void TProjectTreeModel::RefreshCaption(const QModelIndex& index) {
  // An index of another model, such as a proxy, is ignored, since dataChanged may carry just this
  // model's own indexes.
  if (!index.isValid() || index.model() != this) return;
  emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
}

void TProjectTreeModel::ProjectCaptionChanged() {
  RefreshCaption(NodeIndex(skeleton_.Root()));
}

TNodeKind TProjectTreeModel::KindOf(const QModelIndex& index) {
  if (!index.isValid()) return TNodeKind::None;
  // Asks through the role instead of decoding the internal id, so an index of a proxy that
  // forwards data() works as well.
  return static_cast<TNodeKind>(index.data(NodeKindRole).toInt());
}

void* TProjectTreeModel::DataOf(const QModelIndex& index) {
  if (!index.isValid()) return nullptr;
  return reinterpret_cast<void*>(index.data(NodeDataRole).value<quintptr>());
}

TNodeRef TProjectTreeModel::RefOf(const QModelIndex& index) {
  // For a pointer row the last value is its pointer list; for the project row the parent is
  // invalid and the value is null.
  return {KindOf(index), DataOf(index), DataOf(index.parent())};
}

QModelIndex TProjectTreeModel::index(int row, int column, const QModelIndex& parent) const {
  // Checks row and column against rowCount() and columnCount(), so the child access below needs no
  // range check of its own.
  if (!hasIndex(row, column, parent)) return {};
  if (!parent.isValid()) return NodeIndex(skeleton_.Root());
  const TTreeNode* node = NodeOrHolder(parent);
  // A node has either child nodes or record rows, so a node without children must be a holder
  // here. Row 2 of a pointer list becomes row 2 with the list's node address plus the tag.
  if (!node->children.empty()) return NodeIndex(node->children[static_cast<size_t>(row)].get());
  return createIndex(row, 0, reinterpret_cast<quintptr>(node) | kRecordRowTag);
}

QModelIndex TProjectTreeModel::parent(const QModelIndex& child) const {
  if (!child.isValid()) return {};
  const TTreeNode* node = NodeOrHolder(child);
  // A record row stores its holder, which is already its parent; a node has to go one step up.
  if (IsRecordRow(child)) return NodeIndex(node);
  return NodeIndex(node->parent);
}

int TProjectTreeModel::rowCount(const QModelIndex& parent) const {
  // The invalid index stands above the project, which is the single top row.
  if (!parent.isValid()) return skeleton_.Root() ? 1 : 0;
  if (parent.column() > 0 || IsRecordRow(parent)) return 0;
  return NodeOrHolder(parent)->RowCount();
}

int TProjectTreeModel::columnCount(const QModelIndex&) const {
  return 1;
}

bool TProjectTreeModel::hasChildren(const QModelIndex& parent) const {
  return rowCount(parent) > 0;
}

void TProjectTreeModel::FolderCaptionsChanged() {
  if (skeleton_.Root()) FolderCaptionsChanged(*skeleton_.Root());
}

void TProjectTreeModel::SharesChanged() {
  // Groups and pointer lists are nodes, which the walk over the folders tells as well.
  FolderCaptionsChanged();
}

// Announces everything below the given node but not the node itself; the project row has
// ProjectCaptionChanged() for that.
void TProjectTreeModel::FolderCaptionsChanged(const TTreeNode& node) {
  // Folders are nodes of their own; records shown as rows are never folders.
  for (const auto& child : node.children) {
    const QModelIndex index = NodeIndex(child.get());
    emit dataChanged(index, index, {Qt::DisplayRole});
    FolderCaptionsChanged(*child);
  }
}

QVariant TProjectTreeModel::Caption(const QModelIndex& index) const {
  const TTreeNode* node = NodeOrHolder(index);
  if (!IsRecordRow(index)) return NodeCaption(*node);
  // Reads the list as it is now, so a row whose record is gone before the next Rebuild() gives an
  // empty caption.
  const void* record = RecordAt(*node, index.row());
  if (!record) return {};
  return RecordCaption(*node, record);
}

QVariant TProjectTreeModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const TTreeNode* node = NodeOrHolder(index);
  const bool recordRow = IsRecordRow(index);
  const TNodeKind kind = KindAt(index);
  switch (role) {
    case Qt::DisplayRole:
      if (shareOf_ && (kind == TNodeKind::Group || kind == TNodeKind::PointerList)) {
        const int share = shareOf_(kind, recordRow ? RecordAt(*node, index.row()) : node->data);
        // A negative share means nothing to count and falls through to the bare caption. With the
        // English format, the caption Intro and a share of 40 read "Intro — 40 %".
        if (share >= 0)
          return ToQString(FormatLanguageText(u"TreeShare", u"%s \u2014 %d %%",
                                              {FromQString(Caption(index).toString()), share}));
      }
      return Caption(index);
    case Qt::EditRole:
      // Leaves the share out, so that the in-place editor starts from the bare name and cannot
      // write the percentage into it.
      return Caption(index);
    case Qt::DecorationRole:
      // The kind is the array index, so icons_ must have an entry for every value of TNodeKind
      // that a row can have.
      return icons_[static_cast<size_t>(kind)];
    case NodeKindRole:
      return static_cast<int>(kind);
    case NodeDataRole:
      // The pointer travels as a quintptr, and DataOf() unpacks exactly that type; change both
      // together.
      return QVariant::fromValue(
          reinterpret_cast<quintptr>(recordRow ? RecordAt(*node, index.row()) : node->data));
    default:
      return {};
  }
}

Qt::ItemFlags TProjectTreeModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // Lets views skip the question for children on record rows, which can be very many.
  if (IsRecordRow(index)) flags |= Qt::ItemNeverHasChildren;
  if (IsCaptionEditable(KindAt(index))) flags |= Qt::ItemIsEditable;
  return flags;
}

bool TProjectTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // The flags are checked here too, because setData() can be called without a view having asked
  // for them.
  if (role != Qt::EditRole || !captionEditor_ || !(flags(index) & Qt::ItemIsEditable)) return false;
  // Nothing is emitted here: the editor has to announce an accepted caption, for instance through
  // RefreshCaption().
  return captionEditor_(index, value.toString());
}

}  // namespace trelvan::ui
