// SPDX-License-Identifier: MIT
// The JNI host against a real JVM holding our recording host class.
#include "JniHost.h"
#include "JniNames.h"
#include "base/HostBridge.h"
#include "persistence/DataManager.h"
#include "shell/CallBack.h"
#include "shell/Tool.h"

#include "audio/Audio.h"
#include "core/Log.h"
#include "harness/Harness.h"
#include "scene/Director.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <glob.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

// Under AddressSanitizer: the JVM uses SIGSEGV for its own checks, and the leak check cannot walk its threads.
extern "C" const char* __asan_default_options() { return "detect_leaks=0:handle_segv=0:allow_user_segv_handler=1"; }

namespace {

using CreateJavaVm = jint (*)(JavaVM**, void**, void*);

// The state that the tests share for the whole process. `env` belongs to the thread that started
// the JVM and must not be used from another; `host` is a global reference, so it stays valid from
// test to test.
struct Jvm {
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    jclass host = nullptr;
    std::string whyNot;  // set when no JVM could be started
};

// Gives the first readable candidate, or an empty string when there is none. JAVA_HOME comes first
// so that a chosen JDK wins over the system's default, and the default over whatever else is
// installed.
std::string findLibjvm() {
    std::vector<std::string> candidates;
    if (const char* home = std::getenv("JAVA_HOME")) candidates.push_back(std::string(home) + "/lib/server/libjvm.so");
    candidates.push_back("/usr/lib/jvm/default-java/lib/server/libjvm.so");
    // Zeroed because globfree runs below whether or not glob found anything.
    glob_t found{};
    if (::glob("/usr/lib/jvm/*/lib/server/libjvm.so", 0, nullptr, &found) == 0)
        for (size_t i = 0; i < found.gl_pathc; ++i) candidates.push_back(found.gl_pathv[i]);
    globfree(&found);
    // The first two candidates are guesses that may not exist, so each path is tried before it is
    // returned.
    for (const std::string& c : candidates)
        if (::access(c.c_str(), R_OK) == 0) return c;
    return {};
}

// One JVM per process: a JVM cannot be created twice.
Jvm& jvm() {
    // The static runs this function once, on first use. A start that fails before there is a JVM
    // leaves `vm` null, and SetUp then skips its test with `whyNot` as the reason.
    static Jvm j = [] {
        Jvm out;
        if (std::string(ORBVEIL_JVM_CLASSES).empty()) {
            out.whyNot = "javac was not found when the test was built";
            return out;
        }
        std::string lib = findLibjvm();
        if (lib.empty()) {
            out.whyNot = "no JDK is installed (no lib/server/libjvm.so under /usr/lib/jvm or JAVA_HOME)";
            return out;
        }
        // The handle is never closed, because the JVM runs from this library until the process
        // ends.
        void* handle = ::dlopen(lib.c_str(), RTLD_NOW | RTLD_GLOBAL);
        auto create = handle ? reinterpret_cast<CreateJavaVm>(::dlsym(handle, "JNI_CreateJavaVM")) : nullptr;
        if (!create) {
            out.whyNot = "cannot load " + lib;
            return out;
        }
        // The options below point into these two strings, so both must live until the JVM has been
        // created.
        std::string classPath = std::string("-Djava.class.path=") + ORBVEIL_JVM_CLASSES;
        std::string library = std::string("-Dorbveil.library=") + ORBVEIL_JNI_LIBRARY;
        JavaVMOption options[3] = {};
        options[0].optionString = classPath.data();
        options[1].optionString = library.data();
        // Makes the JVM use fewer of the process's signals, which it shares with the test program
        // here.
        options[2].optionString = const_cast<char*>("-Xrs");
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 3;
        args.options = options;
        // On success the calling thread is attached to the JVM, and `env` is valid on that thread.
        if (create(&out.vm, reinterpret_cast<void**>(&out.env), &args) != JNI_OK) {
            out.whyNot = "JNI_CreateJavaVM failed with " + lib;
            return out;
        }
        // Loading the class runs its static block, which loads the game library (and its JNI_OnLoad).
        jclass local = out.env->FindClass(ORBVEIL_HOST_CLASS);
        if (!local) {
            out.env->ExceptionDescribe();
            out.env->ExceptionClear();
            out.whyNot = "the test host class was not found";
            return out;
        }
        // FindClass gives a local reference, tied to this thread's current frame. The global one
        // may be kept for all tests and is never released.
        out.host = static_cast<jclass>(out.env->NewGlobalRef(local));
        return out;
    }();
    return j;
}

// Reads UTF-16 directly, since JNI's own byte form writes characters above U+FFFF differently from
// standard UTF-8. The length counts 16-bit units, so such a character counts as two, and it is
// passed along because the buffer need not end in a zero. The copy is made before the buffer is
// released.
std::u16string javaString(JNIEnv* env, jstring s) {
    const jchar* chars = env->GetStringChars(s, nullptr);
    std::u16string out(reinterpret_cast<const char16_t*>(chars), static_cast<size_t>(env->GetStringLength(s)));
    env->ReleaseStringChars(s, chars);
    return out;
}

// Gives a test a fresh JniHost on the shared JVM, installs it and collects the log. Because the
// JVM and its Java class outlive each test, SetUp drops old records and TearDown looks for a
// forgotten exception.
class JvmTest : public ::testing::Test {
protected:
    void SetUp() override {
        Jvm& j = jvm();
        // A skip leaves `env` null, and TearDown relies on that to know there is nothing to undo.
        if (!j.vm) GTEST_SKIP() << j.whyNot;
        env = j.env;
        hostClass = j.host;
        host = std::make_unique<JniHost>(j.vm, env, ORBVEIL_HOST_CLASS);
        ASSERT_TRUE(host->hasHostClass());
        HostBridge::install(host.get());
        // The sink holds a pointer to this fixture, so TearDown must put the previous one back
        // before the fixture is destroyed.
        previousSink = ov::setLogSink([this](const std::string& l) { logLines.push_back(l); });
        Tool::loadingOver = 0;
        // Drops what earlier tests made the Java class record, so that a test counts its own
        // calls.
        takeCalls();
    }
    void TearDown() override {
        // googletest calls TearDown even after a skipped SetUp.
        if (!env) return;
        ov::setLogSink(previousSink);
        // The bridge was given a plain pointer to the host that this fixture owns, so it must let
        // go before the host is destroyed.
        HostBridge::install(nullptr);
        Tool::loadingOver = 0;
        // An exception left pending would stay on this thread and disturb the JNI calls of the
        // next test.
        EXPECT_FALSE(env->ExceptionCheck());
    }

