#pragma once

namespace cli {

// What the command line's exit status says; scripts test these numbers.
enum class [[nodiscard]] ExitStatus {
  Done = 0,
  Usage = 1,
  NoEcu = 2,
  LinkFailed = 3,
  VerifyFailed = 4,
  BadFile = 5,
  NotReady = 6,
  // Restore points and differences.
  Differ = 7,
  NotKept = 8,
  // Standard output, --out, --trace or the report could not be written.
  OutputNotWritten = 9,
  // The road maps hold too little for a fit.
  NotEnoughEvidence = 10,
};

inline int code(ExitStatus status) {
  return static_cast<int>(status);
}

}  // namespace cli
