/*
 * Checks the numbered message texts, their English defaults and the way an installed language
 * replaces them. A message index leads to a key, the key is offered to the current lookup, and the
 * English text answers when that gives nothing. Formatting adds a second fallback: a translation
 * that does not suit its values gives way to English and is reported as a warning. The lookup is
 * shared by the whole program, so the tests install it through a scoped object that restores the
 * former one.
 */
#include "loc/message_table.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "common/recording_sinks.h"
#include "support/format.h"

namespace trelvan {
namespace {

// Installs a language for one test and puts the previous lookup back afterwards.
class ScopedLanguage final {
 public:
  // The installed function captures this object's address, so the object must stay where it is
  // until its destructor has taken the function out again.
  explicit ScopedLanguage(
      std::initializer_list<std::pair<const std::u16string, std::u16string>> texts)
      : texts_(texts), previous_(SetLanguageLookup([this](std::u16string_view key) {
          auto found = texts_.find(std::u16string(key));
          return found == texts_.end() ? std::nullopt
                                       : std::optional<std::u16string>(found->second);
        })) {}
  // Restoring the saved lookup lets these objects nest, provided the inner one goes first, as
  // block scope ensures.
  ~ScopedLanguage() { SetLanguageLookup(std::move(previous_)); }

 private:
  // Declared before previous_ because members are initialised in declaration order: the texts are
  // ready before the lookup that reads them is installed.
  std::map<std::u16string, std::u16string> texts_;
  TLanguageLookup previous_;
};

TEST(MessageTable, EnglishDefaultsWithoutALanguage) {
  struct Case {
    int32_t index;
    std::u16string_view key;
    std::u16string_view text;
  };
  const Case cases[] = {
      {msg::GeneratedDictDialogCol1, u"GeneratedDictDialogCol1", u"Word"},
      {msg::ValueIsOutOfBounds, u"ValueIsOutOfBounds", u"Value must be between %d and %d."},
      {msg::FileNotFoundLoadConfirm, u"FileNotFoundLoadConfirm",
       u"File '%s' not found.\r\nDo you want to load another one?"},
      {msg::NotEnoughSpaceFor, u"NotEnoughSpaceFor", u"[%s]: Not enough space for %d ($%x) %s."},
      {msg::BytesCount3, u"BytesCount3", u"bytes"},
      {msg::InvalidDecimalValue2, u"InvalidDecimalValue2", u"'%s' is invalid decimal value."},
      {msg::InvalidDecimalValue2B, u"InvalidDecimalValue2", u"'%s' is invalid decimal value."},
      {msg::AnyFilesFilter, u"AnyFilesFilter", u"Any files (*.*)|*.*"},
      {msg::LineIndex, u"LineIndex", u"Line number "},
  };
  // The plain numbers pin the layout of the table. Inserting or removing an entry shifts the later
  // ones, and indices written as literals, such as 18 and 49 below, would then mean other
  // messages.
  ASSERT_EQ(msg::MessageCount, 78);
  EXPECT_EQ(msg::LineIndex, 77);
  EXPECT_EQ(msg::InvalidDecimalValue2B, 49);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(MessageKey(c.index), c.key);
    EXPECT_EQ(GetMessageText(c.index), c.text);
  }
}

TEST(MessageTable, KeysAreUniqueExceptTheRepeatedDecimalEntry) {
  std::set<std::u16string_view> keys;
  for (int32_t i = 0; i < msg::MessageCount; ++i) {
    EXPECT_FALSE(MessageKey(i).empty()) << i;
    EXPECT_FALSE(GetMessageText(i).empty()) << i;
    // This entry shares its key with InvalidDecimalValue2, so inserting it would report a
    // duplicate. Its texts are still checked above.
    if (i != msg::InvalidDecimalValue2B) {
      EXPECT_TRUE(keys.insert(MessageKey(i)).second) << i;
    }
  }
}

TEST(MessageTable, IndexOutsideTheTableGivesEmptyText) {
  // Covers the neighbours just outside the table, -1 and 78, and the extreme values. Each gives an
  // empty text, not the English of some nearby entry.
  for (int32_t index : {int32_t{-1}, int32_t{msg::MessageCount}, INT32_MAX, INT32_MIN}) {
    EXPECT_EQ(GetMessageText(index), u"") << index;
    EXPECT_EQ(MessageKey(index), u"") << index;
  }
}

TEST(MessageTable, LanguageTextsReplaceOnlyTheKeysTheyDefine) {
  ScopedLanguage language({{u"NotEnoughSpaceFor", u"[%s]: Kein Platz f\u00FCr %d ($%x) %s."}});
  // The unit comes from its own message, which this language lacks, so "bytes" stays English
  // inside the German sentence. 300 is $12C, as 256 + 2 * 16 + 12.
  const std::u16string sentence = FormatW(GetMessageText(msg::NotEnoughSpaceFor),
                                          {u"Main", 300, 300, GetMessageText(msg::BytesCount2)});
  EXPECT_EQ(sentence, u"[Main]: Kein Platz f\u00FCr 300 ($12C) bytes.");
}

TEST(MessageTable, RepeatedKeyGivesTheSameTextInEveryLanguage) {
  EXPECT_EQ(GetMessageText(msg::InvalidDecimalValue2), GetMessageText(msg::InvalidDecimalValue2B));
  ScopedLanguage language({{u"InvalidDecimalValue2", u"'%s' ist keine Dezimalzahl."}});
  EXPECT_EQ(GetMessageText(18), u"'%s' ist keine Dezimalzahl.");
  EXPECT_EQ(GetMessageText(49), u"'%s' ist keine Dezimalzahl.");
}

// Without a translation this call gives no value instead of an English default, so the caller must
// bring its own text. MsgDlgError shows that it answers for keys of the table too.
TEST(MessageTable, LookupLanguageTextAsksTheLanguageForKeysOutsideTheTable) {
  EXPECT_EQ(LookupLanguageText(u"ButtonYes"), std::nullopt);
  {
    ScopedLanguage language({{u"ButtonYes", u"&Ja"}, {u"MsgDlgError", u"Fehler"}});
    EXPECT_EQ(LookupLanguageText(u"ButtonYes"), u"&Ja");
    EXPECT_EQ(LookupLanguageText(u"MsgDlgError"), u"Fehler");
    EXPECT_EQ(LookupLanguageText(u"ButtonNo"), std::nullopt);
  }
  EXPECT_EQ(LookupLanguageText(u"ButtonYes"), std::nullopt);
}

TEST(MessageTable, RemovingTheLanguageBringsBackEnglish) {
  {
    ScopedLanguage language({{u"MsgDlgError", u"Fehler"}});
    EXPECT_EQ(GetMessageText(msg::MsgDlgError), u"Fehler");
  }
  EXPECT_EQ(GetMessageText(msg::MsgDlgError), u"Error");
}

TEST(MessageTable, ATranslationThatDoesNotFitItsValuesFallsBackToEnglishAndIsReportedOnce) {
  struct Case {
    const char* label;
    const char16_t* translation;
  };
  // Each would raise in FormatW with the values the program passes.
  const Case cases[] = {
      {"number for a name",
       u"[%d]: \u041D\u0435\u0442 \u043C\u0435\u0441\u0442\u0430 %d ($%x) %s."},
      {"one value too many asked", u"[%s]: %d %d %x %s %s"},
      {"not a specifier", u"[%s]: %q"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Created before the language and inside the loop, so the count of messages starts at zero for
    // each row.
    test::RecordingSinks sinks;
    ScopedLanguage language({{u"NotEnoughSpaceFor", c.translation}});
    // The second round must give the same English sentence without adding a second warning.
    for (int round = 0; round < 2; ++round) {
      EXPECT_EQ(FormatMessageText(msg::NotEnoughSpaceFor, {u"Main", 3, 3, u"bytes"}),
                u"[Main]: Not enough space for 3 ($3) bytes.");
    }
    ASSERT_EQ(sinks.messages.size(), 1u);
    EXPECT_EQ(sinks.messages[0].kind, mkWarning);
    EXPECT_NE(sinks.messages[0].text.find(u"'NotEnoughSpaceFor'"), std::u16string::npos);
  }
}

TEST(MessageTable, ANewLanguageReportsItsOwnBadTextsAgain) {
  test::RecordingSinks sinks;
  // Both passes install the same bad text. Two formattings in each give four fallbacks but two
  // warnings, so what was already reported is forgotten when a language is installed, even one
  // with equal texts.
  for (int language = 0; language < 2; ++language) {
    ScopedLanguage installed({{u"ConvertedTextSize", u"\u0420\u0430\u0437\u043C\u0435\u0440: %s"}});
    EXPECT_EQ(FormatMessageText(msg::ConvertedTextSize, {12}), u"Size: 12");
    EXPECT_EQ(FormatMessageText(msg::ConvertedTextSize, {13}), u"Size: 13");
  }
  EXPECT_EQ(sinks.messages.size(), 2u);
}

TEST(MessageTable, AFittingTranslationIsFormattedWithoutAReport) {
  test::RecordingSinks sinks;
  ScopedLanguage language({{u"ConvertedTextSize", u"\u0420\u0430\u0437\u043C\u0435\u0440: %d"},
                           {u"LanguageTextMismatch", u"broken %d"}});
  EXPECT_EQ(FormatMessageText(msg::ConvertedTextSize, {12}),
            u"\u0420\u0430\u0437\u043C\u0435\u0440: 12");
  // The broken LanguageTextMismatch is installed already, yet it goes unreported as long as no
  // mismatch calls for it.
  EXPECT_TRUE(sinks.messages.empty());
  // Even the report's own text may be broken: the English one stands in for it.
  EXPECT_EQ(FormatLanguageText(u"Custom", u"%s!", {u"x"}), u"x!");
  // Now the text and the report about it both fail to format. The warning must still come out and
  // name 'Custom', and reporting must not end in an endless chain of reports.
  ScopedLanguage broken({{u"Custom", u"%d!"}, {u"LanguageTextMismatch", u"broken %d"}});
  EXPECT_EQ(FormatLanguageText(u"Custom", u"%s!", {u"x"}), u"x!");
  ASSERT_FALSE(sinks.messages.empty());
  EXPECT_NE(sinks.messages.back().text.find(u"'Custom'"), std::u16string::npos);
}

}  // namespace
}  // namespace trelvan
