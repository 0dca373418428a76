/*
 * Builds restore point file names and reads them back, lists the points in a folder and writes new
 * ones. fileName and parse are inverses over a UTC stamp to the second, an optional sequence, the
 * cylinder count and program version, the moment, the reason word and an optional calibration file
 * name. keep names a new point and lets calibration_file::writeNew pick the sequence through a
 * callback. It then lists the folder newest first and removes what toPrune selects. Reason words
 * are indexed by the Reason value, so they follow the enum's order.
 */
#include "config/restore_points.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <tuple>

#include "common/numeric.h"
#include "config/calibration_file.h"
#include "config/user_folders.h"

namespace restore {

namespace fs = std::filesystem;

namespace {

constexpr std::array<const char*, kReasonCount> kReasonWords{
    "save",   "load",    "wizard", "lambda",           "cli-write",         "restore",
    "update", "factory", "road",   "auto-calibration", "manual-calibration"};
using user_folders::kExtension;
// The longest file name the usual file systems take, in bytes.
constexpr std::size_t kLongestName = 255;

std::string twoDigits(long v) {
  return (v < 10 ? "0" : "") + std::to_string(v);
}

// The date and the time of day, each joined by `joint`, the two by `between`.
std::string timeText(Clock::time_point t, const char* joint, const char* between,
                     const char* timeJoint) {
  const auto days = std::chrono::floor<std::chrono::days>(t);
  const std::chrono::year_month_day ymd{days};
  // Seconds since midnight: 22:15:00 is 80100, which gives 22, 15 and 00 below.
  const long inDay = static_cast<long>(std::chrono::floor<std::chrono::seconds>(t - days).count());
  return std::to_string(static_cast<int>(ymd.year())) + joint +
         twoDigits(static_cast<unsigned>(ymd.month())) + joint +
         twoDigits(static_cast<unsigned>(ymd.day())) + between + twoDigits(inDay / 3600) +
         timeJoint + twoDigits(inDay / 60 % 60) + timeJoint + twoDigits(inDay % 60);
}

std::string stamp(Clock::time_point t) {
  // With a four-digit year this is 15 characters, the length parse requires.
  return timeText(t, "", "-", "");
}

}  // namespace

std::string fileName(const PointName& n) {
  std::string name = stamp(n.time);
  // Sequence 1 adds nothing, so the first point of a second has the plain name.
  if (n.sequence > 1) name += "-" + std::to_string(n.sequence);
  return name + "-" + std::to_string(n.cylinders) + "cyl-v" + std::to_string(n.version) +
         (n.moment == Moment::Before ? "-before-" : "-after-") +
         kReasonWords[static_cast<std::size_t>(n.reason)] + (n.file.empty() ? "" : "-" + n.file) +
         kExtension;
}

std::optional<PointName> parse(const std::string& name) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, used = 0;
  // %n is not counted in sscanf's return; requiring 15 consumed characters rejects stamps with
  // fewer digits in any field.
  if (std::sscanf(name.c_str(), "%4d%2d%2d-%2d%2d%2d%n", &y, &mo, &d, &h, &mi, &s, &used) != 6 ||
      used != 15)
    return std::nullopt;
  PointName n;
  std::string rest = name.substr(15);
  int seq = 0, cyl = 0, ver = 0, n2 = 0;
  // The sequenced form goes first: on "-4cyl-v23" it stops after one number, since "c" is not "-",
  // so the plain form is tried next.
  if (std::sscanf(rest.c_str(), "-%d-%dcyl-v%d%n", &seq, &cyl, &ver, &n2) == 3) {
    n.sequence = seq;
  } else if (std::sscanf(rest.c_str(), "-%dcyl-v%d%n", &cyl, &ver, &n2) == 2) {
    n.sequence = 1;
  } else {
    return std::nullopt;
  }
  rest = rest.substr(static_cast<std::size_t>(n2));
  for (Moment m : {Moment::Before, Moment::After}) {
    const std::string head = m == Moment::Before ? "-before-" : "-after-";
    if (rest.rfind(head, 0) != 0) continue;
    const std::string ext = kExtension;
    for (int r = 0; r < kReasonCount; ++r) {
      const std::string reason = head + kReasonWords[static_cast<std::size_t>(r)];
      const bool plain = rest == reason + ext;
      // A file part needs at least one character between "reason-" and the extension:
      // "-before-save-golf-2019" plus the extension yields "golf-2019".
      const bool withFile = rest.size() > reason.size() + 1 + ext.size() &&
                            rest.compare(0, reason.size() + 1, reason + "-") == 0 &&
                            rest.compare(rest.size() - ext.size(), ext.size(), ext) == 0;
      if (plain || withFile) {
        if (withFile)
          n.file = rest.substr(reason.size() + 1, rest.size() - reason.size() - 1 - ext.size());
        n.moment = m;
        n.reason = static_cast<Reason>(r);
        n.cylinders = cyl;
        n.version = ver;
        using namespace std::chrono;
        n.time = sys_days{year{y} / month{unsigned(mo)} / day{unsigned(d)}} + hours{h} +
                 minutes{mi} + seconds{s};
        // Rebuilding the stamp rejects fields out of range: an hour of 24 rolls into the next day
        // and gives a different stamp.
        if (stamp(n.time) != name.substr(0, 15)) return std::nullopt;
        return n;
      }
    }
  }
  return std::nullopt;
}

