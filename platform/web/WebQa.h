// SPDX-License-Identifier: MIT
#pragma once
// The browser build's QA entry: desktop QA script lines sent from JavaScript, run between frames, answered in JSON.

#include "platform/ScriptRunner.h"

#include <string>

class WebQa {
public:
    /// `runner` holds the standard and the game's commands; its `dump` also takes no FILE here (the answer
    /// then carries the play state).
    explicit WebQa(ov::ScriptRunner& runner);

    /// Takes one or more script lines (as in a desktop script file). They run before the coming frames, as a
    /// desktop script's do. The answer: {"ok":true,"running":true}, or {"ok":false,"error":"qa:LINE: ..."} for a
    /// bad line or while an earlier request still runs. An empty text asks how things stand:
    /// {"ok":true,"running":B,"frame":N,"last":RESULT}. The single line "dump" answers {"ok":true,"dump":STATE} at once.
    std::string request(const std::string& text);
    /// Call before each frame (`frame` counts them); runs the lines that are due.
    void beforeFrame(long frame);
    /// True while a request still has lines or waits left.
    bool running() const { return running_; }
    /// The result of the last finished request: {"ok":true[,"dump":STATE]} or {"ok":false,"error":...}; "" before one.
    const std::string& lastResult() const { return last_; }

private:
    ov::ScriptRunner& runner_;
    bool running_ = false;
    long frame_ = 0;
    std::string dump_;  // the state a `dump` without FILE took in the running request
    std::string last_;
};
