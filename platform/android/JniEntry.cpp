// SPDX-License-Identifier: MIT
// The library's JNI face: the host class's four native methods and the host bridge set up at load time.

#include "JniHost.h"
#include "JniNames.h"

#include <jni.h>

extern "C" {

// Each runs on the host's thread and only queues its task for the engine's main thread.

JNIEXPORT void JNICALL ORBVEIL_JNI_ENTRY(cppExit)(JNIEnv*, jobject) { hostCppExit(); }

JNIEXPORT void JNICALL ORBVEIL_JNI_ENTRY(skipLoading)(JNIEnv*, jobject) { hostSkipLoading(); }

JNIEXPORT void JNICALL ORBVEIL_JNI_ENTRY(callcppSeeOverRewardsVideo)(JNIEnv*, jobject) { hostSeeOverRewardsVideo(); }

// The activity's onPause (true, before its GL view pauses) and onResume (false): a pause returns once the
// game has saved (or after half a second).
JNIEXPORT void JNICALL ORBVEIL_JNI_ENTRY(applicationPaused)(JNIEnv*, jobject, jboolean paused) {
    hostApplicationPaused(paused == JNI_TRUE);
}

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    // Found here, on the thread that loads the library, whose class loader knows the host class. It lives as
    // long as the process, like the host itself.
    static JniHost* host = new JniHost(vm, env, ORBVEIL_HOST_CLASS);
    HostBridge::install(host);
    return JNI_VERSION_1_6;
}

}  // extern "C"
