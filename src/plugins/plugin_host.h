#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plugins/dynamic_library.h"
#include "support/record_list.h"

// The host looks the exports up by name; keep the plug-in side prototypes out of scope.
#define TRELVAN_PLUGIN_HOST_SIDE
#include <trelvan/plugin.h>

namespace trelvan {

/// Host-owned copy of the terminator chain last given to SetVariables; the plug-in may keep
/// pointers into it until the next SetVariables call.
struct TPluginEnds final {
  std::vector<std::string> codes;
  std::vector<std::u16string> texts;
  std::vector<TPluginTableItem> items;
};

/// A loaded plug-in. The entry points are raw plug-in code: call them only through the
/// checked functions of plugins/plugin_calls.h.
struct TDLL final {
  std::u16string Name;  ///< file name in Lib, with its extension; groups refer to it
  TDynamicLibrary Library;
  TDescription Description = nullptr;  ///< optional
  TNeedEnd NeedEnd = nullptr;
  TGetMethod GetMethod = nullptr;
  TSetVariables SetVariables = nullptr;
  TGetData GetData = nullptr;
  TGetStrings GetStrings = nullptr;
  TDisposeStrings DisposeStrings = nullptr;
  TReleaseBytes ReleaseBytes = nullptr;
  TPluginEnds Ends;

  uintptr_t Handle() const { return Library.NativeHandle(); }
};

/// Loaded plug-ins in load order; removing a record releases its library.
using TDLLs = TRecordList<TDLL>;

/// The program's current plug-in list, nil when there is none.
TDLLs* CurrentPlugins();
/// Makes a new, empty list the current one; the previous list and its libraries are released.
TDLLs& NewCurrentPlugins();
/// Releases the current list and its libraries; afterwards there is no current list.
void ReleaseCurrentPlugins();

/// The folder plug-ins are searched under (they are in its "Lib" subfolder); the program's
/// own folder until set. Returns the previous one.
std::u16string PluginProgramFolder();
std::u16string SetPluginProgramFolder(const std::u16string& folder);

/// The "*.tpl" files of the Lib folder, in file name order, without opening any.
std::vector<std::u16string> PluginFileNames();
/// Appends every usable "*.tpl" of the Lib folder to `list`, in file name order. Unusable
/// files are skipped silently.
void LoadPlugins(TDLLs& list);
/// The same into the current list, made first when there is none.
void LoadPlugins();
/// Loads the library `fileName` of the Lib folder; nil (and nothing appended) when it is not
/// a file, cannot be loaded, has no or another ABI version, or lacks a required export. The
/// reason of a refusal is kept for PluginRefusal.
TDLL* LoadPlugin(TDLLs& list, const std::u16string& fileName);
/// The plug-in `name` of `list`, loaded from the Lib folder first when it is not in the list
/// yet; nil as LoadPlugin. Only a plain "*.tpl" file name is looked for, never a path.
TDLL* FindOrLoadPlugin(TDLLs& list, const std::u16string& name);
/// Why the last attempt to load the file `fileName` failed ("exports missing: NeedEnd",
/// "ABI version 3, this program needs 1", the system loader's text); empty when it loaded,
/// was not a file, or was not tried since the current list was made.
std::u16string PluginRefusal(const std::u16string& fileName);
/// A file of the Lib folder whose name differs from `name` only in letter case, empty when
/// there is none. Plug-ins are found by their exact name; this only explains a miss.
std::u16string PluginNameInOtherCase(const std::u16string& name);
/// The report for a plug-in name that is not in the list: the message table's "Plugin '%s'
/// not found." (naming the file whose name differs only in letter case, when there is one),
/// or for a refused library the reason it was refused.
std::u16string MissingPluginText(const std::u16string& name);
/// Releases every library and record; the list becomes empty.
void FreePlugins(TDLLs& list);

/// The first plug-in whose Name equals `name` exactly (case-sensitive), or nil.
TDLL* FindPlugin(const TDLLs& list, const std::u16string& name);
/// The first plug-in in list order whose GetMethod reports `method`, or nil. Throws
/// EPluginError when a GetMethod raises an exception.
TDLL* FindPluginByMethod(const TDLLs& list, TMethod method);
/// Names in listing order: for each method 0..7 the first plug-in reporting it, then every
/// other plug-in in list order. Throws EPluginError when a GetMethod raises an exception.
std::vector<std::u16string> ListPluginNames(const TDLLs& list);

}  // namespace trelvan
