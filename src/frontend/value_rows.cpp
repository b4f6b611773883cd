/*
 * Builds the property rows for a selected tree node and turns their stored values into text and
 * pick lists. BuildValueRows picks a builder by node kind, and each row it makes points into the
 * live record or reaches it through a getter and setter, so a row shows the current value and must
 * not be used after its record is freed. TableChoices, GroupChoices and PickList produce the
 * choices on demand in one fixed order, on which a picked position is mapped back to a record.
 * ValueText and StoredNumber then read a row whatever its field holds.
 */
#include "frontend/value_rows.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <utility>

#include "frontend/variable_layout.h"
#include "loc/message_table.h"
#include "plugins/plugin_host.h"
#include "support/code_pages.h"

namespace trelvan {
namespace {

// Bounds for rows that accept the whole 32-bit range.
constexpr int32_t kLowest = std::numeric_limits<int32_t>::min();
constexpr int32_t kHighest = std::numeric_limits<int32_t>::max();

// The position is the stored value, 0 for FALSE and 1 for TRUE, so the order must not change.
const std::vector<std::u16string>& SwitchChoices() {
  static const std::vector<std::u16string> choices = {u"FALSE", u"TRUE"};
  return choices;
}

// The position is what gets stored, not the number in the text: "1 (signed)" is stored as 5 and "2
// (signed)" as 6. New entries can only go at the end without changing the meaning of stored sizes.
const std::vector<std::u16string>& PointerSizeChoices() {
  static const std::vector<std::u16string> choices = {u"0", u"1",          u"2",         u"3",
                                                      u"4", u"1 (signed)", u"2 (signed)"};
  return choices;
}

// The other row helpers build on this one and then adjust the result, so a setting meant for each
// row belongs here.
TValue Number(std::u16string key, TValueType type, int32_t min, int32_t max, TValueField field) {
  TValue row;
  row.Key = std::move(key);
  row.ValueType = type;
  row.Min = min;
  row.Max = max;
  row.Field = std::move(field);
  return row;
}

TValue Hex(std::u16string key, int32_t min, int32_t max, TValueField field) {
  return Number(std::move(key), TValueType::Hex, min, max, std::move(field));
}

// Bounds follow from the list: seven choices give 0 to 6. An empty list gives a Max of -1, and
// with no entries to match nothing can be picked.
TValue Choice(std::u16string key, TValueType type, const std::vector<std::u16string>& choices,
              TValueField field) {
  TValue row =
      Number(std::move(key), type, 0, static_cast<int32_t>(choices.size()) - 1, std::move(field));
  row.Editor = TValueEditor::PickList;
  row.Choices = choices;
  return row;
}

TValue Switch(std::u16string key, TValueField field) {
  return Choice(std::move(key), TValueType::Byte, SwitchChoices(), std::move(field));
}

TValue PointerSize(std::u16string key, TValueField field) {
  return Choice(std::move(key), TValueType::Integer, PointerSizeChoices(), std::move(field));
}

// The bounds play no part for a link, as the picked entry is written as a pointer. Without a
// project there are no tables to offer, and the list holds only the "no link" line.
TValue TableLink(std::u16string key, TTable** field, TProject* project) {
  TValue row = Number(std::move(key), TValueType::Dynamic, 0, kHighest, field);
  row.Editor = TValueEditor::PickList;
  row.Tables = project ? &project->tpTables : nullptr;
  row.AffectsStrings = true;
  return row;
}

TValue FileName(std::u16string key, std::u16string* field) {
  TValue row = Number(std::move(key), TValueType::FileName, 0, kHighest, field);
  row.Editor = TValueEditor::FileButton;
  // For a file row `Name` carries the filter text, not the name of a field.
  row.Name = GetMessageText(msg::AnyFilesFilter);
  return row;
}

// Takes a finished row, so it can wrap the result of another helper.
TValue ReadOnly(TValue row) {
  row.CanEdit = false;
  return row;
}

// Reads the member directly but writes through the setter, so the setter's own checks apply on top
// of the row's bounds. Both lambdas keep the table's address and not a copy of the value.
TIntAccess Checked(TPointerTable* table, int32_t TPointerTable::*field,
                   void (TPointerTable::*setter)(int32_t)) {
  return {[table, field] { return table->*field; },
          [table, setter](int32_t value) { (table->*setter)(value); }};
}

// Through the table, not into ptDest: Toggle Insertion Fields may drop the parameters while
// the rows are still shown, and the setters then refuse instead of writing into freed memory.
TIntAccess Dest(TPointerTable* table, int32_t TDestParams::*field,
                void (TPointerTable::*setter)(int32_t)) {
  return {[table, field] { return table->ptDest ? (*table->ptDest).*field : 0; },
          [table, setter](int32_t value) { (table->*setter)(value); }};
}

// Carries a bool through the integer access: it reads as 0 or 1, and as 0 when the parameters are
// gone; on writing, a nonzero value means true.
TIntAccess DestSwitch(TPointerTable* table, bool TDestParams::*field,
                      void (TPointerTable::*setter)(bool)) {
  return {[table, field] { return table->ptDest && (*table->ptDest).*field ? 1 : 0; },
          [table, setter](int32_t value) { (table->*setter)(value != 0); }};
}

// Looks for the group that really holds the list, comparing by address, and falls back on
// `ptGroup` when there is no project or no group contains it.
TGroup* OwningGroup(TProject* project, const TPointerTable& table) {
  if (project) {
    for (TGroup& group : project->tpGroups) {
      if (group.grPtrTables.IndexOf(&table) >= 0) return &group;
    }
  }
  return table.ptGroup;
}

// A pointer's list is found by searching the project's groups and their lists. Null means that
// there is no project or that the pointer is in none of its lists.
TPointerTable* OwningTable(TProject* project, const TPointer& pointer) {
  if (!project) return nullptr;
  for (TGroup& group : project->tpGroups) {
    for (TPointerTable& table : group.grPtrTables) {
      if (table.ptPointers.IndexOf(&pointer) >= 0) return &table;
    }
  }
  return nullptr;
}

void AddProjectRows(TProject& project, const TValueSources& sources, std::vector<TValue>& rows) {
  rows.push_back(FileName(u"tpSourceROM", &project.tpSourceROM));
  rows.push_back(FileName(u"tpDestinationROM", &project.tpDestinationROM));
  TValue codePage =
      Choice(u"tpCodePage", TValueType::Byte, sources.codePageNames, &project.tpCodePage);
  // A stored number beyond the known code pages shows as empty text; without this, ValueText would
  // show the bare number.
  codePage.BlankOutsideChoices = true;
  codePage.AffectsStrings = true;
  rows.push_back(std::move(codePage));
  TValue flags = Hex(u"tpFlags", kLowest, kHighest, &project.tpFlags);
  flags.AffectsStrings = true;  // bit 0 decides how line breaks are shown
  rows.push_back(std::move(flags));
}

// The plug-in is stored as text although it is picked from a list, so a stored name that is not
// among the current plug-ins is still shown as it is.
void AddGroupRows(TGroup& group, const TValueSources& sources, std::vector<TValue>& rows) {
  TValue plugin = Number(u"grPlugin", TValueType::String, 0, kHighest, &group.grPlugin);
  plugin.Editor = TValueEditor::PickList;
  plugin.Choices = sources.pluginNames;
  rows.push_back(std::move(plugin));
  rows.push_back(Switch(u"grIsDictionary", &group.grIsDictionary));
}

// Called only while `ptDest` exists. Each row goes through Dest or DestSwitch, never through a
// direct pointer to a parameter.
void AddDestRows(TPointerTable& table, std::vector<TValue>& rows) {
  TPointerTable* t = &table;
  rows.push_back(PointerSize(u"ptDestPtrSize",
                             Dest(t, &TDestParams::ptDestPtrSize, &TPointerTable::SetDestPtrSize)));
  rows.push_back(Hex(u"ptDestReference", kLowest, kHighest,
                     Dest(t, &TDestParams::ptDestReference, &TPointerTable::SetDestReference)));
  rows.push_back(Number(u"ptDestStrLen", TValueType::Integer, 0, 1024,
                        Dest(t, &TDestParams::ptDestStrLen, &TPointerTable::SetDestStrLen)));
  rows.push_back(Number(u"ptDestAlignment", TValueType::Integer, 1, 8,
                        Dest(t, &TDestParams::ptDestAlignment, &TPointerTable::SetDestAlignment)));
  rows.push_back(Number(u"ptDestCharSize", TValueType::Integer, 1, 2,
                        Dest(t, &TDestParams::ptDestCharSize, &TPointerTable::SetDestCharSize)));
  rows.push_back(Number(u"ptDestShiftLeft", TValueType::Integer, 0, 31,
                        Dest(t, &TDestParams::ptDestShiftLeft, &TPointerTable::SetDestShiftLeft)));
  rows.push_back(Switch(u"ptDestAutoPtrStart", DestSwitch(t, &TDestParams::ptDestAutoPtrStart,
                                                          &TPointerTable::SetDestAutoPtrStart)));
  rows.push_back(Switch(u"ptDestSplittedPtrs", DestSwitch(t, &TDestParams::ptDestSplittedPtrs,
                                                          &TPointerTable::SetDestSplittedPtrs)));
  rows.push_back(Switch(u"ptDestSNESlorom", DestSwitch(t, &TDestParams::ptDestSNESlorom,
                                                       &TPointerTable::SetDestSNESlorom)));
}

void AddPointerTableRows(TPointerTable& table, TProject* project, std::vector<TValue>& rows) {
  TPointerTable* t = &table;
  rows.push_back(TableLink(u"ptSrcTable", &table.ptSrcTable, project));
  rows.push_back(TableLink(u"ptDestTable", &table.ptDestTable, project));
  TValue dictionary = Number(u"ptDictionary", TValueType::Group, 0, kHighest, &table.ptDictionary);
  dictionary.Editor = TValueEditor::PickList;
  dictionary.Groups = project ? &project->tpGroups : nullptr;
  // Kept so that GroupChoices can leave this group out: a list is not offered its own group as
  // dictionary.
  dictionary.Grp = OwningGroup(project, table);
  rows.push_back(std::move(dictionary));
  // Decided when the rows are built, so parameters added later show up only after the rows are
  // built again.
  if (table.ptDest) AddDestRows(table, rows);

  // The layout fields say how the pointers already read were found; they stay as they are
  // while the list holds any.
  const bool layoutFree = table.ptPointers.Empty();
  // Sets CanEdit both ways from the state at build time; rows not wrapped in it stay editable
  // while the list holds pointers.
  auto locked = [layoutFree](TValue row) {
    row.CanEdit = layoutFree;
    return row;
  };
  const TVariables& variables = table.ptVariables;
  // The interval must leave room for the variables around each pointer: 4 bytes used after and 2
  // before give a minimum of 6. With none used there is no lower bound, and negative intervals are
  // allowed too. The sum is made in 64 bits and clamped, so large counts cannot wrap into a small
  // minimum.
  const int64_t used = int64_t{variables.vrAfterUsed} + variables.vrBeforeUsed;
  const int32_t intervalMin =
      used == 0 ? kLowest : static_cast<int32_t>(std::clamp<int64_t>(used, kLowest, kHighest));

  rows.push_back(locked(PointerSize(u"ptPointerSize", Checked(t, &TPointerTable::ptPointerSize,
                                                              &TPointerTable::SetPointerSize))));
  rows.push_back(Hex(u"ptReference", kLowest, kHighest, &table.ptReference));
  rows.push_back(
      Number(u"ptInterval", TValueType::Integer, intervalMin, kHighest, &table.ptInterval));
  rows.push_back(Number(u"ptAlignment", TValueType::Integer, 1, 8,
                        Checked(t, &TPointerTable::ptAlignment, &TPointerTable::SetAlignment)));
  rows.push_back(
      locked(Number(u"ptShiftLeft", TValueType::Integer, 0, 31,
                    Checked(t, &TPointerTable::ptShiftLeft, &TPointerTable::SetShiftLeft))));
  rows.push_back(
      locked(Number(u"ptCharSize", TValueType::Integer, 1, 2,
                    Checked(t, &TPointerTable::ptCharSize, &TPointerTable::SetCharSize))));
  rows.push_back(
      Number(u"ptStringLength", TValueType::Integer, 0, 1024,
             Checked(t, &TPointerTable::ptStringLength, &TPointerTable::SetStringLength)));
  rows.push_back(locked(Switch(u"ptBIG_ENDIAN", &table.ptBIG_ENDIAN)));
  rows.push_back(locked(Switch(u"ptSplittedPtrs", &table.ptSplittedPtrs)));
  rows.push_back(locked(Switch(u"ptSNESlorom", &table.ptSNESlorom)));
  rows.push_back(locked(Switch(u"ptAutoPtrStart", &table.ptAutoPtrStart)));
  rows.push_back(locked(Switch(u"ptAutoReference", &table.ptAutoReference)));
  rows.push_back(locked(Switch(u"ptPtrToPtr", &table.ptPtrToPtr)));
  rows.push_back(Switch(u"ptSeekSame", &table.ptSeekSame));
  rows.push_back(Switch(u"ptNotInSource", &table.ptNotInSource));
}

// The variable's type selects the numeric range by index, so the order of kRanges must agree with
// the type numbers: type 2 allows -128 to 127. A type past the end of the table is treated as the
// first entry, 0 to 255.
TValue VariableRow(const TVariable& variable, int32_t offset, TPointer& pointer) {
  struct Range {
    TValueType type;
    int32_t min, max;
  };
  static constexpr Range kRanges[] = {{TValueType::Byte, 0, 255},
                                      {TValueType::Word, 0, 65535},
                                      {TValueType::ShortInt, -128, 127},
                                      {TValueType::SmallInt, -32768, 32767},
                                      {TValueType::Integer, kLowest, kHighest}};
  const uint8_t type = variable.vrType;
  const Range range = type < std::size(kRanges) ? kRanges[type] : kRanges[0];
  // Starts without a field, which ValueText shows as empty; the access is added only after the
  // data has proved long enough.
  TValue row = Number(variable.vrName, range.type, range.min, range.max, {});
  // Data shorter than the layout (the interval grew after the pointer was read) is neither read
  // nor written beyond its end: such a row shows nothing and stays read-only.
  if (!ReadNearVariable(pointer.pnParamData, offset, type)) return ReadOnly(std::move(row));
  TPointer* p = &pointer;
  row.Field = TIntAccess{
      [p, offset, type] { return ReadNearVariable(p->pnParamData, offset, type).value_or(0); },
      [p, offset, type](int32_t value) { WriteNearVariable(p->pnParamData, offset, type, value); }};
  return row;
}

// The keys differ from the members behind them: pnSrcPtrPos is `pnPos`, pnDestPtrPos is
// `pnInsertPos`, and pnSrcTable and pnDestTable are `pnTable1` and `pnTable2`. The source position
// and reference are shown but cannot be edited.
void AddPointerRows(TPointer& pointer, TProject* project, std::vector<TValue>& rows) {
  rows.push_back(TableLink(u"pnSrcTable", &pointer.pnTable1, project));
  rows.push_back(TableLink(u"pnDestTable", &pointer.pnTable2, project));
  rows.push_back(Switch(u"pnFixed", &pointer.pnFixed));
  rows.push_back(ReadOnly(Hex(u"pnSrcPtrPos", 0, kHighest, &pointer.pnPos)));
  rows.push_back(ReadOnly(Hex(u"pnSrcReference", kLowest, kHighest, &pointer.pnReference)));
  rows.push_back(Hex(u"pnDestPtrPos", 0, kHighest, &pointer.pnInsertPos));
  rows.push_back(Hex(u"pnDestReference", kLowest, kHighest, &pointer.pnInsertRef));

  const TPointerTable* table = OwningTable(project, pointer);
  // The variable layout belongs to the list, so a pointer without an owning list gets the fixed
  // rows only.
  if (!table) return;
  const std::vector<int32_t> offsets = NearVariableOffsets(*table);
  // Offsets and variables are walked side by side, which relies on one offset for each variable in
  // the order of `items`.
  size_t i = 0;
  for (const TVariable& variable : table->ptVariables.items) {
    rows.push_back(VariableRow(variable, offsets[i++], pointer));
  }
}

// Writes the "h" form that ReadTypedNumber accepts, with at least two digits: 0 gives "h00", 10
// gives "h0A", 256 gives "h100" and -1 gives "hFFFFFFFF".
std::u16string HexText(int32_t value) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  // Unsigned, so the shift brings in zeros and the loop ends for negative values after eight
  // digits.
  auto bits = static_cast<uint32_t>(value);
  std::u16string digits;
  // Runs at least once, so that zero still yields a digit. The lowest digit comes first, hence the
  // insertion at the front.
  do {
    digits.insert(digits.begin(), kDigits[bits & 0xF]);
    bits >>= 4;
  } while (bits != 0);
  if (digits.size() < 2) digits.insert(digits.begin(), u'0');
  return u"h" + digits;
}

std::u16string DecimalText(int32_t value) {
  const std::string digits = std::to_string(value);
  // Digits and the minus sign are ASCII, so each char widens directly to a char16_t.
  return {digits.begin(), digits.end()};
}

}  // namespace

