/*
 * Loads the selected language at start-up and reports bad support files. loadAtStartup runs the
 * steps in order: readHeader fills LanguageNames and Combo5, readStatus picks and range-checks the
 * saved index, then readLanguageFile and langyukle load captions and messages, falling back to the
 * shipped Turkish file. Tool messages, tool captions and fault texts follow. Every step reports
 * through fileProblem, which during start-up keeps only the first sentence for one box at the end.
 */
#include "lang/language.h"

#include <algorithm>

#include "common/codepage.h"
#include "common/text_file.h"
#include "lang/fonts.h"
#include "lang/language_files.h"
#include "lang/messages.h"
#include "lang/slot_table.h"
#include "lang/tool_captions.h"

namespace lang {

namespace {

// Unreadable reads as missing; otherwise the sentence gives the count actually read, e.g. 200 of
// 236 texts.
std::string itemsProblem(const std::filesystem::path& file, const ItemsRead& read, int count,
                         const std::string& what) {
  const std::string expected = std::to_string(count) + " " + what;
  if (read.status == ItemsRead::Status::Unreadable)
    return fileProblemText(file, "is missing or cannot be read", expected);
  return fileProblemText(file, "holds only " + std::to_string(read.items.size()) + " items",
                         expected);
}

}  // namespace

Language::Language(Services services) : s_(services) {}

void Language::loadAtStartup() {
  // Set first so every problem found below is held back instead of shown mid-load.
  starting_ = true;
  pendingProblem_.clear();
  readHeader();
  bool loaded = false;
  if (readStatus()) {
    LanguageState& st = s_.state;
    // In range: readStatus returns true only after checking the index against the list size.
    st.LanguageName = st.LanguageNames[st.LanguageIndex];
    if (std::optional<std::vector<std::string>> items = readLanguageFile()) {
      // Fonts only with the texts they are for: design captions stay in theirs.
      if (std::optional<form::Font> font = languageFont(st.LanguageIndex))
        multilangu(s_.forms, *font);
      // Both paths give langyukle a Complete read of kLanguageFileItems items, which it indexes
      // without checks.
      langyukle(*items);
      loaded = true;
    }
  }
  if (!loaded) {
    // The Turkish texts fit the design fonts, so no message is left empty.
    const ItemsRead shipped = shippedItems(kShippedLanguageFile, kLanguageFileItems);
    // If the shipped file is incomplete too, langyukle is skipped and the controls keep their
    // design captions.
    if (shipped.status == ItemsRead::Status::Complete) langyukle(shipped.items);
  }
  loadToolMessages();
  applyToolCaptions(s_.forms, s_.state);
  arzyukle();
  // Cleared before the warning so a later problem, e.g. from storeSelection, shows at once.
  starting_ = false;
  if (!pendingProblem_.empty()) warn(pendingProblem_);
}

void Language::readHeader() {
  const std::filesystem::path file = systemFile(kHeaderFile);
  FieldReader in(file);
  const std::string expected =
      "up to " + std::to_string(LanguageState::kMaxLanguages) + " language names followed by EOF";
  if (!in.ok()) {
    fileProblem(fileProblemText(file, "is missing or cannot be read", expected));
    return;
  }
  const LanguageList list =
      readLanguageList(in, LanguageState::kMaxLanguages, [this] { s_.loop.doEvents(); });
  s_.state.LanguageNames = list.names;
  // Added in list order, so a name's position is both its LanguageIndex and its charset index.
  for (std::size_t i = 0; i < list.names.size(); ++i) {
    // Each name in its own letters: the list holds several scripts at once.
    s_.forms.form1.Combo5.addItem(ownName(list.names[i]), languageCharset(static_cast<int>(i)));
  }
  // The names read before the problem stay listed; only a warning is queued.
  if (list.end == LanguageList::End::FileEnd)
    fileProblem(fileProblemText(file, "ends without EOF", expected));
  else if (list.end == LanguageList::End::TooMany)
    fileProblem(fileProblemText(
        file, "lists more than " + std::to_string(LanguageState::kMaxLanguages) + " languages",
        expected));
}

bool Language::readStatus() {
  const std::filesystem::path file = systemFile(kStatusFile);
  const std::string expected = "the number of a language listed in header.lng";
  const ItemsRead read = readItems(file, 1);
  if (read.status == ItemsRead::Status::Unreadable) {
    fileProblem(fileProblemText(file, "is missing or cannot be read", expected));
    return false;
  }
  const std::optional<std::uint8_t> index =
      read.items.empty() ? std::nullopt : parseLanguageIndex(read.items[0]);
  if (!index) {
    // A few bytes are enough to recognise what the file holds instead.
    fileProblem(fileProblemText(
        file, read.items.empty() ? "is empty" : "holds \"" + read.items[0].substr(0, 16) + "\"",
        expected));
    return false;
  }
  s_.state.LanguageIndex = *index;
  // e.g. a saved 5 with four names listed is refused.
  if (*index >= s_.state.LanguageNames.size()) {
    fileProblem(fileProblemText(file, "selects language " + std::to_string(*index), expected));
    return false;
  }
  // Raises the Combo5 click, which writes the choice back to "status.lng".
  s_.forms.form1.Combo5.setListIndex(*index);
  return true;
}

std::optional<std::vector<std::string>> Language::readLanguageFile() {
  // The name becomes part of a path, so separators or ".." are refused before any path is built.
  if (!isPlainLanguageName(s_.state.LanguageName)) {
    fileProblem(fileProblemText(systemFile(kHeaderFile),
                                "names the selected language with a path or control characters",
                                "a plain language name that names a file in its folder"));
    return std::nullopt;
  }
  const std::filesystem::path file = systemFile(s_.state.LanguageName + ".lng");
  // Extra items past 236 still count as Complete; they are the tool's own messages.
  ItemsRead read = readItems(file, kLanguageFileItems);
  if (read.status != ItemsRead::Status::Complete) {
    fileProblem(itemsProblem(file, read, kLanguageFileItems, "texts"));
    return std::nullopt;
  }
  return std::move(read.items);
}

void Language::langyukle(const std::vector<std::string>& items) {
  LanguageState& st = s_.state;
  const SlotTable slots = languageSlots(s_.forms, st);
  // Slot n takes item n-1: slot 1 is items[0], slot 164 is items[163].
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    const std::string& text = items[slot - 1];
    const SlotUse& use = slots[slot];
    for (form::Control* c : use.captions) c->setText(text);
    if (use.list) use.list->addItem(text);
    if (use.kept) *use.kept = text;
  }
  // Message n is item 164 + n, so message 71 is item 235, the last one read.
  for (int n = 0; n < LanguageState::kMessageCount; ++n) {
    st.MessageTable[n] = items[kSlotCount + n];
    s_.loop.doEvents();
  }
  for (int i = 0; i < 4; ++i) s_.forms.form1.Command64[i].setText(st.MessageTable[20]);
}

