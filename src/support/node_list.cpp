/*
 * Keeps owned nodes in a doubly linked chain and, beside it, an array for access by position that
 * is built on demand. AddCreated links a node in and Unlink takes one out; both drop the array,
 * and SetUnited rebuilds it when a position is next asked for. A list is itself a node, so lists
 * can nest. Removing a node frees it, unless DetachNode hands it to the caller.
 */
#include "support/node_list.h"

#include <utility>

namespace trelvan {

// ---- TNode ----

TNode::TNode() : FAssignableClass(NodeClassOf<TNode>()) {}

TNode::~TNode() {
  // A node freed by hand while still in a list leaves the chain intact behind it.
  if (FOwner != nullptr && FOwner->IsChild(this)) FOwner->Unlink(this);
}

void TNode::Assign(const TNode& source) {
  // The base class only checks the source and copies nothing.
  CheckSource(source);
}

void TNode::Changed() {
  if (FOnChange) FOnChange(*this);
}

void TNode::CheckSource(const TNode& source) const {
  if (FAssignableClass.IsInstance != nullptr && !FAssignableClass.IsInstance(&source))
    throw ENodeListError("Cannot assign a node of another class");
}

// ---- TNodeList ----

TNodeList::TNodeList() : FNodeClass(NodeClassOf<TNode>()) {
  SetAssignableClass(NodeClassOf<TNodeList>());
}

TNodeList::~TNodeList() {
  Clear();
}

void TNodeList::DropIndex() {
  FNodes.clear();
  FUnited = false;
}

// After a build, FNodes[i]->FIndex equals i. Between a change and the next build, FIndex can be
// out of date, so it gives a reliable position only while FUnited holds.
void TNodeList::SetUnited(bool united) {
  if (!united) {
    DropIndex();
    return;
  }
  if (FUnited) return;
  FNodes.resize(static_cast<size_t>(FCount));
  int32_t position = 0;
  for (TNode* node = FRoot; node != nullptr && position < FCount; node = node->FNext) {
    node->FIndex = position;
    FNodes[static_cast<size_t>(position++)] = node;
  }
  FUnited = true;
}

TNode* TNodeList::RootLink() {
  SetUnited(true);
  return FNodes.empty() ? nullptr : FNodes.front();
}

TNode* TNodeList::LastLink() {
  SetUnited(true);
  return FNodes.empty() ? nullptr : FNodes.back();
}

TNode* TNodeList::AddCreated(std::unique_ptr<TNode> owned, bool firstTime) {
  if (!owned) return nullptr;
  TNode* node = owned.release();
  // Such a node is owned above this list already, so it must not be freed here either.
  for (const TNode* list = this; list != nullptr; list = list->FOwner)
    if (list == node) throw EAttachNodeError("A list cannot hold itself");
  // A node moved over from another list leaves that list consistent.
  if (node->FOwner != nullptr && node->FOwner->IsChild(node)) node->FOwner->Unlink(node);

  node->FOwner = this;
  // This is the append position, and it is not negative, which IsChild needs to recognize the
  // node.
  node->FIndex = FCount;
  node->FPrev = FLast;
  node->FNext = nullptr;
  if (FLast != nullptr)
    FLast->FNext = node;
  else
    FRoot = node;
  FLast = node;
  ++FCount;

  DropIndex();
  // Notifications come last, when links and count are consistent again; NodeAdded runs before
  // FOnAdded.
  Changed();
  if (firstTime) node->NodeAdded();
  if (FOnAdded) FOnAdded(*this, *node);
  return node;
}

TNode* TNodeList::AddNode() {
  return AddNode(FNodeClass);
}

TNode* TNodeList::AddNode(const TNodeClass& nodeClass) {
  if (FCount >= FMaxCount) throw ENodeListError("Cannot add more nodes");
  if (nodeClass.Create == nullptr) throw EAttachNodeError("No node class");
  std::unique_ptr<TNode> node = nodeClass.Create();
  if (!FNodeClassAssignable && FNodeClass.IsInstance != nullptr &&
      !FNodeClass.IsInstance(node.get()))
    throw EAttachNodeError("The list does not accept nodes of this class");
  return AddCreated(std::move(node), true);
}

TNode* TNodeList::GetNode(int32_t index) {
  if (index < 0 || index >= FCount) return nullptr;
  SetUnited(true);
  return FNodes[static_cast<size_t>(index)];
}

bool TNodeList::IsChild(const TNode* node) const {
  // Decides from the node's own fields without walking the chain, so the node must still be alive.
  return node != nullptr && FCount > 0 && node->FIndex >= 0 && node->FOwner == this;
}

// Needs a node of this list, since FPrev is used unchecked when the node is not the root. It
// neither frees the node nor calls FOnRemove.
void TNodeList::Unlink(TNode* node) {
  if (node == FRoot) {
    FRoot = node->FNext;
    if (FRoot != nullptr) FRoot->FPrev = nullptr;
    if (node == FLast) FLast = nullptr;
  } else {
    node->FPrev->FNext = node->FNext;
    if (node->FNext != nullptr)
      node->FNext->FPrev = node->FPrev;
    else
      FLast = node->FPrev;
  }
  node->FPrev = nullptr;
  node->FNext = nullptr;
  node->FIndex = -1;
  // Forgetting the owner keeps a detached node from pointing at a list that may be gone.
  node->FOwner = nullptr;
  --FCount;
  DropIndex();
  Changed();
}

std::unique_ptr<TNode> TNodeList::DetachNode(TNode* node) {
  if (!IsChild(node)) return nullptr;
  Unlink(node);
  return std::unique_ptr<TNode>(node);
}

void TNodeList::Remove(TNode* node) {
  if (!IsChild(node)) return;
  // The handler runs while the node is still linked and can be inspected in place. The deletion
  // that follows finds FOwner null, so the destructor does not unlink again.
  NotifyRemove(*node);
  DetachNode(node).reset();
  // Renumbers the rest: after removing position 1 of 3, the last node has FIndex 1.
  SetUnited(true);
}

void TNodeList::Remove(int32_t index) {
  if (index < 0 || index >= FCount) return;
  Remove(GetNode(index));
}

void TNodeList::Clear() {
  BeforeClear();
  DropIndex();
  TNode* node = FRoot;
  // The list is made empty before the handlers run, so they see a count of 0 and a Remove call
  // from one of them finds no child.
  FRoot = nullptr;
  FLast = nullptr;
  FCount = 0;
  while (node != nullptr) {
    TNode* next = node->FNext;
    NotifyRemove(*node);
    node->FOwner = nullptr;
    node->FIndex = -1;
    delete node;
    node = next;
  }
  Changed();
}

int32_t TNodeList::Level() const {
  int32_t level = 0;
  for (const TNodeList* list = Owner(); list != nullptr; list = list->Owner()) ++level;
  return level;
}

void TNodeList::Assign(const TNode& source) {
  CheckSource(source);
  // This test and the class checks come before Clear: a list assigned to itself would lose the
  // nodes it is to copy, and a refused source leaves the present nodes in place.
  if (&source == this) return;
  const auto* list = dynamic_cast<const TNodeList*>(&source);
  if (list == nullptr) throw ENodeListError("Cannot assign a node of another class");
  Clear();
  for (const TNode* node = list->FRoot; node != nullptr; node = node->FNext) AddCopy(*node);
}

TNode* TNodeList::AddCopy(const TNode& source) {
  if (FNodeClass.Create == nullptr) throw EAttachNodeError("No node class");
  std::unique_ptr<TNode> node = FNodeClass.Create();
  // Filled before it is added, so FOnAdded sees the copied content. The copy is made by this
  // list's FNodeClass, whatever class the source node has.
  node->Assign(source);
  return AddCreated(std::move(node), true);
}

void TNodeList::NotifyRemove(TNode& node) {
  if (FOnRemove) FOnRemove(*this, node);
}

}  // namespace trelvan
