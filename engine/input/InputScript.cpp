/*
 * Turns the text of an input script into a time-ordered list of events and a list of error texts.
 * Load reads a file and hands its content to Parse, which goes through it line by line and gives
 * each line that is neither blank nor a comment to parseLine. That function either fills one event
 * or returns an error text, and Parse puts the result into events_ or errors_, so a bad line costs
 * only itself. Points are checked and stored here but stay in GUI space.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/platform/Files.h"

namespace {

// Takes a token only if strtod uses up all of it: "12px" fails on the leftover letters, "1e999" on
// errno, and "inf" or "nan" on isfinite. errno is cleared first because strtod sets it on a range
// error but never resets it.
bool number(const std::string& token, double& out) {
    if (token.empty()) return false;
    errno = 0;
    char* end = nullptr;
    out = std::strtod(token.c_str(), &end);
    return errno == 0 && end == token.c_str() + token.size() && std::isfinite(out);
}

// Bounds the size of numeric arguments in both directions. The time at the start of a line is not
// held to it.
constexpr double kMaxArgument = 1e6;

// Dropping '\r' as well as blanks lets a file with CRLF line ends parse like one with plain
// newlines.
std::string trimRight(std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

// Parses one non-empty, non-comment line; returns an error text or "".
std::string parseLine(const std::string& line, InputScriptEvent& ev) {
    // Expects a line without leading blanks. On an error ev may already be partly filled, with its
    // time for instance, so the caller must drop it.
    std::istringstream in(line);
    std::string timeToken, command;
    in >> timeToken >> command;
    double t = 0;
    if (!number(timeToken, t)) return "the time \"" + timeToken + "\" is not a number";
    if (t < 0) return "the time " + timeToken + " is negative";
    if (command.empty()) return "no command after the time";
    ev.time = t;

    // Handled before the arguments are split, because here '#' and repeated blanks belong to the
    // typed text.
    if (command == "text") {
        // The line starts with the time; the command follows the blanks after it.
        size_t at = line.find_first_not_of(" \t", timeToken.size());
        // For "1.5 text  hi" the time takes 3 characters, at is 4 and the rest starts at 8 as two
        // blanks and "hi". One blank is the separator and goes; the other is typed.
        std::string rest = line.substr(at + command.size());
        if (!rest.empty() && (rest[0] == ' ' || rest[0] == '\t')) rest.erase(0, 1);
        rest = trimRight(rest);
        if (rest.empty()) return "text needs the text to type";
        ev.kind = InputScriptEvent::Kind::Text;
        ev.text = rest;
        return "";
    }

    std::vector<std::string> args;
    for (std::string a; in >> a;) {
        // Only a token that begins with '#' starts a comment: in "tap 10 20#x" the last token is
        // "20#x", which then fails as a number.
        if (a[0] == '#') break;
        args.push_back(a);
    }
    // Reads exactly n arguments into out, in order, and returns "" when all are good. After that,
    // indexes 0 to n - 1 can be used without a further check. "tap 10" gives "tap takes 2 numbers,
    // not 1".
    auto numbers = [&](size_t n, std::vector<double>& out) -> std::string {
        if (args.size() != n)
            return command + " takes " + std::to_string(n) + " number" + (n == 1 ? "" : "s") + ", not " +
                   std::to_string(args.size());
        out.resize(n);
        for (size_t i = 0; i < n; ++i) {
            if (!number(args[i], out[i])) return "\"" + args[i] + "\" is not a number";
            // Pixels, seconds and wheel steps: beyond this a value would overflow on its way to the
            // screen's whole pixels.
            if (std::abs(out[i]) > kMaxArgument) return "\"" + args[i] + "\" is out of range";
        }
        return "";
    };
    std::vector<double> v;
    std::string err;
    using K = InputScriptEvent::Kind;
    if (command == "tap" || command == "down" || command == "move" || command == "up") {
        if (!(err = numbers(2, v)).empty()) return err;
        ev.kind = command == "tap"    ? K::Tap
                  : command == "down" ? K::Down
                  : command == "move" ? K::Move
                                      : K::Up;
        ev.from = {static_cast<float>(v[0]), static_cast<float>(v[1])};
        return "";
    }
    if (command == "drag") {
        if (!(err = numbers(5, v)).empty()) return err;
        // Zero is allowed: the player then goes to the end point in a single move.
        if (v[4] < 0) return "the drag time is negative";
        ev.kind = K::Drag;
        ev.from = {static_cast<float>(v[0]), static_cast<float>(v[1])};
        ev.to = {static_cast<float>(v[2]), static_cast<float>(v[3])};
        ev.duration = v[4];
        return "";
    }
    if (command == "pinch") {
        if (!(err = numbers(5, v)).empty()) return err;
        if (v[2] < 0 || v[3] < 0) return "a pinch distance is negative";
        if (v[4] < 0) return "the pinch time is negative";
        ev.kind = K::Pinch;
        ev.from = {static_cast<float>(v[0]), static_cast<float>(v[1])};
        ev.fromDistance = static_cast<float>(v[2]);
        ev.toDistance = static_cast<float>(v[3]);
        ev.duration = v[4];
        return "";
    }
    if (command == "key" || command == "keydown" || command == "keyup") {
        if (args.size() != 1) return command + " takes one key name";
        ev.key = KeyCodeFromName(args[0]);
        // None doubles as the sign of an unknown name, so an event that passes here has a real
        // key.
        if (ev.key == KeyCode::None) return "unknown key \"" + args[0] + "\"";
        ev.kind = command == "key" ? K::Key : command == "keydown" ? K::KeyDown : K::KeyUp;
        return "";
    }
    if (command == "scroll") {
        if (!(err = numbers(1, v)).empty()) return err;
        ev.kind = K::Scroll;
        ev.scroll = static_cast<float>(v[0]);
        return "";
    }
    if (command == "mousemove") {
        if (!(err = numbers(2, v)).empty()) return err;
        ev.kind = K::MouseMove;
        ev.from = {static_cast<float>(v[0]), static_cast<float>(v[1])};
        return "";
    }
    if (command == "mousedown" || command == "mouseup") {
        if (!(err = numbers(3, v)).empty()) return err;
        // The test for a whole number comes before the cast, which would otherwise quietly turn
        // 1.5 into button 1.
        if (v[0] != std::floor(v[0]) || v[0] < 0 || v[0] > 6) return "the mouse button is not 0 to 6";
        ev.kind = command == "mousedown" ? K::MouseDown : K::MouseUp;
        ev.button = static_cast<int>(v[0]);
        ev.from = {static_cast<float>(v[1]), static_cast<float>(v[2])};
        return "";
    }
    if (command == "gyro") {
        if (!(err = numbers(3, v)).empty()) return err;
        ev.kind = K::Gyro;
        ev.euler = Vector3(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]));
        return "";
    }
    return "unknown command \"" + command + "\"";
}

}  // namespace

InputScript InputScript::Parse(const std::string& text) {
    InputScript s;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so a reported number matches the
        // line in the file.
        ++number;
        line = trimRight(line);
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        InputScriptEvent ev;
        ev.line = number;
        // The indentation is cut off because the text command finds its place by counting from the
        // start of the time.
        std::string err = parseLine(line.substr(first), ev);
        if (!err.empty()) {
            s.errors_.push_back("line " + std::to_string(number) + ": " + err);
            continue;
        }
        s.events_.push_back(std::move(ev));
    }
    // The player walks this list with one index and stops at the first event still to come, so the
    // order by time is required. The stable sort keeps lines of equal time in file order.
    std::stable_sort(s.events_.begin(), s.events_.end(),
                     [](const InputScriptEvent& a, const InputScriptEvent& b) { return a.time < b.time; });
    return s;
}

InputScript InputScript::Load(const std::string& path) {
    std::string text;
    const FileResult read = Files::ReadText(path, text, kMaxBytes);
    if (!read) {
        // A failed read is reported the same way as a bad line, so a caller needs to look only at
        // errors() or ok().
        InputScript s;
        s.errors_.push_back("cannot read the input script: " + read.error);
        return s;
    }
    return Parse(text);
}
