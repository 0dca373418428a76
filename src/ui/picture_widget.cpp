#include "ui/picture_widget.h"

#include <QPainter>

namespace ui {

void PictureWidget::setBackground(const QPixmap& pixmap) {
  background_ = pixmap;
  update();
}

void PictureWidget::setDrawing(const std::vector<form::DrawOp>& ops) {
  ops_ = ops;
  update();
}

void PictureWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (!background_.isNull()) p.drawPixmap(rect(), background_);
  for (const form::DrawOp& op : ops_) {
    QPen pen(QColor(op.color.red(), op.color.green(), op.color.blue()), op.width);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    if (op.kind == form::DrawOp::Kind::Line)
      p.drawLine(op.x1, op.y1, op.x2, op.y2);
    else
      p.drawPoint(op.x1, op.y1);
  }
}

}  // namespace ui
