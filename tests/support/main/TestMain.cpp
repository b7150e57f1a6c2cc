#include "tests/support/PrivateHome.h"

#include <gtest/gtest.h>

// The main() of the tests without widgets: a home folder of their own, then every test.

int main(int argc, char** argv) {
    const testing_support::PrivateHome home;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
