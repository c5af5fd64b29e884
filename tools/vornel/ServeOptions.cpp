/*
 * Turns the arguments of one command line into a ServeOptions and supplies the help text that goes
 * with them. The parser walks the arguments once from left to right, writes into a local options
 * object that starts with the header's defaults, and hands it out only when every argument was
 * accepted. On the first bad argument it stops with an empty result and a message in error, so a
 * caller never sees half-read options. The number helpers write their output only on success and
 * leave the wording of the message to the parser.
 */
#include "tools/vornel/ServeOptions.h"

#include <charconv>
#include <stdexcept>

#include "tools/vornel/OptionArgs.h"

namespace vornel::tools {

namespace {

// Reads the whole text as a decimal port: from_chars skips no spaces and takes no plus sign, and
// the end check refuses trailing characters, so "80a" fails although 80 was read. The port keeps
// its old value on failure.
bool ParsePort(const std::string& text, int& port, bool allowZero) {
    int v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size() || v < (allowZero ? 0 : 1) || v > 65535) return false;
    port = v;
    return true;
}

// "N", "Nk" or "Nm": bytes, KiB or MiB per second, above 0.
bool ParseRate(const std::string& text, std::int64_t& rate) {
    // For "200k" the number read is 200 and the suffix "k", which gives 204800. "1.5m" is refused,
    // because the number ends at the point and the suffix becomes ".5m".
    std::int64_t v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || v <= 0) return false;
    std::int64_t unit = 1;
    const std::string suffix(p, text.data() + text.size());
    if (suffix == "k" || suffix == "K") {
        unit = 1024;
    } else if (suffix == "m" || suffix == "M") {
        unit = 1024 * 1024;
    } else if (!suffix.empty()) {
        return false;
    }
    // The limit is 2^40 bytes per second whatever the unit. Dividing it by the unit, rather than
    // multiplying first, keeps v * unit from overflowing; with "m" the largest number accepted is
    // 1048576.
    if (v > (std::int64_t{1} << 40) / unit) return false;
    rate = v * unit;
    return true;
}

}  // namespace

// The order of the branches matters: known options come first, then anything else with a leading
// dash is an error, and only what remains can be the folder. A repeated single-value option
// overwrites the earlier value.
std::optional<ServeOptions> ParseServeOptions(const std::vector<std::string>& args, std::string& error) {
    ServeOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) { return TakeValue(args, i, out, error); };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Parsing goes on after the help flag, so a bad argument later on the line still makes
            // the whole call fail.
            o.help = true;
        } else if (a == "--host") {
            if (!value(o.host)) return std::nullopt;
            if (o.host != "127.0.0.1" && o.host != "::1" && o.host != "localhost") {
                error = "--host takes a loopback address (127.0.0.1, ::1 or localhost): these are development servers";
                return std::nullopt;
            }
        } else if (a == "--port") {
            if (!value(v)) return std::nullopt;
            if (!ParsePort(v, o.port, true)) {
                error = "--port takes a port number from 1 to 65535, or 0 for a free port";
                return std::nullopt;
            }
        } else if (a == "--game-port") {
            if (!value(v)) return std::nullopt;
            if (!ParsePort(v, o.gamePort, true)) {
                error = "--game-port takes a port number from 1 to 65535, or 0 for no game server";
                return std::nullopt;
            }
        } else if (a == "--seconds") {
            if (!value(v)) return std::nullopt;
            try {
                std::size_t used = 0;
                o.seconds = std::stod(v, &used);
                // stod stops at the first character it cannot use, so "30s" reads 30 with used at
                // 2 of 3 characters and is refused here. The negated comparison also catches NaN,
                // which is not above 0. This throw and stod's own exceptions for missing or
                // out-of-range numbers end in the same handler.
                if (used != v.size() || !(o.seconds > 0)) throw std::invalid_argument(v);
            } catch (const std::exception&) {
                error = "--seconds takes a duration in seconds, above 0";
                return std::nullopt;
            }
        } else if (a == "--rate") {
            if (!value(v)) return std::nullopt;
            if (!ParseRate(v, o.rate)) {
                error = "--rate takes bytes per second above 0, with k or m for KiB or MiB (for example 200k)";
                return std::nullopt;
            }
        } else if (a == "--config") {
            if (!value(o.config)) return std::nullopt;
        } else if (a == "--set") {
            if (!TakeSetting(args, i, o.settings, error)) return std::nullopt;
        } else if (!a.empty() && a[0] == '-') {
            // A folder whose name starts with a dash has to be given with a path in front, such as
            // ./-name.
            error = "unknown option " + a;
            return std::nullopt;
        } else if (o.folder.empty()) {
            o.folder = a;
        } else {
            error = "only one folder can be served (got " + o.folder + " and " + a + ")";
            return std::nullopt;
        }
    }
    return o;
}

std::string ServeUsage() {
    return R"(usage: vornel serve [DIR] [options]

Runs development servers on loopback until interrupted (Ctrl-C):
  - the version-check service: POST http://HOST:PORT/vmgmt/api/version answers with the encrypted envelope of
    DIR/versionInfo.json (a JSON object of version-answer fields; {"patchNo": 0} when the file is missing),
    with updateUrlList pointing at the file server below unless the file names servers of its own;
  - a static file server for DIR at http://HOST:PORT/files/ (GET and HEAD, single byte ranges, only
    regular files below DIR: no "..", no absolute names, no links that lead outside);
  - a game server on HOST:GAME_PORT that speaks the game's frames: it echoes every message and answers
    {"cmd":"heartbeat"} with a heartbeat.
DIR is typically the server folder of a pack (vornel pack SRC OUT --patch N --server DIR). The command prints
the addresses and the `vornel run` settings that use them, then one line per request. In production any static
HTTP server or CDN serves the server folder and the publisher runs the version service; these servers are for
development.

Options:
  --host ADDRESS       loopback address to listen on: 127.0.0.1 (default), ::1 or localhost
  --port N             port of the version service and the files (default 8090; 0: a free port, printed)
  --game-port N        port of the game server (default 8091; 0: no game server)
  --rate N[k|m]        send each file at most N bytes (KiB, MiB) per second, to watch an update's progress
  --seconds S          stop after S seconds (default: run until interrupted)
  --config FILE        runtime configuration (the versionServiceKey setting encrypts the answers)
  --set KEY=VALUE      override one setting; repeatable
  -h, --help           show this help

Examples:
  vornel serve build/demo-patch/server             serve a patch on the default ports
  vornel serve build/demo-patch/server --rate 64k  the same, slowly enough to watch the download
  vornel serve build/packed --port 9000 --game-port 0
                                                   another port, no game server
  vornel serve --seconds 30                        the current folder, for half a minute

Exit status: 0 when the servers stop normally, 1 when a server cannot start (a port in use), 2 for bad options.
)";
}

}  // namespace vornel::tools
