/*
 * Shows a recording read from a .dta or .csv file as plotted lines in four lanes, each lane
 * showing the channel picked in its combo box. showFile() reads the data, matching petrol lines
 * against the fuel word of every language. It then takes each channel's value range, the petrol
 * spans and the whole time window, and repaints. pointer() turns wheel, drag and click into a new
 * window or cursor time. Every repaint rebuilds each lane's draw list, the axis labels and the
 * cursor column from data_, window_ and cursor_. open() and leave() switch between this frame and
 * the data page or the menu.
 */
#include "pages/viewer_page.h"

#include <algorithm>
#include <cmath>

#include "common/numeric.h"
#include "form/menu_routines.h"
#include "lang/language_files.h"
#include "lang/messages.h"
#include "live/recording.h"

namespace pages {

namespace {

using form::Color;

// Each channel's own colour, readable on the lanes' black.
constexpr Color kChannelColour[live::kRecordingChannels] = {
    Color::rgb(0xFF, 0x50, 0x50), Color::rgb(0xFF, 0xFF, 0x00), Color::rgb(0x00, 0xFF, 0x00),
    Color::rgb(0x00, 0xFF, 0xFF), Color::rgb(0xFF, 0x60, 0xFF), Color::rgb(0xFF, 0xA0, 0x40),
    Color::rgb(0xFF, 0xFF, 0xFF), Color::rgb(0x70, 0xA0, 0xFF), Color::rgb(0xB0, 0xFF, 0xB0),
    Color::rgb(0xC0, 0xC0, 0xC0), Color::rgb(0xFF, 0x90, 0x90), Color::rgb(0xE0, 0xC0, 0x60)};
constexpr Color kLaneBack = Color::rgb(0, 0, 0);
constexpr Color kGrid = Color::rgb(0x30, 0x30, 0x30);
constexpr Color kPetrolShade = Color::rgb(0x58, 0x14, 0x14);
constexpr Color kCursor = Color::rgb(0xFF, 0xFF, 0xFF);
// The lanes a new recording shows: RPM, petrol and gas time, MAP.
constexpr int kFirstChannels[ViewerPage::kLanes] = {0, 1, 2, 3};
// Wheel steps zoom by this factor each.
constexpr double kZoomStep = 0.8;
// A press that moves less than this is a click, not a drag.
constexpr int kDragPixels = 3;
// Control geometry is set in twips: a label 64 pixels wide is 64 × 15 = 960 twips.
constexpr int kTwipsPerPixel = 15;

std::string valueText(double v) {
  // Values are rounded to two decimals, so 12.345 reads as 12.35.
  return numeric::str(numeric::round(v, 2));
}

// Engine speed reads in whole revolutions, as on the data page.
std::string channelText(int channel, double v) {
  return channel == live::kRpmChannel ? numeric::str(numeric::round(v)) : valueText(v);
}

}  // namespace

ViewerPage::ViewerPage(ViewerPageDeps deps) : d_(deps) {
  form::Form1& f = d_.form;
  f.ViewerMenu.onClick = [this] { open(false); };
  f.ViewerData.onClick = [this] { open(true); };
  f.ViewerOpen.onClick = [this] { chooseFile(); };
  f.ViewerFit.onClick = [this] { fit(); };
  f.ViewerExit.onClick = [this] { leave(); };
  for (int k = 0; k < kLanes; ++k) {
    f.ViewerLane[k].onPointer = [this](const form::PointerEvent& e) { pointer(e); };
    // Choosing another channel repaints only that lane.
    f.ViewerChannel[k].onClick = [this, k] { paintLane(k); };
  }
  f.ViewerLegend.setBackColor(kPetrolShade);
  f.ViewerLegend.setForeColor(Color::palette(form::palette::kWhite));
  // ViewerName has one entry more than there are channels. Entry 0 heads the time column in the
  // cursor colour, and entry c + 1 names channel c in that channel's colour.
  for (int c = 0; c <= live::kRecordingChannels; ++c) {
    f.ViewerName[c].setBackColor(kLaneBack);
    f.ViewerName[c].setForeColor(c == 0 ? kCursor : kChannelColour[c - 1]);
  }
  showCaptions();
}

std::string ViewerPage::channelName(int channel) const {
  // The other names come from the recording header, whose entry 0 is the time column, hence
  // channel + 1.
  if (channel == live::kCorrectionChannel) return d_.lang.message(msg::kCorrectionChannel);
  return std::get<std::string>(live::recordingHeader()[channel + 1]);
}

void ViewerPage::showCaptions() {
  form::Form1& f = d_.form;
  const std::pair<form::Control*, int> captions[] = {
      {&f.ViewerMenu, msg::kViewerCaption},  {&f.ViewerData, msg::kViewerCaption},
      {&f.ViewerFrame, msg::kViewerCaption}, {&f.ViewerOpen, msg::kViewerOpen},
      {&f.ViewerFit, msg::kViewerFit},       {&f.ViewerHint, msg::kViewerHint},
      {&f.ViewerLegend, msg::kOnPetrol}};
  for (const auto& [control, entry] : captions) {
    // Without a language file the design captions stay.
    const std::string& text = d_.lang.message(entry);
    if (!text.empty()) control->setText(text);
  }
  // The exit button takes Command58's caption.
  f.ViewerExit.setText(f.Command58.text());
  f.ViewerName[0].setText(std::get<std::string>(live::recordingHeader()[0]));
  for (int c = 0; c < live::kRecordingChannels; ++c) f.ViewerName[c + 1].setText(channelName(c));
  for (int k = 0; k < kLanes; ++k) {
    form::ComboBox& box = f.ViewerChannel[k];
    // A box with nothing chosen yet gets its lane's first channel, plus 1 because item 0 is "no
    // channel". A choice already made survives the refill, for example after the language changes.
    const int chosen = box.listIndex() < 0 ? kFirstChannels[k] + 1 : box.listIndex();
    box.clearItems();
    box.addItem(d_.lang.message(msg::kNoChannel));
    for (int c = 0; c < live::kRecordingChannels; ++c) box.addItem(channelName(c));
    box.setListIndex(chosen);
  }
}

void ViewerPage::open(bool fromDataPage) {
  form::Form1& f = d_.form;
  // Remembered so that leave() goes back to the data page or to the menu, wherever the viewer was
  // opened from.
  fromDataPage_ = fromDataPage;
  if (fromDataPage) {
    f.Frame12.setVisible(false);
  } else {
    form::menukapat(f, d_.loop);
    form::altkapat(f);
  }
  f.ViewerFrame.setVisible(true);
  repaint();
  // Lets pending events run, so the frame is drawn before control returns.
  d_.loop.doEvents();
}

void ViewerPage::leave() {
  form::Form1& f = d_.form;
  f.ViewerFrame.setVisible(false);
  if (fromDataPage_) {
    f.Frame12.setVisible(true);
    return;
  }
  form::menuac(f, d_.loop);
  const auto groups = form::pageButtonGroups(f);
  for (form::CommandButton* b : groups[4]) b->setVisible(true);
}

void ViewerPage::chooseFile() {
  const auto file =
      d_.dialogs.openFile({"", d_.files.userFilesDir.string(), "*.dta *.csv (*.dta *.csv)", "dta"});
  // A cancel (empty optional) or an empty name keeps the recording already shown.
  if (file && !file->empty()) showFile(*file);
}

std::vector<std::string> ViewerPage::petrolWords() const {
  // A recording keeps the fuel word of the language it was made in.
  std::vector<std::string> words{d_.lang.message(msg::kOnPetrol)};
  // From each language file, one item is read at offset kSlotCount + kOnPetrol, its fuel word.
  for (const std::string& name : d_.lang.LanguageNames)
    for (std::string& word : lang::readItemsAfter(d_.files.systemFilesDir / (name + ".lng"),
                                                  lang::kSlotCount + msg::kOnPetrol, 1))
      words.push_back(std::move(word));
  return words;
}

void ViewerPage::showFile(const std::filesystem::path& file) {
  data_ = live::readRecording(file, petrolWords());
  // Each channel's range covers the whole recording, so a lane's scale stays fixed while zooming
  // and panning.
  for (int c = 0; c < live::kRecordingChannels; ++c) ranges_[c] = live::valueRange(data_.values[c]);
  petrol_ = live::petrolSpans(data_);
  // A new file starts on the whole recording with no cursor.
  whole_ = window_ = live::wholeWindow(data_);
  cursor_.reset();
  d_.form.ViewerFile.setText(file.filename().string());
  repaint();
  // What was read is painted first, and the problem is told after it.
  if (data_.problem.kind != live::RecordingProblem::Kind::None) tellProblem(file.string());
}

void ViewerPage::tellProblem(const std::string& file) {
  using Kind = live::RecordingProblem::Kind;
  const live::RecordingProblem& problem = data_.problem;
  const int entry = [&] {
    switch (problem.kind) {
      case Kind::Unreadable:
        return msg::kRecordingUnreadable;
      case Kind::Header:
        return msg::kRecordingHeader;
      case Kind::ItemCount:
        return msg::kRecordingItemCount;
      case Kind::NotANumber:
        return msg::kRecordingNotANumber;
      case Kind::TimeOrder:
        return msg::kRecordingTimeOrder;
      // Every other problem kind is reported as a recording with no lines.
      default:
        return msg::kRecordingNoLines;
    }
  }();
  std::string text = d_.lang.message(entry) + "\n" + file;
  // The line number is added only when the problem names one, that is, when it is above 0.
  if (problem.line > 0)
    text += "\n" + d_.lang.message(msg::kLine) + " " + std::to_string(problem.line);
  // When some data was read, the count of skipped lines is told too.
  if (data_.size() > 0)
    text +=
        "\n" + d_.lang.message(msg::kRecordingLinesSkipped) + " " + std::to_string(data_.badLines);
  d_.dialogs.messageBox({" " + text + " ", " TAVREN ", platform::MessageButtons::Ok,
                         platform::MessageIcon::Warning, d_.form.ViewerFile.font().charset});
}

void ViewerPage::fit() {
  window_ = whole_;
  repaint();
}

void ViewerPage::pointer(const form::PointerEvent& e) {
  // With no data there is nothing to zoom, pan or point at.
  if (data_.size() == 0) return;
  using Kind = form::PointerEvent::Kind;
  switch (e.kind) {
    case Kind::Wheel:
      // Zooms about the time under the pointer by 0.8 per step: 1 step gives 0.8 of the span, 2
      // give 0.64, and -1 gives 1.25.
      window_ = live::zoomed(window_, live::timeAt(window_, kLaneWidth, e.x),
                             std::pow(kZoomStep, e.wheelSteps), whole_);
      break;
    case Kind::Down:
      // A press only records its column, with no repaint; the events that follow decide whether it
      // is a click or a drag.
      dragX_ = e.x;
      dragged_ = false;
      return;
    case Kind::Drag:
      // Until the pointer has moved 3 pixels the press may still be a click. Once it is a drag,
      // every move pans.
      if (!dragged_ && std::abs(e.x - dragX_) < kDragPixels) return;
      dragged_ = true;
      // Pixels become seconds: a move of 60 pixels left on a 10 s window pans 60 × 10 / 599 ≈ 1.0
      // s later. dragX_ then follows the pointer, so each event pans by its own move only.
      window_ = live::panned(window_, (dragX_ - e.x) * window_.span() / (kLaneWidth - 1), whole_);
      dragX_ = e.x;
      break;
    case Kind::Up:
      // The release that ends a drag sets no cursor.
      if (dragged_) return;
      cursor_ = live::timeAt(window_, kLaneWidth, e.x);
      break;
  }
  repaint();
}

void ViewerPage::repaint() {
  for (int k = 0; k < kLanes; ++k) paintLane(k);
  showAxis();
  showCursor();
}

void ViewerPage::paintLane(int lane) {
  form::Form1& f = d_.form;
  constexpr int w = kLaneWidth, h = kLaneHeight;
  std::vector<form::DrawOp> ops;
  // Ops are drawn in order: ground, petrol shading, grid, the channel's line, then the cursor on
  // top.
  ops.push_back({form::DrawOp::Kind::Box, 0, 0, w - 1, h - 1, kLaneBack});
  for (const live::TimeWindow& span : petrol_) {
    // Spans wholly outside the window are skipped. Those crossing an edge are clipped to columns 0
    // to w - 1, and floor and ceil shade any partly covered column.
    if (span.end < window_.start || span.start > window_.end) continue;
    const int x1 = static_cast<int>(std::floor(live::columnOf(window_, w, span.start)));
    const int x2 = static_cast<int>(std::ceil(live::columnOf(window_, w, span.end)));
    ops.push_back(
        {form::DrawOp::Kind::Box, std::max(0, x1), 0, std::min(w - 1, x2), h - 1, kPetrolShade});
  }
  for (const double t : live::axisTicks(window_, kAxisLabels)) {
    const int x = static_cast<int>(std::lround(live::columnOf(window_, w, t)));
    ops.push_back({form::DrawOp::Kind::Line, x, 0, x, h - 1, kGrid});
  }
  // The horizontal midline.
  ops.push_back({form::DrawOp::Kind::Line, 0, h / 2, w - 1, h / 2, kGrid});
  // Item 0 is "no channel", so the list index minus one is the channel, and -1 means none.
  const int channel = f.ViewerChannel[lane].listIndex() - 1;
  const bool shown = channel >= 0 && data_.size() > 0;
  if (shown) {
    const live::ValueRange range = ranges_[channel];
    for (const live::Segment& s :
         live::plotSegments(data_.time, data_.values[channel], window_, range, w, h))
      ops.push_back({form::DrawOp::Kind::Line, s.x1, s.y1, s.x2, s.y2, kChannelColour[channel]});
  }
  if (cursor_ && *cursor_ >= window_.start && *cursor_ <= window_.end) {
    const int x = static_cast<int>(std::lround(live::columnOf(window_, w, *cursor_)));
    ops.push_back({form::DrawOp::Kind::Line, x, 0, x, h - 1, kCursor});
  }
  f.ViewerLane[lane].setDrawing(std::move(ops));
  // With no channel, the scale texts are a space drawn in the ground colour.
  f.ViewerTop[lane].setText(shown ? channelText(channel, ranges_[channel].high) : " ");
  f.ViewerBottom[lane].setText(shown ? channelText(channel, ranges_[channel].low) : " ");
  f.ViewerTop[lane].setForeColor(shown ? kChannelColour[channel] : kLaneBack);
  f.ViewerBottom[lane].setForeColor(shown ? kChannelColour[channel] : kLaneBack);
}

void ViewerPage::showAxis() {
  const std::vector<double> ticks =
      data_.size() == 0 ? std::vector<double>{} : live::axisTicks(window_, kAxisLabels);
  for (int i = 0; i < kAxisLabels; ++i) {
    form::Label& label = d_.form.ViewerAxis[i];
    if (i >= static_cast<int>(ticks.size())) {
      label.setText(" ");
      continue;
    }
    // Centred on its tick, but never over the buttons right of the lanes.
    const int x = static_cast<int>(std::lround(live::columnOf(window_, kLaneWidth, ticks[i])));
    // For example, a tick at column 590 centres to 160 + 590 - 32 = 718, but the cap 160 + 600 + 8
    // - 64 = 704 holds the label there.
    const int left =
        std::min(kLanesLeft + x - kAxisWidth / 2, kLanesLeft + kLaneWidth + 8 - kAxisWidth);
    label.setGeometry({left * kTwipsPerPixel, kAxisTop * kTwipsPerPixel,
                       kAxisWidth * kTwipsPerPixel, kAxisHeight * kTwipsPerPixel});
    label.setText(valueText(ticks[i]) + " s");
  }
}

void ViewerPage::showCursor() {
  form::Form1& f = d_.form;
  f.ViewerValue[0].setText(cursor_ ? valueText(*cursor_) : " ");
  for (int c = 0; c < live::kRecordingChannels; ++c) {
    const std::optional<double> v =
        cursor_ ? live::valueAt(data_.time, data_.values[c], *cursor_) : std::nullopt;
    std::string text = " ";
    if (v && c == live::kFuelChannel)
      // The fuel is a state, not a measure: the last line's holds until the next.
      text = d_.lang.message(*live::heldValueAt(data_.time, data_.values[c], *cursor_) != 0
                                 ? msg::kOnPetrol
                                 : msg::kOnGas);
    else if (v)
      text = channelText(c, *v);
    f.ViewerValue[c + 1].setText(text);
  }
}

}  // namespace pages
