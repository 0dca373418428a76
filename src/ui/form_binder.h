#pragma once

#include <QObject>
#include <QRect>
#include <QWidget>
#include <unordered_map>

#include "form/form.h"

namespace ui {

// Keeps Qt widgets in step with the form model: each control gets a widget
// named as the control ("Text1(0)"), property changes are drawn as they
// happen, and the user's actions call the control's handlers.
class FormBinder : public QObject {
 public:
  explicit FormBinder(form::Form& form);
  // A widget with this property set is no control of the form: the form's
  // enabled state does not reach it.
  static constexpr const char* kOutsideForm = "outsideForm";
  ~FormBinder() override;

  // The window that shows the form itself (caption, colours, visible, enabled).
  void bindWindow(QWidget* window);
  // Creates the widget of `control` in `parent`, at `rect` in pixels.
  QWidget* bind(form::Control& control, QWidget* parent, const QRect& rect);
  // Twips of the form model to pixels.
  static QRect fromTwips(const form::Geometry& g);

  QWidget* widgetOf(const form::Control& control) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void setWindowEnabled(bool enabled);
  QWidget* create(form::Control& c, QWidget* parent);
  void apply(form::Control& c, form::Property p);
  void applyAll(form::Control& c);
  // The mouse over a picture box that listens to it.
  static void pointer(form::Control& c, QEvent* event);
  void applyColours(form::Control& c, QWidget* w);

  form::Form& form_;
  int observer_ = 0;
  QWidget* window_ = nullptr;
  std::unordered_map<const form::Control*, QWidget*> widgets_;
  std::unordered_map<const QObject*, form::Control*> controls_;
};

}  // namespace ui