    /// The calls the Java host recorded since the last take.
    std::vector<std::u16string> takeCalls() {
        jmethodID take = env->GetStaticMethodID(hostClass, "takeCalls", "()[Ljava/lang/String;");
        auto array = static_cast<jobjectArray>(env->CallStaticObjectMethod(hostClass, take));
        std::vector<std::u16string> out;
        for (jsize i = 0; i < env->GetArrayLength(array); ++i) {
            auto s = static_cast<jstring>(env->GetObjectArrayElement(array, i));
            out.push_back(javaString(env, s));
            // The test thread does not return to Java between calls, so nothing frees local
            // references on its own; they would pile up with every element read.
            env->DeleteLocalRef(s);
        }
        env->DeleteLocalRef(array);
        return out;
    }
    // Asks Java for the name of the thread that makes this call. The recorded calls end in " @"
    // and such a name, so a test can tell on which thread the host was called.
    std::u16string threadName() {
        jmethodID id = env->GetStaticMethodID(hostClass, "threadName", "()Ljava/lang/String;");
        auto s = static_cast<jstring>(env->CallStaticObjectMethod(hostClass, id));
        std::u16string out = javaString(env, s);
        env->DeleteLocalRef(s);
        return out;
    }
    void callFromJavaThread(const char* entry) {
        jmethodID id = env->GetStaticMethodID(hostClass, "callFromJavaThread", "(Ljava/lang/String;)V");
        jstring name = env->NewStringUTF(entry);
        env->CallStaticVoidMethod(hostClass, id, name);
        env->DeleteLocalRef(name);
        // A Java exception, such as for an entry that does not link, becomes a test failure here.
        // It is cleared so that later JNI calls may go on.
        if (env->ExceptionCheck()) {
            env->ExceptionDescribe();
            env->ExceptionClear();
            ADD_FAILURE() << "calling " << entry << " from a Java thread threw";
        }
    }
    // The field must be a static int of the host class: "I" is the type that the lookup asks for.
    void setStatic(const char* field, jint value) {
        env->SetStaticIntField(hostClass, env->GetStaticFieldID(hostClass, field, "I"), value);
    }

