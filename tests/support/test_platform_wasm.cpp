#include "tests/support/test_platform.h"

namespace kelmora::test {

void chooseTestPlatform() {}

} // namespace kelmora::test
