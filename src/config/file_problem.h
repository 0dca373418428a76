#pragma once

// What made a calibration or factory default file unusable, and on which line.
struct FileProblem {
  enum class Kind {
    Unreadable,           // missing, a folder, or failing to read
    TooShort,             // the file ends before its last value
    NotANumber,           // an item that is no number at all
    NotAWord,             // not a whole number 0 to 65535
    NotAByte,             // not a whole number 0 to 255
    NotACalibrationFile,  // the block image does not start with 252
    NoLastPair,           // the settings never reach the last index
    IndexOutside,         // a setting index outside 0 to 80
    TooLarge,             // far larger than any such file: not read at all
    TextAfterLastValue,   // a calibration file goes on after its 138th value
  };
  Kind kind = Kind::Unreadable;
  // The line of the offending item; for a file that ends too early, its last line.
  int line = 0;
};
