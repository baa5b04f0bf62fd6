/*
 * Turns the argument list into a CommandLine in one pass from left to right, starting from the
 * struct's defaults. Each option either sets a flag or takes the next argument as its value, and
 * numbers must pass both a full-string parse and a range check. The first bad argument ends the
 * pass with a message in error and no result, so a caller never sees half-read options. Nothing is
 * opened or created here; file and directory names are only stored.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cstdio>

namespace pepper {

namespace {
// Succeeds only if the whole string is a number, so "12abc" and "" both fail. On failure out may
// already have been overwritten, so callers must give up rather than use it.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        // std::stod throws when there is no number or it is out of range; both become a plain
        // false. For "1.5x" it reads 3 of 4 characters, which the length check turns down.
        try {
            size_t used = 0;
            out = static_cast<T>(std::stod(s, &used));
            return used == s.size();
        } catch (...) {
            return false;
        }
    } else {
        // from_chars takes no leading space or plus sign, and no minus for an unsigned type, so a
        // negative seed is refused.
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && p == s.data() + s.size();
    }
}
}  // namespace

const char* CommandLine::Usage() {
    return "Usage: peppersnap [options]\n"
           "  --scene NAME       start in scene NAME (default Main; levels are level0 ... level40)\n"
           "  --headless         run without a window (renders off-screen)\n"
           "  --frames N         stop after N frames (default 600 when headless)\n"
           "  --dt S             frame time of a headless run in seconds (default 1/60)\n"
           "  --seed N           seed every random draw (same seed and input: same run)\n"
           "  --data-dir DIR     keep progress, settings and the log in DIR\n"
           "                     (default $XDG_DATA_HOME/peppersnap or ~/.local/share/peppersnap)\n"
           "  --size WxH         screen size of a headless run (default 1280x720)\n"
           "  --input FILE       play a scripted list of taps, touches and keys (JSON)\n"
           "  --bot              the game's own player plays (seeded by --seed)\n"
           "  --report FILE      write a JSON summary of the run at exit\n"
           "  --trace FILE       write one JSON line per frame (the character, its tongue, ...)\n"
           "  --screenshot FILE  write a PNG of frame --at (default: the last frame)\n"
           "  --at FRAME         the frame --screenshot captures\n"
           "  --audio-out FILE   write the run's sound mix to FILE (16-bit stereo WAV) instead of\n"
           "                     playing it\n"
           "  --dev              development run: a scene not named level... plays as level 2\n"
           "  --help             show this text\n";
}

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine c;
    for (size_t i = 0; i < args.size(); ++i) {
        // Bound to the option itself, so error messages still name it after value() has moved i
        // on.
        const std::string& a = args[i];
        auto value = [&]() -> const std::string* {
            // "--scene --headless" is a missing value, not a scene named "--headless".
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                error = a + " needs a value";
                return nullptr;
            }
            // Moving i here makes the loop skip the value. Only a leading "--" marks an option, so
            // "-1" passes as a value and is left to the range checks.
            return &args[++i];
        };
        auto bad = [&](const std::string& v) {
            error = "bad value for " + a + ": '" + v + "'";
            return std::nullopt;
        };
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad argument further along is still an error.
            c.help = true;
        } else if (a == "--headless") {
            c.headless = true;
        } else if (a == "--dev") {
            c.development = true;
        } else if (a == "--bot") {
            c.bot = true;
        } else if (a == "--scene") {
            auto v = value();
            if (!v) return std::nullopt;
            c.scene = *v;
        } else if (a == "--frames" || a == "--at") {
            auto v = value();
            long long n = 0;
            if (!v) return std::nullopt;
            // Frames are counted from 1, so 0 is refused for both options.
            if (!ParseNumber(*v, n) || n < 1) return bad(*v);
            (a == "--frames" ? c.frames : c.screenshotAt) = n;
        } else if (a == "--dt") {
            auto v = value();
            if (!v) return std::nullopt;
            // Written as !(dt > 0) so that NaN, which std::stod accepts, is refused as well.
            if (!ParseNumber(*v, c.dt) || !(c.dt > 0) || c.dt > 1) return bad(*v);
        } else if (a == "--seed") {
            auto v = value();
            if (!v) return std::nullopt;
            if (!ParseNumber(*v, c.seed)) return bad(*v);
            c.seedGiven = true;
        } else if (a == "--data-dir") {
            auto v = value();
            if (!v) return std::nullopt;
            c.dataDir = *v;
        } else if (a == "--size") {
            auto v = value();
            if (!v) return std::nullopt;
            // Splits at the first x: "1280x720" gives 1280 and 720, while "800x600x2" fails
            // because "600x2" is not a whole number. The npos test must come first, as the later
            // ones use x as a position.
            auto x = v->find('x');
            if (x == std::string::npos || !ParseNumber(v->substr(0, x), c.width) ||
                !ParseNumber(v->substr(x + 1), c.height) || c.width < 16 || c.height < 16 || c.width > 8192 ||
                c.height > 8192)
                return bad(*v);
        } else if (a == "--audio-out") {
            auto v = value();
            if (!v) return std::nullopt;
            c.audioOutFile = *v;
        } else if (a == "--input" || a == "--report" || a == "--trace" || a == "--screenshot") {
            auto v = value();
            if (!v) return std::nullopt;
            (a == "--input"    ? c.inputFile
             : a == "--report" ? c.reportFile
             : a == "--trace"  ? c.traceFile
                               : c.screenshotFile) = *v;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    // An option given twice keeps its last value.
    return c;
}

}  // namespace pepper