// Keeps the order of the program's code page list, because tpCodePage stores a position in it.
// With no plug-ins loaded the name list stays empty.
TValueSources ProgramValueSources() {
  TValueSources sources;
  for (const TCodePageInfo& info : ProgramCodePageList()) {
    sources.codePageNames.push_back(info.CodePageName);
  }
  if (const TDLLs* plugins = CurrentPlugins()) sources.pluginNames = ListPluginNames(*plugins);
  return sources;
}

// `data` must be the record type that belongs to `kind`, since it is cast without a check. For
// null data or a kind without rows, the result has only `project` set, and `kind` and `data` keep
// their defaults.
TValueRows BuildValueRows(TNodeKind kind, void* data, TProject* project,
                          const TValueSources& sources) {
  TValueRows result;
  result.project = project;
  if (!data) return result;
  switch (kind) {
    case TNodeKind::Project:
      AddProjectRows(*static_cast<TProject*>(data), sources, result.rows);
      break;
    case TNodeKind::Group:
      AddGroupRows(*static_cast<TGroup*>(data), sources, result.rows);
      break;
    case TNodeKind::PointerList:
      AddPointerTableRows(*static_cast<TPointerTable*>(data), project, result.rows);
      break;
    case TNodeKind::Pointer:
      AddPointerRows(*static_cast<TPointer*>(data), project, result.rows);
      break;
    default:
      return result;
  }
  result.kind = kind;
  result.data = data;
  return result;
}

