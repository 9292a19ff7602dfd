// SPDX-License-Identifier: MIT
#pragma once
// The QA script: one command a line, checked whole before it runs, then stepped once before every frame.

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ov {

class ScriptRunner {
public:
    using Args = std::vector<std::string>;
    /// What running one line did: frames to wait before the next line, or an error text.
    struct Outcome {
        int waitFrames = 0;
        std::string error;
    };
    /// Runs one checked line.
    using Action = std::function<Outcome()>;
    /// Checks a line's arguments and returns what running it does; on bad arguments sets `error` instead.
    using Handler = std::function<Action(const Args& args, std::string& error)>;

    enum class Status { Running, Finished, Failed };

    /// Adds (or replaces) a command; `usage` is its line in the help text, e.g. "tap X Y   touch down and up".
    void registerCommand(const std::string& name, Handler handler, const std::string& usage = {});
    /// True when the command exists.
    bool hasCommand(const std::string& name) const { return commands_.count(name) != 0; }

    /// Checks every line of `text`; false (and error()) at the first bad line. `source` names it in errors.
    bool load(const std::string& text, const std::string& source = "script");
    /// Reads and loads a file; an unreadable file is an error.
    bool loadFile(const std::string& path);

    /// Call once before each frame: runs lines until one waits or the script ends.
    Status advance();
    Status status() const { return status_; }
    /// "source:LINE: message" for the failing line; empty while all is well.
    const std::string& error() const { return error_; }
    /// 1-based number of the failing line; 0 when none failed.
    int errorLine() const { return errorLine_; }

    /// One usage line per command, sorted by name.
    std::string help() const;

    /// Splits a line into words at blanks; drops a trailing `#` comment.
    static Args splitWords(const std::string& line);
    /// Parses a finite number; false for anything else (trailing junk included).
    static bool parseNumber(const std::string& word, float& out);
    /// Parses a whole number in 0..max; false for anything else.
    static bool parseCount(const std::string& word, int& out, int max = 1000000000);

private:
    struct Command {
        Handler handler;
        std::string usage;
    };
    struct Step {
        int line = 0;
        Action action;
    };
    void fail(int line, const std::string& message);

    std::map<std::string, Command> commands_;
    std::vector<Step> steps_;
    std::string source_;
    size_t next_ = 0;
    int waitLeft_ = 0;
    Status status_ = Status::Finished;
    std::string error_;
    int errorLine_ = 0;
};

}  // namespace ov
