#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "calibration/data_table.h"
#include "config/config_codecs.h"

// Restore points: the ECU's two blocks kept as calibration files under the
// user files folder before every write and after every verified write, so
// that no state of an ECU a fitter wrote over is lost.
namespace restore {

using Clock = std::chrono::system_clock;

// What was about to happen, or had just happened, to the ECU's blocks.
// Where the written state came from; new reasons go last, as point names carry them.
enum class Reason {
  Save,
  Load,
  Wizard,
  Lambda,
  CliWrite,
  Restore,
  Update,
  Factory,
  Road,
  AutoCalibration,
  ManualCalibration
};
inline constexpr int kReasonCount = static_cast<int>(Reason::ManualCalibration) + 1;
enum class Moment { Before, After };

// Where a write's state came from: the reason and, for a calibration file
// the fitter saved or loaded, that file's name.
struct Origin {
  // Not explicit: a reason alone is an origin without a file.
  Origin(Reason r, std::string f = {}) : reason(r), file(std::move(f)) {}
  Reason reason;
  // The file's name without its extension, as the file system spells it; empty: none.
  std::string file{};
};

// Both blocks of one ECU state.
struct Blocks {
  data_table::Table table{};
  config::Block block{};
  bool operator==(const Blocks&) const = default;
};

// What a point's name says.
struct PointName {
  Clock::time_point time;
  int sequence = 0;  // a second point of the same second and ECU
  int cylinders = 0;
  int version = 0;
  Moment moment = Moment::Before;
  Reason reason = Reason::Save;
  // The calibration file saved or loaded (see Origin); empty: none.
  std::string file{};
};

inline constexpr const char* kFolderName = "restore-points";
inline constexpr std::size_t kKeptPerEcu = 200;
inline constexpr auto kKeptAge = std::chrono::hours(24 * 30);

// "20261212-221500-4cyl-v23-before-save.clb" (UTC), with "-2", "-3" ...
// after the seconds for a further point of the same second, and the
// calibration file's name after the reason ("...-before-save-golf-2019.clb").
// Names without a file, as every earlier point has, read as they always did.
std::string fileName(const PointName& n);
// The name's parts, or nothing for a file that is no restore point.
std::optional<PointName> parse(const std::string& fileName);
// "2026-12-12 22:15:00" (UTC), as the lists show a point's time.
std::string shownTime(Clock::time_point t);
// The ECU a point belongs to: its cylinder count and program version.
std::string ecuKey(const PointName& n);
// The cylinder count and program version of a block set.
int cylindersOf(const Blocks& b);
int versionOf(const Blocks& b);

// One point in the folder.
struct Point {
  std::filesystem::path file;
  PointName name;
};
// Newest first.
bool newerFirst(const Point& a, const Point& b);

// The points to remove: beyond the newest kKeptPerEcu of each ECU, and only
// those older than kKeptAge at `now`. `points` newest first.
std::vector<Point> toPrune(const std::vector<Point>& points, Clock::time_point now);

// The folder's points, newest first; nothing when it is missing.
std::vector<Point> list(const std::filesystem::path& folder);

// Keeps `blocks` as a new point in `folder` (created if missing), written
// through a temporary and renamed, then prunes that ECU's old points.
// Returns the file written, or nothing when it could not be written.
// A file's name that would make the point's name too long for the file
// system is left out of it.
std::optional<std::filesystem::path> keep(const std::filesystem::path& folder, const Blocks& blocks,
                                          Moment moment, const Origin& origin,
                                          Clock::time_point now);

}  // namespace restore
