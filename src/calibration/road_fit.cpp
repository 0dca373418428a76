#include "calibration/road_fit.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "calibration/limits.h"
#include "calibration/pivot.h"
#include "common/numeric.h"

namespace calibration {

namespace {

// Consecutive lines are consecutive frames of the stream, ten a second. A
// point counts only when MAP has kept within kSteadyMbar of its own over the
// lines before it, with no injection cut among them: after a jump of MAP, or
// while the load moves, the car's trim (a second or so) still lags behind,
// and a band at the turn of a swing would see the trim of the load before.
constexpr std::size_t kSteadyLines = 25;
constexpr double kSteadyMbar = 25;
// Below this the injection is cut (overrun), not a mixture.
constexpr double kCutMs = 0.5;
constexpr double kGoodPct = 2;
constexpr double kFairPct = 4;

struct Clouds {
  std::vector<double> petrol;
  std::vector<double> gas;
};

// A band's centre: the median, so that the points of a gear change or an
// enrichment that got past the rules do not pull it.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t mid = v.size() / 2;
  return v.size() % 2 == 1 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}

int bandOf(double mapMbar) {
  return static_cast<int>(std::floor(mapMbar / kFitBandMbar));
}

// Where the gas time t_g of a point lies with `gain` and `offset` in place of
// the recorded values, as the road page re-plots it.
double moved(double gasMs, const RoadFit& fit, double gain, double offset) {
  return offset + (gasMs - fit.recordedOffsetMs) * fit.recordedGain / gain;
}

double errorPct(double gasMs, double petrolMs) {
  return (gasMs - petrolMs) * 100 / petrolMs;
}

struct Line {
  double a = 0;
  double b = 0;
};

double weightOf(const RoadFitBand& band) {
  // The variance of a difference of two medians goes as 1/n_p + 1/n_g.
  return 1.0 / (1.0 / band.petrolPoints + 1.0 / band.gasPoints);
}

// Weighted least squares of the petrol centres on the gas centres.
std::optional<Line> fitLine(const std::vector<const RoadFitBand*>& bands) {
  double sw = 0, sx = 0, sy = 0;
  for (const RoadFitBand* band : bands) {
    const double w = weightOf(*band);
    sw += w;
    sx += w * *band->gasMs;
    sy += w * *band->petrolMs;
  }
  const double mx = sx / sw, my = sy / sw;
  double sxx = 0, sxy = 0;
  for (const RoadFitBand* band : bands) {
    const double w = weightOf(*band);
    sxx += w * (*band->gasMs - mx) * (*band->gasMs - mx);
    sxy += w * (*band->gasMs - mx) * (*band->petrolMs - my);
  }
  if (!(sxx > 1e-12)) return std::nullopt;
  const Line line{my - sxy / sxx * mx, sxy / sxx};
  if (!std::isfinite(line.a) || !std::isfinite(line.b) || line.b <= 0) return std::nullopt;
  return line;
}

// With the gain fixed at `gain`, the offset that puts the gas centres on the
// petrol centres best (weighted mean of what each band asks for).
double bestOffsetFor(double gain, const RoadFit& fit,
                     const std::vector<const RoadFitBand*>& bands) {
  double sw = 0, s = 0;
  for (const RoadFitBand* band : bands) {
    const double w = weightOf(*band);
    sw += w;
    s += w * (*band->petrolMs - moved(*band->gasMs, fit, gain, 0));
  }
  return s / sw;
}

void pointToMissingEvidence(RoadFit& fit) {
  // The longest stretch of bands in the served range that lacks evidence.
  auto hasEvidence = [&](int band) {
    for (const RoadFitBand& b : fit.bands)
      if (bandOf(b.fromMbar) == band) return b.evidence;
    return false;
  };
  const int first = bandOf(kFitRangeFromMbar);
  const int last = bandOf(kFitRangeToMbar - 1);
  int bestFrom = first, bestLength = 0;
  for (int from = first; from <= last;) {
    if (hasEvidence(from)) {
      ++from;
      continue;
    }
    int to = from;
    while (to + 1 <= last && !hasEvidence(to + 1)) ++to;
    if (to - from + 1 > bestLength) {
      bestFrom = from;
      bestLength = to - from + 1;
    }
    from = to + 1;
  }
  if (bestLength == 0) {
    fit.driveMoreFromMbar = kFitRangeFromMbar;
    fit.driveMoreToMbar = kFitRangeToMbar;
    return;
  }
  fit.driveMoreFromMbar = bestFrom * kFitBandMbar;
  fit.driveMoreToMbar = (bestFrom + bestLength) * kFitBandMbar;
}

}  // namespace

