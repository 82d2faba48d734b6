#include "CommandLine.h"

#include <cerrno>
#include <cstdlib>
#include <ostream>

#include "GaugeSession.h"
#include "HostError.h"

using namespace panel;

namespace gaugehost {

const char kUsage[] =
    "usage: gaugehost MODULE [options]\n"
    "  --gauge NAME         the gauge to run (default: the module's first)\n"
    "  --var ID=VALUE       set simulator variable ID; a whole number is a 32-bit integer,\n"
    "                       any other number (1.0, -0.0, 2e3) a double; repeatable\n"
    "  --frames N           frames to run before the picture and the clicks (default 1)\n"
    "  --click X,Y[,BUTTON] click at X,Y with left (default), right or middle; repeatable\n"
    "  --out FILE           write the picture as a 24-bit BMP\n"
    "  --scale N            enlarge the written picture N times (default 1)\n"
    "  --panel RRGGBB       panel colour behind the gauge (default ff00ff)\n"
    "  --param TEXT         text whose address is the gauge's install argument\n";

namespace {

// Decimal, or hexadecimal after 0x; a leading zero does not make it octal.
bool ParseInteger(const std::string& text, long long& value) {
    if (text.empty() || text.find_first_of(" \t") != std::string::npos) return false;
    const std::size_t digits = text[0] == '-' || text[0] == '+' ? 1 : 0;
    const bool hex = text.compare(digits, 2, "0x") == 0 || text.compare(digits, 2, "0X") == 0;
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text.c_str(), &end, hex ? 16 : 10);
    return errno == 0 && *end == '\0';
}

long long IntegerIn(const std::string& text, long long low, long long high, const std::string& what) {
    long long value;
    if (!ParseInteger(text, value) || value < low || value > high)
        throw UsageError(what + " must be a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                         ", not '" + text + "'");
    return value;
}

std::pair<Word, SimValue> ParseVariable(const std::string& text) {
    const auto equals = text.find('=');
    if (equals == std::string::npos) throw UsageError("--var takes ID=VALUE, not '" + text + "'");
    const auto id = static_cast<Word>(IntegerIn(text.substr(0, equals), 0, 0xFFFFFFFF, "a variable id"));
    return {id, ParseValue(text.substr(equals + 1))};
}

Click ParseClick(const std::string& text) {
    const auto first = text.find(',');
    const auto second = first == std::string::npos ? first : text.find(',', first + 1);
    if (first == std::string::npos) throw UsageError("--click takes X,Y[,BUTTON], not '" + text + "'");
    Click click;
    click.x = static_cast<int>(IntegerIn(text.substr(0, first), -100000, 100000, "a click's x"));
    click.y =
        static_cast<int>(IntegerIn(text.substr(first + 1, second == std::string::npos ? second : second - first - 1),
                                   -100000, 100000, "a click's y"));
    click.button = second == std::string::npos ? "left" : text.substr(second + 1);
    if (click.button == "left")
        click.event = kMouseLeftSingle;
    else if (click.button == "right")
        click.event = kMouseRightSingle;
    else if (click.button == "middle")
        click.event = kMouseMiddleSingle;
    else
        throw UsageError("a click's button is left, right or middle, not '" + click.button + "'");
    return click;
}

std::uint32_t ParseColour(const std::string& text) {
    if (text.size() != 6 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        throw UsageError("--panel takes a colour as RRGGBB, not '" + text + "'");
    return static_cast<std::uint32_t>(std::stoul(text, nullptr, 16));
}

std::string CursorName(std::int32_t cursor) {
    if (cursor == kCursorNone) return "none";
    if (cursor == kCursorHand) return "hand";
    return std::to_string(cursor);
}

void PrintKeyEvents(std::ostream& out, const std::vector<KeyEvent>& events) {
    for (std::size_t i = 0; i < events.size(); ++i)
        out << (i ? ", " : "") << "key event " << events[i].id << " value " << events[i].value;
}

}  // namespace

SimValue ParseValue(const std::string& text) {
    long long integer;
    if (ParseInteger(text, integer)) {
        if (integer < -2147483648LL || integer > 0xFFFFFFFFLL)
            throw UsageError("the integer " + text + " does not fit in 32 bits");
        return SimValue::Integer(static_cast<std::int32_t>(static_cast<Word>(integer)));
    }
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || text.find_first_of(" \t") != std::string::npos)
        throw UsageError("'" + text + "' is not a number");
    return SimValue::Number(number);
}

Options ParseOptions(const std::vector<std::string>& arguments) {
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument.rfind("--", 0) != 0) {
            if (!options.modulePath.empty()) throw UsageError("more than one module: '" + argument + "'");
            options.modulePath = argument;
            continue;
        }
        if (i + 1 == arguments.size()) throw UsageError(argument + " needs a value");
        const std::string& value = arguments[++i];
        if (argument == "--gauge")
            options.gaugeName = value;
        else if (argument == "--var")
            options.variables.push_back(ParseVariable(value));
        else if (argument == "--click")
            options.clicks.push_back(ParseClick(value));
        else if (argument == "--frames")
            options.frames = static_cast<int>(IntegerIn(value, 1, 100000, "--frames"));
        else if (argument == "--out")
            options.picturePath = value;
        else if (argument == "--scale")
            options.scale = static_cast<int>(IntegerIn(value, 1, 64, "--scale"));
        else if (argument == "--panel")
            options.panelColour = ParseColour(value);
        else if (argument == "--param")
            options.installParameters = value;
        else
            throw UsageError("unknown option " + argument);
    }
    if (options.modulePath.empty()) throw UsageError("no gauge module given");
    return options;
}

int RunGaugehost(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    Options options;
    try {
        options = ParseOptions(arguments);
    } catch (const UsageError& error) {
        err << "gaugehost: " << error.what() << "\n" << kUsage;
        return 2;
    }
    try {
        Simulator simulator;
        for (const auto& [id, value] : options.variables) {
            simulator.Set(id, value);
            out << "variable " << id << " = " << value.Describe() << "\n";
        }
        GaugeSession session(simulator,
                             {options.modulePath, options.gaugeName, options.panelColour, options.installParameters});
        out << "gauge " << GaugeName(session.Header()) << " from " << options.modulePath << ", header version "
            << session.Header().version << "\n";
        const std::size_t beforeFrames = simulator.KeyEvents().size();
        for (int frame = 0; frame < options.frames; ++frame) session.RunFrame();
        const Image& picture = session.Picture();
        out << "frames: " << options.frames << ", picture " << picture.width << " x " << picture.height << "\n";
        if (simulator.KeyEvents().size() > beforeFrames) {
            out << "sent during the frames: ";
            PrintKeyEvents(out, {simulator.KeyEvents().begin() + beforeFrames, simulator.KeyEvents().end()});
            out << "\n";
        }
        if (!options.picturePath.empty()) {
            WriteBmp(options.picturePath, picture, options.scale);
            out << "picture written to " << options.picturePath << "\n";
        }
        for (const Click& click : options.clicks) {
            out << "click " << click.x << "," << click.y << " " << click.button << " (cursor "
                << CursorName(session.Cursor(click.x, click.y)) << ", help " << session.HelpId(click.x, click.y)
                << "): ";
            const auto events = session.MouseEvent(click.x, click.y, click.event);
            if (events.empty()) out << "nothing sent";
            PrintKeyEvents(out, events);
            out << "\n";
        }
        return 0;
    } catch (const HostError& error) {
        err << "gaugehost: error: " << error.what() << "\n";
        return 1;
    }
}

}  // namespace gaugehost
