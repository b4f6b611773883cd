/*
 * Builds the ROM bytes and the in-memory project that the tests save and load, and compares two
 * projects field by field. SampleRomBytes and BuildSampleProject describe the same data twice:
 * positions, pointer values and string bytes must agree, because a loaded project takes its
 * originals from the ROM and ExpectSameProject then compares them. BuildSampleProject only sets
 * the path of game.rom, so a caller that wants the originals has to write the bytes there before
 * loading.
 */
#include "project/sample_project.h"

#include <gtest/gtest.h>

#include "project/project_test_support.h"
#include "tables/table_items.h"

namespace trelvan::test {
namespace {

void Put(std::string& rom, size_t at, std::string_view bytes) {
  rom.replace(at, bytes.size(), bytes);
}

// Low byte first: the value 0x410 at 0x102 puts 10h at 0x102 and 04h at 0x103.
void Pointer16(std::string& rom, size_t at, uint16_t value) {
  rom[at] = static_cast<char>(value & 0xFF);
  rom[at + 1] = static_cast<char>(value >> 8);
}

void AddChar(TTable& table, std::string code, std::u16string text) {
  TTableItem* item = AddCharItem(table);
  item->tiCodes = std::move(code);
  item->tiString = std::move(text);
}

// Gives one character outside ASCII that the code page can hold, so that names and texts test the
// conversion. Pages 65001 and 1200 are Unicode and take the default.
std::u16string ExtraText(uint32_t codePage) {
  switch (codePage) {
    case 1251:
      return u"Ж";
    case 932:
      return u"あ";
    default:
      return u"日";
  }
}

// Both tables start out the same, and the insert position is derived: pos 0x100 gives 0x1100.
// Strings, parameter data and the fixed flag are left to the caller.
TPointer& AddPointer(TPointerTable& table, int32_t pos, int32_t ptr, TTable* table1) {
  TPointer& pointer = *table.ptPointers.Add();
  pointer.pnPos = pos;
  pointer.pnPtr = ptr;
  pointer.pnReference = 0;
  pointer.pnInsertPos = pos + 0x1000;
  pointer.pnInsertRef = 0x20;
  pointer.pnTable1 = table1;
  pointer.pnTable2 = table1;
  return pointer;
}

void AddString(TPointer& pointer, std::string original, std::u16string translation) {
  TString& string = *pointer.pnStrings.Add();
  string.stOriginal = std::move(original);
  string.stNew = std::move(translation);
}

}  // namespace

// Four 16-bit pointers stand at 0x100, 0x102, 0x104 and 0x106 and lead to one string each. Eight
// bytes of text without an end code lie at 0x600, and one pointer at 0x120 leads to a run of three
// strings at 0x700. The bytes in between stay 0.
std::string SampleRomBytes() {
  std::string rom(0x1000, '\0');
  const uint16_t targets[] = {0x400, 0x410, 0x420, 0x430};
  for (size_t i = 0; i < 4; ++i) Pointer16(rom, 0x100 + 2 * i, targets[i]);
  // The codes are those of the table Main: FFh ends a string, FEh is a line break and 80h is the
  // extra character.
  Put(rom, 0x400, "HELLO\xFF");
  Put(rom, 0x410, "TWO\xFELINES\xFF");
  Put(rom, 0x420, "A\x80\xFF");
  Put(rom, 0x430, "\xFF");
  Put(rom, 0x600, "ABCDWXYZ");
  Pointer16(rom, 0x120, 0x700);
  // The literals are split because C and D are hex digits: \xFFCD would be read as one escape, too
  // large for a char.
  Put(rom, 0x700,
      "AB\xFF"
      "CD\xFF"
      "\xFF");
  return rom;
}

// Expects an empty project, as it only adds tables and groups. The references taken to them stay
// in use after more are added, so the lists have to keep their items in place. Tests rely on the
// order made here: the text group has index 0 and the dictionary index 1.
void BuildSampleProject(TProject& project, const std::filesystem::path& folder, uint32_t codePage) {
  project.tpDirectory = WideFolder(folder);
  project.tpFileName = u"sample.tpx";
  project.tpSourceROM = WidePath(folder / "game.rom");
  project.tpDestinationROM = WidePath(folder / "out" / "game-translated.rom");
  project.tpEmulator = u"/usr/games/emulätor";
  project.SetCodePage(codePage);
  project.tpFlags = 0x11;  // line breaks hidden, plus a bit another feature owns

  TTable& main = *project.tpTables.Add();
  main.tbName = u"Main";
  for (char c = 'A'; c <= 'Z'; ++c) AddChar(main, std::string(1, c), std::u16string(1, c));
  AddChar(main, " ", u" ");
  AddChar(main, "\x80", ExtraText(codePage));
  AddBreakItem(main)->tiCodes = "\xFE";
  AddEndItem(main)->tiCodes = "\xFF";
  UpdateTableStats(main);

  TTable& digits = *project.tpTables.Add();
  digits.tbName = u"Digits " + ExtraText(codePage);
  for (char c = '0'; c <= '9'; ++c) AddChar(digits, std::string(1, c), std::u16string(1, c));
  // Given by count, since a literal with a single zero byte would be taken as an empty string.
  AddEndItem(digits)->tiCodes = std::string(1, '\0');
  UpdateTableStats(digits);

  TGroup& text = *project.tpGroups.Add();
  // Added before the first group is filled, because the list Items already needs its address as
  // dictionary.
  TGroup& dict = *project.tpGroups.Add();

  text.grName = u"Menu " + ExtraText(codePage);
  text.grPlugin = u"standard.tpl";
  for (auto [start, count] : {std::pair{0x800, 0x100}, std::pair{0xA00, 0x40}}) {
    TBlock& block = *text.grBlocks.Add();
    block.blStart = start;
    block.blCount = count;
  }

  TPointerTable& items = *text.AddPtrTable();
  items.ptName = u"Items " + ExtraText(codePage);
  items.ptSrcTable = &main;
  items.ptDestTable = &digits;
  items.ptDictionary = &dict;
  items.ptItemIndex = 2;
  items.SetPointerSize(2);
  items.ptReference = 0;
  items.SetAlignment(2);
  items.SetCharSize(1);
  items.ptInterval = 0;
  items.ptSeekSame = false;
  // The destination settings differ from the source ones, for example pointer size 4 against 2 and
  // character size 2 against 1, so that mixing up the two sets shows in the comparison.
  items.ptDest = std::make_unique<TDestParams>();
  items.SetDestReference(-5);
  items.SetDestPtrSize(4);
  items.SetDestStrLen(12);
  items.SetDestAlignment(4);
  items.SetDestCharSize(2);
  items.SetDestShiftLeft(1);
  items.SetDestAutoPtrStart(true);
  items.SetDestSplittedPtrs(false);
  items.SetDestSNESlorom(true);
  items.ptVariables.vrBeforeBytes = 1;
  items.ptVariables.vrAfterUsed = 2;
  items.ptVariables.vrBeforeUsed = 1;
  for (auto [name, before, type, flags] :
       {std::tuple{u"Count", true, vtByte, 2}, std::tuple{u"Späd", false, vtWord, 1}}) {
    TVariable& variable = *items.ptVariables.items.Add();
    variable.vrName = name;
    variable.vrBefore = before;
    variable.vrType = type;
    variable.vrFlags = flags;
  }
  // Must equal the targets and string bytes in SampleRomBytes, or the loaded originals differ from
  // these.
  const int32_t targets[] = {0x400, 0x410, 0x420, 0x430};
  const char* originals[] = {"HELLO\xFF", "TWO\xFELINES\xFF", "A\x80\xFF", "\xFF"};
  // The texts have a line break in the middle, at the end and at the start, and one is empty.
  // These are the cases in which a line-based text form can lose or add something.
  const std::u16string translations[] = {u"Hi\r\nthere " + ExtraText(codePage), u"",
                                         u"trailing\r\n", u"\r\n" + ExtraText(codePage)};
  for (int i = 0; i < 4; ++i) {
    TPointer& pointer = AddPointer(items, 0x100 + 2 * i, targets[i], &main);
    pointer.pnFixed = i == 1;
    // The explicit length keeps the zero in the middle; a plain literal would stop after one byte.
    pointer.pnParamData = std::string("\x01\x00\x02", 3);
    AddString(pointer, originals[i], translations[i]);
  }
  // The one pointer whose two tables differ, so that storing them in the wrong order would be
  // noticed.
  items.ptPointers.ItemAt(3)->pnTable2 = &digits;

  // The strings lie at the pointer positions themselves: 0x600 and 0x604 serve as both position
  // and address, and length 4 takes ABCD and WXYZ without an end code.
  TPointerTable& direct = *text.AddPtrTable();
  direct.ptName = u"Direct";
  direct.ptSrcTable = &main;
  direct.SetStringLength(4);
  direct.ptInterval = 3;
  direct.SetShiftLeft(3);
  direct.ptBIG_ENDIAN = true;
  direct.ptAutoPtrStart = true;
  direct.ptSplittedPtrs = true;
  direct.ptAutoReference = true;
  direct.ptPtrToPtr = true;
  direct.ptSNESlorom = true;
  direct.ptReference = 0x7FFFFFFF;
  for (int32_t pos : {0x600, 0x604}) {
    TPointer& pointer = AddPointer(direct, pos, pos, &main);
    AddString(pointer, pos == 0x600 ? "ABCD" : "WXYZ", pos == 0x600 ? u"abcd" : u"");
  }

  // A list marked as not in the source: its originals are empty and have to be empty after loading
  // too, even with the ROM there. One of its pointers has a translation to keep, the other has no
  // table at all.
  TPointerTable& elsewhere = *text.AddPtrTable();
  elsewhere.ptName = u"Elsewhere";
  elsewhere.ptNotInSource = true;
  elsewhere.ptItemIndex = -1;
  TPointer& kept = AddPointer(elsewhere, 0x900, 0, &main);
  AddString(kept, "", u"kept text");
  TPointer& tableless = AddPointer(elsewhere, 0x904, 0, nullptr);
  AddString(tableless, "", u"");

  dict.grName = u"Dictionary";
  dict.grPlugin = u"multiterm.tpl";
  dict.grIsDictionary = true;
  dict.grDictMaxWordLen = 4;
  dict.grDictTable = &digits;
  dict.grDictBigEndian = true;
  dict.grDictCodeOrigin = 0x100;
  dict.grDictCodeSize = 2;
  dict.grDictFirstBytes = std::string("\xF0\x00", 2);
  TPointerTable& multi = *dict.AddPtrTable();
  multi.ptName = u"Multi";
  multi.ptSrcTable = &main;
  multi.SetPointerSize(2);
  // One pointer with three strings, the run at 0x700 in SampleRomBytes. The plug-in finds them
  // again on loading, so their number and order must match the ROM.
  TPointer& run = AddPointer(multi, 0x120, 0x700, &main);
  AddString(run, "AB\xFF", u"first");
  AddString(run, "CD\xFF", u"second\r\nline");
  AddString(run, "\xFF", u"");
}

// Counts are checked with ASSERT before a loop uses one index on both projects; a failed one
// leaves this function but not the calling test. The folder, the file name and the keep-as-is
// marks are not compared, so a test that needs them has to check them itself.
void ExpectSameProject(const TProject& expected, const TProject& actual) {
  EXPECT_EQ(actual.tpSourceROM, expected.tpSourceROM);
  EXPECT_EQ(actual.tpDestinationROM, expected.tpDestinationROM);
  EXPECT_EQ(actual.tpEmulator, expected.tpEmulator);
  EXPECT_EQ(actual.GetCodePage(), expected.GetCodePage());
  EXPECT_EQ(actual.tpFlags, expected.tpFlags);

  ASSERT_EQ(actual.tpTables.Count(), expected.tpTables.Count());
  for (int32_t t = 0; t < expected.tpTables.Count(); ++t) {
    const TTable& e = *expected.tpTables.ItemAt(t);
    const TTable& a = *actual.tpTables.ItemAt(t);
    EXPECT_EQ(a.tbName, e.tbName);
    for (auto chain : {&TTable::tbChars, &TTable::tbBreaks, &TTable::tbEnds}) {
      ASSERT_EQ((a.*chain).Count(), (e.*chain).Count()) << "table " << t;
      for (int32_t i = 0; i < (e.*chain).Count(); ++i) {
        EXPECT_EQ((a.*chain).ItemAt(i)->tiCodes, (e.*chain).ItemAt(i)->tiCodes);
        EXPECT_EQ((a.*chain).ItemAt(i)->tiString, (e.*chain).ItemAt(i)->tiString);
      }
    }
  }
  // Each project has its own tables, so the addresses differ and only the index can be compared.
  auto tableIndex = [](const TProject& p, const TTable* table) {
    return p.tpTables.IndexOf(table);
  };
  auto groupIndex = [](const TProject& p, const TGroup* group) {
    return p.tpGroups.IndexOf(group);
  };

  ASSERT_EQ(actual.tpGroups.Count(), expected.tpGroups.Count());
  for (int32_t g = 0; g < expected.tpGroups.Count(); ++g) {
    const TGroup& e = *expected.tpGroups.ItemAt(g);
    const TGroup& a = *actual.tpGroups.ItemAt(g);
    EXPECT_EQ(a.grName, e.grName);
    EXPECT_EQ(a.grPlugin, e.grPlugin);
    EXPECT_EQ(a.grIsDictionary, e.grIsDictionary);
    EXPECT_EQ(a.grDictMaxWordLen, e.grDictMaxWordLen);
    EXPECT_EQ(tableIndex(actual, a.grDictTable), tableIndex(expected, e.grDictTable));
    EXPECT_EQ(a.grDictBigEndian, e.grDictBigEndian);
    EXPECT_EQ(a.grDictCodeOrigin, e.grDictCodeOrigin);
    EXPECT_EQ(a.grDictCodeSize, e.grDictCodeSize);
    EXPECT_EQ(a.grDictFirstBytes, e.grDictFirstBytes);
    ASSERT_EQ(a.grBlocks.Count(), e.grBlocks.Count());
    for (int32_t b = 0; b < e.grBlocks.Count(); ++b) {
      EXPECT_EQ(a.grBlocks.ItemAt(b)->blStart, e.grBlocks.ItemAt(b)->blStart);
      EXPECT_EQ(a.grBlocks.ItemAt(b)->blCount, e.grBlocks.ItemAt(b)->blCount);
    }
    ASSERT_EQ(a.grPtrTables.Count(), e.grPtrTables.Count());
    for (int32_t p = 0; p < e.grPtrTables.Count(); ++p) {
      const TPointerTable& ep = *e.grPtrTables.ItemAt(p);
      const TPointerTable& ap = *a.grPtrTables.ItemAt(p);
      SCOPED_TRACE(testing::Message() << "group " << g << ", pointer table " << p);
      // Compared with the actual group: a list must point back to the group that holds it, not to
      // one in the other project.
      EXPECT_EQ(ap.ptGroup, &a);
      EXPECT_EQ(ap.ptName, ep.ptName);
      EXPECT_EQ(tableIndex(actual, ap.ptSrcTable), tableIndex(expected, ep.ptSrcTable));
      EXPECT_EQ(tableIndex(actual, ap.ptDestTable), tableIndex(expected, ep.ptDestTable));
      EXPECT_EQ(groupIndex(actual, ap.ptDictionary), groupIndex(expected, ep.ptDictionary));
      EXPECT_EQ(ap.ptItemIndex, ep.ptItemIndex);
      EXPECT_EQ(ap.ptReference, ep.ptReference);
      EXPECT_EQ(ap.ptStringLength, ep.ptStringLength);
      EXPECT_EQ(ap.ptPointerSize, ep.ptPointerSize);
      EXPECT_EQ(ap.ptAlignment, ep.ptAlignment);
      EXPECT_EQ(ap.ptCharSize, ep.ptCharSize);
      EXPECT_EQ(ap.ptInterval, ep.ptInterval);
      EXPECT_EQ(ap.ptShiftLeft, ep.ptShiftLeft);
      EXPECT_EQ(ap.ptBIG_ENDIAN, ep.ptBIG_ENDIAN);
      EXPECT_EQ(ap.ptAutoPtrStart, ep.ptAutoPtrStart);
      EXPECT_EQ(ap.ptSplittedPtrs, ep.ptSplittedPtrs);
      EXPECT_EQ(ap.ptSNESlorom, ep.ptSNESlorom);
      EXPECT_EQ(ap.ptPtrToPtr, ep.ptPtrToPtr);
      EXPECT_EQ(ap.ptAutoReference, ep.ptAutoReference);
      EXPECT_EQ(ap.ptSeekSame, ep.ptSeekSame);
      EXPECT_EQ(ap.ptNotInSource, ep.ptNotInSource);
      // Either both have destination settings or neither has, so testing ep alone is enough for
      // reading both below.
      ASSERT_EQ(ap.ptDest != nullptr, ep.ptDest != nullptr);
      if (ep.ptDest) {
        EXPECT_EQ(ap.ptDest->ptDestReference, ep.ptDest->ptDestReference);
        EXPECT_EQ(ap.ptDest->ptDestPtrSize, ep.ptDest->ptDestPtrSize);
        EXPECT_EQ(ap.ptDest->ptDestStrLen, ep.ptDest->ptDestStrLen);
        EXPECT_EQ(ap.ptDest->ptDestAlignment, ep.ptDest->ptDestAlignment);
        EXPECT_EQ(ap.ptDest->ptDestCharSize, ep.ptDest->ptDestCharSize);
        EXPECT_EQ(ap.ptDest->ptDestShiftLeft, ep.ptDest->ptDestShiftLeft);
        EXPECT_EQ(ap.ptDest->ptDestAutoPtrStart, ep.ptDest->ptDestAutoPtrStart);
        EXPECT_EQ(ap.ptDest->ptDestSplittedPtrs, ep.ptDest->ptDestSplittedPtrs);
        EXPECT_EQ(ap.ptDest->ptDestSNESlorom, ep.ptDest->ptDestSNESlorom);
      }
      EXPECT_EQ(ap.ptVariables.vrBeforeBytes, ep.ptVariables.vrBeforeBytes);
      EXPECT_EQ(ap.ptVariables.vrAfterUsed, ep.ptVariables.vrAfterUsed);
      EXPECT_EQ(ap.ptVariables.vrBeforeUsed, ep.ptVariables.vrBeforeUsed);
      ASSERT_EQ(ap.ptVariables.items.Count(), ep.ptVariables.items.Count());
      for (int32_t v = 0; v < ep.ptVariables.items.Count(); ++v) {
        const TVariable& ev = *ep.ptVariables.items.ItemAt(v);
        const TVariable& av = *ap.ptVariables.items.ItemAt(v);
        EXPECT_EQ(av.vrName, ev.vrName);
        EXPECT_EQ(av.vrBefore, ev.vrBefore);
        EXPECT_EQ(av.vrType, ev.vrType);
        EXPECT_EQ(av.vrFlags, ev.vrFlags);
      }
      ASSERT_EQ(ap.ptPointers.Count(), ep.ptPointers.Count());
      for (int32_t n = 0; n < ep.ptPointers.Count(); ++n) {
        const TPointer& en = *ep.ptPointers.ItemAt(n);
        const TPointer& an = *ap.ptPointers.ItemAt(n);
        // Adds to the trace of the list above, so that a failure names the group, the list and the
        // pointer.
        SCOPED_TRACE(testing::Message() << "pointer " << n);
        EXPECT_EQ(an.pnPos, en.pnPos);
        EXPECT_EQ(an.pnPtr, en.pnPtr);
        EXPECT_EQ(an.pnReference, en.pnReference);
        EXPECT_EQ(an.pnFixed, en.pnFixed);
        EXPECT_EQ(an.pnInsertPos, en.pnInsertPos);
        EXPECT_EQ(an.pnInsertRef, en.pnInsertRef);
        EXPECT_EQ(tableIndex(actual, an.pnTable1), tableIndex(expected, en.pnTable1));
        EXPECT_EQ(tableIndex(actual, an.pnTable2), tableIndex(expected, en.pnTable2));
        EXPECT_EQ(an.pnParamData, en.pnParamData);
        ASSERT_EQ(an.pnStrings.Count(), en.pnStrings.Count());
        for (int32_t s = 0; s < en.pnStrings.Count(); ++s) {
          EXPECT_EQ(an.pnStrings.ItemAt(s)->stOriginal, en.pnStrings.ItemAt(s)->stOriginal);
          EXPECT_EQ(an.pnStrings.ItemAt(s)->stNew, en.pnStrings.ItemAt(s)->stNew);
        }
      }
    }
  }
}

}  // namespace trelvan::test
