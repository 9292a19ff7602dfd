// SPDX-License-Identifier: MIT
#include "base/HostBridge.h"

#include <gtest/gtest.h>

// With a null host installed, both the int call and the void call must report not found.
TEST(HostBridge, WithoutAnInstalledHostEveryMethodIsMissing) {
    HostBridge::install(nullptr);
    EXPECT_FALSE(HostBridge::current().callStatic("getGiftCount", "()I", {}).found);
    EXPECT_FALSE(HostBridge::current().callStatic("exitApp", "()V", {}).found);
}
