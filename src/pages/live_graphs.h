#pragma once

#include <filesystem>
#include <string>

#include "form/data_channels.h"
#include "form/form1.h"
#include "lang/language_state.h"
#include "live/live_state.h"
#include "live/live_view.h"

namespace pages {

// Graph g (0..3): its picture, title label and scale label k (1..10, top first).
form::PictureBox& graphPicture(form::Form1& f, int g);
form::Label& graphTitle(form::Form1& f, int g);
form::Label& graphScale(form::Form1& f, int g, int k);
// The colour of graph g's line, which its value box takes too.
form::Color graphColour(int g);

// The four running graphs of the data page: which value each plots, their
// scales, and one line segment per graph and frame.
class LiveGraphs : public live::LiveView {
 public:
  // `systemFilesDir` holds the graph backgrounds; `lang` names some values.
  LiveGraphs(form::Form1& form, LiveState& state, const LanguageState& lang,
             std::filesystem::path systemFilesDir);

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
  form::PictureBox& picture(int g) { return graphPicture(f_, g); }
  form::Label& title(int g) { return graphTitle(f_, g); }
  form::Label& scale(int g, int k) { return graphScale(f_, g, k); }
  void assign(int box, int g);
  void release(int g);
  // Sets the graph row of the value shown in box `box`.
  void plot(int box, double value);
  std::string background(const char* name) const;
  std::string titleOf(const data_channels::Channel& c) const;

  form::Form1& f_;
  LiveState& s_;
  const LanguageState& lang_;
  std::filesystem::path systemFiles_;
  std::string emptyHint_;
};

}  // namespace pages
