// SPDX-License-Identifier: MIT
// Stands in for the JVM test when the build has no JNI headers.
#include <gtest/gtest.h>

TEST(JniHost, CallsARealJvmHost) { GTEST_SKIP() << "no JDK was found at build time; install default-jdk-headless"; }
