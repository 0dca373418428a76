/*
 * Turns a job report into a PDF of A4 pages drawn with Qt. blocksOf flattens the report into rows,
 * section titles and one plot. paginate then spreads those blocks over pages, and Painter draws
 * each page's header, blocks and footer. paginate and Painter::page both use heightOf, so a page's
 * layout always matches how it was split. All layout is in millimetres, turned into device units
 * at kDpi by px(), and the target file changes only when the save file commits after painting has
 * ended.
 */
#include "print/report_pdf.h"

#include <QFont>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <variant>
#include <vector>

namespace print {

namespace {

// px() converts with this value and writeReportPdf sets the writer's resolution to it; if the two
// differ, every drawing is scaled.
constexpr int kDpi = 300;
// One line of text, the space above a section title and the plot, in mm.
constexpr double kLine = 4.6;
constexpr double kTitleGap = 3;
constexpr double kPlotHeight = 95;
constexpr double kMargin = 15;
// A4 portrait in millimetres; the page layout has no margins, so these measure from the paper edge
// and kMargin is applied only by the drawing code.
constexpr double kPageWidth = 210, kPageHeight = 297;
// The band the running header and the footer take.
constexpr double kHeaderHeight = 14, kFooterHeight = 10;
// A font family that holds Latin, Turkish, Cyrillic and Greek letters.
const char* const kFamily = "DejaVu Sans";

// 25.4 mm to the inch, so the 15 mm margin becomes 15 * 300 / 25.4 ≈ 177.2 device units.
double px(double mm) {
  return mm * kDpi / 25.4;
}

// What goes on the pages, one block after another.
struct SectionTitle {
  std::string text;
};
struct Row {
  pages::ReportRow row;
};
struct Plot {};
using Block = std::variant<SectionTitle, Row, Plot>;

// These heights decide both where pages break and how far Painter::page moves down after each
// block, so changing one moves both in step.
double heightOf(const Block& b) {
  if (std::holds_alternative<SectionTitle>(b)) return kLine + kTitleGap;
  if (std::holds_alternative<Plot>(b)) return kPlotHeight;
  return kLine;
}

void addSection(std::vector<Block>& blocks, const pages::ReportSection& s) {
  blocks.push_back(SectionTitle{s.title});
  for (const pages::ReportRow& r : s.rows) blocks.push_back(Row{r});
}

// Order on the page: the header rows with no title, settings, calibration, the plot under its own
// title, then whichever of bands, faults and last write the report holds.
std::vector<Block> blocksOf(const pages::JobReport& r) {
  std::vector<Block> blocks;
  for (const pages::ReportRow& row : r.header) blocks.push_back(Row{row});
  addSection(blocks, r.settings);
  addSection(blocks, r.calibration);
  blocks.push_back(SectionTitle{r.plot.title});
  blocks.push_back(Plot{});
  if (r.bands) addSection(blocks, *r.bands);
  if (r.faults) addSection(blocks, *r.faults);
  if (r.lastWrite) addSection(blocks, *r.lastWrite);
  return blocks;
}

// The blocks of each page: a section title is never left alone at a page's
// foot.
std::vector<std::vector<Block>> paginate(const std::vector<Block>& blocks) {
  // The room for blocks on each page: 297 − 2 × 15 − 14 − 10 = 243 mm.
  const double room = kPageHeight - 2 * kMargin - kHeaderHeight - kFooterHeight;
  std::vector<std::vector<Block>> pages(1);
  double used = 0;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    double need = heightOf(blocks[i]);
    // A title also reserves its next block. The plot's title needs 4.6 + 3 + 95 = 102.6 mm free,
    // otherwise it moves with the plot to a new page.
    if (std::holds_alternative<SectionTitle>(blocks[i]) && i + 1 < blocks.size())
      need += heightOf(blocks[i + 1]);
    // A new page opens only when the current one already holds something, so a block taller than
    // the room is placed anyway rather than opening blank pages.
    if (used + need > room && !pages.back().empty()) {
      pages.emplace_back();
      used = 0;
    }
    pages.back().push_back(blocks[i]);
    // Only the block's own height is counted; the reserved next block is counted when it is placed
    // itself.
    used += heightOf(blocks[i]);
  }
  return pages;
}

// Passing the length keeps every byte of the string, including any embedded zero.
QString q(const std::string& utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QFont font(double points, bool bold = false) {
  QFont f(kFamily);
  f.setPointSizeF(points);
  f.setBold(bold);
  return f;
}

// Holds references to the painter and the report, so it must not outlive either; it keeps no other
// state between pages.
class Painter {
 public:
  Painter(QPainter& p, const pages::JobReport& r) : p_(p), r_(r) {}

  void page(const std::vector<Block>& blocks, int number, int count) {
    const double left = px(kMargin), right = px(kPageWidth - kMargin);
    p_.setPen(Qt::black);
    p_.setFont(font(12, true));
    // Header band: the title in the top 7 mm, the vehicle in the 5 mm under it, and a rule 1.5 mm
    // above the band's foot.
    p_.drawText(QRectF(left, px(kMargin), right - left, px(7)), Qt::AlignLeft | Qt::AlignVCenter,
                q(r_.title));
    p_.setFont(font(9));
    p_.drawText(QRectF(left, px(kMargin + 7), right - left, px(5)),
                Qt::AlignLeft | Qt::AlignVCenter, elided(r_.vehicle, right - left));
    p_.drawLine(QPointF(left, px(kMargin + kHeaderHeight - 1.5)),
                QPointF(right, px(kMargin + kHeaderHeight - 1.5)));
    // Blocks start right under the header band, matching the zero from which paginate counted
    // `used`.
    double y = kMargin + kHeaderHeight;
    for (const Block& b : blocks) {
      draw(b, y);
      y += heightOf(b);
    }
    // The footer rule sits at 297 − 15 − 10 + 3 = 275 mm.
    const double foot = kPageHeight - kMargin - kFooterHeight + 3;
    p_.setPen(Qt::black);
    p_.setFont(font(8));
    p_.drawLine(QPointF(left, px(foot)), QPointF(right, px(foot)));
    const QRectF footer(left, px(foot + 1), right - left, px(5));
    // The vehicle is kept to 70 % of the width so it does not run into the page caption, which is
    // right-aligned in the same rectangle.
    p_.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter, elided(r_.vehicle, (right - left) * 0.7));
    p_.drawText(footer, Qt::AlignRight | Qt::AlignVCenter,
                q(r_.pageCaption) + QString(" %1 / %2").arg(number).arg(count));
  }

 private:
  // Measured on the painter's device, so the elision width is in the same 300 dpi units as the
  // rectangles.
  QString elided(const std::string& text, double width,
                 Qt::TextElideMode mode = Qt::ElideRight) const {
    return QFontMetricsF(p_.font(), p_.device()).elidedText(q(text), mode, width);
  }

  void draw(const Block& b, double y) {
    const double left = px(kMargin), right = px(kPageWidth - kMargin);
    if (const auto* t = std::get_if<SectionTitle>(&b)) {
      p_.setPen(Qt::black);
      p_.setFont(font(10, true));
      p_.drawText(QRectF(left, px(y + kTitleGap), right - left, px(kLine)),
                  Qt::AlignLeft | Qt::AlignVCenter, elided(t->text, right - left));
    } else if (const auto* r = std::get_if<Row>(&b)) {
      p_.setPen(Qt::black);
      p_.setFont(font(9));
      // The value column starts at 62 % of the 180 mm line: 15 + 111.6 = 126.6 mm from the edge.
      const double split = left + (right - left) * 0.62;
      p_.drawText(QRectF(left + px(2), px(y), split - left - px(4), px(kLine)),
                  Qt::AlignLeft | Qt::AlignVCenter, elided(r->row.caption, split - left - px(4)));
      p_.drawText(QRectF(split, px(y), right - split, px(kLine)), Qt::AlignLeft | Qt::AlignVCenter,
                  // A long file name keeps its end.
                  elided(r->row.value, right - split, Qt::ElideMiddle));
    } else {
      plot(y);
    }
  }

  void plot(double top) {
    const pages::ReportPlot& pl = r_.plot;
    // The plot area starts 29 mm from the edge and is 162 mm wide and 81 mm high, 2 mm below the
    // block's top, leaving room at the left and bottom for axis labels and captions.
    const QRectF area(px(kMargin + 14), px(top + 2), px(kPageWidth - 2 * kMargin - 18),
                      px(kPlotHeight - 14));
    // Maps data values onto the area; y is flipped because page coordinates grow downward.
    const auto at = [&](double x, double y) {
      return QPointF(area.left() + (x - pl.xMin) / (pl.xMax - pl.xMin) * area.width(),
                     area.bottom() - (y - pl.yMin) / (pl.yMax - pl.yMin) * area.height());
    };
    p_.setFont(font(7));
    // The road page's grid: every 100 mbar and every 2 ms.
    p_.setPen(QPen(QColor(200, 200, 200), px(0.15)));
    for (double x = pl.xMin; x <= pl.xMax; x += 100) p_.drawLine(at(x, pl.yMin), at(x, pl.yMax));
    for (double y = pl.yMin; y <= pl.yMax; y += 2) p_.drawLine(at(pl.xMin, y), at(pl.xMax, y));
    p_.setPen(QPen(Qt::black, px(0.25)));
    p_.drawRect(area);
    // Each x label is centred in a 12 mm box under its grid line; the y labels are right-aligned
    // in an 8 mm box left of the area.
    for (double x = pl.xMin; x <= pl.xMax; x += 100)
      p_.drawText(QRectF(at(x, pl.yMin).x() - px(6), area.bottom() + px(1), px(12), px(4)),
                  Qt::AlignCenter, QString::number(x, 'f', 0));
    for (double y = pl.yMin; y <= pl.yMax; y += 2)
      p_.drawText(QRectF(area.left() - px(9), at(pl.xMin, y).y() - px(2), px(8), px(4)),
                  Qt::AlignRight | Qt::AlignVCenter, QString::number(y, 'f', 0));
    p_.drawText(QRectF(area.left(), area.bottom() + px(5), area.width(), px(4)), Qt::AlignCenter,
                q(pl.xCaption));
    // save and restore undo the rotation, so the points and the following blocks are drawn
    // unrotated.
    p_.save();
    p_.translate(area.left() - px(13), area.center().y());
    p_.rotate(-90);
    p_.drawText(QRectF(-area.height() / 2, 0, area.height(), px(4)), Qt::AlignCenter,
                q(pl.yCaption));
    p_.restore();
    // Points outside the axis ranges are cut at the frame rather than drawn over the labels.
    p_.setClipRect(area);
    points(pl.petrol, QColor(220, 0, 0), at);
    points(pl.gas, QColor(0, 160, 0), at);
    // Later blocks and the footer are drawn on the same page, so the clip must be lifted here.
    p_.setClipping(false);
  }

  // The round cap turns each point into a 0.9 mm dot; gas is drawn after petrol, so its dots lie
  // on top where they overlap.
  template <typename At>
  void points(const std::vector<calibration::MapPoint>& list, const QColor& colour, const At& at) {
    QPen pen(colour, px(0.9));
    pen.setCapStyle(Qt::RoundCap);
    p_.setPen(pen);
    std::vector<QPointF> shown;
    shown.reserve(list.size());
    for (const calibration::MapPoint& m : list) shown.push_back(at(m.x, m.y));
    p_.drawPoints(shown.data(), static_cast<int>(shown.size()));
  }

  QPainter& p_;
  const pages::JobReport& r_;
};

}  // namespace

bool writeReportPdf(const pages::JobReport& report, const std::filesystem::path& file) {
  // Any early false return leaves an earlier file as it was, because an uncommitted QSaveFile
  // drops its temporary.
  QSaveFile out(QString::fromStdString(file.string()));
  if (!out.open(QIODevice::WriteOnly)) return false;
  {
    QPdfWriter writer(&out);
    writer.setResolution(kDpi);
    // No printer margins, so px() positions count from the paper's corner.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    writer.setTitle(q(report.title + " " + report.vehicle));
    writer.setCreator("ecutool " ECUTOOL_VERSION);
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    painter.setRenderHint(QPainter::Antialiasing);
    const auto pages = paginate(blocksOf(report));
    Painter draw(painter, report);
    for (std::size_t i = 0; i < pages.size(); ++i) {
      // The writer starts with one page, so a new page is needed only before the second and later
      // ones.
      if (i > 0) writer.newPage();
      draw.page(pages[i], static_cast<int>(i) + 1, static_cast<int>(pages.size()));
    }
    if (!painter.end()) return false;
  }
  return out.commit();
}

}  // namespace print
