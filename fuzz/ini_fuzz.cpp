// The stream INI reader: loaded, queried section by section, saved and loaded again.
#include <cstdlib>

#include "fuzz_support.h"
#include "support/stream_ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace trelvan;
  static const bool ready = [] {
    fuzz::QuietSinks();
    fuzz::LoadStandardPlugins();
    return true;
  }();
  (void)ready;
  fuzz::Input input(data, size);
  TStreamIniFile ini;
  ini.SetCaseSensitive(input.Byte() & 1);
  ini.LoadFromBytes(input.Rest());
  for (const std::u16string& section : ini.ReadSections()) {
    for (const std::u16string& key : ini.ReadSection(section)) {
      ini.ReadInteger(section, key, 0);
      ini.ReadBool(section, key, false);
      ParseIniInteger(ini.ReadString(section, key, u""), true);
    }
    ini.ReadSectionValues(section);
  }
  // What we write, we must read back the same; a lone surrogate has no UTF-8 form, though.
  for (const std::u16string& line : ini.GetStrings())
    for (size_t i = 0; i < line.size(); ++i) {
      const bool high = line[i] >= 0xD800 && line[i] <= 0xDBFF;
      const bool low = line[i] >= 0xDC00 && line[i] <= 0xDFFF;
      if (low || (high && (i + 1 == line.size() || line[i + 1] < 0xDC00 || line[i + 1] > 0xDFFF)))
        return 0;
      if (high) ++i;
    }
  TStreamIniFile again;
  again.SetCaseSensitive(ini.CaseSensitive());
  again.LoadFromBytes(ini.SaveToBytes());
  if (again.GetStrings() != ini.GetStrings()) std::abort();
  return 0;
}
