#pragma once

#include <filesystem>
#include <string>

#include "form/data_channels.h"
#include "form/form1.h"
#include "lang/language_state.h"
#include "live/live_state.h"
#include "live/live_view.h"

namespace pages {

// The controls of the data page's graphs, and the value boxes and units
// beside them.
struct GraphControls {
  form::PictureBox& Picture1;  // graph 1; graphs 2 to 4: Picture3 to Picture5
  form::PictureBox& Picture3;
  form::PictureBox& Picture4;
  form::PictureBox& Picture5;
  form::ControlArray<form::Label>& Label25;  // titles and scales of graphs 1 and 3
  form::ControlArray<form::Label>& Label26;  // of graphs 2 and 4
  form::ControlArray<form::TextBox>& Text6;  // the value boxes take their graph's colour
  form::ControlArray<form::Label>& DataUnit;

  static GraphControls of(form::Form1& f);
};

// Graph g (0..3): its picture, title label and scale label k (1..10, top first).
form::PictureBox& graphPicture(const GraphControls& c, int g);
form::Label& graphTitle(const GraphControls& c, int g);
form::Label& graphScale(const GraphControls& c, int g, int k);
// The colour of graph g's line, which its value box takes too.
form::Color graphColour(int g);

struct LiveGraphsDeps {
  GraphControls controls;
  LiveState& state;
  // Names some values.
  const LanguageState& lang;
  // Holds the graph backgrounds.
  std::filesystem::path systemFilesDir;
};

// The four running graphs of the data page: which value each plots, their
// scales, and one line segment per graph and frame.
class LiveGraphs : public live::LiveView {
 public:
  explicit LiveGraphs(LiveGraphsDeps deps);

  // Double click on value box `box`: puts it on the first free graph, or
  // frees its graph.
  void toggle(int box);
  // Each reading sets the row of every value a graph may plot.
  void showReading(const live::LiveReading& r) override;
  // The graph step of the live cycle.
  void frameDone(const live::LiveReading&) override;
  // What an empty graph says: how to choose its value, in the language's
  // character set.
  void setEmptyHint(const std::string& hint, int charset);
  // The unit beside each measured value, in the language's character set.
  void showUnits(int charset);

  static constexpr int kFirstColumn = 3, kWrapColumn = 392;

 private:
  form::PictureBox& picture(int g) { return graphPicture(c_, g); }
  form::Label& title(int g) { return graphTitle(c_, g); }
  form::Label& scale(int g, int k) { return graphScale(c_, g, k); }
  void assign(int box, int g);
  void release(int g);
  // Sets the graph row of the value shown in box `box`.
  void plot(int box, double value);
  std::string background(const char* name) const;
  std::string titleOf(const data_channels::Channel& c) const;

  GraphControls c_;
  LiveState& s_;
  const LanguageState& lang_;
  std::filesystem::path systemFiles_;
  std::string emptyHint_;
};

}  // namespace pages
