#pragma once

#include <QPixmap>
#include <QWidget>
#include <vector>

#include "form/control.h"

namespace ui {

// A picture box: a background picture with lines and points drawn over it.
class PictureWidget : public QWidget {
 public:
  explicit PictureWidget(QWidget* parent) : QWidget(parent) {}
  void setBackground(const QPixmap& pixmap);
  void setDrawing(const std::vector<form::DrawOp>& ops);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap background_;
  std::vector<form::DrawOp> ops_;
};

}  // namespace ui
