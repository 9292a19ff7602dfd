// SPDX-License-Identifier: MIT
#include "platform/sdl/SdlWindowManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets or unsets an environment variable for one case and puts back what was there.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* was = std::getenv(name)) was_ = was;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedVariable() { was_ ? setenv(name_, was_->c_str(), 1) : unsetenv(name_); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> was_;
};

TEST(SdlWindowManager, ADisplayIsThereOnlyWhenOneOfItsVariablesNamesOne) {
    struct Case {
        const char* display;
        const char* wayland;
        const char* driver;
        bool available;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, false},  // a service or a bare terminal: no display at all
        {"", "", "", false},                 // set but empty names nothing
        {":0", nullptr, nullptr, true},
        {nullptr, "wayland-0", nullptr, true},
        {nullptr, nullptr, "offscreen", true},  // SDL's own video system, chosen by the caller
        {"", nullptr, "dummy", true},
    };
    for (const Case& c : cases) {
        ScopedVariable display("DISPLAY", c.display);
        ScopedVariable wayland("WAYLAND_DISPLAY", c.wayland);
        ScopedVariable driver("SDL_VIDEODRIVER", c.driver);
        EXPECT_EQ(ov::displayAvailable(), c.available) << "DISPLAY=" << (c.display ? c.display : "(unset)")
                                                       << " WAYLAND_DISPLAY=" << (c.wayland ? c.wayland : "(unset)")
                                                       << " SDL_VIDEODRIVER=" << (c.driver ? c.driver : "(unset)");
    }
}

}  // namespace
