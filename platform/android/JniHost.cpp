// SPDX-License-Identifier: MIT
#include "JniHost.h"

#include "core/Log.h"

#include <string>

// Calls static methods of one host class, chosen by name and signature text, over JNI. The
// constructor pins the class with a global reference; callStatic() then checks the arguments
// against parseSignature(), gets the thread's environment from env(), converts strings with
// utf8ToUtf16() and makes the call. A mismatch, a missing class or method, or a thrown exception
// all give the caller an empty answer. Failed lookups clear the pending Java exception, because
// most JNI functions must not be called while one is pending.
JniHost::JniHost(JavaVM* vm, JNIEnv* env, const char* hostClass) : vm_(vm) {
    if (!env) return;
    jclass local = env->FindClass(hostClass);
    if (!local) {
        env->ExceptionClear();
        ov::logLine("JNI: host class %s not found; every host method is missing", hostClass);
        return;
    }
    // A local reference is valid only on this thread and until the native call returns; the global
    // one serves later calls from other threads.
    class_ = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
}

JniHost::~JniHost() {
    JNIEnv* e = nullptr;
    // Does not attach a thread for this: on a detached one GetEnv fails and the reference stays.
    if (class_ && vm_ && vm_->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6) == JNI_OK)
        e->DeleteGlobalRef(class_);
}

JNIEnv* JniHost::env() {
    JNIEnv* e = nullptr;
    if (!vm_) return nullptr;
    // Asked for on each call, since a JNIEnv belongs to one thread and must not be kept for
    // another.
    jint state = vm_->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6);
    if (state == JNI_EDETACHED) {
        // The game's main thread is a native thread; it stays attached for the rest of the process.
#ifdef __ANDROID__
        if (vm_->AttachCurrentThread(&e, nullptr) != JNI_OK) return nullptr;
#else
        // The JDK's jni.h declares this parameter as void**, Android's as JNIEnv**.
        if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&e), nullptr) != JNI_OK) return nullptr;
#endif
    } else if (state != JNI_OK) {
        return nullptr;
    }
    return e;
}

namespace {

enum class ArgKind { Int, String };

// Parameter kinds and the result letter of the signatures the bridge can pass; false for anything else.
bool parseSignature(const std::string& sig, std::vector<ArgKind>& params, char& result) {
    if (sig.empty() || sig[0] != '(') return false;
    size_t i = 1;
    const std::string stringType = "Ljava/lang/String;";
    while (i < sig.size() && sig[i] != ')') {
        if (sig[i] == 'I') {
            params.push_back(ArgKind::Int);
            ++i;
        } else if (sig.compare(i, stringType.size(), stringType) == 0) {
            params.push_back(ArgKind::String);
            i += stringType.size();
        } else {
            return false;
        }
    }
    // Exactly one character must follow the bracket. In "(ILjava/lang/String;)V" the int ends at
    // index 2 and the 18-character string type at 20, where the bracket is; 20 + 2 equals the size
    // of 22. A signature without the bracket fails here too.
    if (i + 2 != sig.size()) return false;
    result = sig[i + 1];
    return result == 'V' || result == 'I';
}

}  // namespace

// The lead byte gives the sequence length and each following byte adds six bits. NewString takes
// the resulting UTF-16, whereas NewStringUTF would expect JNI's modified UTF-8, which encodes
// characters above U+FFFF differently.
std::u16string utf8ToUtf16(const std::string& text) {
    std::u16string out;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size(), i = 0;
    while (i < n) {
        unsigned c = s[i];
        // Length 0 marks a byte that cannot start a sequence, such as a stray continuation byte.
        unsigned len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        char32_t cp = 0xFFFD;
        bool ok = len != 0 && i + len <= n;
        if (ok) {
            cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
            for (unsigned k = 1; k < len && ok; ++k) {
                if ((s[i + k] & 0xC0) != 0x80)
                    ok = false;
                else
                    cp = (cp << 6) | (s[i + k] & 0x3F);
            }
            // Overlong forms, surrogates and values past U+10FFFF are not characters.
            static const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
            if (ok && (cp < least[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        }
        if (!ok) {
            out.push_back(u'\uFFFD');
            // Skips a single byte, so a valid character after a broken sequence survives: E2 82 41
            // gives two U+FFFD and then "A".
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            // Builds a surrogate pair: U+1F600 leaves 0xF600, which splits into 0xD83D and 0xDE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return out;
}

HostAnswer JniHost::callStatic(const std::string& method, const std::string& signature,
                               const std::vector<HostArg>& args) {
    std::vector<ArgKind> params;
    char result = 0;
    if (!parseSignature(signature, params, result) || params.size() != args.size()) {
        ov::logLine("JNI: cannot pass these arguments to %s%s", method.c_str(), signature.c_str());
        return {};
    }
    // The kinds must match before the conversion below, where std::get would throw on the wrong
    // one.
    for (size_t k = 0; k < params.size(); ++k) {
        if ((params[k] == ArgKind::Int) != std::holds_alternative<int>(args[k])) {
            ov::logLine("JNI: cannot pass these arguments to %s%s", method.c_str(), signature.c_str());
            return {};
        }
    }
    JNIEnv* e = env();
    if (!e || !class_) return {};
    // The main thread never returns to Java, so its local references must be freed here.
    if (e->PushLocalFrame(static_cast<jint>(args.size()) + 4) != JNI_OK) {
        e->ExceptionClear();
        return {};
    }
    HostAnswer answer;
    jmethodID id = e->GetStaticMethodID(class_, method.c_str(), signature.c_str());
    if (!id) {
        // A failed lookup leaves NoSuchMethodError pending; the method is reported as missing
        // without a log line.
        e->ExceptionClear();
        e->PopLocalFrame(nullptr);
        return {};
    }
    std::vector<jvalue> values(args.size());
    for (size_t k = 0; k < args.size(); ++k) {
        if (const int* i = std::get_if<int>(&args[k])) {
            values[k].i = *i;
        } else {
            std::u16string text = utf8ToUtf16(std::get<std::string>(args[k]));
            // The new string belongs to the local frame and is released by PopLocalFrame.
            values[k].l = e->NewString(reinterpret_cast<const jchar*>(text.data()), static_cast<jsize>(text.size()));
        }
    }
    answer.found = true;
    if (result == 'V')
        e->CallStaticVoidMethodA(class_, id, values.data());
    else
        answer.value = e->CallStaticIntMethodA(class_, id, values.data());
    // After an exception the returned int means nothing, so the whole answer is reset, found
    // included.
    if (e->ExceptionCheck()) {
        e->ExceptionClear();
        ov::logLine("JNI: host method %s%s threw an exception", method.c_str(), signature.c_str());
        answer = {};
    }
    e->PopLocalFrame(nullptr);
    return answer;
}
