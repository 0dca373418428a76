/*
 * Pins down how language files are read. FieldReader splits text into items at commas and line
 * ends, with quoting; readItems tells whether a file gave the count asked for; parseLanguageIndex
 * and faultFileName turn the stored index into a number and into a fault file name. Any change to
 * FieldReader must keep the rule table below.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/text_file.h"
#include "lang/language_files.h"
#include "lang_fixture.h"

namespace {

// Drains the reader until next reports the end with an empty optional.
std::vector<std::string> allItems(const std::string& text) {
  FieldReader in = FieldReader::fromText(text);
  std::vector<std::string> items;
  while (std::optional<std::string> item = in.next()) items.push_back(*item);
  return items;
}

struct FieldCase {
  const char* what;
  std::string text;
  std::vector<std::string> items;
};

}  // namespace

TEST(LangFieldRule, ItemsEndAtCommaOrLineEnd) {
  // Leading blanks are dropped unless quoted, trailing blanks stay on unquoted items, and bytes
  // above 127 pass through unchanged.
  const FieldCase cases[] = {
      {"one item per line", "PROGRAMLAMA\r\nAYARLAR\r\n", {"PROGRAMLAMA", "AYARLAR"}},
      {"a comma ends an item", "a,b\r\n", {"a", "b"}},
      {"leading blanks skipped", "   lead\r\n", {"lead"}},
      {"blanks after a comma skipped", "a,  b\r\n", {"a", "b"}},
      {"trailing blanks of an unquoted item kept", "ab  \r\n", {"ab  "}},
      {"quotes keep commas and leading blanks", "\"  NEXT, >\"\r\n", {"  NEXT, >"}},
      {"an empty line is an empty item", "a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"empty quoted item", "\"\"\r\nx\r\n", {"", "x"}},
      {"a comma before the line end leaves an empty item", "a,\r\nb\r\n", {"a", "", "b"}},
      {"text after a closing quote dropped", "\"q\"tail,next\r\n", {"q", "next"}},
      {"last line without line end", "a\r\nEOF", {"a", "EOF"}},
      {"LF alone ends a line", "a\nb\n", {"a", "b"}},
      {"unclosed quote runs to the end", "\"open, still", {"open, still"}},
      {"8-bit bytes untouched", "\xC0\xDD\xFE\r\n", {"\xC0\xDD\xFE"}},
      {"no items in an empty file", "", {}},
  };
  for (const FieldCase& c : cases) EXPECT_EQ(allItems(c.text), c.items) << c.what;
}

TEST(LangFieldRule, ReadingPastTheEndIsSeenByTheCaller) {
  FieldReader in = FieldReader::fromText("only\r\n");
  EXPECT_EQ(in.next(), "only");
  EXPECT_EQ(in.next(), std::nullopt);
  // itemsRead counts only the items returned, not the failed read past the end.
  EXPECT_EQ(in.itemsRead(), 1);
}

TEST_F(LangFixture, ReadItemsTellsCompleteShortAndUnreadable) {
  writeSystemFile("three.txt", "a\r\n\"b,c\"\r\n\r\n");
  const auto file = files.systemFilesDir / "three.txt";

  // The three items are "a", the quoted "b,c", and the empty third line.
  const lang::ItemsRead complete = lang::readItems(file, 3);
  EXPECT_EQ(complete.status, lang::ItemsRead::Status::Complete);
  EXPECT_EQ(complete.items, (std::vector<std::string>{"a", "b,c", ""}));

  // Asking for more items than the file has gives Short, along with the items that were there.
  const lang::ItemsRead shortRead = lang::readItems(file, 4);
  EXPECT_EQ(shortRead.status, lang::ItemsRead::Status::Short);
  EXPECT_EQ(shortRead.items.size(), 3u);

  EXPECT_EQ(lang::readItems(files.systemFilesDir / "absent.txt", 1).status,
            lang::ItemsRead::Status::Unreadable);
}

TEST(LangFieldRule, SavedIndexIsAWholeNumberUpTo255) {
  // Blanks around the digits are allowed; a sign, a decimal point, empty text and anything above
  // 255 are rejected.
  const std::pair<std::string, std::optional<int>> cases[] = {
      {"0", 0},
      {"4", 4},
      {" 3 ", 3},
      {"255", 255},
      {"256", std::nullopt},
      {"", std::nullopt},
      {"-1", std::nullopt},
      {"1.0", std::nullopt},
      {"abc", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    const std::optional<std::uint8_t> index = lang::parseLanguageIndex(text);
    EXPECT_EQ(index ? std::optional<int>(*index) : std::nullopt, expected) << text;
  }
}

TEST(LangFieldRule, FaultFileFollowsTheLanguageOrder) {
  // Indexes 0, 1 and 2 have their own fault files; each other index shown falls back to the
  // English one.
  const std::pair<int, const char*> cases[] = {{0, "arizatr.mil"}, {1, "arizaen.mil"},
                                               {2, "arizaal.mil"}, {3, "arizaen.mil"},
                                               {4, "arizaen.mil"}, {7, "arizaen.mil"}};
  for (const auto& [index, file] : cases) EXPECT_EQ(lang::faultFileName(index), file) << index;
}