    JNIEnv* env = nullptr;
    jclass hostClass = nullptr;
    std::unique_ptr<JniHost> host;
    std::vector<std::string> logLines;
    ov::LogSink previousSink;
};

}  // namespace

TEST_F(JvmTest, LoadingTheLibraryInstallsTheJniHost) {
    HostBridge::install(nullptr);         // JNI_OnLoad's host was replaced by the fixture's; it must still exist
    EXPECT_EQ(Tool::getGiftCount(), -1);  // the absent host
    // The host JNI_OnLoad made answers through the same class.
    JniHost again(jvm().vm, env, ORBVEIL_HOST_CLASS);
    HostBridge::install(&again);
    // The 7 comes from the Java class, against -1 with no host installed, so the answer follows
    // whichever host the bridge holds.
    EXPECT_EQ(Tool::getGiftCount(), 7);
}

TEST_F(JvmTest, EveryHostMethodIsCalledByItsNameAndSignature) {
    ov::Harness h({1080, 1921});  // visible 720 x 1280.67
    // Added to the expected records below: the host methods must be called on the thread that runs
    // the game.
    const std::u16string at = u" @" + threadName();
    struct Case {
        std::function<void()> call;
        std::u16string record;
    };
    // A record is the name and signature, then a space and the arguments: numbers joined by
    // commas, strings by bars. The share row holds a character outside the 16-bit range, which
    // needs two UTF-16 units, and an empty last string, which leaves the record ending in a bar.
    const std::vector<Case> cases = {
        {[] { Tool::showAd(); }, u"showAdvertise()V"},
        {[] { Tool::showBanner(); }, u"showBanner()V"},
        {[] { Tool::hideBanner(); }, u"hideBanner()V"},
        {[] { Tool::rateGame(); }, u"rateGame()V"},
        {[] { EXPECT_EQ(Tool::getGiftCount(), 7); }, u"getGiftCount()I"},
        {[] { Tool::giftClick(); }, u"showGift()V"},
        {[] { EXPECT_EQ(Tool::isShowCommunity(), 1); }, u"isShowCommunity()I"},
        {[] { Tool::goCommunity(); }, u"goCommunity()V"},
        {[] { EXPECT_EQ(Tool::hasRewardsVideo(), 1); }, u"cppCallHasRewardsVideo()I"},
        {[] { Tool::showRewardsVideo(); }, u"cppcallShowRewardsVideo()V"},
        {[] { EXPECT_EQ(Tool::hasNativeAd(), 1); }, u"hasNativeAd()I"},
        {[] { Tool::showNativeAd(1, -2, 3, 4); }, u"showNativeAd(IIIIII)V 1,-2,3,4,720,1280"},
        {[] { Tool::closeNativeAd(); }, u"closeNativeAd()V"},
        {[] { Tool::shareToFriends("Orbveil", "gr\xC3\xBC\xC3\x9F \xF0\x9F\x8E\x88", ""); },
         u"shareToFriends(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V Orbveil|gr\u00FC\u00DF \U0001F388|"},
        {[] { Tool::exitGame(); }, u"exitApp()V"},
        {[] {
             Tool::init(true, "", 0, "", 1, false, "");
             EXPECT_EQ(Tool::loadingMsTime, 1500);
         },
         u"getLoadingTime()I"},
        {[] { Tool::skipLoadingScence({}); }, u""},
    };
    for (const Case& c : cases) {
        c.call();
        // Skipping the loading calls nothing at once. Its advert is requested later and is checked
        // after the loop.
        if (c.record.empty()) continue;
        auto calls = takeCalls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0], c.record + at);
    }
    h.stepFrames(4);  // "delayShowAd", 0.05 s after the end of loading
    EXPECT_EQ(takeCalls(), std::vector<std::u16string>{u"showLoadingAdvertise()V" + at});
    EXPECT_FALSE(ov::Director::instance().isEnded());
    EXPECT_TRUE(logLines.empty());
}

