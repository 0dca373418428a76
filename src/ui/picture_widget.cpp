/*
 * Keeps a canvas pixmap that holds the background with the draw operations painted over it, and
 * paints the widget only from that canvas. setDrawing compares the new list with the old one. When
 * the old list is a prefix of the new, only the added operations are drawn and only their area is
 * updated. Otherwise, and after a resize, rebuildCanvas starts again from the background and
 * replays every operation.
 */
#include "ui/picture_widget.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

namespace ui {

void PictureWidget::setBackground(const QPixmap& pixmap) {
  background_ = pixmap;
  rebuildCanvas();
}

void PictureWidget::setDrawing(const std::vector<form::DrawOp>& ops) {
  // For example, going from 10 ops to 12 with the first 10 unchanged draws only ops 10 and 11.
  const bool grows = ops.size() >= ops_.size() && std::equal(ops_.begin(), ops_.end(), ops.begin());
  const std::size_t from = ops_.size();
  ops_ = ops;
  // A canvas whose size is not the widget's, including the empty canvas before the first resize,
  // is rebuilt rather than drawn on.
  if (!grows || canvas_.size() != size()) {
    rebuildCanvas();
    return;
  }
  update(drawOps(from));
}

void PictureWidget::resizeEvent(QResizeEvent*) {
  rebuildCanvas();
}

void PictureWidget::rebuildCanvas() {
  canvas_ = QPixmap(size());
  canvas_.fill(Qt::transparent);
  if (!background_.isNull()) {
    QPainter p(&canvas_);
    p.drawPixmap(canvas_.rect(), background_);
  }
  drawOps(0);
  update();
}

QRect PictureWidget::drawOps(std::size_t from) {
  if (canvas_.isNull() || from >= ops_.size()) return {};
  QPainter p(&canvas_);
  QRect area;
  for (std::size_t i = from; i < ops_.size(); ++i) {
    const form::DrawOp& op = ops_[i];
    QPen pen(QColor(op.color.red(), op.color.green(), op.color.blue()), op.width);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    if (op.kind == form::DrawOp::Kind::Line)
      p.drawLine(op.x1, op.y1, op.x2, op.y2);
    else if (op.kind == form::DrawOp::Kind::Box)
      p.fillRect(QRect(QPoint(op.x1, op.y1), QPoint(op.x2, op.y2)), pen.color());
    else
      p.drawPoint(op.x1, op.y1);
    // The area is the op's bounding box widened by pen width + 1 on each side, so round caps and
    // thick pens fall inside it; a 2-wide line from (10,5) to (20,5) gives (7,2) to (23,8).
    const int grow = op.width + 1;
    area |= QRect(QPoint(std::min(op.x1, op.x2), std::min(op.y1, op.y2)),
                  QPoint(std::max(op.x1, op.x2), std::max(op.y1, op.y2)))
                .adjusted(-grow, -grow, grow, grow);
  }
  return area;
}

void PictureWidget::setHint(const QString& hint) {
  if (hint == hint_) return;
  hint_ = hint;
  update();
}

void PictureWidget::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  // Only the exposed rectangle is copied from the canvas; the hint is drawn on the widget, never
  // on the canvas, so changing it needs no rebuild.
  p.drawPixmap(event->rect(), canvas_, event->rect());
  if (hint_.isEmpty()) return;
  p.setPen(Qt::darkGray);
  p.drawText(rect().adjusted(24, 24, -24, -24), Qt::AlignCenter | Qt::TextWordWrap, hint_);
}

}  // namespace ui
