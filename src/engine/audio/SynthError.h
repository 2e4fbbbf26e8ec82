#pragma once
#include <stdexcept>
#include <string>

/// A sound definition that cannot be rendered: the message names the JSON pointer and the fault.
class SynthError final : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
