/*
 * Prepares the extended arithmetic once, before any test runs.
 */
#include "calc/extended.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    kelmora::prepareExtendedArithmetic();
    return RUN_ALL_TESTS();
}