TEST_F(JvmTest, MissingHostMethodLogsItsMessageAndEndsTheGame) {
    ov::Harness h;
    // This class exists but lacks the methods asked for here, so it is the lookup of the method
    // that fails, not that of the class.
    JniHost empty(jvm().vm, env, "org/orbveil/test/EmptyHost");
    ASSERT_TRUE(empty.hasHostClass());
    HostBridge::install(&empty);
    Tool::showAd();
    // Compared before the two queries below, which are missing as well and may add lines of their
    // own.
    EXPECT_EQ(logLines, std::vector<std::string>{"The showAdvertise method is not exits!"});
    EXPECT_TRUE(ov::Director::instance().isEnded());
    EXPECT_EQ(Tool::getGiftCount(), -1);
    EXPECT_EQ(Tool::hasRewardsVideo(), 0);
    // A failed JNI method lookup leaves a Java exception pending, and the host must clear it.
    EXPECT_FALSE(env->ExceptionCheck());
}

TEST_F(JvmTest, HostClassThatDoesNotExistMakesEveryMethodMissing) {
    ov::Harness h;
    JniHost none(jvm().vm, env, "org/orbveil/test/NoSuchHost");
    // FindClass fails with a pending exception. The constructor must clear it and leave a host
    // that finds no method, instead of failing itself.
    EXPECT_FALSE(none.hasHostClass());
    EXPECT_FALSE(env->ExceptionCheck());
    HostBridge::install(&none);
    EXPECT_EQ(Tool::getGiftCount(), -1);
    EXPECT_TRUE(ov::Director::instance().isEnded());
}

TEST_F(JvmTest, HostExceptionIsClearedAndTheCallFails) {
    ov::Harness h;
    env->SetStaticBooleanField(hostClass, env->GetStaticFieldID(hostClass, "throwNext", "Z"), JNI_TRUE);
    Tool::showBanner();
    EXPECT_FALSE(env->ExceptionCheck());
    // The exception adds a line of its own before the usual message. Its wording is left open; the
    // second line must be the same as for a missing method.
    ASSERT_EQ(logLines.size(), 2u);
    EXPECT_EQ(logLines[1], "The showBanner method is not exits!");
    EXPECT_TRUE(ov::Director::instance().isEnded());
}

