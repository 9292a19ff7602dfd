// SPDX-License-Identifier: MIT
#include "WebProgress.h"

#include "persistence/ProgressTransfer.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace {

std::string answer(bool ok, const char* key, const std::string& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    w.Key("ok");
    w.Bool(ok);
    w.Key(key);
    w.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
    w.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace

std::string WebProgress::exportAnswer(const std::string& dir, ov::DesktopSettings& settings) {
    Progress p;
    std::string error;
    if (!ProgressTransfer::readDirectory(dir, p, error))
        return answer(false, "message", "The progress could not be exported: " + error + ".");
    settings.load();
    p.reduceMotion = settings.reduceMotion();
    return answer(true, "text", ProgressTransfer::toJson(p));
}

std::string WebProgress::importAnswer(const std::string& dir, const std::string& text, ov::DesktopSettings& settings,
                                      bool& imported) {
    imported = false;
    Progress checked;
    std::string error, backup;
    if (!ProgressTransfer::parse(text, checked, error))
        return answer(false, "message", "This file cannot be imported: " + error + ". Nothing was changed.");
    if (!ProgressTransfer::importInto(dir, text, error, backup))
        return answer(false, "message", "The progress could not be imported: " + error + ".");
    imported = true;
    std::string message = "Progress imported.";
    if (checked.reduceMotion) {
        settings.load();
        settings.setReduceMotion(*checked.reduceMotion);
        if (!settings.save()) message += " The reduced-motion switch could not be saved and stays as it was.";
    }
    return answer(true, "message", message + " The game starts again with it.");
}