std::string shownTime(Clock::time_point t) {
  return timeText(t, "-", " ", ":");
}

std::string ecuKey(const PointName& n) {
  return std::to_string(n.cylinders) + "cyl-v" + std::to_string(n.version);
}

int cylindersOf(const Blocks& b) {
  return static_cast<int>(numeric::round(b.block[config::CylinderCount]));
}

int versionOf(const Blocks& b) {
  return static_cast<int>(numeric::round(b.table[data_table::ProgramVersion]));
}

bool newerFirst(const Point& a, const Point& b) {
  // Within one second, the higher sequence counts as newer.
  return std::tie(a.name.time, a.name.sequence) > std::tie(b.name.time, b.name.sequence);
}

std::vector<Point> toPrune(const std::vector<Point>& points, Clock::time_point now) {
  std::map<std::string, std::size_t> seen;
  std::vector<Point> out;
  for (const Point& p : points) {
    // Needs newest-first input: rank is how many newer points of the same ECU came before, so the
    // newest gets 0.
    const std::size_t rank = seen[ecuKey(p.name)]++;
    if (rank >= kKeptPerEcu && now - p.name.time > kKeptAge) out.push_back(p);
  }
  return out;
}

std::vector<Point> list(const fs::path& folder) {
  std::vector<Point> out;
  std::error_code ec;
  // The error_code overloads do not throw; an error ends the listing with what was found so far.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    if (auto name = parse(it->path().filename().string())) out.push_back({it->path(), *name});
  }
  std::sort(out.begin(), out.end(), newerFirst);
  return out;
}

std::optional<fs::path> keep(const fs::path& folder, const Blocks& blocks, Moment moment,
                             const Origin& origin, Clock::time_point now) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (!fs::is_directory(folder, ec)) return std::nullopt;
  // now is truncated to whole seconds so that the stamp in the name reads back to the same time.
  PointName name{std::chrono::floor<std::chrono::seconds>(now),
                 1,
                 cylindersOf(blocks),
                 versionOf(blocks),
                 moment,
                 origin.reason,
                 origin.file};
  // Room for a sequence number of several digits.
  name.sequence = 999;
  // The file part is dropped whole rather than shortened.
  if (fileName(name).size() > kLongestName) name.file.clear();
  // The name is taken as the file is put in place: two tools on one user
  // folder must not both think a name free.
  const std::optional<fs::path> file = calibration_file::writeNew(
      [&](int sequence) {
        // The shared name is overwritten with whatever sequence the callback receives.
        name.sequence = sequence;
        return folder / fileName(name);
      },
      blocks.table, blocks.block);
  if (!file) return std::nullopt;
  // Pruning runs after the write, so the new point takes rank 0. It covers every ECU found in the
  // folder, and removal errors are ignored.
  for (const Point& old : toPrune(list(folder), now)) fs::remove(old.file, ec);
  return file;
}

}  // namespace restore
