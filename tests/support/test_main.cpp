#include "tests/support/test_paths.h"

#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    tessarin::test_support::exportTestPaths();
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
