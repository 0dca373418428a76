#pragma once

#include "live/live_reading.h"

// What shows or keeps the live stream's readings. The live cycle paints
// nothing: it hands each frame's reading to its views in the order they
// were added. Every call does nothing here.
namespace live {

class LiveView {
 public:
  virtual ~LiveView() = default;

  // Each good frame, before the cycle serves its task.
  virtual void showReading(const LiveReading&) {}
  // The frame's task is served and none ended the cycle early: the graphs
  // take their step and the command line prints its line.
  virtual void frameDone(const LiveReading&) {}
};

}  // namespace live
