#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "common/codepage.h"
#include "support/sim_fixture.h"

// Helpers of the language tests: texts and files as the tests write them.
namespace lang_test {

inline std::string lines(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += item + "\r\n";
  return text;
}

// `count` lines "S1", "S2", ...: the item number tells where a text came
// from. `replaced` puts other lines in place of some of them.
inline std::string numberedFile(int count, const std::map<int, std::string>& replaced = {}) {
  std::vector<std::string> items;
  for (int n = 1; n <= count; ++n) {
    const auto it = replaced.find(n);
    items.push_back(it != replaced.end() ? it->second : "S" + std::to_string(n));
  }
  return lines(items);
}

inline void writeFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

}  // namespace lang_test

// The tool with language files written by the test into its system folder.
class LangFixture : public SimFixture {
 protected:
  LangFixture() : SimFixture(ECUTOOL_DATA_DIR) {}

  void writeSystemFile(const std::string& name, const std::string& bytes) {
    lang_test::writeFile(files.systemFilesDir / name, bytes);
  }

  std::string readSystemFile(const std::string& name) const {
    std::ifstream in(files.systemFilesDir / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Five languages named as shipped, the given one selected, each with a
  // numbered language file and all three fault files.
  void installNumberedLanguages(int selected) {
    writeSystemFile("header.lng",
                    lang_test::lines({"Turkish", "English", "German", "Russian", "Greek", "EOF"}));
    writeSystemFile("status.lng", std::to_string(selected) + "\r\n");
    for (const char* name : {"Turkish", "English", "German", "Russian", "Greek"})
      writeSystemFile(std::string(name) + ".lng", lang_test::numberedFile(236));
    for (const char* name : {"arizatr.mil", "arizaen.mil", "arizaal.mil"})
      writeSystemFile(name, lang_test::numberedFile(64));
  }

  void start() { tool.language.loadAtStartup(); }
  // The language list as the window draws it: each name in its own letters.
  std::vector<std::string> shownLanguages() const {
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < f1.Combo5.items().size(); ++i)
      shown.push_back(lang::toUtf8(f1.Combo5.items()[i], f1.Combo5.itemCharset(i)));
    return shown;
  }

  form::Form1& f1 = tool.forms.form1;
  form::Form2& f2 = tool.forms.form2;
  LanguageState& st = tool.lang;
};
