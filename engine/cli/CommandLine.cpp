// SPDX-License-Identifier: MIT
#include "cli/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>

namespace ov::cli {
namespace {

// Wraps a CLI11 application with extra rules between flags and with shorter error messages. A
// program first declares its flags, and the rule methods store pointers to those options in lists.
// parse() lets CLI11 fill in the values and then goes through the lists, since their checks need
// to know which flags were given. run() adds the file check and prints the outcome, while
// describe() rewords what CLI11 throws. Flags and rules therefore have to be declared before the
// parse, and the strings they fill must still exist when the files are checked.
bool readable(const std::string& path) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return false;
    // Being a regular file does not mean it may be read, so it is opened as well.
    std::ifstream in(path, std::ios::binary);
    return static_cast<bool>(in);
}

// "--level: rest" -> {"--level", "rest"}; the name is empty when the text has no such colon.
std::pair<std::string, std::string> splitName(const std::string& what) {
    // The first colon followed by a space splits the text, so a later one inside a value stays in
    // the second part.
    const size_t colon = what.find(": ");
    if (colon == std::string::npos) return {"", what};
    return {what.substr(0, colon), what.substr(colon + 2)};
}

// Adds `name` to the help of `option` as " (not with --a, --b)": a new bracket, or one more name in it.
void noteInHelp(CLI::Option* option, const std::string& opening, const std::string& name) {
    std::string text = option->get_description();
    const size_t at = text.rfind(opening);
    if (at != std::string::npos && !text.empty() && text.back() == ')')
        text.insert(text.size() - 1, ", " + name);
    else
        text += opening + name + ")";
    option->description(text);
}

// A dash before a digit is taken as a negative number: "-5" and a lone "-" are plain words, "-x"
// and "--x" are flags.
bool looksLikeFlag(const std::string& word) {
    return word.size() > 1 && word[0] == '-' && !std::isdigit(static_cast<unsigned char>(word[1]));
}

}  // namespace

CommandLine::CommandLine(std::string program, const std::string& description)
    : program_(std::move(program)), app_(description, program_) {
    app_.set_help_flag();  // put back last of all, by putHelpLast()
    // Options copy these defaults when they are added, so this has to be set before any flag is
    // declared. Throw turns a repeated single-value flag into the ArgumentMismatch that describe()
    // rewords.
    app_.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::Throw);
    app_.get_formatter()->column_width(24);
}

// The address of `path` is kept for checkFiles(), so the caller's string must outlive this
// object's last check. An empty value is already refused during the parse.
CLI::Option* CommandLine::addFile(const std::string& name, std::string& path, const std::string& help) {
    CLI::Option* option = app_.add_option(name, path, help)->type_name("FILE")->check(nonEmpty());
    files_.push_back({option, &path});
    return option;
}

// The order of the two matters only for the message, where `why` is said of `a`: with "--list" and
// "only prints names" it reads "--list only prints names; --level cannot go with it".
void CommandLine::refuseTogether(CLI::Option* a, CLI::Option* b, const std::string& why) {
    // Said in the help of both; checked after the parse (CLI11's own check would give no reason).
    noteInHelp(a, " (not with ", b->get_name());
    noteInHelp(b, " (not with ", a->get_name());
    together_.push_back({a, b, why});
}

// CLI11 is not told that the option is required, so its help would not show it; the note is added
// by hand and parse() does the check.
void CommandLine::require(CLI::Option* option) {
    option->description(option->get_description() + " (required)");
    required_.push_back(option);
}

// The rule runs one way: `b` alone is accepted, and only the help of `a` mentions it.
void CommandLine::onlyWith(CLI::Option* a, CLI::Option* b) {
    noteInHelp(a, " (with ", b->get_name());
    needs_.push_back({a, b});
}

// CLI11 lists options in the order they were added. Setting the help flag removes the one set
// before and adds it anew, so it moves behind every flag declared so far and repeated calls do no
// harm.
void CommandLine::putHelpLast() { app_.set_help_flag("-h,--help", "show this text and exit"); }

std::string CommandLine::help() {
    putHelpLast();
    return app_.help();
}

int CommandLine::parse(const std::vector<std::string>& args, std::string& message) {
    putHelpLast();
    // CLI11 takes the arguments last first, without the program's name.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    // The program's name came first and so is last after the reversal: {"prog", "--level", "3"}
    // becomes {"3", "--level"}. An empty list has nothing to drop.
    if (!reversed.empty()) reversed.pop_back();
    // CLI11 reports a request for help or the version by throwing as well. Those types derive from
    // ParseError, so their handlers must stand before the general one, or --help would end as a
    // bad command line.
    try {
        app_.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        message = app_.help();
        return kSuccess;
    } catch (const CLI::CallForAllHelp&) {
        message = app_.help("", CLI::AppFormatMode::All);
        return kSuccess;
    } catch (const CLI::CallForVersion& e) {
        message = std::string(e.what()) + "\n";
        return kSuccess;
    } catch (const CLI::ParseError& e) {
        message = describe(e);
        return kBadCommandLine;
    }
    // The stored rules are reached only after a clean parse, so --help works without the required
    // flags. The first broken rule ends the parse: conflicts come first, then required flags, then
    // flags that need another.
    for (const Together& t : together_)
        if (t.a->count() > 0 && t.b->count() > 0) {
            message = t.a->get_name() + " " + t.why + "; " + t.b->get_name() + " cannot go with it";
            return kBadCommandLine;
        }
    for (const CLI::Option* option : required_)
        if (option->count() == 0) {
            message = option->get_name() + " is required";
            return kBadCommandLine;
        }
    for (const Needs& n : needs_)
        if (n.a->count() > 0 && n.b->count() == 0) {
            message = n.a->get_name() + " goes only with " + n.b->get_name();
            return kBadCommandLine;
        }
    return kGoOn;
}