// The order is the one PickList shows: table i here is entry i + 1 there, after the "no link"
// line. A filter or sort added here therefore reaches both.
std::vector<TTable*> TableChoices(const TValue& row) {
  std::vector<TTable*> tables;
  if (row.Tables) {
    for (TTable& table : *row.Tables) tables.push_back(&table);
  }
  return tables;
}

std::vector<TGroup*> GroupChoices(const TValue& row) {
  std::vector<TGroup*> groups;
  if (row.Groups) {
    for (TGroup& group : *row.Groups) {
      // Only groups marked as dictionaries qualify, so clearing grIsDictionary takes a group off
      // the list without touching links already made to it.
      if (group.grIsDictionary && &group != row.Grp) groups.push_back(&group);
    }
  }
  return groups;
}

// Link rows build their names afresh at each call, so renamed or added tables and groups appear
// without new rows. Rows edited in another way give an empty list.
std::vector<std::u16string> PickList(const TValue& row) {
  switch (row.ValueType) {
    case TValueType::Dynamic: {
      std::vector<std::u16string> names = {kNoLink};
      for (const TTable* table : TableChoices(row)) names.push_back(table->tbName);
      return names;
    }
    case TValueType::Group: {
      std::vector<std::u16string> names = {kNoLink};
      for (const TGroup* group : GroupChoices(row)) names.push_back(group->grName);
      return names;
    }
    default:
      return row.Editor == TValueEditor::PickList ? row.Choices : std::vector<std::u16string>{};
  }
}

