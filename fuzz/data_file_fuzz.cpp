// The data file of a project archive, with a table and a group text member it can name and a
// source ROM beside it.
#include <map>

#include "fuzz_support.h"
#include "project/data_file_reader.h"

namespace {

using namespace trelvan;

// Serves two members from memory, so the outcome depends on the input and not on an archive. Any
// other name is Missing and leaves bytes untouched.
class FixedMembers final : public TMemberSource {
 public:
  TMemberStatus ReadMember(const std::u16string& name, std::string& bytes) override {
    static const std::map<std::u16string, std::string> members = {
        {u"Main.tbl", "48=H\r\n49=I\r\n4B=K\r\n4F=O\r\nends\r\nFF\r\n"},
        {u"Text.txt", "\xEF\xBB\xBFHallo\r\n{END}\r\n\r\nJa\r\n{END}\r\n\r\n"}};
    const auto it = members.find(name);
    if (it == members.end()) return TMemberStatus::Missing;
    bytes = it->second;
    return TMemberStatus::Found;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    fuzz::QuietSinks();
    fuzz::LoadStandardPlugins();
    // Written once per process, as it does not depend on the input.
    fuzz::WriteScratchFile("game.rom", fuzz::SmallRom());
    return true;
  }();
  (void)ready;
  FixedMembers members;
  TProject project;
  // The project sits in the scratch folder, beside game.rom.
  project.tpDirectory = fuzz::WidePath(fuzz::ScratchFolder()) + u"/";
  project.tpFileName = u"p.tpx";
  TDataFileReadOptions options;
  // The parity of the size picks the hooks, so no input byte is spent on the choice and the reader
  // gets the data whole.
  options.hooks = size % 2 == 0 ? ConsoleLoadHooks() : MessageListLoadHooks();
  ReadDataFile(project, std::string_view(reinterpret_cast<const char*>(data), size), members,
               options);
  return 0;
}