std::vector<MapPoint> settledPoints(const std::vector<MapPoint>& sequence) {
  std::vector<MapPoint> settled;
  // The first lines of a recording have no history to show them steady.
  for (std::size_t i = kSteadyLines; i < sequence.size(); ++i) {
    const MapPoint& p = sequence[i];
    const bool steady = std::all_of(
        sequence.begin() + static_cast<std::ptrdiff_t>(i - kSteadyLines),
        sequence.begin() + static_cast<std::ptrdiff_t>(i + 1),
        [&](const MapPoint& q) { return std::abs(q.x - p.x) <= kSteadyMbar && q.y >= kCutMs; });
    if (steady && std::isfinite(p.x) && std::isfinite(p.y)) settled.push_back(p);
  }
  return settled;
}

RoadFit fitRoadMaps(const RoadEvidence& evidence) {
  RoadFit fit;
  fit.recordedGain = evidence.recordedGain;
  fit.recordedOffsetMs = evidence.recordedOffsetMs;

  std::map<int, Clouds> byBand;
  for (const auto& sequence : evidence.petrol)
    for (const MapPoint& p : settledPoints(sequence)) byBand[bandOf(p.x)].petrol.push_back(p.y);
  for (const MapPoint& p : settledPoints(evidence.gas)) byBand[bandOf(p.x)].gas.push_back(p.y);

  if (!byBand.empty()) {
    for (int band = byBand.begin()->first; band <= byBand.rbegin()->first; ++band) {
      const Clouds& c = byBand[band];
      RoadFitBand b;
      b.fromMbar = band * kFitBandMbar;
      b.toMbar = b.fromMbar + kFitBandMbar;
      b.petrolPoints = static_cast<int>(c.petrol.size());
      b.gasPoints = static_cast<int>(c.gas.size());
      b.evidence = b.petrolPoints >= kMinBandPoints && b.gasPoints >= kMinBandPoints;
      if (b.evidence) {
        b.petrolMs = median(c.petrol);
        b.gasMs = median(c.gas);
        b.errorBeforePct = errorPct(*b.gasMs, *b.petrolMs);
        b.beyondTrim = std::abs(*b.errorBeforePct) > kMaxTrimPct;
        if (b.beyondTrim) ++fit.bandsBeyondTrim;
      }
      fit.bands.push_back(b);
    }
  }

  std::vector<const RoadFitBand*> used;
  for (const RoadFitBand& b : fit.bands)
    if (b.evidence && !b.beyondTrim) used.push_back(&b);
  const bool enough = used.size() >= static_cast<std::size_t>(kMinFitBands) &&
                      used.back()->toMbar - used.front()->fromMbar >= kMinFitSpanMbar;
  if (!enough) {
    fit.verdict = RoadFitVerdict::NotEnoughEvidence;
    pointToMissingEvidence(fit);
    return fit;
  }
  const std::optional<Line> line = fitLine(used);
  if (!line || !(evidence.recordedGain > 0) || !std::isfinite(evidence.recordedOffsetMs)) {
    fit.verdict = RoadFitVerdict::NoLine;
    return fit;
  }

  const double gain = evidence.recordedGain / line->b;
  const double limitedGain = std::clamp(gain, kMinGain, kMaxGain);
  const double offset = limitedGain == gain ? line->a + evidence.recordedOffsetMs * line->b
                                            : bestOffsetFor(limitedGain, fit, used);
  fit.gain = limitedGain;
  fit.offsetMs = std::clamp(offset, -kMaxManualOffset, kMaxManualOffset);
  fit.limited = limitedGain != gain || fit.offsetMs != offset;
  fit.gainSteps = static_cast<int>(numeric::round((fit.gain - fit.recordedGain) / kRoadGainStep));
  fit.offsetSteps =
      static_cast<int>(numeric::round((fit.recordedOffsetMs - fit.offsetMs) / kRoadOffsetStep));
  for (RoadFitBand& b : fit.bands)
    if (b.evidence && !b.beyondTrim)
      b.errorAfterPct = errorPct(moved(*b.gasMs, fit, fit.gain, fit.offsetMs), *b.petrolMs);
  fit.verdict = RoadFitVerdict::Fitted;
  return fit;
}

BandGrade gradeOf(const std::optional<double>& errorPct) {
  if (!errorPct) return BandGrade::NoEvidence;
  const double e = std::abs(*errorPct);
  return e <= kGoodPct ? BandGrade::Good : e <= kFairPct ? BandGrade::Fair : BandGrade::Poor;
}

RoadRun withFit(const RoadRun& run, const RoadFit& fit) {
  RoadRun next = run;
  next.MapGain = fit.gain;
  next.MapOffset = fit.offsetMs;
  next.MapIdleGasTime = gasSideTime(next.MapIdleTime, next.MapOffset, next.MapGain);
  next.gainSteps = fit.gainSteps;
  next.offsetSteps = fit.offsetSteps;
  return next;
}

}  // namespace calibration
