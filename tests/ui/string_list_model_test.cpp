/*
 * Checks how the string model flattens a table of pointers into one run of rows, and how a string
 * becomes a single line of list text. The tests go from a row to its string and owner, from a
 * pointer back to its first row, and through a change in the table that is followed by Reload. The
 * number shown in a line is the row plus one.
 */
#include "ui/models/string_list_model.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <string>

namespace trelvan::ui {
namespace {

// Pointers with 2, 0 and 3 strings: rows 0-1 belong to the first, 2-4 to the third.
void Fill(TPointerTable& list) {
  // Counts on across the pointers, so the strings are s0 to s4 and the digit equals the row.
  int n = 0;
  for (const int strings : {2, 0, 3}) {
    TPointer* pointer = list.ptPointers.Add();
    for (int i = 0; i < strings; ++i)
      pointer->pnStrings.Add()->stNew = u"s" + std::u16string(1, char16_t(u'0' + n++));
  }
}

TEST(StringListModel, RowsRunAcrossPointersAndSkipEmptyOnes) {
  TPointerTable list;
  Fill(list);
  TStringListModel model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  model.SetPtrTable(&list);
  ASSERT_EQ(model.rowCount(), 5);
  const TPointer* third = list.ptPointers.ItemAt(2);
  for (int row = 0; row < 5; ++row) {
    TPointer* owner = nullptr;
    const TString* string = model.StringAt(row, &owner);
    ASSERT_NE(string, nullptr);
    EXPECT_EQ(string->stNew, u"s" + std::u16string(1, char16_t(u'0' + row)));
    EXPECT_EQ(owner, row < 2 ? list.ptPointers.First() : third) << row;
  }
  EXPECT_EQ(model.StringAt(5), nullptr);
  EXPECT_EQ(model.FirstRowOf(third), 2);
  // An empty pointer answers with the row its strings would take: 2, the same as the pointer after
  // it.
  EXPECT_EQ(model.FirstRowOf(list.ptPointers.ItemAt(1)), 2);
  EXPECT_EQ(model.index(3).data().toString(), QStringLiteral("000004 s3"));

  list.ptPointers.ItemAt(1)->pnStrings.Add()->stNew = u"new";
  model.Reload();
  EXPECT_EQ(model.rowCount(), 6);
  model.SetPtrTable(nullptr);
  EXPECT_EQ(model.rowCount(), 0);
}

TEST(StringListModel, LinesAreOneRowCutAt256Characters) {
  TString string;
  string.stNew = u"Line one\r\nline two";
  EXPECT_EQ(StringListLine(0, string), QStringLiteral("000001 Line one\u21B5line two"));
  string.stNew = std::u16string(300, u'x');
  const QString cut = StringListLine(122, string);
  EXPECT_EQ(cut, QStringLiteral("000123 ") + QString(256, u'x') + QStringLiteral("..."));
  // Exactly 256 characters stay whole; the 300 above lost 44 and gained the dots.
  string.stNew = std::u16string(256, u'x');
  EXPECT_FALSE(StringListLine(0, string).endsWith(QStringLiteral("...")));
}

}  // namespace
}  // namespace trelvan::ui
