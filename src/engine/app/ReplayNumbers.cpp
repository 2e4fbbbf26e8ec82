/*
 * Prints the float as its shortest round-trip decimal, then reads that text back as a double.
 */
#include "engine/app/ReplayNumbers.h"

#include <charconv>

double ReplayNumbers::Compact(float f) {
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text, f);
  if (ec != std::errc()) return f;
  double shortest = f;
  std::from_chars(text, end, shortest);
  return shortest;
}
