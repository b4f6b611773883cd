#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "frontend/node_kind.h"
#include "model/project.h"

namespace trelvan {

/// How the value of a property row is stored, shown and read.
enum class TValueType : uint8_t {
  Byte,      ///< unsigned 8 bits
  Word,      ///< unsigned 16 bits
  ShortInt,  ///< signed 8 bits
  SmallInt,  ///< signed 16 bits
  Integer,   ///< signed 32 bits
  Hex,       ///< signed 32 bits shown in hexadecimal
  String,
  FileName,
  Dynamic,   ///< link to a table of the project
  Group,     ///< link to a dictionary group of the project
  Dynamics,  ///< no row uses it; kept so stored type numbers stay stable
};

/// The editor a row offers when it can be edited.
enum class TValueEditor : uint8_t { Text, FileButton, PickList };

/// An integer-like field reached through code: checked setters (which raise EBadFieldValue),
/// fields of a part that may come and go (ptDest), and bytes of the near-pointer data.
struct TIntAccess {
  std::function<int32_t()> get;
  std::function<void(int32_t)> set;
};

/// The field a row edits.
using TValueField =
    std::variant<std::monostate, int32_t*, bool*, TIntAccess, std::u16string*, TTable**, TGroup**>;

/// One row of the property grid: its key and how its value is shown, checked and written.
struct TValue {
  std::u16string Key;
  std::u16string Name;  ///< file-name rows: the filter of the file dialog; otherwise empty
  TValueType ValueType = TValueType::Integer;
  TValueEditor Editor = TValueEditor::Text;
  bool CanEdit = true;
  int32_t Min = 0;  ///< pick lists of numbers: the value of the first entry
  int32_t Max = std::numeric_limits<int32_t>::max();
  TValueField Field;
  /// Fixed pick lists (switches, pointer sizes, code pages, plug-ins). Link rows build theirs
  /// from the project's lists whenever asked, so they never hold a removed record.
  std::vector<std::u16string> Choices;
  TTables* Tables = nullptr;         ///< table-link rows
  TGroups* Groups = nullptr;         ///< group-link rows
  TGroup* Grp = nullptr;             ///< group-link rows: the list's own group, never offered
  bool BlankOutsideChoices = false;  ///< a value without entry shows empty, not as a number
  /// A change alters how the strings of the project are decoded or shown: the code page, the
  /// line-break flag and the table links.
  bool AffectsStrings = false;
};

/// The rows shown for one tree node, and the project they belong to.
struct TValueRows {
  TProject* project = nullptr;
  TNodeKind kind = TNodeKind::None;
  void* data = nullptr;
  std::vector<TValue> rows;
};

/// The program-wide lists that some pick lists show.
struct TValueSources {
  std::vector<std::u16string> codePageNames;  ///< in the order of the program's list
  std::vector<std::u16string> pluginNames;    ///< in listing order
};

/// The code-page names of the program's list and the names of the loaded plug-ins.
TValueSources ProgramValueSources();

/// The rows for a project, group, pointer-list or pointer node (`data` is that record) in the
/// order the grid shows them. Any other kind, or nil data, gives no rows.
TValueRows BuildValueRows(TNodeKind kind, void* data, TProject* project,
                          const TValueSources& sources);

/// The entries of a row's pick list; empty for rows without one.
std::vector<std::u16string> PickList(const TValue& row);

/// The records behind a link row's pick list entries after "[None]", in entry order: every
/// table of the project, or its dictionary groups but the list's own.
std::vector<TTable*> TableChoices(const TValue& row);
std::vector<TGroup*> GroupChoices(const TValue& row);

/// The stored value of a row as the grid shows it.
std::u16string ValueText(const TValue& row);

/// The stored number of a number, switch or pick-list row; 0 for others.
int32_t StoredNumber(const TValue& row);

/// The link caption of a row without link.
inline constexpr char16_t kNoLink[] = u"[None]";

}  // namespace trelvan
