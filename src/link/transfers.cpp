#include "link/transfers.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <span>

#include "form/prompt.h"
#include "calibration/controller_values.h"
#include "calibration/data_table.h"
#include "common/numeric.h"
#include "common/text_file.h"
#include "config/config_codecs.h"

namespace ecu_link {

namespace {

// MessageTable entries shown by the transfers.
constexpr int kReading = 45;
constexpr int kFailed = 46;
constexpr int kFailedDetail1 = 47;
constexpr int kFailedDetail2 = 48;
constexpr int kWriting = 49;
constexpr int kVerifying = 50;
constexpr int kWritten = 39;
constexpr int kReadBackDiffers = 12;

constexpr int kProgramBytes = 24000;

}  // namespace

struct Transfers::BlockRead {
  std::uint8_t mode;
  int expectedLength;
  frames::Frame request;
  std::uint8_t LinkState::*readState;
  std::span<const double> copyA, copyB;
};

Transfers::Transfers(TransferDeps deps) : d_(deps) {
  form::Form1& f = d_.forms.form1;
  AppState& app = d_.app;
  LinkState& s = d_.state;
  f.Timer1.setOneShotHandler([&app] { app.TickFlag = 2; });
  f.Timer4.setOneShotHandler([&s] {
    s.ReceivePaused = 0;
    s.PauseFlag = 2;
  });
  f.Timer9.setOneShotHandler([&s] { s.ReplyTimedOut = 1; });
  f.Timer12.setOneShotHandler([&app] { app.TickFlag = 4; });
  form::ProgressBar& bar = d_.forms.form2.ProgressBar1;
  f.Timer22.setOneShotHandler([&s, &bar] {
    s.PaceFlag = 0;
    bar.setValue(bar.value() + 1);
  });
}

void Transfers::waitMs(int ms) {
  form::Form1& f = d_.forms.form1;
  f.Timer1.setInterval(ms);
  f.Timer1.setEnabled(true);
  d_.app.TickFlag = 1;
  d_.loop.waitWhile([this] { return d_.app.TickFlag == 1; });
}

void Transfers::paceWait(int ms) {
  form::Form1& f = d_.forms.form1;
  f.Timer22.setInterval(ms);
  d_.state.PaceFlag = 1;
  f.Timer22.setEnabled(true);
  d_.loop.waitWhile([this] { return d_.state.PaceFlag == 1; });
}

void Transfers::pause500() {
  form::Form1& f = d_.forms.form1;
  f.Timer9.setEnabled(false);
  d_.app.TickFlag = 0;
  f.Timer12.setEnabled(true);
  d_.loop.waitWhile([this] { return d_.app.TickFlag == 0; });
}

bool Transfers::awaitCopy(const BlockRead& block, std::uint8_t stateBefore) {
  LinkState& s = d_.state;
  d_.link.request(block.mode, block.expectedLength, block.request);
  s.ReplyTimedOut = 0;
  d_.forms.form1.Timer9.restart();
  d_.loop.waitWhile([&] { return s.*block.readState == stateBefore && s.ReplyTimedOut == 0; });
  if (s.*block.readState != stateBefore) return true;
  s.TransferFailed = 1;
  return false;
}

void Transfers::readBlock(const BlockRead& block) {
  LinkState& s = d_.state;
  s.*block.readState = 0;
  s.TransferFailed = 0;
  if (!awaitCopy(block, 0)) return;
  pause500();
  if (!awaitCopy(block, 1)) return;
  pause500();
  s.*block.readState = 0;
  for (std::size_t i = 0; i < block.copyA.size(); ++i) {
    const bool differs = block.copyA[i] != block.copyB[i];
    d_.loop.doEvents();
    if (differs) {
      s.TransferFailed = 1;
      return;
    }
  }
}

void Transfers::datal() {
  LinkState& s = d_.state;
  d_.forms.form2.ProgressBar1.setValue(0);
  readBlock({frames::kModeTable, frames::kTableReplyLength, frames::kReadTable,
             &LinkState::TableReadState, s.TableCopyA, s.TableCopyB});
}

void Transfers::confal() {
  LinkState& s = d_.state;
  form::ProgressBar& bar = d_.forms.form2.ProgressBar1;
  if (s.TransferFailed == 1)
    bar.setValue(s.ProgressMark);
  else
    s.ProgressMark = static_cast<std::int16_t>(bar.value());
  readBlock({frames::kModeConfig, frames::kConfigReplyLength, frames::kReadConfig,
             &LinkState::ConfigReadState, s.ConfigCopyA, s.ConfigCopyB});
}

bool Transfers::readsWithRetry(void (Transfers::*read)()) {
  for (int n = 0; n < kTries; ++n) {
    (this->*read)();
    if (d_.state.TransferFailed == 0) return true;
  }
  return false;
}

void Transfers::showProgress(int messageEntry, bool hideAllButtons) {
  form::Form2& p = d_.forms.form2;
  p.Command1.setVisible(false);
  p.Command2.setVisible(false);
  p.Command3.setVisible(false);
  if (hideAllButtons) p.Command4.setVisible(false);
  p.ProgressBar1.setValue(0);
  p.Label1.setText(d_.lang.message(messageEntry));
  p.ProgressBar1.setVisible(true);
  app::showPrompt(d_.forms);
}

void Transfers::showFailure(int messageEntry) {
  form::Form2& p = d_.forms.form2;
  d_.forms.form1.Timer20.setEnabled(false);
  p.ProgressBar1.setVisible(false);
  p.Command4.setVisible(true);
  p.Label1.setText(d_.lang.message(messageEntry));
  p.Label2[0].setText(d_.lang.message(kFailedDetail1));
  p.Label2[1].setText(d_.lang.message(kFailedDetail2));
}

void Transfers::ecuoku() {
  form::Form1& f = d_.forms.form1;
  LinkState& s = d_.state;
  f.Timer20.setInterval(80);
  f.Timer20.setEnabled(true);
  showProgress(kReading, false);

  if (!readsWithRetry(&Transfers::datal)) {
    showFailure(kFailed);
    return;
  }
  std::copy(s.TableCopyA.begin(), s.TableCopyA.end(), d_.shared.DataTable.begin());
  calibration::showTable(d_.shared.DataTable, d_.calibration, f);

  if (!readsWithRetry(&Transfers::confal)) {
    showFailure(kFailed);
    return;
  }
  std::copy(s.ConfigCopyA.begin(), s.ConfigCopyA.end(), d_.config.ConfigBlock.begin());
  d_.loop.doEvents();
  f.Timer20.setEnabled(false);
  app::hidePrompt(d_.forms);
  injectorLayout();
  d_.loop.doEvents();
}

void Transfers::sendConfigStream() {
  const config::WriteImage image = config::writeImage(d_.config.ConfigBlock);
  for (int p = 0; p < static_cast<int>(image.size()); ++p) {
    d_.port.write(image[p]);
    // Events run after the head, after each entry of 4 to 14 with its zero
    // byte, and after each entry of 15 to 80.
    if (p == 1 || p == 5 || (p >= 9 && p <= 29 && p % 2 == 1) || p >= 30) d_.loop.doEvents();
  }
}

void Transfers::sendTable() {
  for (double entry : d_.shared.DataTable) {
    const long v = std::max(0L, static_cast<long>(numeric::round(entry)));
    d_.port.write(static_cast<std::uint8_t>(v % 256));
    d_.port.write(static_cast<std::uint8_t>(std::min(v / 256, 255L)));
  }
}

void Transfers::ecuyaz() {
  form::Form1& f = d_.forms.form1;
  LinkState& s = d_.state;
  auto& table = d_.shared.DataTable;
  auto& block = d_.config.ConfigBlock;

  showProgress(kWriting, true);
  f.Timer20.setInterval(60);
  f.Timer20.setEnabled(true);

  s.ReceivePaused = 1;
  d_.link.send(frames::kWriteConfig);
  waitMs(250);
  sendConfigStream();
  waitMs(800);

  s.PauseFlag = 0;
  s.ReceivePaused = 1;
  d_.port.discardInput();
  d_.link.send(frames::kWriteTable);
  d_.link.pause(250);
  d_.loop.doEvents();
  sendTable();
  d_.loop.doEvents();
  f.Timer4.setEnabled(true);
  d_.loop.waitWhile([&] { return s.PauseFlag == 1; });
  s.PauseFlag = 0;

  app::hidePrompt(d_.forms);
  f.Timer20.setEnabled(false);
  f.Timer20.setInterval(70);
  showProgress(kVerifying, false);
  d_.loop.doEvents();
  waitMs(400);
  f.Timer20.setEnabled(true);

  if (!readsWithRetry(&Transfers::datal)) {
    showFailure(kFailed);
    return;
  }
  s.TableCopyA[data_table::ProgramVersion] = table[data_table::ProgramVersion];
  for (int w = data_table::FirstFaultWord; w <= data_table::LastFaultWord; ++w)
    table[w] = s.TableCopyA[w];
  if (!std::equal(table.begin(), table.end(), s.TableCopyA.begin())) {
    s.TransferFailed = 1;
    showFailure(kFailed);
    return;
  }

  if (!readsWithRetry(&Transfers::confal)) {
    showFailure(kFailed);
    return;
  }
  block[config::CylinderMask] = s.ConfigCopyA[config::CylinderMask];
  if (!std::equal(block.begin(), block.end(), s.ConfigCopyA.begin())) {
    s.TransferFailed = 1;
    showFailure(kFailed);
    return;
  }
  d_.loop.doEvents();
  f.Timer20.setEnabled(false);
  app::hidePrompt(d_.forms);
  f.Label7.setText(d_.lang.message(kWritten));
  f.Command25.setEnabled(false);
  f.Command26.setEnabled(false);
  d_.loop.doEvents();
}

void Transfers::injectorLayout() {
  form::Form1& f = d_.forms.form1;
  const double mask = d_.config.ConfigBlock[config::CylinderMask];
  int injectors = 0;
  if (mask == 15)
    injectors = 4;
  else if (mask == 63)
    injectors = 6;
  else if (mask == 255)
    injectors = 8;
  else
    return;
  const int banks = injectors / 2;

  static constexpr int kTimeBox[8] = {1, 10, 11, 12, 2, 13, 14, 15};
  for (int i = 0; i < 8; ++i) {
    const bool shown = i < injectors;
    f.Text1[kTimeBox[i]].setVisible(shown);
    (i < 4 ? f.Label4[i] : f.Label5[i - 4]).setVisible(shown);
    f.Option9[2 + i].setVisible(shown);
  }
  for (int b = 0; b < 4; ++b) {
    f.Command64[b].setVisible(b < banks);
    f.Label18[b].setVisible(b < banks);
  }
  const bool vEngine = injectors > 4;
  f.Label17[8].setVisible(vEngine);
  f.Check9.setVisible(vEngine);
}

void Transfers::dakont() {
  namespace fs = std::filesystem;
  LinkState& s = d_.state;
  form::Form2& p = d_.forms.form2;
  const fs::path received = platform::joinPath(d_.files.scratchDir, "tulpanveris1.txt");
  const fs::path sent = platform::joinPath(d_.files.scratchDir, "tulpanveris2.txt");
  FieldReader readBack(received);
  FieldReader sentCopy(sent);

  // A file that is missing or ends early is a difference, never a match.
  auto next = [this](FieldReader& file) -> std::optional<double> {
    std::optional<std::string> item = file.next();
    d_.loop.doEvents();
    if (!item) return std::nullopt;
    return numeric::val(*item);
  };
  bool same = readBack.ok() && sentCopy.ok();
  for (int i = 0; same && i < 3; ++i) same = readBack.next().has_value();
  for (int i = 0; same && i < kProgramBytes; ++i) {
    const auto a = next(readBack);
    const auto b = next(sentCopy);
    same = a && b && *a == *b;
  }
  if (!same) {
    showFailure(kReadBackDiffers);
    return;
  }

  d_.forms.form1.Timer22.setEnabled(false);
  paceWait(2000);
  s.ReceivePaused = 1;
  d_.loop.doEvents();
  d_.link.send(frames::kReadBackAccepted);
  d_.loop.doEvents();
  p.Label1.setText(d_.lang.message(kWritten));
  p.Command4.setVisible(true);
  p.ProgressBar1.setVisible(false);
  paceWait(200);
  s.ReceivePaused = 0;
  d_.loop.doEvents();
  std::error_code ec;
  fs::remove(received, ec);
  fs::remove(sent, ec);
  d_.loop.doEvents();
}

}  // namespace ecu_link
