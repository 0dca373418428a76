#pragma once

#include <filesystem>

#include "pages/job_report.h"

// The job report drawn on A4 pages by Qt's own PDF writer, with a font that
// holds the letters of every language the tool speaks, embedded. Needs a
// QGuiApplication (the offscreen platform will do) for the fonts.
namespace print {

// Writes the report through a temporary beside `file`; true only when the
// finished document took the place of any earlier file.
bool writeReportPdf(const pages::JobReport& report, const std::filesystem::path& file);

}  // namespace print
