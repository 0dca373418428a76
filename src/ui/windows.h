#pragma once

#include <QDialog>
#include <QMainWindow>
#include <memory>

#include "form/form1.h"
#include "form/form5.h"
#include "ui/form_binder.h"

namespace ui {

// The main window: the menu on the left, the page buttons beside it, the
// pages in the middle and the port status box at the bottom.
class MainWindow : public QMainWindow {
 public:
  explicit MainWindow(form::Form1& form);
  FormBinder& binder() { return binder_; }
  // A widget of the tool's own below the form's area (the simulated car's
  // panel): the window grows by its height, and the form's enabled state
  // leaves it alone.
  void addBelow(QWidget* panel, int height);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  form::Form1& form_;
  FormBinder binder_;
};

// The prompt window, with the sizes and places of its design.
class PromptWindow : public QDialog {
 public:
  PromptWindow(form::Form2& form, QWidget* parent);

 protected:
  void reject() override {}  // no way out but its own buttons

 private:
  FormBinder binder_;
};

// The about window.
class AboutWindow : public QDialog {
 public:
  AboutWindow(form::Form3& form, QWidget* parent);

 protected:
  void reject() override {}

 private:
  FormBinder binder_;
};

// The fault list window, beside the main window without blocking it.
class FaultWindow : public QDialog {
 public:
  FaultWindow(form::Form5& form, QWidget* parent);

 protected:
  void reject() override;

 private:
  form::Form5& form_;
  FormBinder binder_;
};

}  // namespace ui
