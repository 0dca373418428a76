#include <QLabel>

#include "ui/pages/pages.h"

namespace ui::pages {

// The element choices in one column, the test and exit buttons beside them.
void layoutElementTestPage(const PageContext& page) {
  form::Form1& f = page.form;
  QWidget* frame = bindPage(page, f.Frame5);
  for (int i = 0; i <= 9; ++i) page.binder.bind(f.Option9[i], frame, {300, 60 + 44 * i, 260, 36});
  page.binder.bind(f.Command38, frame, {600, 150, 180, 56});
  page.binder.bind(f.Command46, frame, {600, 380, 180, 56});
  // The flow test's status, where the choices it hides stood.
  auto* status = static_cast<QLabel*>(page.binder.bind(f.LabelFlowTest, frame, {40, 60, 520, 200}));
  status->setWordWrap(true);
  status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

}  // namespace ui::pages
