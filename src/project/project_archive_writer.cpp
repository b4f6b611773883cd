// Saving is apart from loading, so that a program which only loads projects (the console
// insertion) does not link the archive writer's library.
#include <ctime>
#include <exception>
#include <optional>

#include "loc/message_table.h"
#include "project/archive_comment.h"
#include "project/atomic_file.h"
#include "project/data_file_writer.h"
#include "project/keep_marks_member.h"
#include "project/project_archive.h"
#include "project/zip_writer.h"
#include "support/files.h"
#include "support/format.h"
#include "support/paths.h"
#include "support/sinks.h"
#include "support/utf.h"

namespace trelvan {

bool WriteProjectArchive(const TProject& project) {
  const std::u16string path = project.tpDirectory + project.tpFileName;
  bool written = false;
  try {
    TDataFileImage image = WriteDataFile(project);
    const std::time_t now = std::time(nullptr);
    TZipWriter zip;
    bool ok = true;
    for (TArchiveMember& member : image.members)
      ok = ok && zip.AddMember(ToUtf8(member.name), std::move(member.data), now);
    const std::u16string dataName = ChangeFileExt(project.tpFileName, u".tdt");
    ok = ok && zip.AddMember(ToUtf8(dataName), std::move(image.dataFile), now);
    // Only a project with marks has the member: one without is saved as before.
    if (std::string marks = WriteKeepMarks(project); !marks.empty())
      ok = ok && zip.AddMember(
                     ToUtf8(ChangeFileExt(project.tpFileName, std::u16string(kKeepMarksMemberExt))),
                     std::move(marks), now);
    ok = ok && zip.SetComment(WriteArchiveComment(project.tpEmulator));
    if (ok) {
      const std::optional<std::string> bytes = zip.Finish();
      written = bytes && WriteFileAtomically(ToFileSystemPath(path), *bytes);
    }
  } catch (const std::exception&) {
    written = false;
  }
  if (!written)
    ReportMessage(mkError, u"", -1, false, FormatMessageText(msg::SaveFileError, {path}));
  return written;
}

}  // namespace trelvan