int CommandLine::checkFiles(std::string& message) const {
    for (const File& f : files_) {
        // A file flag that was not given is skipped, so a default path left in the string is not
        // checked.
        if (f.option->count() == 0 || readable(*f.path)) continue;
        message = f.option->get_name() + " " + *f.path + ": cannot read the file";
        return kFailed;
    }
    return kGoOn;
}

int CommandLine::run(int argc, const char* const* argv) {
    std::string message;
    int code = parse(std::vector<std::string>(argv, argv + argc), message);
    // Files are looked at only when the parse lets the run go on; the result replaces `code`, and
    // a failure also fills `message`.
    if (code == kGoOn) code = checkFiles(message);
    if (code == kSuccess)
        std::fputs(message.c_str(), stdout);
    else if (code != kGoOn)
        fail(code, message);
    return code;
}

// Returns the code unchanged, so a caller can print and leave in one statement. A bad command line
// reads "prog: --level needs a value (see prog --help)".
int CommandLine::fail(int code, const std::string& message) const {
    if (code == kBadCommandLine)
        std::fprintf(stderr, "%s: %s (see %s --help)\n", program_.c_str(), message.c_str(), program_.c_str());
    else
        std::fprintf(stderr, "%s: %s\n", program_.c_str(), message.c_str());
    return code;
}

// Must run before another parse, because the leftover arguments are read from the state the failed
// one left in app_. The branches match on CLI11's exception types and, in places, on the wording
// of its messages.
std::string CommandLine::describe(const CLI::ParseError& error) const {
    std::string what = error.what();  // returned as is where nothing better is known
    if (dynamic_cast<const CLI::ExtrasError*>(&error)) {
        // The first unknown flag, else the first stray word, in the order given.
        const std::vector<std::string> extras = app_.remaining(true);
        // A flag is preferred to an earlier stray word. For "--levle=3" the part from the equals
        // sign on is cut, giving "unknown option --levle"; without one the whole word is shown.
        const auto flag = std::find_if(extras.begin(), extras.end(), looksLikeFlag);
        if (flag != extras.end()) return "unknown option " + flag->substr(0, flag->find('='));
        if (!extras.empty()) return "unexpected argument '" + extras.front() + "'";
        return what;
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error)) {
        // "--level: At Most 1 required but received 2", "--level: 1 required N missing".
        const auto [name, rest] = splitName(what);
        if (rest.find("At Most") != std::string::npos) return name + " may be given only once";
        return name + " needs a value";
    }
    if (dynamic_cast<const CLI::ValidationError*>(&error)) {
        // "--level: needs a level number from 1 to 210, not '0'": the check's own words after the name.
        const auto [name, rest] = splitName(what);
        return name.empty() ? what : name + " " + rest;
    }
    if (dynamic_cast<const CLI::ConversionError*>(&error)) {
        // "Could not convert: --level = x".
        const std::string rest = splitName(what).second;
        // From "--level = x" this makes "--level cannot take 'x'"; the 3 skips the separator, and
        // a later " = " stays in the value.
        const size_t equals = rest.find(" = ");
        if (equals != std::string::npos)
            return rest.substr(0, equals) + " cannot take '" + rest.substr(equals + 3) + "'";
    }
    return what;
}

// The bounds and the wording are captured by copy, so the check can outlive the arguments given
// here. To CLI11 an empty result means the value is accepted, and any other text is the error.
CLI::Validator wholeNumber(long long low, long long high, const std::string& what) {
    return CLI::Validator(
        [low, high, what](std::string& text) -> std::string {
            // strtoll sets errno when the number overflows but does not reset it on success, so an
            // old ERANGE would refuse a good value. The end pointer catches trailing text such as
            // "12x"; an empty text needs its own test, because there the end pointer also rests on
            // the terminator.
            errno = 0;
            char* end = nullptr;
            const long long v = std::strtoll(text.c_str(), &end, 10);
            if (text.empty() || *end != '\0' || errno == ERANGE || v < low || v > high)
                return "needs " + what + ", not '" + text + "'";
            return {};
        },
        "");
}

// The message leaves out the flag; CLI11 puts the name in front and describe() joins the two.
CLI::Validator nonEmpty() {
    return CLI::Validator(
        [](std::string& text) -> std::string { return text.empty() ? "needs a non-empty value" : ""; }, "");
}

}  // namespace ov::cli