void Language::arzyukle() {
  // Indexes 0 and 2 have their own fault files; any other index reads the English one.
  const std::filesystem::path file = systemFile(faultFileName(s_.state.LanguageIndex));
  ItemsRead read = readItems(file, LanguageState::kFaultCount);
  if (read.status != ItemsRead::Status::Complete) {
    fileProblem(itemsProblem(file, read, LanguageState::kFaultCount, "fault texts"));
    // The same file name is read from the shipped folder; if that fails too, FaultTexts keep what
    // they held.
    read = shippedItems(file.filename().string(), LanguageState::kFaultCount);
    if (read.status != ItemsRead::Status::Complete) return;
  }
  std::copy(read.items.begin(), read.items.end(), s_.state.FaultTexts.begin());
}

void Language::loadToolMessages() {
  LanguageState& st = s_.state;
  constexpr int kCount = LanguageState::kToolMessageCount;
  std::vector<std::filesystem::path> sources;
  // Source order is priority: the user's file, the shipped copy of that language, then shipped
  // Turkish.
  if (isPlainLanguageName(st.LanguageName)) {
    sources.push_back(systemFile(st.LanguageName + ".lng"));
    if (!s_.files.shippedFilesDir.empty())
      sources.push_back(s_.files.shippedFilesDir / (st.LanguageName + ".lng"));
  }
  if (!s_.files.shippedFilesDir.empty())
    sources.push_back(s_.files.shippedFilesDir / kShippedLanguageFile);
  for (std::string& message : st.ToolMessages) message.clear();
  // A later source is read only for the messages the earlier ones lack.
  for (const std::filesystem::path& source : sources) {
    // Stops once every message has a text, so later files are not opened.
    if (std::none_of(st.ToolMessages.begin(), st.ToolMessages.end(),
                     [](const std::string& m) { return m.empty(); }))
      break;
    // Skips the 236 design items and takes items 236 to 663; a file without them gives none.
    const std::vector<std::string> items = readItemsAfter(source, kLanguageFileItems, kCount);
    // Only empty entries are filled, so the earlier source wins and an empty text leaves the entry
    // for the next source.
    for (std::size_t n = 0; n < items.size(); ++n)
      if (st.ToolMessages[n].empty()) st.ToolMessages[n] = items[n];
  }
}

std::string Language::ownName(const std::string& name) const {
  if (!isPlainLanguageName(name)) return name;
  const std::string file = name + ".lng";
  // Entry 407 is tool message 335: 236 + 407 - 72 = 571 items are skipped and the next is read.
  constexpr int kAt = kLanguageFileItems + msg::kLanguageOwnName - LanguageState::kMessageCount;
  for (const std::filesystem::path& source :
       {systemFile(file), s_.files.shippedFilesDir.empty() ? std::filesystem::path{}
                                                           : s_.files.shippedFilesDir / file}) {
    if (source.empty()) continue;
    const std::vector<std::string> item = readItemsAfter(source, kAt, 1);
    if (!item.empty() && !item[0].empty()) return item[0];
  }
  return name;
}

ItemsRead Language::shippedItems(const std::string& name, int count) const {
  // A default ItemsRead is Unreadable with no items, so an unset folder counts as a missing file.
  if (s_.files.shippedFilesDir.empty()) return {};
  return readItems(s_.files.shippedFilesDir / name, count);
}

std::filesystem::path Language::systemFile(const std::string& name) const {
  return s_.files.systemFilesDir / name;
}

// During start-up, problems after the first are dropped without a message.
void Language::fileProblem(const std::string& sentence) {
  if (!starting_)
    warn(sentence);
  else if (pendingProblem_.empty())
    pendingProblem_ = sentence;
}

void Language::warn(const std::string& sentence) {
  s_.dialogs.messageBox({sentence, " TAVREN ", platform::MessageButtons::Ok,
                         platform::MessageIcon::Warning, kCharsetTurkish});
}

}  // namespace lang
