#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>
#include <vector>

#include "form/control.h"

namespace ui {

// A picture box: a background picture with lines and points drawn over it.
// What is drawn stays on a canvas, so that a drawing that grows by a segment
// costs one segment, not a repaint of every line so far.
class PictureWidget : public QWidget {
 public:
  explicit PictureWidget(QWidget* parent) : QWidget(parent) {}
  void setBackground(const QPixmap& pixmap);
  void setDrawing(const std::vector<form::DrawOp>& ops);
  // A text drawn in the middle, over everything (an empty graph's hint).
  void setHint(const QString& hint);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void rebuildCanvas();
  // Draws ops [from, end) onto the canvas; returns the area they cover.
  QRect drawOps(std::size_t from);

  QPixmap background_;
  QPixmap canvas_;
  std::vector<form::DrawOp> ops_;
  QString hint_;
};

}  // namespace ui
