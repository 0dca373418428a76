#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "form/form1.h"
#include "lang/language_state.h"
#include "live/recording_file.h"
#include "live/recording_view.h"
#include "platform/core/dialogs.h"
#include "platform/core/event_loop.h"
#include "platform/core/file_locations.h"

namespace pages {

struct ViewerPageDeps {
  platform::EventLoop& loop;
  platform::Dialogs& dialogs;
  platform::FileLocations files;
  form::Form1& form;
  const LanguageState& lang;
};

// The recording viewer ViewerFrame: a recording's channels against its time
// in up to four lanes, the petrol stretches shaded, zoom with the wheel, pan
// by dragging, a click puts the cursor whose values the right column shows.
class ViewerPage {
 public:
  static constexpr int kLanes = 4;
  // Size of a lane's picture in pixels.
  static constexpr int kLaneWidth = 600, kLaneHeight = 116;
  // Where the lanes and the time axis's labels sit on the page, in pixels:
  // each label is centred on its round time.
  static constexpr int kLanesLeft = 160, kLanesTop = 44, kLaneGap = 14;
  static constexpr int kAxisTop = kLanesTop + kLanes * (kLaneHeight + kLaneGap) - kLaneGap + 2;
  static constexpr int kAxisLabels = 5, kAxisWidth = 64, kAxisHeight = 20;

  explicit ViewerPage(ViewerPageDeps deps);

  // The captions of the viewer's controls, once the language is loaded.
  void showCaptions();
  // Reads `file` and shows it whole; a problem with it is told in a message.
  void showFile(const std::filesystem::path& file);
  // Paints the lanes, the axis and the cursor's values for the current window.
  void repaint();

  const live::RecordingData& data() const { return data_; }
  live::TimeWindow window() const { return window_; }
  std::optional<double> cursor() const { return cursor_; }

 private:
  void open(bool fromDataPage);
  void chooseFile();
  void fit();
  void leave();
  void pointer(const form::PointerEvent& e);
  void paintLane(int lane);
  void showAxis();
  void showCursor();
  void tellProblem(const std::string& file);
  std::vector<std::string> petrolWords() const;
  std::string channelName(int channel) const;

  ViewerPageDeps d_;
  live::RecordingData data_;
  std::array<live::ValueRange, live::kRecordingChannels> ranges_{};
  std::vector<live::TimeWindow> petrol_;
  live::TimeWindow whole_{0, live::kShortestWindow}, window_ = whole_;
  std::optional<double> cursor_;
  int dragX_ = 0;
  bool dragged_ = false;
  bool fromDataPage_ = false;
};

}  // namespace pages
