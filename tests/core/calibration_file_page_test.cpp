/*
 * Drives the calibration file page through its buttons against a simulated ECU and checks what
 * reaches the user folder, the tool's block and table, and the ECU. The FilePage fixture loads the
 * ECU with a setting that exercises each file rule and names each tool message "T" plus its
 * number, so tests can search for message ids. Its helpers type the four names, read files back
 * and snapshot the user folder. Saving writes the file and then the ECU, loading reads a file into
 * both, and factory defaults come from the system folder by ECU model, reaching the ECU only when
 * saved. Broken files and refused names must leave every state as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "config/injection_detection.h"
#include "config/restore_points.h"
#include "ecusim/firing_pattern.h"
#include "lang/messages.h"
#include "support/live_stream.h"

namespace fs = std::filesystem;

namespace {

// The calibration file page with the simulated ECU on COM1.
class FilePage : public LiveStream {
 protected:
  FilePage() {
    // Tool message n reads T followed by its overall number, kMessageCount + n, so a check such as
    // T184 finds the message and any detail appended after it.
    for (int n = 0; n < LanguageState::kToolMessageCount; ++n)
      tool.lang.ToolMessages[n] = "T" + std::to_string(LanguageState::kMessageCount + n);
    // A car whose setting shows every rule of the file.
    ecu.table[0] = 18000;  // a gain whose shown value would re-encode to 18006
    // Words 5 and 6 hold non-neutral lambda words, which a save keeps only when the block selects
    // the OEM sensor.
    ecu.table[5] = 17891;
    ecu.table[6] = 126;
    ecu.table[7] = 5;   // a stored fault
    ecu.table[12] = 9;  // cleared whenever the table is built
    ecu.table[22] = 3;
    ecu.table[23] = 5;
    ecu.table[40] = 77;
    ecu.table[41] = 7;
  }

  // The click runs through loop.run rather than being called directly.
  void click(form::Control& c) {
    loop.run([&] { c.click(); });
  }
  // Combo1, Combo2 and Combo10 are the three folder levels and Combo3 the file name, as the saved
  // path Renault/Clio/1.4 16V/x.clb shows.
  void names(const std::string& a, const std::string& b, const std::string& c,
             const std::string& file) {
    f.Combo1.setText(a);
    f.Combo2.setText(b);
    f.Combo10.setText(c);
    f.Combo3.setText(file);
  }
  // The page opened as the settings exit opens it, on the ECU's own setting.
  void openOnEcuSetting() {
    // The ECU's block and table become the tool's and the values are decoded from that table, so
    // the page opens with no ECU read.
    std::copy(ecu.config.begin(), ecu.config.end(), tool.configState.ConfigBlock.begin());
    std::copy(ecu.table.begin(), ecu.table.end(), tool.shared.DataTable.begin());
    tool.calibrationValues = data_table::decode(tool.shared.DataTable);
    tool.filesPage.openForSaving(restore::Reason::Save);
  }
  bool ecuWritten() const {
    // Looks for any config write in the ECU's whole command log, so one write anywhere in a test
    // counts.
    return std::count(ecu.commands().begin(), ecu.commands().end(), frames::kWriteConfig) > 0;
  }
  std::string lastMessage() const {
    return dialogs.messages.empty() ? "" : dialogs.messages.back().text;
  }

  fs::path user(const std::string& relative) const { return files.userFilesDir / relative; }
  static std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static std::vector<std::string> lines(const fs::path& p) {
    std::vector<std::string> out;
    const std::string text = readAll(p);
    // Splits on CRLF only; text after the last CRLF is not returned.
    for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
      out.push_back(text.substr(at, end - at));
    return out;
  }
  // Every file and folder under the user folder with its contents.
  // The fitter's folders and files; the restore points have their own tests.
  std::map<std::string, std::string> userTree() const {
    std::map<std::string, std::string> tree;
    for (auto it = fs::recursive_directory_iterator(files.userFilesDir);
         it != fs::recursive_directory_iterator(); ++it) {
      const fs::directory_entry& e = *it;
      // The restore folder is skipped along with everything below it, so the points each save
      // creates do not disturb counts or tree comparisons.
      if (e.path().filename() == restore::kFolderName) {
        it.disable_recursion_pending();
        continue;
      }
      tree[fs::relative(e.path(), files.userFilesDir).string()] =
          e.is_directory() ? "<folder>" : readAll(e.path());
    }
    return tree;
  }
  void writeFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  void shipDefaults() {
    // Copies the shipped default files into the system folder; without this a defaults click finds
    // no file.
    for (const char* name : {"defaultart4.mrt", "defaultart6.mrt", "defaultart8.mrt"})
      fs::copy_file(fs::path(ECUTOOL_DATA_DIR) / name, files.systemFilesDir / name);
  }

  form::Form1& f = tool.forms.form1;
};

// The ECU's setting above as a file, written out by hand: the table (fault
// words, version, word 12 and word 41 as 0, the lambda words neutral since no
// OEM sensor is selected), then the block's write image.
const std::vector<unsigned> kSavedEcuSetting{
    18000, 64536, 6000, 19661, 64536, 16384, 0, 0, 0, 0, 0, 6000, 0, 3000, 0, 19661, 4000, 64536,
    6553, 33018, 100, 65486, 3, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 77, 0,
    // FC 00 00, entry 0, 00, entries 1 to 3, entries 4 to 14 each with a 00
    252, 0, 0, 172, 0, 105, 196, 9, 0, 0, 0, 0, 4, 0, 152, 0, 176, 0, 200, 0, 224, 0, 50, 0, 10, 0,
    55, 0, 20, 0,
    // entries 15 to 80
    0, 0, 0, 0, 204, 33, 190, 35, 136, 19, 190, 35, 208, 7, 221, 17, 28, 62, 32, 78, 96, 234, 100,
    20, 208, 7, 48, 117, 184, 11, 10, 20, 150, 200, 0, 0, 2, 10, 12, 34, 56, 78, 0, 0, 30, 154, 100,
    0, 55, 20, 102, 20, 237, 20, 79, 18, 30, 0, 232, 3, 0, 0, 0, 0, 15, 4};

// Same layout as a saved file: one value per CRLF-ended line, including the last.
std::string fileText(const std::vector<unsigned>& values) {
  std::string text;
  for (unsigned v : values) text += std::to_string(v) + "\r\n";
  return text;
}

}  // namespace

TEST_F(FilePage, SavingTheEcuSettingIntoAnEmptyUserFolderWritesTheFileAndTheEcu) {
  // 42 table words plus the 96-value image.
  ASSERT_EQ(kSavedEcuSetting.size(), 138u);
  int handedOver = 0;
  tool.filesPage.savedAndWritten = [&] { ++handedOver; };
  // Command48 reads the ECU and opens the page for saving: SAVE (Command25) is enabled, LOAD
  // (Command26) is disabled, and the menu is hidden.
  f.Command48.setVisible(true);
  click(f.Command48);
  ASSERT_TRUE(f.Frame2.visible());
  EXPECT_TRUE(f.Command25.enabled());
  EXPECT_FALSE(f.Command26.enabled());
  EXPECT_FALSE(f.Picture6.visible());
  EXPECT_FALSE(f.Command1.visible());
  EXPECT_FALSE(f.Command48.visible());

  names("Renault", "Clio", "1.4 16V", "x");
  click(f.Command25);
  // The typed levels become folders, created as needed, and .clb is appended to the typed file
  // name.
  const fs::path file = user("Renault/Clio/1.4 16V/x.clb");
  ASSERT_TRUE(fs::is_regular_file(file));
  EXPECT_EQ(readAll(file), fileText(kSavedEcuSetting));
  const std::vector<std::string> saved = lines(file);
  ASSERT_EQ(saved.size(), 138u);
  EXPECT_EQ(saved[42], "252");
  EXPECT_EQ(saved[43], "0");
  EXPECT_EQ(saved[44], "0");
  EXPECT_EQ(saved[137], "4");        // the cylinder count
  // The file went out through a temporary that is now gone: only the three folders and the file
  // remain.
  EXPECT_EQ(userTree().size(), 4u);  // three folders and the file: no temporary left

  EXPECT_EQ(f.Label7.text(), "M39");
  EXPECT_FALSE(f.Command25.enabled());
  EXPECT_FALSE(f.Command26.enabled());
  // After success the status reads M39, both buttons go off, savedAndWritten runs once, and the
  // name is kept in CalFileName.
  EXPECT_EQ(handedOver, 1);
  EXPECT_EQ(tool.settings.ConfigLoaded, 0);
  EXPECT_EQ(tool.calibrationFiles.CalFileName, "x");
  // The ECU took what the file holds, its own fault word and version aside.
  EXPECT_EQ(ecu.table[0], 18000);
  EXPECT_EQ(ecu.table[5], 16384);
  EXPECT_EQ(ecu.table[6], 0);
  EXPECT_EQ(ecu.table[7], 5);
  EXPECT_EQ(ecu.table[12], 0);
  EXPECT_EQ(ecu.table[41], 0);
  for (int i = 0; i < 81; ++i) EXPECT_EQ(tool.configState.ConfigBlock[i], ecu.config[i]) << i;
}

TEST_F(FilePage, TheLambdaWordsGoNeutralUnlessTheBlockSelectsTheOemSensor) {
  struct Case {
    std::uint8_t bitsA, bitsB;  // entries 19 and 20
    const char* gain;
    const char* offset;
  };
  // Words 17891 and 126 are kept only when bit 0x02 is set in entry 19 and bit 0x80 in entry 20.
  // Every other mix writes the neutral 16384 and 0 to both the file and the ECU.
  const Case cases[] = {{0xCC, 0x21, "16384", "0"},     // not connected
                        {0xCE, 0x21, "16384", "0"},     // connected
                        {0xCC, 0xA1, "16384", "0"},     // OEM bit without the sensor bit
                        {0xCE, 0xA1, "17891", "126"}};  // OEM
  int n = 0;
  for (const Case& c : cases) {
    ecu.config[19] = c.bitsA;
    ecu.config[20] = c.bitsB;
    ecu.table[5] = 17891;
    ecu.table[6] = 126;
    openOnEcuSetting();
    // What the boxes of another page show plays no part.
    tool.configState.OptionFlags.fill(0);
    const std::string name = "f" + std::to_string(++n);
    names("a", "b", "c", name);
    click(f.Command25);
    const std::vector<std::string> saved = lines(user("a/b/c/" + name + ".clb"));
    ASSERT_EQ(saved.size(), 138u);
    EXPECT_EQ(saved[5], c.gain) << n;
    EXPECT_EQ(saved[6], c.offset) << n;
    EXPECT_EQ(ecu.table[5], std::stoi(c.gain)) << n;
  }
}

TEST_F(FilePage, TheTypedNameMeetsTheFolderAsAWorkshopFileSystemWould) {
  struct Case {
    std::vector<const char*> existing;
    const char* typed;
    const char* written;
    std::size_t filesAfter;
  };
  // A typed name first matches an existing file with case ignored, with or without .clb. Failing
  // that, .clb is appended, so new.clb becomes new.clb.clb, and old.clb.clb becomes a second file
  // beside old.clb.
  const Case cases[] = {
      {{"old.clb"}, "old.clb", "old.clb", 1},  // the full name of a file: that file
      {{"old.clb"}, "OLD.CLB", "old.clb", 1},  // letter case ignored
      {{"Old.clb"}, "old", "Old.clb", 1},
      {{}, "new.clb", "new.clb.clb", 1},  // a new name always gets the extension
      {{"old.clb"}, "old.clb.clb", "old.clb.clb.clb", 2},
  };
  for (const Case& c : cases) {
    fs::remove_all(files.userFilesDir);
    fs::create_directories(user("RENAULT/Clio/1.4"));
    for (const char* name : c.existing)
      writeFile(user(std::string("RENAULT/Clio/1.4/") + name), "old");
    openOnEcuSetting();
    // renault and CLIO find the folders RENAULT and Clio, so the tree size shows no second set of
    // folders.
    names("renault", "CLIO", "1.4", c.typed);
    click(f.Command25);
    const std::string written = std::string("RENAULT/Clio/1.4/") + c.written;
    EXPECT_EQ(readAll(user(written)), fileText(kSavedEcuSetting)) << c.typed;
    // The folders found with letter case ignored, no new ones.
    EXPECT_EQ(userTree().size(), 3 + c.filesAfter) << c.typed;
  }
}

TEST_F(FilePage, ListsShowFoldersLevelByLevelAndOnlyCalibrationFilesByName) {
  fs::create_directories(user("Renault/Clio/1.4"));
  fs::create_directories(user("Fiat"));
  fs::create_directories(user("Renault/Clio/1.4/sub.clb"));
  writeFile(user("loose.clb"), "1");
  for (const char* name : {"b.clb", "ab", "A.CLB", "notes.txt", "c.clb"})
    writeFile(user(std::string("Renault/Clio/1.4/") + name), "1");
  // The stored names prefill the boxes when the page opens for loading.
  tool.calibrationFiles = {"Renault", "", "", "old"};

  f.Command7.setVisible(true);
  // Command7 opens the page for loading: LOAD is enabled, SAVE is disabled, and Command7 is
  // hidden.
  click(f.Command7);
  EXPECT_TRUE(f.Frame2.visible());
  EXPECT_FALSE(f.Command25.enabled());
  EXPECT_TRUE(f.Command26.enabled());
  EXPECT_FALSE(f.Command7.visible());
  EXPECT_EQ(f.Combo1.text(), "Renault");
  EXPECT_EQ(f.Combo3.text(), "old");
  // The first level offers folders only, so loose.clb does not appear.
  EXPECT_EQ(f.Combo1.items(), (std::vector<std::string>{"Fiat", "Renault"}));

  f.Combo1.setText("RENAULT");  // letter case ignored
  f.Combo2.dropDown();
  EXPECT_EQ(f.Combo2.items(), (std::vector<std::string>{"Clio"}));
  f.Combo2.setText("Clio");
  f.Combo10.dropDown();
  EXPECT_EQ(f.Combo10.items(), (std::vector<std::string>{"1.4"}));
  f.Combo10.setText("1.4");
  f.Combo3.dropDown();
  // "ab" is too short for an extension and not a calibration file: left out,
  // and the names after it are still listed.
  EXPECT_EQ(f.Combo3.items(), (std::vector<std::string>{"A", "b", "c"}));

  // Choosing from the first list empties every lower list; they fill again only when dropped down.
  f.Combo1.setListIndex(0);  // picking another first level empties the others
  EXPECT_TRUE(f.Combo2.items().empty());
  EXPECT_TRUE(f.Combo10.items().empty());
  EXPECT_TRUE(f.Combo3.items().empty());

  // A name that leaves the user folder lists nothing.
  fs::create_directories(files.userFilesDir.parent_path() / "elsewhere");
  // Dot names, a root and a climb above the user folder all list nothing, even though a folder
  // exists beside the user folder.
  for (const char* outside : {"..", ".", "/", "../user"}) {
    f.Combo1.setText(outside);
    f.Combo2.dropDown();
    EXPECT_TRUE(f.Combo2.items().empty()) << outside;
  }
  f.Combo1.setText("Missing");
  f.Combo2.dropDown();
  EXPECT_TRUE(f.Combo2.items().empty());
}

TEST_F(FilePage, LoadingASavedFileBringsBackBothBlocksAndTheEcuHoldsThemAgain) {
  click(f.Command48);
  names("Renault", "Clio", "1.4", "mine");
  click(f.Command25);
  const auto savedBlock = tool.configState.ConfigBlock;
  const auto savedTable = tool.shared.DataTable;
  const auto savedEcuConfig = ecu.config;
  const auto savedEcuTable = ecu.table;
  // Command27 leaves the page after the save.
  click(f.Command27);

  // The fitter changes the setting; the ECU stores a new fault meanwhile.
  ecu.config[0] = 100;
  ecu.config[52] = 30;
  ecu.table[3] = 12345;
  ecu.table[8] = 2;
  tool.configState.ConfigBlock[60] = 200;
  tool.shared.DataTable[4] = 1;
  tool.calibrationValues.GasGain = 3.5;
  // Names left from an earlier visit are not what LOAD takes.
  tool.calibrationFiles = {"Fiat", "Punto", "1.2", "other"};
  click(f.Command7);
  names("Renault", "Clio", "1.4", "mine");
  click(f.Command26);

  EXPECT_EQ(f.Label7.text(), "M39");
  EXPECT_FALSE(f.Command26.enabled());
  EXPECT_EQ(tool.configState.ConfigBlock, savedBlock);
  for (int w = 0; w < 42; ++w) {
    // The ECU's own fault words stay its own; the file carries no version.
    const double expected = w == 8 ? 2 : w == 14 ? 0 : savedTable[w];
    EXPECT_EQ(tool.shared.DataTable[w], expected) << w;
    EXPECT_EQ(ecu.table[w], w == 8 ? 2 : savedEcuTable[w]) << "ECU word " << w;
  }
  EXPECT_EQ(ecu.config, savedEcuConfig);
  // Values are decoded from the file's words: GasGain from 19661 / 16384 shows 1.2 and RefGain
  // shows 1.099.
  EXPECT_DOUBLE_EQ(tool.calibrationValues.GasGain, 1.2);
  EXPECT_DOUBLE_EQ(tool.calibrationValues.RefGain, 1.099);
  EXPECT_EQ(tool.calibrationFiles.PathLevel1, "Renault");
  EXPECT_EQ(tool.settings.ConfigLoaded, 0);
}

TEST_F(FilePage, FactoryDefaultsFollowTheEcuModelAndWaitForSave) {
  shipDefaults();
  struct Case {
    std::uint8_t mask;
    double cylinders;
    double nozzle;
  };
  // The mask in block entry 79 picks the shipped file, which sets the cylinders in entry 80 and
  // the nozzle in entry 52.
  for (const Case& c : {Case{15, 4, 10}, Case{63, 6, 14}, Case{255, 8, 18}}) {
    ecu.config[79] = c.mask;
    f.Command24.setVisible(true);
    f.Command68[0].setVisible(true);
    f.Frame1.setVisible(true);
    tool.settings.ConfigLoaded = 1;
    const std::size_t commandsBefore = ecu.commands().size();
    click(f.Command24);
    const auto& block = tool.configState.ConfigBlock;
    EXPECT_EQ(block[79], c.mask);
    EXPECT_EQ(block[80], c.cylinders);
    EXPECT_EQ(block[52], c.nozzle);
    // Loading defaults refreshes the flags unpacked from the block and the decoded fields on other
    // pages, yet sends no config write; ConfigLoaded drops to 0.
    EXPECT_EQ(tool.configState.OptionFlags2[4], c.cylinders > 4 ? 1 : 0);  // flags unpacked
    EXPECT_EQ(f.Text2[4].text(), "40");                                    // decoders ran
    EXPECT_TRUE(f.Frame2.visible());
    EXPECT_FALSE(f.Frame1.visible());
    EXPECT_TRUE(f.Command25.enabled());
    EXPECT_FALSE(f.Command26.enabled());
    EXPECT_FALSE(f.Command24.visible());
    EXPECT_FALSE(f.Command68[0].visible());
    EXPECT_EQ(tool.settings.ConfigLoaded, 0);
    EXPECT_TRUE(dialogs.messages.empty()) << lastMessage();
    const std::vector<frames::Frame> sent(ecu.commands().begin() + commandsBefore,
                                          ecu.commands().end());
    EXPECT_EQ(std::count(sent.begin(), sent.end(), frames::kWriteConfig), 0) << c.mask;
  }

  // Saved, the six-cylinder defaults reach the ECU.
  names("Defaults", "V6", "base", "d6");
  // The loop leaves the mask 255 defaults loaded, so SAVE sends nozzle 18, cylinders 8, and
  // GasGain2 1.3 encoded as round(1.3 x 16384) = 21299.
  click(f.Command25);
  EXPECT_EQ(f.Label7.text(), "M39");
  EXPECT_EQ(ecu.config[52], 18);
  EXPECT_EQ(ecu.config[80], 8);
  EXPECT_EQ(ecu.table[3], 21299);  // round(1.3 x 16384)
  EXPECT_EQ(ecu.table[5], 16384);
}

// A factory default is what the tool itself makes of the choices it holds:
// the vehicle page opens on it without a change, choosing its injector type,
// nozzle and pressure sensor again changes nothing, and its detection words
// are those of the usual firing order of the engine.
TEST_F(FilePage, EachFactoryDefaultIsWhatTheVehiclePageMakesOfItsChoices) {
  shipDefaults();
  // The vehicle page's lists need items before its choices can be selected and clicked.
  tool.lang.InjectionTypeNames = {"SEQ", "GRP", "ALL"};
  for (const char* item : {"T0", "T1", "T2", "T3", "T4", "T5", "T6"}) f.Combo7.addItem(item);
  for (const char* item : {"P0", "P1"}) f.Combo9.addItem(item);
  struct Case {
    std::uint8_t mask;
    ecusim::FiringSlots firing;
  };
  for (const Case& c : {Case{15, ecusim::kSequential1342}, Case{63, ecusim::kSequential153624},
                        Case{255, ecusim::kSequential15486372}}) {
    ecu.config[79] = c.mask;
    f.Command24.setVisible(true);
    f.Frame1.setVisible(true);
    tool.settings.ConfigLoaded = 1;
    click(f.Command24);
    ASSERT_TRUE(dialogs.messages.empty()) << lastMessage();
    const auto block = tool.configState.ConfigBlock;
    const auto table = tool.shared.DataTable;
    // The loaded default stands as the setting being edited.
    tool.settings.ConfigLoaded = 1;
    // Command31 opens the vehicle page on the defaults, which are marked once more as the setting
    // being edited.
    f.Frame2.setVisible(false);
    f.Command31.setVisible(true);
    click(f.Command31);
    ASSERT_TRUE(f.Frame32.visible()) << c.mask;
    EXPECT_EQ(tool.configState.ConfigBlock, block) << c.mask;
    EXPECT_EQ(f.Text12[0].text(), "SEQ") << c.mask;
    // Clicking each selected choice again must leave the block and table exactly as the defaults
    // set them.
    for (form::ComboBox* choice : {&f.Combo7, &f.Combo6, &f.Combo9}) {
      ASSERT_GE(choice->listIndex(), 0) << c.mask << " " << choice->fullName();
      click(*choice);
    }
    EXPECT_EQ(tool.configState.ConfigBlock, block) << c.mask;
    EXPECT_EQ(tool.shared.DataTable, table) << c.mask;

    // A simulated detection reply for the engine's usual firing order, decoded as the tool decodes
    // one, must match the detection values the defaults loaded.
    std::vector<std::uint8_t> reply{0x29, 0x79, 0x1F};
    const auto answer = ecusim::detectionAnswer(c.firing, c.mask);
    reply.insert(reply.end(), answer.begin(), answer.end());
    const auto detected = config::decodeDetection(reply);
    ASSERT_TRUE(std::holds_alternative<config::Detection>(detected));
    const auto& values = std::get<config::Detection>(detected).values;
    EXPECT_TRUE(
        std::equal(values.begin(), values.end(), tool.calibrationValues.DetectionValues.begin()))
        << c.mask;
    f.Frame32.setVisible(false);
  }
}

TEST_F(FilePage, ABrokenFileOrRefusedNameChangesNothing) {
  shipDefaults();
  const std::string good = fileText(kSavedEcuSetting);
  auto withLine = [&](int line, const std::string& text) {
    std::vector<std::string> v;
    for (unsigned x : kSavedEcuSetting) v.push_back(std::to_string(x));
    v[line - 1] = text;
    std::string out;
    for (const std::string& s : v) out += s + "\r\n";
    return out;
  };
  // The 16 values and 20 raw words that must follow the pairs of a default file, so that a broken
  // pair is the only fault.
  const std::string defaultsTail = "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16\r\n" +
                                   std::string("0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\r\n");
  enum class Action { Save, Load, Defaults };
  struct Case {
    const char* what;
    Action action;
    std::vector<std::string> typed;
    std::string file;  // written before the action: "user:" or "system:" relative path
    std::string content;
    std::vector<std::string> message;
  };
  // T184 marks a missing file and names the default file where defaults are loaded. Typing x.clb
  // makes LOAD look for x.clb.clb, so that case is missing too. Bad content gives T185 to T191,
  // with T194 plus the 1-based line where one applies. Names that leave the user folder or are
  // unusable give T180. A level that is a file gives T182, a folder in the file's place T183, and
  // an empty level M60.
  const Case cases[] = {
      {"missing file", Action::Load, {"a", "b", "c", "none"}, "", "", {"T184"}},
      {"name typed with its extension",
       Action::Load,
       {"a", "b", "c", "x.clb"},
       "user:a/b/c/x.clb",
       good,
       {"T184"}},
      {"short file",
       Action::Load,
       {"a", "b", "c", "x"},
       "user:a/b/c/x.clb",
       good.substr(0, good.find("252\r\n")),
       {"T185", "T194 42"}},
      {"word too large",
       Action::Load,
       {"a", "b", "c", "x"},
       "user:a/b/c/x.clb",
       withLine(5, "70000"),
       {"T187", "T194 5"}},
      {"not a number",
       Action::Load,
       {"a", "b", "c", "x"},
       "user:a/b/c/x.clb",
       withLine(7, "abc"),
       {"T186", "T194 7"}},
      {"byte too large",
       Action::Load,
       {"a", "b", "c", "x"},
       "user:a/b/c/x.clb",
       withLine(46, "256"),
       {"T188", "T194 46"}},
      {"no image mark",
       Action::Load,
       {"a", "b", "c", "x"},
       "user:a/b/c/x.clb",
       withLine(43, "0"),
       {"T189", "T194 43"}},
      {"load above the user folder", Action::Load, {"..", "b", "c", "x"}, "", "", {"T180"}},
      {"file name climbs out", Action::Save, {"a", "b", "c", "../../x"}, "", "", {"T180"}},
      {"root folder", Action::Save, {"/tmp", "b", "c", "x"}, "", "", {"T180"}},
      {"drive", Action::Save, {"a", "C:", "c", "x"}, "", "", {"T180"}},
      {"wildcard", Action::Save, {"a", "b", "c*", "x"}, "", "", {"T180"}},
      {"dot", Action::Save, {"a", "b", ".", "x"}, "", "", {"T180"}},
      {"level is a file", Action::Save, {"a", "b", "c", "x"}, "user:a/b", "1", {"T182"}},
      {"target is a folder",
       Action::Save,
       {"a", "b", "c", "x"},
       "user:a/b/c/x.clb/keep",
       "1",
       {"T183"}},
      {"empty name", Action::Save, {"a", "b", "", "x"}, "", "", {"M60"}},
      {"missing default file", Action::Defaults, {}, "", "", {"T184", "defaultart4.mrt"}},
      {"defaults never reach 80",
       Action::Defaults,
       {},
       "system:defaultart4.mrt",
       "1,2\r\n3,4\r\n",
       {"T190"}},
      {"default index outside",
       Action::Defaults,
       {},
       "system:defaultart4.mrt",
       "1,2\r\n81,4\r\n80,4\r\n" + defaultsTail,
       {"T191", "defaultart4.mrt", "T194 2"}},
      {"default byte too large",
       Action::Defaults,
       {},
       "system:defaultart4.mrt",
       "80,300\r\n" + defaultsTail,
       {"T188", "defaultart4.mrt", "T194 1"}},
      {"default values end early",
       Action::Defaults,
       {},
       "system:defaultart4.mrt",
       "80,4\r\n1,2,3\r\n",
       {"T185"}},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty user folder and no defaultart4.mrt, the default file the
    // fixture's ECU model asks for.
    fs::remove_all(files.userFilesDir);
    fs::create_directories(files.userFilesDir);
    fs::remove(files.systemFilesDir / "defaultart4.mrt");
    if (!c.file.empty()) {
      const bool inUser = c.file.starts_with("user:");
      const fs::path p = (inUser ? files.userFilesDir : files.systemFilesDir) /
                         c.file.substr(c.file.find(':') + 1);
      writeFile(p, c.content);
    }
    openOnEcuSetting();
    const auto block = tool.configState.ConfigBlock;
    const auto table = tool.shared.DataTable;
    const double gain = tool.calibrationValues.GasGain;
    const auto ecuConfig = ecu.config;
    const auto ecuTable = ecu.table;
    const auto tree = userTree();
    dialogs.messages.clear();
    if (c.action != Action::Defaults) names(c.typed[0], c.typed[1], c.typed[2], c.typed[3]);
    click(c.action == Action::Save   ? f.Command25
          : c.action == Action::Load ? f.Command26
                                     : f.Command24);

    for (const std::string& part : c.message)
      EXPECT_NE(lastMessage().find(part), std::string::npos) << c.what << ": " << lastMessage();
    // Every refusal except an empty name also carries T193.
    if (c.message[0] != "M60") {
      EXPECT_NE(lastMessage().find("T193"), std::string::npos) << c.what;
    }
    // Nothing may change: not the tool state, not the ECU, not the user folder, and no path
    // outside it that a climbing or absolute name could reach.
    EXPECT_EQ(tool.configState.ConfigBlock, block) << c.what;
    EXPECT_EQ(tool.shared.DataTable, table) << c.what;
    EXPECT_EQ(tool.calibrationValues.GasGain, gain) << c.what;
    EXPECT_EQ(ecu.config, ecuConfig) << c.what;
    EXPECT_EQ(ecu.table, ecuTable) << c.what;
    EXPECT_FALSE(ecuWritten()) << c.what;
    EXPECT_EQ(userTree(), tree) << c.what;
    EXPECT_FALSE(fs::exists(files.userFilesDir.parent_path() / "x.clb")) << c.what;
    EXPECT_FALSE(fs::exists("/tmp/b")) << c.what;
  }
}

TEST_F(FilePage, AnUnknownEcuModelLoadsNoDefaults) {
  shipDefaults();
  // Mask 31 has no default file: T192 names the mask, the page stays closed and the block still
  // matches the ECU.
  ecu.config[79] = 31;
  click(f.Command24);
  EXPECT_NE(lastMessage().find("T192 31"), std::string::npos) << lastMessage();
  EXPECT_FALSE(f.Frame2.visible());
  for (int i = 0; i < 81; ++i) EXPECT_EQ(tool.configState.ConfigBlock[i], ecu.config[i]) << i;
  EXPECT_FALSE(ecuWritten());
}

TEST_F(FilePage, SavingWhatTheEcuHoldsNeedsARead) {
  // Every block request goes unanswered: no page to save from.
  for (int n = 1; n <= 8; ++n) ecu.faults.unansweredBlockRequests.push_back(n);
  click(f.Command48);
  EXPECT_FALSE(f.Frame2.visible());
  EXPECT_TRUE(tool.forms.form2.Command4.visible());  // the read's failure prompt

  // Given up at the petrol check: nothing is read either.
  click(tool.forms.form2.Command4);
  ecu.faults.unansweredBlockRequests.clear();
  // With the petrol check unmet, a click on Command3 two seconds in gives up the wait; the counted
  // frame must not be sent afterwards.
  ecu.live.statusFlags = 0x0004;  // the engine does not idle on petrol
  loop.scheduleIn(2000 * platform::kMillisecond, [&] { tool.forms.form2.Command3.click(); });
  const std::size_t commandsBefore = ecu.commands().size();
  click(f.Command48);
  EXPECT_FALSE(f.Frame2.visible());
  const std::vector<frames::Frame> sent(ecu.commands().begin() + commandsBefore,
                                        ecu.commands().end());
  EXPECT_EQ(std::count(sent.begin(), sent.end(), frames::Frame{0xAA, 0x58, 0x02}), 0);
}

TEST_F(FilePage, AFailedEcuWriteAfterSavingKeepsTheFileAndSaysSo) {
  int handedOver = 0;
  tool.filesPage.savedAndWritten = [&] { ++handedOver; };
  // The simulated ECU corrupts entry 5 of a written block, so the ECU write after the save fails;
  // Command4 then dismisses the failure prompt.
  ecu.faults.corruptWrittenConfigEntry = 5;
  openOnEcuSetting();
  names("a", "b", "c", "x");
  click(f.Command25);
  click(tool.forms.form2.Command4);
  // Status M11 shows, the saved file stays, SAVE stays enabled, and savedAndWritten is never
  // called.
  EXPECT_EQ(f.Label7.text(), "M11");
  EXPECT_TRUE(fs::exists(user("a/b/c/x.clb")));
  EXPECT_TRUE(f.Command25.enabled());
  EXPECT_EQ(handedOver, 0);
}

TEST_F(FilePage, LeavingShowsTheMenuAndTheGroupsPageButtons) {
  // With MenuGroup 1, leaving the page restores the menu and that group's buttons, while Command24
  // stays hidden.
  tool.app.MenuGroup = 1;
  click(f.Command7);
  click(f.Command27);
  EXPECT_FALSE(f.Frame2.visible());
  EXPECT_TRUE(f.Command1.visible());
  EXPECT_TRUE(f.Picture6.visible());
  for (form::Control* c :
       std::initializer_list<form::Control*>{&f.Command6, &f.Command7, &f.Command48})
    EXPECT_TRUE(c->visible()) << c->fullName();
  EXPECT_FALSE(f.Command24.visible());
}

TEST_F(FilePage, SaveAsksBeforeReplacingAFileAndKeepsItWhenTheAnswerIsNo) {
  const fs::path file = user("Renault/Clio/1.4 16V/x.clb");
  writeFile(file, "another car\r\n");
  f.Command48.setVisible(true);
  click(f.Command48);
  names("Renault", "Clio", "1.4 16V", "x");
  // Queued answers feed the next message boxes in order. Cancel keeps the old file and skips the
  // ECU; the later Ok replaces the file and writes the ECU.
  dialogs.messageAnswers.push_back(platform::MessageResult::Cancel);
  click(f.Command25);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].buttons, platform::MessageButtons::OkCancel);
  EXPECT_EQ(lastMessage().substr(0, 4), "T285");
  EXPECT_NE(lastMessage().find("x.clb"), std::string::npos) << lastMessage();
  EXPECT_EQ(readAll(file), "another car\r\n");
  EXPECT_FALSE(ecuWritten());

  dialogs.messageAnswers.push_back(platform::MessageResult::Ok);
  click(f.Command25);
  EXPECT_EQ(readAll(file), fileText(kSavedEcuSetting));
  EXPECT_TRUE(ecuWritten());
}

TEST_F(FilePage, AfterFactoryDefaultsOrAFreshReadNoOtherCarsNameIsOffered) {
  shipDefaults();
  // A CalFileName left from an earlier car must not prefill the name box after defaults or after a
  // fresh ECU read.
  tool.calibrationFiles.CalFileName = "last car";
  f.Command24.setVisible(true);
  click(f.Command24);
  ASSERT_TRUE(f.Frame2.visible());
  EXPECT_EQ(f.Combo3.text(), "");

  tool.calibrationFiles.CalFileName = "last car";
  f.Command48.setVisible(true);
  click(f.Command48);
  ASSERT_TRUE(f.Frame2.visible());
  EXPECT_EQ(f.Combo3.text(), "");
}

// The points before and after a SAVE that follows factory settings say so,
// with the file saved, in the file name and in the restore page's list.
TEST_F(FilePage, ThePointsOfASaveAfterFactorySettingsSaySo) {
  // This message serves as the factory reason's text in the restore list.
  tool.lang.ToolMessages[msg::kFirstLaterReason - LanguageState::kMessageCount] =
      "factory settings";
  shipDefaults();
  f.Command24.setVisible(true);
  tool.settings.ConfigLoaded = 1;
  click(f.Command24);
  ASSERT_TRUE(f.Frame2.visible());
  names("A", "B", "C", "defaults");
  click(f.Command25);
  // A save makes two restore points, and both carry the factory reason in their data and in their
  // file names.
  const auto kept = restore::list(tool.transfers.restoreFolder());
  ASSERT_EQ(kept.size(), 2u);
  for (const restore::Point& p : kept) {
    EXPECT_EQ(p.name.reason, restore::Reason::Factory);
    EXPECT_NE(p.file.filename().string().find("-factory-defaults.clb"), std::string::npos);
  }
  tool.restorePage.open();
  ASSERT_EQ(f.ListRestorePoints.items().size(), 2u);
  for (const std::string& item : f.ListRestorePoints.items())
    EXPECT_NE(item.find("factory settings defaults.clb"), std::string::npos) << item;
}
