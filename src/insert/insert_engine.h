#pragma once

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>

#include "insert/insert_report.h"
#include "model/group.h"
#include "model/project.h"
#include "plugins/plugin_host.h"
#include "tables/text_codec.h"

namespace trelvan {

/// Raised when the group's plug-in gives data that cannot be used ("GetData" returned a
/// malformed result, more bytes than the fixed string length of the list, or an export raised
/// an exception). The run ends there: the data passes come before any text
/// is placed, so the image holds only near-pointer data and no pointer of the group has
/// changed. The text names the plug-in and the export; the caller reports it.
class EInsertPluginError final : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Raised when the `stop` flag of the options is set during a run; the group and the image are
/// then partly written and must be thrown away.
class EInsertStopped final : public std::runtime_error {
 public:
  EInsertStopped() : std::runtime_error("insertion stopped") {}
};

/// Choices of one insertion run that are not part of the project.
struct TInsertOptions {
  TEncodeMode encodeMode = emLongestMatch;  ///< how the texts are split into table entries
  /// No insertion hooks are called: a trial run on another thread must not reach the front
  /// end's progress and shortfall reports.
  bool quiet = false;
  /// Checked before each pointer; when set the run ends with EInsertStopped.
  const std::atomic<bool>* stop = nullptr;
};

/// Shows the name of the pointer table whose string is being placed (the progress dialog's
/// pointer-table label); may be empty.
using TShowPtrTableProc = std::function<void(const std::u16string& ptrTableName)>;

/// Writes the translated text of `group` into the destination image `project.tpROM`: encodes
/// each pointer's strings, lets the group's plug-in format them, places the data into the
/// group's insert ranges (first fit for tables without seek-same, best fit longest first with
/// reuse of contained strings for seek-same tables, entry after entry for tables without
/// pointers) and rewrites the pointers. Each placed pointer gets its new offset in pnPtr, -1
/// when it found no room. Progress and shortfalls go through the insertion hooks.
/// Returns true when everything found room. A group without pointers, or whose plug-in is not
/// in `plugins`, is left unchanged and counts as success. Nothing outside the image is written.
/// `report`, when given, is filled with what became of the text: strings with characters the
/// table cannot write, strings without room and how much of each range the text took.
/// Throws EInsertPluginError (above); errors raised by the hooks pass through.
bool InsertGroupText(TGroup& group, TProject& project, const TDLLs& plugins,
                     const TShowPtrTableProc& showPtrTable = {}, const TInsertOptions& options = {},
                     TGroupInsertReport* report = nullptr);

/// The same with the program's current plug-in list (none loaded: the group is left out).
bool InsertGroupText(TGroup& group, TProject& project, const TShowPtrTableProc& showPtrTable = {},
                     const TInsertOptions& options = {}, TGroupInsertReport* report = nullptr);

}  // namespace trelvan
