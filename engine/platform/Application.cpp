// SPDX-License-Identifier: MIT
#include "platform/Application.h"

#include "scene/Director.h"

namespace ov {

Application::~Application() = default;

void Application::applicationDidEnterBackground() { Director::instance().stopAnimation(); }

void Application::applicationWillEnterForeground() { Director::instance().startAnimation(); }

void Application::requestExit() { Director::instance().end(); }

// viewHost_ stays null until setViewHost supplies a host, so this method and createWindowView both
// test it before calling through it; with no host, each returns false instead of dereferencing
// null.
bool Application::hasView() const { return viewHost_ && viewHost_->hasView(); }

bool Application::createWindowView(const std::string& title, int width, int height, float zoom) {
    return viewHost_ && viewHost_->createWindowView(title, width, height, zoom);
}

}  // namespace ov
