#include "common/text_file.h"
#include "lang/language.h"
#include "lang/language_files.h"

namespace lang {

void Language::storeSelection(int index) {
  if (index < 0) return;
  s_.state.LanguageIndex = static_cast<std::uint8_t>(index);
  const std::filesystem::path file = systemFile(kStatusFile);
  // Through a temporary: another tool starting at the same moment reads the
  // old choice or the new one, never an empty file.
  FieldWriter out(file, WriteMode::Replace);
  out.writeLine({static_cast<double>(index)});
  if (!out.close())
    fileProblem(fileProblemText(file, "cannot be written",
                                "a writable system files folder to keep the language choice"));
}

}  // namespace lang
