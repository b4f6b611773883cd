/*
 * Finds plug-in libraries in the Lib folder, opens them and answers lookups on the loaded ones.
 * Loading runs through LoadPlugin, where OpenPlugin checks the exports and the version before the
 * record joins a list. A refusal returns null and leaves its reason in a map, from which
 * MissingPluginText later builds the report. The current list, that map and the program folder are
 * process-wide statics without locking, so callers must not change them from several threads at
 * once. The map serves all lists, not just the current one.
 */
#include "plugins/plugin_host.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <system_error>

#include "loc/message_table.h"
#include "plugins/plugin_calls.h"
#include "support/format.h"
#include "support/upper_case.h"
#include "support/utf.h"

namespace trelvan {

namespace {

std::unique_ptr<TDLLs>& CurrentList() {
  static std::unique_ptr<TDLLs> list;
  return list;
}

// Load failures stay silent; a project that names a refused library reports the reason.
std::map<std::u16string, std::u16string>& Refusals() {
  static std::map<std::u16string, std::u16string> refusals;
  return refusals;
}

std::u16string& ProgramFolderSlot() {
  static std::u16string folder;
  return folder;
}

// The link leads to the running executable, so the result does not depend on the working
// directory; only the fallback does.
std::u16string OwnProgramFolder() {
  std::error_code error;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return u"./";
  return FromUtf8(exe.parent_path().string() + "/");
}

std::filesystem::path LibFolder() {
  return std::filesystem::path(ToUtf8(PluginProgramFolder())) / "Lib";
}

// The file system's pattern matching was case-blind where plug-ins come from.
bool HasPluginExtension(const std::string& name) {
  // Without this check, size() - 4 would wrap around for a short name and substr would throw.
  if (name.size() < 4) return false;
  std::string ext = name.substr(name.size() - 4);
  // The cast to unsigned char matters: tolower is undefined for negative values, which bytes of
  // UTF-8 names can be.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".tpl";
}

// Dot files are the hidden files here; folders and special files are never plug-ins.
bool IsPluginFileName(const std::string& name) {
  return !name.empty() && name[0] != '.' && HasPluginExtension(name);
}

// Fills `entry` and adds an absent name to `missing` instead of stopping, so one refusal can list
// them all, as in "NeedEnd, GetData".
template <typename Entry>
bool LookUp(const TDynamicLibrary& library, const char* name, Entry& entry, std::string& missing) {
  entry = reinterpret_cast<Entry>(library.Symbol(name));
  if (entry) return true;
  missing += (missing.empty() ? "" : ", ") + std::string(name);
  return false;
}

// The record of a usable library, or nothing with the reason in `reason`.
std::unique_ptr<TDLL> OpenPlugin(const std::filesystem::path& path, std::string& reason) {
  auto library = TDynamicLibrary::Open(path.string(), &reason);
  if (!library) return nullptr;

  auto dll = std::make_unique<TDLL>();
  std::string missing;
  TPluginAbiVersion abiVersion = nullptr;
  const bool versioned = LookUp(*library, "PluginAbiVersion", abiVersion, missing);
  LookUp(*library, "NeedEnd", dll->NeedEnd, missing);
  LookUp(*library, "GetMethod", dll->GetMethod, missing);
  LookUp(*library, "SetVariables", dll->SetVariables, missing);
  LookUp(*library, "GetData", dll->GetData, missing);
  LookUp(*library, "GetStrings", dll->GetStrings, missing);
  LookUp(*library, "DisposeStrings", dll->DisposeStrings, missing);
  LookUp(*library, "ReleaseBytes", dll->ReleaseBytes, missing);
  // Another ABI version may name its exports differently: its version is the better reason.
  if (versioned) {
    uint32_t version = 0;
    try {
      version = abiVersion();
    } catch (...) {
      // RaisedText rethrows the exception being handled, so it has to be called inside this catch
      // block.
      reason = RaisedText("PluginAbiVersion");
      return nullptr;
    }
    if (version != TRELVAN_PLUGIN_ABI_VERSION) {
      reason = "ABI version " + std::to_string(version) + ", this program needs " +
               std::to_string(TRELVAN_PLUGIN_ABI_VERSION);
      return nullptr;
    }
  }
  if (!missing.empty()) {
    reason = "exports missing: " + missing;
    return nullptr;  // the library is released with `library`
  }
  // Description is optional: its absence goes into a separate string that nobody reads, so it
  // cannot cause a refusal.
  std::string unused;
  LookUp(*library, "Description", dll->Description, unused);
  // The entry points are valid only while the library stays loaded, so the record takes it over.
  // Before this step, an early return unloads it.
  dll->Library = std::move(*library);
  return dll;
}

}  // namespace

TDLLs* CurrentPlugins() {
  return CurrentList().get();
}

TDLLs& NewCurrentPlugins() {
  Refusals().clear();
  auto& list = CurrentList();
  // Destroys the previous list, so pointers to its records and their entry points must not be used
  // afterwards.
  list = std::make_unique<TDLLs>();
  return *list;
}

void ReleaseCurrentPlugins() {
  Refusals().clear();
  CurrentList().reset();
}

std::u16string PluginProgramFolder() {
  auto& folder = ProgramFolderSlot();
  // An empty slot means not set, so setting an empty folder brings back the program's own folder
  // on the next read.
  if (folder.empty()) folder = OwnProgramFolder();
  return folder;
}

std::u16string SetPluginProgramFolder(const std::u16string& folder) {
  // Read through PluginProgramFolder rather than the slot, so that the first call returns the
  // program's own folder and the caller can restore it.
  std::u16string previous = PluginProgramFolder();
  ProgramFolderSlot() = folder;
  return previous;
}

// Sorts the names as bytes, so B.tpl comes before a.tpl. A missing or unreadable Lib folder gives
// an empty result rather than an exception.
std::vector<std::u16string> PluginFileNames() {
  std::error_code error;
  std::vector<std::string> names;
  for (std::filesystem::directory_iterator it(LibFolder(), error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (!IsPluginFileName(name)) continue;
    // Kept apart from `error`, which ends the loop: an entry whose type cannot be read is skipped
    // and the rest are still listed.
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    names.push_back(name);
  }
  // Directory order is arbitrary on Linux; name order keeps the listing stable.
  std::sort(names.begin(), names.end());
  std::vector<std::u16string> files;
  for (const auto& name : names) files.push_back(FromUtf8(name));
  return files;
}

void LoadPlugins(TDLLs& list) {
  for (const auto& name : PluginFileNames()) LoadPlugin(list, name);
}

TDLL* FindOrLoadPlugin(TDLLs& list, const std::u16string& name) {
  if (TDLL* dll = FindPlugin(list, name)) return dll;
  // A project must not reach a library outside the Lib folder through its plug-in name.
  const std::string file = ToUtf8(name);
  // A name such as ../x.tpl fails on the slash. The list is searched first, so this test applies
  // only to names about to be loaded.
  if (file.find('/') != std::string::npos || !IsPluginFileName(file)) return nullptr;
  return LoadPlugin(list, name);
}

void LoadPlugins() {
  TDLLs* list = CurrentPlugins();
  LoadPlugins(list ? *list : NewCurrentPlugins());
}

// Does not look whether the list already holds this name; FindOrLoadPlugin does that first.
TDLL* LoadPlugin(TDLLs& list, const std::u16string& fileName) {
  // Dropped before the attempt, so a reason from an earlier try does not outlive a successful load
  // or a file that has since gone.
  Refusals().erase(fileName);
  const std::filesystem::path path = LibFolder() / ToUtf8(fileName);
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return nullptr;
  std::string reason;
  auto dll = OpenPlugin(path, reason);
  if (!dll) {
    Refusals()[fileName] = FromUtf8(reason);
    return nullptr;
  }
  dll->Name = fileName;
  return list.Add(std::move(dll));
}

std::u16string PluginRefusal(const std::u16string& fileName) {
  const auto& refusals = Refusals();
  const auto it = refusals.find(fileName);
  return it == refusals.end() ? std::u16string() : it->second;
}

std::u16string PluginNameInOtherCase(const std::u16string& name) {
  std::error_code error;
  for (std::filesystem::directory_iterator it(LibFolder(), error), end; !error && it != end;
       it.increment(error)) {
    const std::u16string file = FromUtf8(it->path().filename().string());
    std::error_code typeError;
    // The type is asked last, so the file system is queried only for names that match. With
    // several matches, directory order decides.
    if (file != name && SameTextW(file, name) && it->is_regular_file(typeError)) return file;
  }
  return {};
}

std::u16string MissingPluginText(const std::u16string& name) {
  const std::u16string reason = PluginRefusal(name);
  if (reason.empty()) {
    // No reason is stored, so the file was absent or never tried; only then is a difference in
    // letter case worth looking for.
    const std::u16string other = PluginNameInOtherCase(name);
    if (other.empty()) return FormatMessageText(msg::PluginNotFound, {name});
    return FormatLanguageText(u"PluginNotFoundOtherCase",
                              u"Plugin '%s' not found; Lib holds '%s', whose name differs only "
                              u"in letter case.",
                              {name, other});
  }
  return FormatW(u"Plugin '%s' could not be loaded: %s.", {name, reason});
}

void FreePlugins(TDLLs& list) {
  list.Clear();
}

TDLL* FindPlugin(const TDLLs& list, const std::u16string& name) {
  for (auto& dll : list)
    if (dll.Name == name) return &dll;
  return nullptr;
}

TDLL* FindPluginByMethod(const TDLLs& list, TMethod method) {
  // Runs plug-in code for each record up to the first match; later plug-ins are not called.
  for (auto& dll : list)
    if (CallGetMethod(dll) == method) return &dll;
  return nullptr;
}

// Asks each plug-in for its method once and keeps the answers at the same index as its record. For
// reported methods 2, 0, 2 the order is second, first, third: method 0 finds the second, method 2
// the first, and the third is left over.
std::vector<std::u16string> ListPluginNames(const TDLLs& list) {
  std::vector<const TDLL*> dlls;
  std::vector<TMethod> methods;
  for (const auto& dll : list) {
    dlls.push_back(&dll);
    methods.push_back(CallGetMethod(dll));
  }
  std::vector<bool> listed(dlls.size(), false);
  std::vector<std::u16string> names;
  for (TMethod method = tmNormal; method <= tmP2P; ++method) {
    auto it = std::find(methods.begin(), methods.end(), method);
    if (it == methods.end()) continue;
    const size_t index = static_cast<size_t>(it - methods.begin());
    listed[index] = true;
    names.push_back(dlls[index]->Name);
  }
  // Picks up plug-ins whose method was already taken by an earlier one or lies outside the range
  // above.
  for (size_t i = 0; i < dlls.size(); ++i)
    if (!listed[i]) names.push_back(dlls[i]->Name);
  return names;
}

}  // namespace trelvan
