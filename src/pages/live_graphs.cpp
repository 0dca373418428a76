/*
 * Runs the data page's four graphs: which value box each plots, its title, scale labels and
 * background, and one line segment per graph and frame. toggle puts a box on the first free graph
 * or frees the box's graph, keeping three live-state tables in step: GraphOn per graph,
 * GraphSource (box per graph) and BoxGraph (graph plus one per box). showReading only stores each
 * plottable value's row in GraphY, indexed by box; frameDone then moves the shared column on and
 * draws each active graph from its previous row to its source box's row. The free helpers map a
 * graph number to its controls.
 */
#include "pages/live_graphs.h"

#include <algorithm>

#include "common/numeric.h"
#include "form/data_channels.h"
#include "lang/messages.h"

namespace pages {

namespace {

using namespace form::palette;

// Line colour per graph 0 to 3; graphColour indexes it directly, so g has to be within that range.
constexpr int kLineColour[4] = {kLightRed, kYellow, kWhite, kLightCyan};

// The unit each measured value is shown in, as a message entry.
int unitEntry(int box) {
  // Box 6, and any box above 9, falls to the percent entry.
  switch (box) {
    case 0:
      return msg::kUnitRpm;
    case 1:
    case 2:
      return msg::kUnitMs;
    case 3:
    case 4:
    case 5:
      return msg::kUnitMbar;
    case 7:
    case 8:
      return msg::kUnitCelsius;
    case 9:
      return msg::kUnitVolt;
    default:
      return msg::kUnitPercent;
  }
}

}  // namespace

GraphControls GraphControls::of(form::Form1& f) {
  return {.Picture1 = f.Picture1,
          .Picture3 = f.Picture3,
          .Picture4 = f.Picture4,
          .Picture5 = f.Picture5,
          .Label25 = f.Label25,
          .Label26 = f.Label26,
          .Text6 = f.Text6,
          .DataUnit = f.DataUnit};
}

form::PictureBox& graphPicture(const GraphControls& c, int g) {
  // Graph 0 draws in Picture1 and graphs 1 to 3 in Picture3 to Picture5; g outside 0 to 3 indexes
  // past the array.
  form::PictureBox* pictures[] = {&c.Picture1, &c.Picture3, &c.Picture4, &c.Picture5};
  return *pictures[g];
}

form::Label& graphTitle(const GraphControls& c, int g) {
  // Titles sit at index 0 of Label25 and Label26 for graphs 0 and 1, and at index 21 for graphs 2
  // and 3.
  form::Label* titles[] = {&c.Label25[0], &c.Label26[0], &c.Label25[21], &c.Label26[21]};
  return *titles[g];
}

form::Label& graphScale(const GraphControls& c, int g, int k) {
  // Graphs 3 and 4 count their labels down from 20.
  switch (g) {
    case 0:
      return c.Label25[k];
    case 1:
      return c.Label26[k];
    case 2:
      // E.g. k = 1 on graph 2 is Label25[20], its top label.
      return c.Label25[21 - k];
    default:
      return c.Label26[21 - k];
  }
}

form::Color graphColour(int g) {
  return form::Color::palette(kLineColour[g]);
}

LiveGraphs::LiveGraphs(LiveGraphsDeps deps)
    : c_(deps.controls),
      s_(deps.state),
      lang_(deps.lang),
      systemFiles_(std::move(deps.systemFilesDir)) {
  // Every graph starts on the narrow background.
  for (int g = 0; g < 4; ++g) picture(g).setPicture(background("graf.bmp"));
}

std::string LiveGraphs::background(const char* name) const {
  return (systemFiles_ / name).string();
}

// The values whose design titles are Turkish words take the language's; the
// scale's unit follows the title.
std::string LiveGraphs::titleOf(const data_channels::Channel& c) const {
  std::string title = c.graphTitle;
  // Boxes 1 and 10 take the language's entry when it is not empty; other boxes keep the design
  // title. E.g. box 1 with unit "ms" gives "title (ms)".
  const std::pair<int, int> named[] = {{1, msg::kPetrolTimeGraph}, {10, msg::kNozzleCaption}};
  for (const auto& [box, entry] : named)
    if (c.box == box && !lang_.message(entry).empty()) title = lang_.message(entry);
  const std::string& unit = lang_.message(unitEntry(c.box));
  return unit.empty() ? title : title + " (" + unit + ")";
}

void LiveGraphs::showUnits(int charset) {
  for (const data_channels::Channel& c : data_channels::kChannels) {
    // Channels without a unit label on the form are skipped.
    if (!c_.DataUnit.has(c.box)) continue;
    form::Label& unit = c_.DataUnit[c.box];
    // Smaller than the values, so the longest unit fits beside its box.
    form::Font font = unit.font();
    font.charset = charset;
    font.size = 7;
    unit.setFont(font);
    unit.setText(lang_.message(unitEntry(c.box)));
  }
}

void LiveGraphs::toggle(int box) {
  const data_channels::Channel* channel = data_channels::channelOfBox(box);
  // A box with no channel or no graph title cannot be plotted, so the double click is ignored.
  if (!channel || !channel->graphTitle) return;
  if (s_.BoxGraph[box] != 0) {
    const int g = s_.BoxGraph[box] - 1;
    s_.BoxGraph[box] = 0;
    release(g);
    c_.Text6[box].setForePalette(kLightGreen);
    return;
  }
  // The first graph with GraphOn 0 is taken; with all four in use the double click does nothing.
  const auto* freeGraph = std::find(s_.GraphOn.begin(), s_.GraphOn.end(), 0);
  if (freeGraph == s_.GraphOn.end()) return;
  assign(box, static_cast<int>(freeGraph - s_.GraphOn.begin()));
}

void LiveGraphs::assign(int box, int g) {
  c_.Text6[box].setForeColor(graphColour(g));
  s_.GraphOn[g] = 1;
  s_.GraphSource[g] = static_cast<std::uint8_t>(box);
  // Stores g + 1 so that 0 can mean no graph.
  s_.BoxGraph[box] = static_cast<std::uint8_t>(g + 1);
  picture(g).setText("");
  const data_channels::Channel& c = *data_channels::channelOfBox(box);
  title(g).setText(titleOf(c));
  // A wide-line channel gets the second background and width 3, and only every other scale label
  // is written (k = 2, 4, ..., 10).
  if (c.wideLine) {
    picture(g).setPicture(background("graf2.bmp"));
    s_.GraphLineWidth[g] = 3;
  }
  // Label k shows scaleTop - k * scaleStep; e.g. top 8000 and step 800 give 7200 at k = 1 and 0 at
  // k = 10.
  for (int k = c.wideLine ? 2 : 1; k <= 10; k += c.wideLine ? 2 : 1)
    scale(g, k).setText(numeric::str(c.scaleTop - k * c.scaleStep));
}

void LiveGraphs::release(int g) {
  s_.GraphOn[g] = 0;
  // Clearing GraphStarted makes the next assign begin with a point rather than a line from this
  // graph's old row; background and width return to their narrow values.
  s_.GraphStarted[g] = 0;
  picture(g).setPicture(background("graf.bmp"));
  s_.GraphLineWidth[g] = 2;
  title(g).setText(" ");
  for (int k = 1; k <= 10; ++k) scale(g, k).setText(" ");
  picture(g).setText(emptyHint_);
}

void LiveGraphs::setEmptyHint(const std::string& hint, int charset) {
  emptyHint_ = hint;
  for (int g = 0; g < 4; ++g) {
    form::Font font = picture(g).font();
    font.charset = charset;
    picture(g).setFont(font);
    // Only free graphs get the hint text; graphs in use keep theirs.
    if (s_.GraphOn[g] != 1) picture(g).setText(hint);
  }
}

void LiveGraphs::showReading(const live::LiveReading& r) {
  plot(0, r.Rpm);
  plot(1, r.PetrolMs[0]);
  plot(2, r.GasMs);
  // The lambda row is not taken from a channel: the raw value minus the offset, times the scale,
  // plus 10, is subtracted from the graph bottom and passed to rows::whole, then kept at
  // GraphY[6].
  s_.GraphY[6] = static_cast<std::int16_t>(data_channels::rows::whole(
      data_channels::kGraphBottom -
      ((r.LambdaRaw - s_.LambdaGraphOffset) * s_.LambdaGraphScale + 10)));
  plot(4, r.GasPressureMbar);
  plot(3, r.MapMbar);
  plot(5, r.DeltaPMbar);
  plot(10, r.CorrectionMean);
}

void LiveGraphs::plot(int box, double value) {
  // The box's channel turns the value into a row; channelOfBox's result is used without a null
  // check.
  s_.GraphY[box] = data_channels::channelOfBox(box)->row(value);
}

void LiveGraphs::frameDone(const live::LiveReading&) {
  const bool any = std::any_of(s_.GraphOn.begin(), s_.GraphOn.end(), [](auto on) { return on; });
  // While any graph is on the column moves one step per frame; with none it stays at kFirstColumn.
  s_.GraphX = any ? s_.GraphX + 1 : kFirstColumn;
  // At kWrapColumn the column returns to kFirstColumn and all four pictures are wiped;
  // GraphStarted stays set, so the next segment runs from column 2 to column 3.
  if (s_.GraphX >= kWrapColumn) {
    s_.GraphX = kFirstColumn;
    for (int g = 0; g < 4; ++g) picture(g).clearDrawing();
  }
  for (int g = 0; g < 4; ++g) {
    if (s_.GraphOn[g] != 1) continue;
    const std::int16_t y = s_.GraphY[s_.GraphSource[g]];
    // A graph's first frame only records its row; later frames draw from (column - 1, previous
    // row) to (column, row).
    if (s_.GraphStarted[g] == 1)
      picture(g).drawLine(s_.GraphX - 1, s_.GraphPrevY[g], s_.GraphX, y, graphColour(g),
                          s_.GraphLineWidth[g]);
    s_.GraphStarted[g] = 1;
    s_.GraphPrevY[g] = y;
  }
}

}  // namespace pages
