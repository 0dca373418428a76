#pragma once

#include <string>
#include <vector>

#include "config/block_difference.h"
#include "config/restore_points.h"
#include "form/form1.h"
#include "lang/language_state.h"

namespace pages {

// A field's name as its page shows it: the caption beside its box, under
// its frame's caption.
std::string fieldCaption(const form::Form1& f, const LanguageState& lang,
                         const difference::Line& line);

// A difference report line as the fitter reads it: the field's name as its
// page shows it, both values as the page shows them, and the raw bytes or
// words beside them. Texts in the language's code page.
std::string reportLine(const form::Form1& f, const LanguageState& lang,
                       const difference::Line& line);
std::vector<std::string> differenceReport(const form::Form1& f, const LanguageState& lang,
                                          const restore::Blocks& a, const restore::Blocks& b);

// The message entry that names a restore point's reason.
int reasonEntry(restore::Reason reason);
// A restore point as the lists show it: date and time (UTC), the reason and
// the calibration file it names with the moment in brackets, then the ECU's
// cylinders and version.
std::string pointText(const LanguageState& lang, const restore::PointName& n);

}  // namespace pages
