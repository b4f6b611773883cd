#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace trelvan {

class TNode;
class TNodeList;

/// Raised by `AddNode` at the limit and by `Assign` with a source of the wrong class.
class ENodeListError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Raised when a node of a class the list does not accept is offered to it.
class EAttachNodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A node class as a value: how to create one and how to recognise an instance of it (or of a
/// class derived from it). Build one with `NodeClassOf<T>()`.
struct TNodeClass {
  std::unique_ptr<TNode> (*Create)() = nullptr;
  bool (*IsInstance)(const TNode*) = nullptr;

  friend bool operator==(const TNodeClass& a, const TNodeClass& b) { return a.Create == b.Create; }
};

template <class T>
TNodeClass NodeClassOf() {
  return TNodeClass{[]() -> std::unique_ptr<TNode> { return std::make_unique<T>(); },
                    [](const TNode* node) { return dynamic_cast<const T*>(node) != nullptr; }};
}

using TNotifyEvent = std::function<void(TNode& sender)>;
using TNodeListEvent = std::function<void(TNodeList& list, TNode& node)>;

/// Base of every element of a node list. A node is created free, joins one list and is owned
/// by it from then on. `AssignableClass` starts as TNode (TNodeList for lists); classes with data
/// of their own set it to their class in their constructor.
class TNode {
 public:
  TNode();
  virtual ~TNode();
  TNode(const TNode&) = delete;
  TNode& operator=(const TNode&) = delete;

  /// Position in the owner; exact while the owner's index array is current, -1 when detached.
  int32_t Index() const { return FIndex; }
  TNodeList* Owner() const { return FOwner; }
  TNode* Prev() const { return FPrev; }
  TNode* Next() const { return FNext; }
  uint32_t UserTag() const { return FTag; }
  void SetUserTag(uint32_t tag) { FTag = tag; }
  const TNodeClass& AssignableClass() const { return FAssignableClass; }
  void SetAssignableClass(const TNodeClass& nodeClass) { FAssignableClass = nodeClass; }
  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent handler) { FOnChange = std::move(handler); }

  /// Called by a list on a node it adds for the first time.
  virtual void NodeAdded() {}
  /// Checks the source against `AssignableClass`; a plain node has nothing to copy.
  virtual void Assign(const TNode& source);
  /// Calls `OnChange` with this node when it is set.
  virtual void Changed();

 protected:
  /// Throws ENodeListError unless `source` belongs to `AssignableClass`.
  void CheckSource(const TNode& source) const;

 private:
  friend class TNodeList;

  int32_t FIndex = -1;
  TNodeList* FOwner = nullptr;
  TNode* FPrev = nullptr;
  TNode* FNext = nullptr;
  TNodeClass FAssignableClass;
  uint32_t FTag = 0;
  int32_t FMaxCount = 2147483647;
  TNotifyEvent FOnChange;
};

/// A doubly linked, owning list of nodes in the order they were added. A list is itself a node,
/// so lists nest. Positional access goes through an index array rebuilt on the first read after
/// a change.
class TNodeList : public TNode {
 public:
  TNodeList();
  /// Frees every node. Derived lists with their own remove hooks call `Clear` in their own
  /// destructor, because the hooks of a derived class are gone by the time this one runs.
  ~TNodeList() override;

  TNode* RootNode() const { return FRoot; }
  TNode* LastNode() const { return FLast; }
  int32_t Count() const { return FCount; }
  int32_t MaxCount() const { return FMaxCount; }
  void SetMaxCount(int32_t maxCount) { FMaxCount = maxCount; }
  const TNodeClass& NodeClass() const { return FNodeClass; }
  void SetNodeClass(const TNodeClass& nodeClass) { FNodeClass = nodeClass; }
  bool NodeClassAssignable() const { return FNodeClassAssignable; }
  void SetNodeClassAssignable(bool assignable) { FNodeClassAssignable = assignable; }
  const TNodeListEvent& OnRemove() const { return FOnRemove; }
  void SetOnRemove(TNodeListEvent handler) { FOnRemove = std::move(handler); }
  const TNodeListEvent& OnAdded() const { return FOnAdded; }
  void SetOnAdded(TNodeListEvent handler) { FOnAdded = std::move(handler); }

  /// Whether the index array is current.
  bool United() const { return FUnited; }
  /// True builds the index array (when it is not current); false drops it.
  virtual void SetUnited(bool united);
  /// First and last entry of the index array (built when needed); nullptr for an empty list.
  TNode* RootLink();
  TNode* LastLink();

  /// Appends an already created node of any class, ignoring `MaxCount`, and returns it.
  TNode* AddCreated(std::unique_ptr<TNode> node, bool firstTime);
  /// Creates a node of `NodeClass` and appends it. Throws ENodeListError "Cannot add more
  /// nodes" at `MaxCount`.
  TNode* AddNode();
  /// The same with a class of the caller's choice; unless `NodeClassAssignable`, it must be
  /// `NodeClass` or derived from it (else EAttachNodeError).
  TNode* AddNode(const TNodeClass& nodeClass);
  /// Typed form of `AddNode` (T must derive from TNode and be default-constructible).
  template <class T>
  T* AddNode() {
    return static_cast<T*>(AddNode(NodeClassOf<T>()));
  }

  /// The node at `index`, or nullptr outside 0..Count-1; makes the index array current.
  TNode* GetNode(int32_t index);
  TNode* Nodes(int32_t index) { return GetNode(index); }
  bool IsChild(const TNode* node) const;
  /// Unlinks a child and hands it to the caller; nullptr for a node that is not a child.
  std::unique_ptr<TNode> DetachNode(TNode* node);
  /// Removes and frees a child; anything else is ignored.
  void Remove(TNode* node);
  void Remove(int32_t index);
  /// Removes and frees every node, then calls `Changed` (also on an empty list).
  void Clear();
  /// Number of lists above this one.
  int32_t Level() const;

  /// Replaces the nodes by copies of the source list's nodes, made with `AddCopy`.
  void Assign(const TNode& source) override;
  /// Appends a node of `NodeClass` that copies `source` through its `Assign`.
  virtual TNode* AddCopy(const TNode& source);

 protected:
  /// A hook at the start of `Clear`.
  virtual void BeforeClear() {}
  /// Calls `OnRemove` with this list and `node` when it is set. The handler must not free or
  /// detach the node itself: the list does that right after.
  virtual void NotifyRemove(TNode& node);

 private:
  friend class TNode;
  void Unlink(TNode* node);
  void DropIndex();

  TNode* FRoot = nullptr;
  TNode* FLast = nullptr;
  int32_t FCount = 0;
  std::vector<TNode*> FNodes;
  bool FUnited = false;
  TNodeListEvent FOnRemove;
  TNodeListEvent FOnAdded;
  TNodeClass FNodeClass;
  bool FNodeClassAssignable = false;
};

}  // namespace trelvan
