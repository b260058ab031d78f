/*
 * Turns the command line into an Options value, or into an error message when a word can't be
 * used. ParseCommandLine walks the words once, left to right; a switch sets a flag, while an
 * option with a value takes the word after it and checks it before storing it. The first bad word
 * ends the parse and nothing partly filled is returned. The words must not include the program's
 * own name, because a word that is no known option counts as an error.
 */
#include "app/CommandLine.h"

#include <charconv>

namespace app {

namespace {
// Succeeds only if the number fills the whole text: for "12x" from_chars stops at the x, so p
// falls short of the end and the result is false. Empty text, a leading space, a plus sign and a
// number too big for T fail as well.
template <class T> bool ParseNumber(const std::string& text, T& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}
} // namespace

// The option names and script commands are written out by hand here, so a change to either parser
// needs the same change in this text.
std::string UsageText() {
    return "Usage: pcworkshop [options]\n"
           "  --headless          run without a window (tests, scripted runs)\n"
           "  --data-dir DIR      where saved state lives (default: $XDG_DATA_HOME/pcworkshop)\n"
           "  --cloud URL         play on the cloud of the gateway at URL (default: the embedded tree)\n"
           "  --script FILE       feed taps, typing, drags and waits to the game, one per line\n"
           "  --screenshot FILE   write the frame as PNG when the script ends\n"
           "  --frames N          run N frames, then quit\n"
           "  --seed N            seed the shared random source\n"
           "  --scene N           start in the scene with build index N (99: the widgets demo)\n"
           "  --version           print the version\n"
           "  --help              print this text\n"
           "\n"
           "Script commands (--script FILE, one a line; blank lines and lines starting with # are\n"
           "skipped; a line a player could not do stops the run with its line number):\n"
           "  wait SECONDS        let game time pass: wait 2.5\n"
           "  tap PATH            tap a widget by path: tap Canvas/Panel/Button\n"
           "  type PATH TEXT      tap a field, type, press Enter: type Canvas/Panel/Input some text\n"
           "  key NAME            press a key (escape is the back key): key escape\n"
           "  drag FROM TO        carry a 3D object (path, name or tag) onto another: drag 1 PCTable\n"
           "  quit                end the run: quit\n"
           "\n"
           "Environment:\n"
           "  PCW_DEBUG=1            turn on the developer aids (such as the room's \"+ PC\" button)\n"
           "  PCW_TIME_SERVICE_URL   address of the network time service (default: the clock)\n"
           "  PCW_ASSETS_DIR         the folder of the game's assets (default: the one it was built with)\n"
           "  XDG_DATA_HOME          base of the default data folder\n";
}

std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next word and moves i onto it, so the loop's own step then goes past it. The
        // word is taken whatever it looks like: "--script --headless" names a script called
        // "--headless". The pointer leads into args, so nothing is copied until the option stores
        // it.
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--data-dir") {
            auto* v = value("a folder");
            if (!v) return std::nullopt;
            // An empty name would put the saves in whatever folder the game was started from.
            if (v->empty()) {
                error = "--data-dir needs a folder, got an empty name";
                return std::nullopt;
            }
            o.dataDir = *v;
        } else if (a == "--cloud") {
            auto* v = value("the gateway's address");
            if (!v) return std::nullopt;
            // rfind with position 0 can match only at the start, which makes this a prefix test.
            // It is case-sensitive and looks at nothing after the scheme.
            if (v->rfind("http://", 0) != 0 && v->rfind("https://", 0) != 0) {
                error = "--cloud needs an http or https address, got '" + *v + "'";
                return std::nullopt;
            }
            o.cloud = *v;
        } else if (a == "--script") {
            auto* v = value("a file");
            if (!v) return std::nullopt;
            o.script = *v;
        } else if (a == "--screenshot") {
            auto* v = value("a PNG file");
            if (!v) return std::nullopt;
            o.screenshot = *v;
        } else if (a == "--seed") {
            auto* v = value("a number");
            if (!v) return std::nullopt;
            // Being unsigned, n makes ParseNumber refuse "-1", so no separate sign check is needed
            // here.
            uint64_t n = 0;
            if (!ParseNumber(*v, n)) {
                error = "--seed needs a whole number, got '" + *v + "'";
                return std::nullopt;
            }
            o.seed = n;
        } else if (a == "--frames") {
            auto* v = value("a number");
            if (!v) return std::nullopt;
            // A signed type lets "-5" parse, so the n < 0 test has to turn it away; 0 is accepted.
            int64_t n = 0;
            if (!ParseNumber(*v, n) || n < 0) {
                error = "--frames needs a whole number, got '" + *v + "'";
                return std::nullopt;
            }
            o.frames = n;
        } else if (a == "--scene") {
            auto* v = value("a build index");
            if (!v) return std::nullopt;
            // Only the form and range of int are checked; whether a scene has this index is not
            // known here.
            int n = 0;
            if (!ParseNumber(*v, n) || n < 0) {
                error = "--scene needs a build index, got '" + *v + "'";
                return std::nullopt;
            }
            o.scene = n;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    // When an option is given twice the later value stands, as each one simply overwrites its
    // field. --help and --version don't end the loop, so a bad word after them still fails the
    // parse.
    return o;
}

} // namespace app
