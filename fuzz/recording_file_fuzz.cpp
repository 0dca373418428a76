// A recording opened in the viewer: read, then drawn whole and zoomed, with
// the values at a cursor, as the viewer page does with a file.
#include "fuzz_support.h"
#include "live/recording_file.h"
#include "live/recording_view.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const live::RecordingData rec =
      live::parseRecording(fuzz::text(data, size), {"BENZIN", "PETROL"});
  if (rec.size() == 0) return 0;
  constexpr int kWidth = 800, kHeight = 120;
  const live::TimeWindow whole = live::wholeWindow(rec);
  const live::TimeWindow zoomedIn =
      live::zoomed(whole, live::timeAt(whole, kWidth, kWidth / 3), 0.25, whole);
  const live::TimeWindow moved = live::panned(zoomedIn, zoomedIn.span() / 2, whole);
  for (const live::TimeWindow& window : {whole, zoomedIn, moved}) {
    const double cursor = live::timeAt(window, kWidth, kWidth / 2);
    (void)live::columnOf(window, kWidth, cursor);
    for (const auto& channel : rec.values) {
      (void)live::plotSegments(rec.time, channel, window, live::valueRange(channel), kWidth,
                               kHeight);
      (void)live::valueAt(rec.time, channel, cursor);
      (void)live::heldValueAt(rec.time, channel, cursor);
    }
  }
  (void)live::petrolSpans(rec);
  return 0;
}
