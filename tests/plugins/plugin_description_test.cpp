#include "plugins/plugin_description.h"

#include <gtest/gtest.h>

#include <map>

#include "loc/message_table.h"
#include "plugin_test_support.h"

namespace trelvan {
namespace {

using test::PluginFolderScope;

// A language with the given texts for the lifetime of the object.
class LanguageScope final {
 public:
  explicit LanguageScope(std::map<std::u16string, std::u16string, std::less<>> texts)
      : texts_(std::move(texts)), previous_(SetLanguageLookup([this](std::u16string_view key) {
          const auto found = texts_.find(key);
          return found == texts_.end() ? std::nullopt
                                       : std::optional<std::u16string>(found->second);
        })) {}
  ~LanguageScope() { SetLanguageLookup(std::move(previous_)); }

 private:
  std::map<std::u16string, std::u16string, std::less<>> texts_;
  TLanguageLookup previous_;
};

TEST(PluginDescriptionText, AUtf8MarkMeansUtf8AndEverythingElseIsAnsi) {
  struct Case {
    const char* label;
    std::string bytes;
    std::u16string expected;
  };
  const Case cases[] = {
      {"UTF-8 with mark", "\xEF\xBB\xBF\xD0\x9C\xD0\xB0\xD1\x80\xD0\xBA\xD0\xB5\xD1\x80",
       u"\u041C\u0430\u0440\u043A\u0435\u0440"},
      {"ANSI",
       "Gr\xFC\xDF"
       "e",
       u"Gr\u00FC\u00DFe"},
      // Without the mark UTF-8 bytes are ANSI text, as plug-ins have always been read.
      {"UTF-8 without mark", "\xC3\xA9", u"\u00C3\u00A9"},
      {"only the mark", "\xEF\xBB\xBF", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(DecodePluginDescription(c.bytes), c.expected);
  }
}

class PluginDescriptionTest : public ::testing::Test {
 protected:
  TDLL& Load(const std::u16string& name) {
    TDLL* dll = LoadPlugin(list_, name);
    EXPECT_NE(dll, nullptr);
    return *dll;
  }

  PluginFolderScope folder_{TRELVAN_PLUGIN_FIXTURE_DIR};
  TDLLs list_;
};

TEST_F(PluginDescriptionTest, OwnTextThenNoDescription) {
  EXPECT_EQ(PluginDescription(Load(u"probe_m0a.tpl")), u"probe");
  EXPECT_EQ(PluginDescription(Load(u"probe_m1_nodesc.tpl")), u"No description.");
  // Its Description gives a negative length, which counts as none.
  EXPECT_EQ(PluginDescription(Load(u"nonsense.tpl")), u"No description.");
}

TEST_F(PluginDescriptionTest, TheLanguageTextUnderTheFileNameComesFirst) {
  TDLL& probe = Load(u"probe_m0a.tpl");
  TDLL& silent = Load(u"probe_m1_nodesc.tpl");
  const LanguageScope language(
      {{u"probe_m0a.tpl", u"\u0417\u043E\u043D\u0434"},
       {u"PluginNoDescription",
        u"\u041D\u0435\u0442 \u043E\u043F\u0438\u0441\u0430\u043D\u0438\u044F."},
       {u"probe_m1_nodesc.tpl", u""}});
  EXPECT_EQ(PluginDescription(probe), u"\u0417\u043E\u043D\u0434");
  // An empty language text does not hide that there is nothing to say.
  EXPECT_EQ(PluginDescription(silent),
            u"\u041D\u0435\u0442 \u043E\u043F\u0438\u0441\u0430\u043D\u0438\u044F.");
}

}  // namespace
}  // namespace trelvan
