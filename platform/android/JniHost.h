// SPDX-License-Identifier: MIT
#pragma once
// The host bridge over JNI: calls static methods of the host class in any JVM (the Android activity, or a test's).

#include "base/HostBridge.h"

#include <jni.h>

class JniHost : public HostBridge {
public:
    /// Finds `hostClass` ("pkg/Name") with `env`, which must belong to a thread whose class loader sees the class
    /// (on Android: JNI_OnLoad's), and keeps a global reference. Without the class every method is missing.
    JniHost(JavaVM* vm, JNIEnv* env, const char* hostClass);
    ~JniHost() override;
    JniHost(const JniHost&) = delete;
    JniHost& operator=(const JniHost&) = delete;

    /// True when the host class was found.
    bool hasHostClass() const { return class_ != nullptr; }

    /// Looks the static method up now, converts the arguments and calls it; an exception it throws is cleared
    /// and the call reported as failed.
    HostAnswer callStatic(const std::string& method, const std::string& signature,
                          const std::vector<HostArg>& args) override;

private:
    /// The calling thread's environment; the thread is attached to the JVM the first time.
    JNIEnv* env();

    JavaVM* vm_;
    jclass class_ = nullptr;  // global reference
};

/// UTF-16 of a UTF-8 text; every byte that is not part of a valid sequence becomes U+FFFD.
std::u16string utf8ToUtf16(const std::string& text);
