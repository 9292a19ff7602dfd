// SPDX-License-Identifier: MIT
#include "WebLevelCode.h"

#include "base/Router.h"
#include "persistence/LevelCode.h"
#include "persistence/PastedLevel.h"

#include "core/Log.h"
#include "scene/Director.h"
#include "scene/Transition.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <utility>

namespace {

std::string answer(bool ok, const std::string& message) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    w.Key("ok");
    w.Bool(ok);
    w.Key("message");
    w.String(message.c_str(), static_cast<rapidjson::SizeType>(message.size()));
    w.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

void present(ov::Scene* scene) {
    ov::Director& director = ov::Director::instance();
    if (director.getRunningScene())
        director.replaceScene(ov::TransitionFade::create(0.5f, scene));
    else
        director.runScene(scene);
}

}  // namespace

std::string WebLevelCode::offer(const std::string& code, bool fromLink) {
    std::string text, error;
    if (LevelCode::decode(code, text, error) != LevelCode::Fault::NONE) {
        const std::string message = PastedLevel::refusal(error);
        ov::logLine("Web: %s", message.c_str());
        if (fromLink) {
            text_.reset();
            toTitle_ = true;
        }
        return answer(false, message);
    }
    text_ = std::move(text);
    toTitle_ = false;
    return answer(true, "Level opened from its code: its result is not kept in your progress.");
}

bool WebLevelCode::takeTurn(bool ready) {
    if (!ready || !isWaiting()) return false;
    if (text_) {
        PastedLevel::begin(std::move(*text_));
        text_.reset();
        router().toPlayScene(present);
        return true;
    }
    toTitle_ = false;
    router().toStartScene(present);
    return true;
}
