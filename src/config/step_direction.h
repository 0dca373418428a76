#pragma once

namespace config {

// Which button of a +/- pair was pressed: index 0 is "+", index 1 is "-".
enum class Direction { Plus, Minus };

inline double sign(Direction d) {
  return d == Direction::Plus ? 1 : -1;
}

}  // namespace config
