#include "project/project_archive.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <unordered_map>
#include <vector>

#include "loc/message_table.h"
#include "model/project_lifecycle.h"
#include "project/archive_comment.h"
#include "project/data_file_reader.h"
#include "project/keep_marks_member.h"
#include "project/zip_reader.h"
#include "support/code_pages.h"
#include "support/files.h"
#include "support/format.h"
#include "support/paths.h"
#include "support/sinks.h"
#include "support/text_reader_writer.h"
#include "support/upper_case.h"
#include "support/utf.h"
#include "support/wide_string_list.h"

namespace trelvan {
namespace {

constexpr uint32_t kDosNameCodePage = 866;

/// The members of an opened archive under their decoded names.
class TArchiveMembers final : public TMemberSource {
 public:
  TArchiveMembers(const TZipReader& zip, size_t budget) : zip_(zip), budget_(budget) {}

  /// Decodes the member names: UTF-8, or code page 866 for archives with DOS names.
  void DecodeNames(uint32_t codePage) {
    names_.clear();
    byUpperName_.clear();
    const int32_t count = zip_.MemberCount();
    names_.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
      const std::string_view raw = zip_.MemberRawName(i);
      names_.push_back(codePage == kCodePageUtf8 ? FromUtf8(raw) : CodePageToWide(codePage, raw));
      if (IsTopLevel(names_.back())) byUpperName_.try_emplace(UpperCaseW(names_.back()), i);
    }
  }

  /// The first top-level member with exactly that name (letter case aside); -1 for none.
  int32_t Find(std::u16string_view name) const {
    const auto found = byUpperName_.find(UpperCaseW(name));
    return found == byUpperName_.end() ? -1 : found->second;
  }

  /// The first top-level member whose extension is `extension` (letter case aside); -1 for none.
  int32_t FindByExtension(std::u16string_view extension) const {
    for (size_t i = 0; i < names_.size(); ++i)
      if (IsTopLevel(names_[i]) && SameTextW(ExtractFileExt(names_[i]), extension))
        return static_cast<int32_t>(i);
    return -1;
  }

  /// The member's bytes. All members read for one project share one size budget, so a data
  /// file that names the same member over and over cannot make us inflate it without end.
  std::optional<std::string> Extract(int32_t index) {
    auto data = zip_.Extract(index, budget_ - extracted_);
    if (data) extracted_ += data->size();
    return data;
  }

  TMemberStatus ReadMember(const std::u16string& name, std::string& bytes) override {
    const int32_t index = Find(name);
    if (index < 0) return TMemberStatus::Missing;
    auto data = Extract(index);
    if (!data) return TMemberStatus::Damaged;
    bytes = std::move(*data);
    return TMemberStatus::Found;
  }

 private:
  // Members live at the top of the archive; a name with a folder or a drive in it is never
  // the one a table or group name asks for.
  static bool IsTopLevel(std::u16string_view name) {
    return name.find_first_of(u"/\\") == std::u16string_view::npos &&
           ExtractFileDrive(name).empty() && !name.empty();
  }

  const TZipReader& zip_;
  std::vector<std::u16string> names_;
  std::unordered_map<std::u16string, int32_t> byUpperName_;  // first member of each name
  size_t budget_;
  size_t extracted_ = 0;
};

void SplitProjectFileName(TProject& project, const std::u16string& fileName) {
  project.tpDirectory = ExtractFilePath(fileName);
  project.tpFileName = ExtractFileName(fileName);
  if (project.tpDirectory.empty()) {
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    if (!error) {
      project.tpDirectory = FromUtf8(current.string());
      if (project.tpDirectory.empty() || project.tpDirectory.back() != u'/')
        project.tpDirectory += u'/';
    }
  }
}

/// The emulator named by the first line of an older archive's "*.cfg" member, if it exists.
void ReadEmulatorMember(TProject& project, TArchiveMembers& members) {
  project.tpEmulator.clear();
  const int32_t index = members.FindByExtension(u".cfg");
  if (index < 0) return;
  const auto bytes = members.Extract(index);
  if (!bytes) return;
  TWideStringList lines;
  lines.LoadFromBytes(*bytes);
  if (!lines.Empty() && FileExists(lines[0])) project.tpEmulator = lines[0];
}

bool ReadArchive(TProject& project, const std::u16string& fileName, const TLoadHooks& hooks,
                 size_t memberBudget) {
  TZipReader zip;
  if (!zip.Open(ToFileSystemPath(fileName))) return false;
  SplitProjectFileName(project, fileName);

  TArchiveMembers members(zip, memberBudget);
  members.DecodeNames(kCodePageUtf8);
  ReadEmulatorMember(project, members);
  const TArchiveSettings settings = ReadArchiveComment(zip.Comment(), project.tpEmulator);
  project.tpEmulator = settings.emulator;
  if (settings.dosFileNames) members.DecodeNames(kDosNameCodePage);

  const int32_t dataIndex = members.FindByExtension(u".tdt");
  if (dataIndex < 0) {
    hooks.Report(mkError, project.tpFileName, u"File *.tdt not found in project.",
                 FormatMessageText(msg::FileNotFoundInProject, {u"*.tdt"}));
    return false;
  }
  const auto data = members.Extract(dataIndex);
  if (!data) return false;
  TDataFileReadOptions options;
  options.dosFileNames = settings.dosFileNames;
  options.hooks = hooks;
  if (!ReadDataFile(project, *data, members, options)) return false;
  // Older archives have no marks; a damaged member costs the marks, not the project.
  const int32_t marksIndex = members.FindByExtension(kKeepMarksMemberExt);
  if (marksIndex >= 0)
    if (const auto marks = members.Extract(marksIndex)) ReadKeepMarks(project, *marks);
  return true;
}

}  // namespace

bool ReadProjectArchive(TProject& project, const std::u16string& fileName, const TLoadHooks& hooks,
                        size_t memberBudget) {
  bool ok = false;
  try {
    ok = ReadArchive(project, fileName, hooks, memberBudget);
  } catch (const std::exception&) {
    ok = false;
  }
  if (!ok) hooks.Report(mkError, fileName, FormatW(u"Unable to load file '%s'.", {fileName}), u"");
  if (!ok) ResetProject(project);
  return ok;
}

}  // namespace trelvan
