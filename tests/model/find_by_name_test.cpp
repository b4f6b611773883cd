/*
 * Checks the search by name in tables, groups, pointer tables and projects. Names match as a whole
 * with case ignored, the first match wins, and no match gives null. Results are compared as
 * pointers, so the very element must come back, not one with an equal name.
 */
#include "model/find_by_name.h"

#include <gtest/gtest.h>

#include <string>

#include "support/utf.h"

namespace trelvan {
namespace {

// One stored name, one name asked for, and whether they match. An empty request matches an empty
// name alone and is no wildcard.
struct NameCase {
  const char16_t* stored;
  const char16_t* asked;
  bool found;
};

// Stored names against lookups; case is ignored with full Unicode upper-casing.
constexpr NameCase kNames[] = {
    {u"ABC", u"abc", true},        {u"abc", u"ABC", true},
    {u"Straße", u"STRASSE", true},  // ß upper-cases to SS
    {u"STRASSE", u"straße", true}, {u"Ärger", u"ärger", true},
    {u"Ωμέγα", u"ΩΜΈΓΑ", true},    {u"ABC", u"ABCD", false},
    {u"ABC", u"", false},          {u"", u"", true},
};

TEST(FindByName, TablesGroupsAndPointerTablesCompareTheirNameIgnoringCase) {
  for (const NameCase& c : kNames) {
    SCOPED_TRACE(ToUtf8(std::u16string(c.stored) + u" / " + c.asked));
    TTables tables;
    // The decoy stands first, so a search that returned the first element unchecked would fail.
    tables.Add()->tbName = u"other";
    TTable* table = tables.Add();
    table->tbName = c.stored;
    EXPECT_EQ(FindByName(tables, c.asked), c.found ? table : nullptr);

    TGroups groups;
    groups.Add()->grName = u"other";
    TGroup* group = groups.Add();
    group->grName = c.stored;
    EXPECT_EQ(FindByName(groups, c.asked), c.found ? group : nullptr);

    TPointerTables lists;
    lists.Add()->ptName = u"other";
    TPointerTable* list = lists.Add();
    list->ptName = c.stored;
    EXPECT_EQ(FindByName(lists, c.asked), c.found ? list : nullptr);
  }
}

TEST(FindByName, GivesTheFirstOfEqualNamesAndNilInAnEmptyList) {
  TTables tables;
  EXPECT_EQ(FindByName(tables, u"abc"), nullptr);
  // This pointer is used after another Add, so adding must not move existing elements.
  TTable* first = tables.Add();
  first->tbName = u"Abc";
  tables.Add()->tbName = u"ABC";
  EXPECT_EQ(FindByName(tables, u"abc"), first);
}

// Both projects share a file name, so the directory has to decide; the file name alone finds
// neither.
TEST(FindByName, ProjectsCompareTheirFullPath) {
  TProjects projects;
  TProject* a = projects.Add();
  a->tpDirectory = u"/home/me/Games/";
  a->tpFileName = u"Quest.tpx";
  TProject* b = projects.Add();
  b->tpDirectory = u"/home/me/Other/";
  b->tpFileName = u"Quest.tpx";

  EXPECT_EQ(FindByName(projects, u"/HOME/ME/OTHER/quest.TPX"), b);
  EXPECT_EQ(FindByName(projects, u"/home/me/Games/Quest.tpx"), a);
  EXPECT_EQ(FindByName(projects, u"Quest.tpx"), nullptr);
}

}  // namespace
}  // namespace trelvan
