// One fuzzer executable: HOLESHOT_FUZZ_TARGET names the entry point of FuzzTargets it drives.
#include <cstddef>
#include <cstdint>

#include "FuzzTargets.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzTargets::content = HOLESHOT_CONTENT_DIR;
  FuzzTargets::fixtures = HOLESHOT_TEST_FIXTURES;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzTargets::HOLESHOT_FUZZ_TARGET({reinterpret_cast<const char*>(data), size});
  return 0;
}
