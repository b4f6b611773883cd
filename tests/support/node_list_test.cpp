/*
 * Exercises a list that owns its nodes, links them in both directions and keeps an index array
 * beside the chain. Tests fill a list with numbered nodes, change it, and let CheckedTags compare
 * the order while it verifies links, owners and indices. The counters in TCountedNode are shared
 * by the whole program, so a test sets one to zero just before the step it measures. Ownership
 * passes through unique_ptr, while the raw pointers in the tests only observe.
 */
#include "support/node_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trelvan {
namespace {

// Counts destructions so the tests see which nodes a list really frees.
struct TCountedNode : TNode {
  static inline int destroyed = 0;
  static inline int added = 0;
  ~TCountedNode() override { ++destroyed; }
  void NodeAdded() override { ++added; }
};

// Shares no class with TCountedNode except TNode, so a list restricted to counted nodes has
// something to refuse.
struct TOtherNode : TNode {};

std::unique_ptr<TNode> Tagged(uint32_t tag) {
  auto node = std::make_unique<TCountedNode>();
  node->SetUserTag(tag);
  return node;
}

// Walks the chain both ways and through the index array; returns the tags in order.
std::vector<uint32_t> CheckedTags(TNodeList& list) {
  std::vector<uint32_t> tags;
  const TNode* prev = nullptr;
  for (TNode* node = list.RootNode(); node != nullptr; node = node->Next()) {
    EXPECT_EQ(node->Prev(), prev);
    EXPECT_EQ(node->Owner(), &list);
    tags.push_back(node->UserTag());
    prev = node;
  }
  // After the walk prev is the last node visited, or null for an empty list, and LastNode must
  // agree in both cases.
  EXPECT_EQ(list.LastNode(), prev);
  EXPECT_EQ(static_cast<int32_t>(tags.size()), list.Count());
  for (int32_t i = 0; i < list.Count(); ++i) {
    // GetNode brings the index array up to date if the chain has changed since, which is why
    // United is expected after this loop. An empty list never gets here, so nothing is asked of it
    // there.
    TNode* node = list.GetNode(i);
    if (node == nullptr) {
      ADD_FAILURE() << "no node at " << i;
      // A missing node is recorded as a failure and skipped, since Index() on null would crash the
      // test.
      continue;
    }
    EXPECT_EQ(node->Index(), i);
  }
  EXPECT_TRUE(list.Count() == 0 || list.United());
  return tags;
}

TNodeList* FilledList(TNodeList& list, int count) {
  // Tags start at 1, so in a freshly filled list the node at index i has tag i + 1.
  for (int i = 1; i <= count; ++i) list.AddCreated(Tagged(static_cast<uint32_t>(i)), true);
  return &list;
}

TEST(NodeList, GetNodeOutsideTheListGivesNone) {
  TNodeList list;
  EXPECT_EQ(list.GetNode(0), nullptr);
  FilledList(list, 2);
  // Valid indices run from 0 to Count() - 1; with two nodes, 2 is the first one past the end.
  for (int32_t index : {-1, 2, 1000, INT32_MIN}) EXPECT_EQ(list.GetNode(index), nullptr) << index;
  EXPECT_EQ(list.GetNode(1)->UserTag(), 2u);
}

TEST(NodeList, AddedNodeKnowsItsIndexBeforeTheArrayIsRebuilt) {
  TNodeList list;
  FilledList(list, 2);
  ASSERT_NE(list.GetNode(0), nullptr);  // makes the array current
  TNode* third = list.AddCreated(Tagged(3), false);
  EXPECT_FALSE(list.United());
  // The index is right although United is false, so Index() does not depend on the array having
  // been rebuilt.
  EXPECT_EQ(third->Index(), 2);
  EXPECT_EQ(CheckedTags(list), (std::vector<uint32_t>{1, 2, 3}));
}

TEST(NodeList, RemoveAtEachPositionKeepsTheChain) {
  struct Case {
    int32_t index;
    std::vector<uint32_t> left;
  };
  // The last two rows lie outside the list, and removing there must change nothing and raise no
  // error.
  const Case cases[] = {{0, {2, 3}}, {1, {1, 3}}, {2, {1, 2}}, {3, {1, 2, 3}}, {-1, {1, 2, 3}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    TNodeList list;
    FilledList(list, 3);
    // The reset belongs inside the loop, after the filling: each row's list frees its remaining
    // nodes at the end of the row and so raises the counter.
    TCountedNode::destroyed = 0;
    list.Remove(c.index);
    EXPECT_EQ(CheckedTags(list), c.left);
    EXPECT_EQ(TCountedNode::destroyed, c.left.size() == 3 ? 0 : 1);
  }
}

TEST(NodeList, AfterRemovingTheMiddleNodeTheThirdMovesUp) {
  TNodeList list;
  FilledList(list, 3);
  // Taken before the removal, so the comparison below shows that the same node moved up and was
  // not replaced by a copy.
  TNode* third = list.GetNode(2);
  list.Remove(list.GetNode(1));
  EXPECT_EQ(list.GetNode(1), third);
  EXPECT_EQ(third->Index(), 1);
}

TEST(NodeList, RemovingTheOnlyNodeEmptiesTheList) {
  TNodeList list;
  TNode* only = list.AddCreated(Tagged(1), true);
  list.Remove(only);
  EXPECT_EQ(list.RootNode(), nullptr);
  EXPECT_EQ(list.LastNode(), nullptr);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.RootLink(), nullptr);
}

TEST(NodeList, NodeOfAnotherListIsIgnored) {
  TNodeList a;
  TNodeList b;
  FilledList(a, 2);
  FilledList(b, 2);
  // The node belongs to b, so calls on a must leave both chains alone. Removing it through a would
  // unlink it without b's count and ends being adjusted.
  TNode* foreign = b.GetNode(0);
  a.Remove(foreign);
  EXPECT_EQ(a.DetachNode(foreign), nullptr);
  EXPECT_FALSE(a.IsChild(foreign));
  EXPECT_EQ(CheckedTags(a), (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(CheckedTags(b), (std::vector<uint32_t>{1, 2}));
  a.Remove(nullptr);
}

TEST(NodeList, DetachHandsTheNodeOverWithoutFreeingIt) {
  TNodeList list;
  FilledList(list, 3);
  TCountedNode::destroyed = 0;
  // Ownership moves to the returned pointer. The node is no longer counted as destroyed by
  // anything the list does, and it has neither an index nor an owner until another list takes it.
  std::unique_ptr<TNode> last = list.DetachNode(list.LastNode());
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(TCountedNode::destroyed, 0);
  EXPECT_EQ(last->Index(), -1);
  EXPECT_EQ(last->Owner(), nullptr);
  EXPECT_EQ(CheckedTags(list), (std::vector<uint32_t>{1, 2}));
  // It can join another list.
  TNodeList other;
  other.AddCreated(std::move(last), false);
  EXPECT_EQ(CheckedTags(other), (std::vector<uint32_t>{3}));
}

TEST(NodeList, MovingANodeFromOneListToAnotherLeavesBothConsistent) {
  TNodeList a;
  TNodeList b;
  FilledList(a, 3);
  // A caller that wraps a child it does not own must not break the old list.
  b.AddCreated(std::unique_ptr<TNode>(a.GetNode(1)), false);
  EXPECT_EQ(CheckedTags(a), (std::vector<uint32_t>{1, 3}));
  EXPECT_EQ(CheckedTags(b), (std::vector<uint32_t>{2}));
}

TEST(NodeList, ClearFreesEveryNodeNotifiesEachAndCallsChangedEvenWhenEmpty) {
  // Declared before the list: its destructor clears it once more and calls the hooks.
  int changes = 0;
  std::vector<uint32_t> removed;
  TNodeList list;
  list.SetOnChange([&](TNode& sender) {
    EXPECT_EQ(&sender, &list);
    ++changes;
  });
  list.Clear();
  EXPECT_EQ(changes, 1);

  FilledList(list, 3);
  // The hook reads the tag, so it must run while the node is still alive, before it is freed. The
  // expected order is from first to last.
  list.SetOnRemove([&](TNodeList& owner, TNode& node) {
    EXPECT_EQ(&owner, &list);
    removed.push_back(node.UserTag());
  });
  TCountedNode::destroyed = 0;
  // Reset after the filling, so that only calls made by Clear are counted.
  changes = 0;
  list.Clear();
  EXPECT_EQ(removed, (std::vector<uint32_t>{1, 2, 3}));
  EXPECT_EQ(TCountedNode::destroyed, 3);
  // Clearing three nodes reports one change for the whole operation, not one for each node.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.RootNode(), nullptr);
}

TEST(NodeList, AddedHooksRunOnlyAsAsked) {
  TNodeList list;
  std::vector<uint32_t> added;
  list.SetOnAdded([&](TNodeList&, TNode& node) { added.push_back(node.UserTag()); });
  TCountedNode::added = 0;
  list.AddCreated(Tagged(1), true);
  list.AddCreated(Tagged(2), false);
  // The second argument of AddCreated decides whether the node's own NodeAdded runs. The list's
  // OnAdded hook runs in both cases, so it sees both tags.
  EXPECT_EQ(TCountedNode::added, 1);
  EXPECT_EQ(added, (std::vector<uint32_t>{1, 2}));
}

TEST(NodeList, AddNodeStopsAtMaxCountAndLeavesTheListUnchanged) {
  TNodeList list;
  list.SetNodeClass(NodeClassOf<TCountedNode>());
  list.SetMaxCount(2);
  list.AddNode()->SetUserTag(1);
  list.AddNode<TCountedNode>()->SetUserTag(2);
  try {
    list.AddNode();
    // FAIL leaves the test at once, so the checks below run only if the limit was enforced.
    FAIL() << "no error at the limit";
  } catch (const ENodeListError& error) {
    EXPECT_STREQ(error.what(), "Cannot add more nodes");
  }
  EXPECT_EQ(CheckedTags(list), (std::vector<uint32_t>{1, 2}));
  // AddCreated ignores the limit.
  list.AddCreated(Tagged(3), true);
  EXPECT_EQ(list.Count(), 3);
}

TEST(NodeList, AddNodeCreatesTheListsNodeClass) {
  TNodeList list;
  list.SetNodeClass(NodeClassOf<TCountedNode>());
  EXPECT_NE(dynamic_cast<TCountedNode*>(list.AddNode()), nullptr);
  // The refused node must not be counted: the list still has one entry until other classes are
  // allowed.
  EXPECT_THROW(list.AddNode<TOtherNode>(), EAttachNodeError);
  EXPECT_EQ(list.Count(), 1);
  list.SetNodeClassAssignable(true);
  EXPECT_NE(list.AddNode<TOtherNode>(), nullptr);
  EXPECT_EQ(list.Count(), 2);
}

TEST(NodeList, NestedListsKnowTheirLevelAndAreFreedWithTheirOwner) {
  TCountedNode::destroyed = 0;
  {
    TNodeList top;
    auto* middle = top.AddNode<TNodeList>();
    middle->SetNodeClassAssignable(true);
    auto* inner = middle->AddNode<TNodeList>();
    inner->AddCreated(Tagged(1), true);
    inner->AddCreated(Tagged(2), true);
    // The level is the number of lists above a node, so the outermost list has 0.
    EXPECT_EQ(top.Level(), 0);
    EXPECT_EQ(middle->Level(), 1);
    EXPECT_EQ(inner->Level(), 2);
    // Putting a list into its own descendant would close a ring in which neither could be reached
    // or freed from top. The refusal must also leave middle alive, because top still owns it.
    EXPECT_THROW(inner->AddCreated(std::unique_ptr<TNode>(middle), true), EAttachNodeError);
  }
  // Only the two tagged nodes count, as the nested lists are not of the counting class.
  EXPECT_EQ(TCountedNode::destroyed, 2);
}

TEST(NodeList, AssignChecksTheSourceClass) {
  TNode plain;
  TNodeList list;
  // A plain node is no list, so there are no children to take over and the call raises.
  EXPECT_THROW(list.Assign(plain), ENodeListError);
  TNodeList source;
  FilledList(source, 2);
  list.SetNodeClass(NodeClassOf<TCountedNode>());
  list.Assign(source);
  // Only the number of nodes is compared here, not their tags.
  EXPECT_EQ(list.Count(), 2);
}

}  // namespace
}  // namespace trelvan
