// SPDX-License-Identifier: MIT
#include "presentation/Number.h"

#include "base/GameWide.h"
#include "persistence/DataManager.h"

#include "core/Log.h"
#include "render/Sprite.h"

#include <cctype>
#include <cstdio>
#include <string>

// ---- NumberSeries ----

NumberSeries* NumberSeries::create() { return ov::createAuto<NumberSeries>(); }

bool NumberSeries::init() {
    frames_.reserve(10);
    return true;
}

bool NumberSeries::isSafeDigitPattern(const char* format) {
    if (!format) return false;
    int conversions = 0;
    for (const char* p = format; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '%') continue;
        while (*p == '-' || *p == '+' || *p == ' ' || *p == '0' || *p == '#') ++p;
        // A width of at most two digits: enough for zero padding, never a huge buffer request.
        for (int i = 0; i < 2 && std::isdigit(static_cast<unsigned char>(*p)); ++i) ++p;
        if (*p != 'd' && *p != 'i') return false;
        ++conversions;
    }
    return conversions == 1;
}

void NumberSeries::loadNumber(const char* format, int start) {
    if (!isSafeDigitPattern(format)) {
        ov::logLine("Number: digit frame pattern '%s' must hold exactly one %%d", format ? format : "(null)");
        return;
    }
    std::string missing;
    for (int i = 0; i < 10; ++i) {
        char name[256];
        std::snprintf(name, sizeof name, format, start + i);
        ov::SpriteFrame* frame = ov::SpriteFrameCache::instance().getSpriteFrameByName(name);
        if (!frame) {
            missing += missing.empty() ? "" : ", ";
            missing += name;
            continue;
        }
        frames_.emplace_back(frame);
    }
    if (!missing.empty()) ov::logLine("Number: digit frames not in the sprite-frame cache: %s", missing.c_str());
}

ov::SpriteFrame* NumberSeries::at(int index) const {
    if (index < 0 || index >= static_cast<int>(frames_.size())) return nullptr;
    return frames_[static_cast<size_t>(index)].get();
}

// ---- Number ----

Number* Number::getInstance() {
    std::shared_ptr<Number>& shared = gameWide().digits;
    if (!shared) shared = std::shared_ptr<Number>(new Number(), [](Number* n) { delete n; });
    return shared.get();
}

void Number::destroyInstance() { gameWide().digits.reset(); }

bool Number::loadNumber(const char* name, const char* format, int start) {
    if (!name || !*name) {
        ov::logLine("Number: a digit series needs a name");
        return false;
    }
    NumberSeries* series = NumberSeries::create();
    if (!series) return false;
    series->loadNumber(format, start);
    // An incomplete series would draw wrong or missing digits; the one already stored (if any) stays in use.
    if (!series->isComplete()) return false;
    series_[name] = series;
    reported_.clear();  // a font loaded again may mend what was reported
    return true;
}

NumberSeries* Number::getSeries(const std::string& name) const {
    auto it = series_.find(name);
    return it == series_.end() ? nullptr : it->second.get();
}

void Number::reportOnce(const std::string& line) {
    if (reported_.insert(line).second) ov::logLine("%s", line.c_str());
}

ov::Node* Number::convert(const char* name, int value, _gravity gravity) {
    ov::Node* node = ov::createAuto<ov::Node>();
    const std::string key = name ? name : "";
    NumberSeries* series = getSeries(key);
    if (!series) {
        reportOnce("Number: no digit series named '" + key + "'");
        return node;
    }
    if (value < 0) {
        reportOnce("Number: negative value shown with digit series '" + key + "'");
        return node;
    }

    // The digit 0 picture sets the height of every number of the series; it is only measured, never shown.
    ov::RefPtr<ov::Sprite> measure = ov::Sprite::createWithSpriteFrame(series->at(0));
    const float height = measure->getContentSize().height;

    float width = 0;
    do {
        ov::Sprite* digit = ov::Sprite::createWithSpriteFrame(series->at(value % 10));
        node->addChild(digit);
        width += digit->getContentSize().width;
        value /= 10;
    } while (value != 0);
    node->setContentSize({width, height});

    // Every digit gets a cell of the same width, even when the pictures differ; children run from the ones
    // digit (k = 0) leftward, so the most significant digit takes the first cell.
    const auto& digits = node->getChildren();
    const float n = static_cast<float>(digits.size());
    const float cell = width / n;
    float origin = 0;  // x of the left edge of the first cell
    switch (gravity) {
    case GRAVITY_LEFT: origin = -width; break;
    case GRAVITY_RIGHT: origin = -width / 2; break;
    case GRAVITY_CENTER:
    default: origin = 0; break;
    }
    for (size_t k = 0; k < digits.size(); ++k) {
        const float x = (n / 2 - 0.5f - static_cast<float>(k)) * cell + width / 2;
        digits[k]->setPosition(origin + x, height / 2);
    }
    return node;
}

void loadDigitFont(const char* name, const char* format) { Number::getInstance()->loadNumber(name, format, 0); }
