/*
 * Places the language page's caption, language list, code box, its two buttons and a note, each
 * centred on x 512.
 */
#include <QComboBox>
#include <QLineEdit>

#include "ui/pages/pages.h"

namespace ui::pages {

void layoutLanguagePage(const PageContext& page) {
  form::Form1& f = page.form;
  QWidget* frame = bindPage(page, f.Frame34);
  page.binder.bind(f.Label21[2], frame, {312, 150, 400, 32});
  page.binder.bind(f.Combo5, frame, {362, 200, 300, 34});
  auto* code = static_cast<QLineEdit*>(page.binder.bind(f.Text11, frame, {362, 300, 300, 30}));
  // Password mode masks the code as it is typed.
  code->setEchoMode(QLineEdit::Password);
  page.binder.bind(f.Command59, frame, {362, 350, 140, 48});
  page.binder.bind(f.Command19, frame, {522, 350, 140, 48});
  page.binder.bind(f.LabelLanguageNote, frame, {262, 410, 500, 32});
}

}  // namespace ui::pages
