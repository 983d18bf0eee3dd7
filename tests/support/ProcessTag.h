#pragma once

#include <unistd.h>

#include <random>
#include <string>

/// A text that differs between test programs running at the same time, for
/// the names of their temporary files: the process id, and a random number
/// beside it, since under node (the web build's tests) every program has the
/// same process id.
inline const std::string& processTag() {
  static const std::string tag =
      std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}());
  return tag;
}