// Bools read as 0 or 1. Text, link and empty fields answer 0, so a caller that must tell them from
// a real zero has to look at the field itself.
int32_t StoredNumber(const TValue& row) {
  if (const auto* field = std::get_if<int32_t*>(&row.Field)) return **field;
  if (const auto* field = std::get_if<bool*>(&row.Field)) return **field ? 1 : 0;
  if (const auto* access = std::get_if<TIntAccess>(&row.Field)) return access->get();
  return 0;
}

// Text and links are answered first, since StoredNumber would give 0 for them; a null link shows
// the same text as entry 0 of its pick list.
std::u16string ValueText(const TValue& row) {
  if (const auto* field = std::get_if<std::u16string*>(&row.Field)) {
    return **field;
  }
  if (const auto* field = std::get_if<TTable**>(&row.Field)) {
    return **field ? (**field)->tbName : std::u16string(kNoLink);
  }
  if (const auto* field = std::get_if<TGroup**>(&row.Field)) {
    return **field ? (**field)->grName : std::u16string(kNoLink);
  }
  if (std::holds_alternative<std::monostate>(row.Field)) return {};

  const int32_t value = StoredNumber(row);
  if (row.Editor == TValueEditor::PickList) {
    // The reverse of picking an entry: a stored pointer size of 6 with Min 0 shows "2 (signed)".
    // The subtraction is in 64 bits, as a value far from Min could overflow 32. A number outside
    // the choices, such as 9, is shown as a plain number unless the row asks for a blank.
    const int64_t index = int64_t{value} - row.Min;
    if (index >= 0 && index < std::ssize(row.Choices)) return row.Choices[index];
    if (row.BlankOutsideChoices) return {};
  }
  return row.ValueType == TValueType::Hex ? HexText(value) : DecimalText(value);
}

}  // namespace trelvan