TEST_F(JvmTest, ArgumentsThatDoNotFitTheSignatureAreNotPassed) {
    // Three ways not to fit: two arguments for six places, numbers where strings belong, and a
    // return type of Z for a method that returns nothing. JNI does not check these itself, so the
    // call must be refused before it reaches Java.
    EXPECT_FALSE(host->callStatic("showNativeAd", "(IIIIII)V", {1, 2}).found);
    EXPECT_FALSE(
        host->callStatic("shareToFriends", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", {1, 2, 3})
            .found);
    EXPECT_FALSE(host->callStatic("showBanner", "()Z", {}).found);
    EXPECT_TRUE(takeCalls().empty());
}

TEST_F(JvmTest, NativeEntryOnAJavaThreadRunsOnTheMainThreadAtTheNextFrame) {
    ov::Harness h;
    setStatic("loadingTime", 60000);
    callFromJavaThread("skipLoading");
    // Compared before any frame runs: the entry must not touch the game's state from the Java
    // thread.
    EXPECT_EQ(Tool::loadingOver, 0);  // only queued
    h.stepFrames(1);
    EXPECT_EQ(Tool::loadingOver, 1);
    ov::Director::instance().reset();  // no title screen wanted here

    ov::Director::instance().runScene(ov::Scene::create());
    h.stepFrames(1);
    callFromJavaThread("callcppSeeOverRewardsVideo");  // no coin widget: nothing to see, but it must link
    callFromJavaThread("cppExit");
    // Counted after the entries have returned and before the frame, so the growth below comes from
    // the queued task.
    size_t children = h.scene()->getChildrenCount();
    h.stepFrames(1);
    EXPECT_GT(h.scene()->getChildrenCount(), children);  // the exit screen
    // Empties the record, so that the comparison below sees nothing but the exit request.
    takeCalls();
    h.stepSeconds(0.85f);
    // The request started on a Java thread, but exitApp must carry the name of the game's thread.
    EXPECT_EQ(takeCalls(), std::vector<std::u16string>{u"exitApp()V @" + threadName()});
}

// The activity's onPause: the sound is held and what changed is saved on the game's thread; a pause waits for
// that at most half a second (here the game's thread is this test, busy waiting for the host's thread), then the
// task runs at the next frame. onResume lets the sound go on.
TEST_F(JvmTest, HostPauseHoldsTheSoundAndSavesWhatChanged) {
    ov::Harness h;
    ov::Director::instance().runScene(ov::Scene::create());
    h.stepFrames(1);
    DataManager* data = DataManager::getInstance();
    data->setMyCoins(data->getMyCoins() + 3);
    // Makes sure there is something to save; otherwise the check after the pause would prove
    // nothing.
    ASSERT_TRUE(data->isDirty(DataManager::PAGE_COUNT));
    callFromJavaThread("applicationPaused:true");
    // Runs the queued pause, since this thread could not do so while it waited for the Java call
    // to return.
    h.stepFrames(1);
    EXPECT_FALSE(data->isDirty(DataManager::PAGE_COUNT));
    EXPECT_TRUE(ov::Audio::instance().isPaused());
    callFromJavaThread("applicationPaused:false");
    h.stepFrames(1);
    EXPECT_FALSE(ov::Audio::instance().isPaused());
}

TEST(JniNames, EntryPointsAreExportedUnderTheHostClassName) {
    // RTLD_NOLOAD gives a handle if the library is already in the process and null otherwise, so
    // the test looks at the loaded copy and loads nothing itself.
    void* self = ::dlopen(ORBVEIL_JNI_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(self, nullptr);
    // JNI's mangling: '_' becomes "_1", then each '/' becomes '_'.
    std::string prefix = "Java_";
    // Working character by character keeps the two rules apart: a_b/C becomes a_1b_C, and the '_'
    // made from '/' is not escaped again.
    for (const char* c = ORBVEIL_HOST_CLASS; *c; ++c) prefix += *c == '_' ? "_1" : *c == '/' ? "_" : std::string(1, *c);
    for (const char* m : {"cppExit", "skipLoading", "callcppSeeOverRewardsVideo", "applicationPaused"})
        EXPECT_NE(::dlsym(self, (prefix + "_" + m).c_str()), nullptr) << m;
    ::dlclose(self);
}

TEST(JniHostText, Utf8BecomesUtf16AndBadBytesBecomeReplacementCharacters) {
    struct Case {
        // A std::string and not a char pointer, because the last case holds a zero byte in the
        // middle of its text.
        std::string in;
        std::u16string out;
    };
    // A byte that cannot be decoded gives one replacement character: the overlong pair gives two
    // and the surrogate's three bytes give three. Decoding goes on at the next byte, so the z
    // after the bad byte survives.
    const Case cases[] = {
        {"", u""},
        {"abc", u"abc"},
        {"\xC3\xA9", u"\u00E9"},
        {"\xE2\x82\xAC", u"\u20AC"},
        {"\xF0\x9F\x8E\x88", u"\U0001F388"},
        {"\xC3", u"\uFFFD"},                      // truncated
        {"\xC0\xAF", u"\uFFFD\uFFFD"},            // overlong
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // a surrogate
        {"a\xFFz", u"a\uFFFDz"},
        {std::string("n\0l", 3), std::u16string(u"n\0l", 3)},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8ToUtf16(c.in), c.out) << c.in;
}
