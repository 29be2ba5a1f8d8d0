#pragma once

namespace tessarin::test_support {

char const* sourceDir();
char const* binaryDir();
// Sets TESSARIN_SOURCE_DIR and TESSARIN_BINARY_DIR unless already set; the test entry
// points call it first.
void exportTestPaths();

}
