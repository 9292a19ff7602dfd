// SPDX-License-Identifier: MIT
#pragma once
// Every program's command line over CLI11: one set of habits, the exit codes, file flags that must be readable and errors that name the flag.

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

namespace ov::cli {

/// Every program's exit codes: done, a file or run that failed, a wrong command line.
enum Exit : int { kSuccess = 0, kFailed = 1, kBadCommandLine = 2 };
/// What a parse returns when the run goes on.
inline constexpr int kGoOn = -1;

/// A program's command line: "--flag VALUE" and "--flag=VALUE" alike, a single-value flag given twice refused,
/// flags that cannot go together refused, a generated --help, and errors as "PROGRAM: --flag what is wrong".
class CommandLine {
public:
    CommandLine(std::string program, const std::string& description);
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    /// The CLI11 application, to declare flags, positionals and commands on.
    CLI::App& app() { return app_; }
    /// The program's name, as its messages begin.
    const std::string& program() const { return program_; }
    /// Declares a flag naming a file the run reads; checkFiles() fails when it is given and cannot be read.
    CLI::Option* addFile(const std::string& name, std::string& path, const std::string& help);
    /// Refuses `a` and `b` together as "A WHY; B cannot go with it" (`why` says what A does).
    void refuseTogether(CLI::Option* a, CLI::Option* b, const std::string& why);
    /// Refuses a command line without `option` as "--flag is required" (after the unknown flags and the values).
    void require(CLI::Option* option);
    /// Refuses `a` without `b` as "A goes only with B".
    void onlyWith(CLI::Option* a, CLI::Option* b);
    /// Parses `args` (argv[0] first): kGoOn; kSuccess with the help text in `message` for --help (or the
    /// version for a version flag set on app()); or
    /// kBadCommandLine with `message` saying what is wrong ("--level needs a value").
    int parse(const std::vector<std::string>& args, std::string& message);
    /// After a parse: kGoOn, or kFailed with `message` naming the first file flag whose file cannot be read.
    int checkFiles(std::string& message) const;
    /// Parses argv and checks its files; prints the help or the error and returns kGoOn or the exit code.
    int run(int argc, const char* const* argv);
    /// The --help text: description, usage, flags (--help last) and the footer.
    std::string help();
    /// Prints "PROGRAM: message" on standard error (with where to find the usage for kBadCommandLine); returns `code`.
    int fail(int code, const std::string& message) const;

private:
    struct Together {
        CLI::Option* a;
        CLI::Option* b;
        std::string why;
    };
    struct Needs {
        CLI::Option* a;
        CLI::Option* b;
    };
    struct File {
        CLI::Option* option;
        const std::string* path;
    };
    void putHelpLast();
    std::string describe(const CLI::ParseError& error) const;

    std::string program_;
    CLI::App app_;
    std::vector<Together> together_;
    std::vector<Needs> needs_;
    std::vector<const CLI::Option*> required_;
    std::vector<File> files_;
};

/// A check for a whole number from `low` to `high`; `what` names it in the error ("a level number from 1 to 210").
CLI::Validator wholeNumber(long long low, long long high, const std::string& what);
/// A check for a value that is not empty.
CLI::Validator nonEmpty();

}  // namespace ov::cli
