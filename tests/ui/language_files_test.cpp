// The shipped language files against the keys the program uses. Keys are collected from the
// command table, the message table, the message boxes and every `u"Key", u"English"` pair of
// the window's source, so a dialog added later is caught as soon as it links a text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "loc/language_list.h"
#include "loc/message_table.h"
#include "support/utf.h"
#include "ui/main_window/command_table.h"
#include "ui/support/message_box.h"

namespace trelvan::ui::test {
namespace {

namespace fs = std::filesystem;

// key -> English text; empty English where the source does not give it as a literal.
using TKeys = std::map<std::u16string, std::u16string>;

size_t SkipBlanks(const std::string& text, size_t at) {
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  return at;
}

// The UTF-16 literal starting at `at` (on its u"), unescaped; `at` moves past it.
std::optional<std::u16string> Literal(const std::string& text, size_t& at) {
  if (text.compare(at, 2, "u\"") != 0) return std::nullopt;
  std::string bytes;
  size_t i = at + 2;
  for (; i < text.size() && text[i] != '"'; ++i) {
    if (text[i] != '\\') {
      bytes += text[i];
      continue;
    }
    const char next = text[++i];
    if (next == 'n')
      bytes += '\n';
    else if (next == 'r')
      bytes += '\r';
    else if (next == 'u') {
      bytes += ToUtf8(
          std::u16string(1, static_cast<char16_t>(std::stoi(text.substr(i + 1, 4), nullptr, 16))));
      i += 4;
    } else
      bytes += next;
  }
  at = i + 1;
  return FromUtf8(bytes);
}

// Every `u"Key", u"English" u"more"` of `text`, starting the search at each position `starts`
// gives (all literals when empty).
void CollectPairs(const std::string& text, const std::string& after, TKeys& keys) {
  for (size_t at = text.find(after + "u\""); at != std::string::npos;
       at = text.find(after + "u\"", at + 1)) {
    size_t i = at + after.size();
    const std::optional<std::u16string> key = Literal(text, i);
    if (!key || key->empty() || !std::isalpha(static_cast<unsigned char>((*key)[0]))) continue;
    i = SkipBlanks(text, i);
    if (i >= text.size() || text[i] != ',') continue;
    i = SkipBlanks(text, i + 1);
    std::u16string english;
    bool found = false;
    while (const auto part = Literal(text, i)) {
      english += *part;
      found = true;
      i = SkipBlanks(text, i);
    }
    if (found) keys.try_emplace(*key, english);
  }
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

TKeys KeysOfTheProgram() {
  TKeys keys;
  for (const TCommandInfo& info : CommandTable()) {
    keys.try_emplace(CaptionKey(info), FromUtf8(info.caption));
    if (*info.hint) keys.try_emplace(HintKey(info), FromUtf8(info.hint));
  }
  for (int32_t i = 0; i < msg::MessageCount; ++i)
    keys.try_emplace(std::u16string(MessageKey(i)), std::u16string(MessageDefault(i)));
  for (std::u16string_view key : MessageBoxLanguageKeys()) keys.try_emplace(std::u16string(key));
  const fs::path source = TRELVAN_SOURCE_DIR;
  for (const auto& entry : fs::recursive_directory_iterator(source)) {
    const fs::path& file = entry.path();
    if (file.extension() != ".cpp" && file.extension() != ".h") continue;
    const std::string text = ReadAll(file);
    const fs::path folder = file.lexically_relative(source).begin()->string();
    // The window and the localization link texts by pairs; the rest of the core names them in
    // LanguageText and FormatLanguageText calls.
    if (folder == "ui" || folder == "loc") CollectPairs(text, "", keys);
    CollectPairs(text, "LanguageText(", keys);
  }
  return keys;
}

std::unique_ptr<TLanguageListItem> LoadLanguage(const char* file, const char16_t* name) {
  auto language =
      std::make_unique<TLanguageListItem>(name, fs::path(TRELVAN_LANG_SOURCE_DIR) / file);
  EXPECT_EQ(language->LoadFromFile(), TLanguageLoad::Loaded) << file;
  return language;
}

std::u16string WithLineFeeds(std::u16string text) {
  for (size_t at = text.find(u"\r\n"); at != std::u16string::npos; at = text.find(u"\r\n", at))
    text.erase(at, 1);
  return text;
}

// What the formatter and the file dialogs read from a text: its specifiers and "|" marks.
std::string Placeholders(const std::u16string& text) {
  static const std::regex kSpecifier(R"(%[-0-9.:*]*[a-zA-Z%]|\|)");
  const std::string utf8 = ToUtf8(text);
  std::string result;
  for (auto it = std::sregex_iterator(utf8.begin(), utf8.end(), kSpecifier);
       it != std::sregex_iterator(); ++it)
    result += it->str() + ' ';
  return result;
}

TEST(LanguageFiles, EveryKeyOfTheProgramIsInEveryShippedLanguage) {
  const TKeys keys = KeysOfTheProgram();
  ASSERT_GT(keys.size(), 200u) << "the key collection found too little to be trusted";
  for (const auto& [file, name] :
       {std::pair{"English.lng", u"English"}, {"Russian.lng", u"Russian"}}) {
    const auto language = LoadLanguage(file, name);
    for (const auto& [key, english] : keys)
      EXPECT_NE(language->FindValueItem(key), nullptr) << file << " lacks " << ToUtf8(key);
  }
}

TEST(LanguageFiles, EnglishFileRepeatsTheProgramsOwnTexts) {
  const auto english = LoadLanguage("English.lng", u"English");
  for (const auto& [key, text] : KeysOfTheProgram()) {
    const TLanguageString* item = english->FindValueItem(key);
    if (!item || text.empty()) continue;
    // Values are trimmed as INI values are, so "Line number " loses its blank.
    std::u16string expected = WithLineFeeds(text);
    while (!expected.empty() && expected.back() == u' ') expected.pop_back();
    EXPECT_EQ(WithLineFeeds(item->FValue), expected) << ToUtf8(key);
  }
}

TEST(LanguageFiles, RussianHasTheSameKeysAndKeepsEverySpecifierInOrder) {
  const auto english = LoadLanguage("English.lng", u"English");
  const auto russian = LoadLanguage("Russian.lng", u"Russian");
  // Besides, Russian describes the standard plug-ins, which describe themselves in English.
  int pluginTexts = 0;
  for (int32_t i = 0; i < russian->Count(); ++i)
    if (russian->GetStringItem(i)->FName.ends_with(u".tpl")) ++pluginTexts;
  EXPECT_EQ(english->Count(), russian->Count() - pluginTexts);
  int translated = 0;
  for (int32_t i = 0; i < english->Count(); ++i) {
    const TLanguageString& source = *english->GetStringItem(i);
    const TLanguageString* target = russian->FindValueItem(source.FName);
    ASSERT_NE(target, nullptr) << ToUtf8(source.FName);
    EXPECT_EQ(Placeholders(target->FValue), Placeholders(source.FValue)) << ToUtf8(source.FName);
    EXPECT_FALSE(target->FValue.empty()) << ToUtf8(source.FName);
    if (target->FValue != source.FValue) ++translated;
  }
  // Only a few texts (TBL, BIG_ENDIAN) are the same in both languages.
  EXPECT_GT(translated, english->Count() - 5);
}

}  // namespace
}  // namespace trelvan::ui::test
