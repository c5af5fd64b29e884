/*
 * Turns the words after "run" into a RunOptions and holds the matching help text. ParseRunOptions
 * walks the arguments once, storing plain values as they come and checking numbers and fixed words
 * on the spot. The first bad argument ends the parse with a message in error and no options.
 * Paths, platform names and entrance names are stored unchecked, and RunCommand deals with them
 * when it applies them. EntranceTypeName is not used while parsing; RunCommand calls it when it
 * overrides the entrance.
 */
#include "tools/vornel/RunOptions.h"

#include <charconv>
#include <map>

#include "tools/vornel/OptionArgs.h"

namespace vornel::tools {

namespace {

// Accepts a decimal number with an optional minus sign and nothing around it. Empty text, a
// leading plus or space, and values beyond 64 bits all fail.
bool ParseInt(const std::string& text, std::int64_t& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The end pointer must reach the end of the text: "60" passes, while "60x" parses 60, stops at
    // the x and fails. In that case out has already been changed, so callers must not use it after
    // a false return.
    return ec == std::errc() && p == text.data() + text.size();
}

// Looser than ParseInt: std::stof skips leading spaces and also takes exponents, "inf" and "nan",
// so the caller has to check the range.
bool ParseFloat(const std::string& text, float& out) {
    try {
        std::size_t used = 0;
        out = std::stof(text, &used);
        // stof stops quietly at the first character it cannot use. For "0.5s" used is 3 and the
        // size is 4, so the text is refused.
        return used == text.size();
    } catch (const std::exception&) {
        // stof throws on text without a number, such as an empty string, and on values out of
        // float range. Both become a plain failure here.
        return false;
    }
}

// Writes w and h only after both parts have passed, so a failure leaves the earlier resolution as
// it was.
bool ParseResolution(const std::string& text, int& w, int& h) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    std::int64_t a = 0, b = 0;
    // The text is split at the first x. "2560x1440" gives 2560 and 1440, "1280x" fails on its
    // empty second part, and "1x2x3" fails because "2x3" is not a number.
    if (!ParseInt(text.substr(0, x), a) || !ParseInt(text.substr(x + 1), b)) return false;
    // The lower bound matters beyond sanity: RunCommand reads a width of 0 as "no resolution
    // given". The upper bound keeps the casts below from losing digits.
    if (a < 1 || b < 1 || a > 16384 || b > 16384) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

}  // namespace

std::string EntranceTypeName(const std::string& name) {
    // Built once, on the first call. Lookup is case-sensitive, so "PC" is not found and is
    // returned as it stands.
    static const std::map<std::string, std::string> shortNames{
        {"pc", "ProcedurePCLua"}, {"lua", "ProcedureLua"}, {"test", "ProcedureTest"}, {"splash", "ProcedureSplash"}, {"preload", "ProcedurePreLoad"}};
    auto it = shortNames.find(name);
    return it == shortNames.end() ? name : it->second;
}

// Options may come in any order. --help does not end the parse, so a bad argument after it still
// makes the whole call fail.
std::optional<RunOptions> ParseRunOptions(const std::vector<std::string>& args, std::string& error) {
    RunOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Captures i by reference, so TakeValue is given the loop's own index and not a copy. The
        // lambda is made anew on each pass and must not outlive it.
        auto value = [&](std::string& out) { return TakeValue(args, i, out, error); };
        // Holds values that need converting or joining before they can go into the options.
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--quiet" || a == "-q") {
            o.quiet = true;
        } else if (a == "--content") {
            if (!value(o.content)) return std::nullopt;
        } else if (a == "--resources") {
            if (!value(o.resources)) return std::nullopt;
        } else if (a == "--data") {
            if (!value(o.data)) return std::nullopt;
        } else if (a == "--workdir") {
            if (!value(o.workdir)) return std::nullopt;
        } else if (a == "--scene") {
            if (!value(o.startScene)) return std::nullopt;
        } else if (a == "--entrance") {
            if (!value(o.entrance)) return std::nullopt;
        } else if (a == "--platform") {
            if (!value(o.platform)) return std::nullopt;
        } else if (a == "--config") {
            if (!value(o.config)) return std::nullopt;
        } else if (a == "--set") {
            // Settings pile up in command-line order instead of replacing each other.
            if (!TakeSetting(args, i, o.settings, error)) return std::nullopt;
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            // 0 is allowed and starts the scene without running a frame. Negative numbers are
            // refused because the default of -1 is the mark for an unlimited run, which is asked
            // for by leaving the option out.
            if (!ParseInt(v, o.frames) || o.frames < 0) {
                error = "--frames takes a whole number of frames, 0 or more";
                return std::nullopt;
            }
        } else if (a == "--dt") {
            if (!value(v)) return std::nullopt;
            float dt = 0;
            // Written as !(dt > 0) and not dt <= 0 so that "nan" is refused too, since every
            // ordered comparison with NaN is false. "inf" is caught by the upper bound.
            if (!ParseFloat(v, dt) || !(dt > 0) || dt > 10) {
                error = "--dt takes a frame length in seconds, above 0 and at most 10";
                return std::nullopt;
            }
            // Setting the optional is what switches RunCommand from real time to fixed steps, so
            // it happens only after the range check.
            o.dt = dt;
        } else if (a == "--mode") {
            if (!value(o.mode)) return std::nullopt;
            // ApplyResourceMode tests for "editor" and "package" and treats the rest as updatable,
            // so a misspelt word has to be stopped here. An empty word is refused as well; only
            // leaving the option out keeps the default.
            if (o.mode != "editor" && o.mode != "package" && o.mode != "updatable") {
                error = "--mode takes editor, package or updatable";
                return std::nullopt;
            }
        } else if (a == "--fps") {
            if (!value(v)) return std::nullopt;
            std::int64_t fps = 0;
            // The range check also makes the cast to int below lossless.
            if (!ParseInt(v, fps) || fps < 1 || fps > 1000) {
                error = "--fps takes a frame rate from 1 to 1000";
                return std::nullopt;
            }
            o.fps = static_cast<int>(fps);
        } else if (a == "--network") {
            if (!value(o.network)) return std::nullopt;
            // ApplyNetwork takes any word it does not know for wifi, so this check is what keeps
            // "--network off" from running with a network.
            if (o.network != "none" && o.network != "carrier" && o.network != "wifi") {
                error = "--network takes none, carrier or wifi";
                return std::nullopt;
            }
        } else if (a == "--app-version") {
            if (!value(v)) return std::nullopt;
            // Goes into the same list as --set and keeps its place in the order, so the version
            // reaches the application through the configuration like any other setting.
            o.settings.push_back("appVersion=" + v);
        } else if (a == "--answer") {
            if (!value(o.answer)) return std::nullopt;
            // A new answer word has to be added here, in the message below, in the help text and
            // in what AnswerPolicy::FromWord understands.
            if (o.answer != "yes" && o.answer != "no" && o.answer != "ok" && o.answer != "agree" &&
                o.answer != "refuse") {
                error = "--answer takes yes, no, ok, agree or refuse";
                return std::nullopt;
            }
        } else if (a == "--screenshot-every") {
            if (!value(v)) return std::nullopt;
            // 0 is refused because it is the stored default, meaning no periodic images.
            if (!ParseInt(v, o.screenshotEvery) || o.screenshotEvery < 1) {
                error = "--screenshot-every takes a whole number of frames, 1 or more";
                return std::nullopt;
            }
        } else if (a == "--keys") {
            if (!value(o.keys)) return std::nullopt;
        } else if (a == "--screenshot-dir") {
            if (!value(o.screenshotDir)) return std::nullopt;
        } else if (a == "--resolution") {
            if (!value(v)) return std::nullopt;
            // Width and height go straight into the options, and RunCommand applies them as a
            // pair.
            if (!ParseResolution(v, o.width, o.height)) {
                error = "--resolution takes WIDTHxHEIGHT in pixels, for example 2560x1440";
                return std::nullopt;
            }
        } else {
            // Anything that no branch above took ends here, including a stray word without dashes;
            // there are no positional arguments.
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    // Checked after the loop because the two options may come in either order. --screenshot-dir on
    // its own is fine and leaves screenshotEvery at 0.
    if (o.screenshotEvery > 0 && o.screenshotDir.empty()) {
        error = "--screenshot-every needs --screenshot-dir DIR";
        return std::nullopt;
    }
    return o;
}

// The defaults, ranges and exit statuses in this text are typed by hand. A change to RunOptions,
// to the checks above or to RunCommand's return values has to be repeated here.
std::string RunUsage() {
    // In this raw string, line breaks and quotes are printed as written. A closing parenthesis
    // directly followed by a double quote would end it early.
    return R"(usage: vornel run [options]

Boots content through its start scene and runs the game loop: the log scrolls above, the UI stays drawn at
the bottom of the console (plain "screen:" lines when the output is not a console). With no options it runs
the bundled demo from its packaged form, from the splash, in real time until the application quits.

Options:
  --content DIR        content root holding Assets/...: a source folder, or a folder made by vornel pack
                       (then package mode is the default) (default: the bundled demo, packaged)
  --resources DIR      the application's built-in Resources folder (default: the one shipped with the command)
  --data DIR           persistent data folder for settings and preferences
                       (default: $XDG_DATA_HOME/vornel or ~/.local/share/vornel)
  --workdir DIR        working folder of the run (default: CONTENT); the PC entrance reads
                       LuaScripts/prefileList.bytes from here
  --scene ASSET        start scene asset name (default: Assets/Game/Start.scn)
  --entrance NAME      entrance procedure instead of the start scene's own: a procedure type name,
                       or pc (ProcedurePCLua: plain scripts from WORKDIR/LuaScripts), lua (ProcedureLua),
                       test (ProcedureTest), preload (ProcedurePreLoad: the preload list through the
                       resource manager, then ProcedureLua)
  --mode MODE          the resource mode: editor (CONTENT is a source folder), package (CONTENT is a
                       folder made by vornel pack) or updatable (packaged content updated from the
                       resource servers); default: package for a packed folder, else the start scene's
  --platform NAME      platform to report, as the engine spells it (Android, WindowsEditor, LinuxPlayer, ...)
  --network KIND       the network the device reports: none, carrier or wifi (default wifi)
  --app-version X.Y.Z  the application's version (the same as --set appVersion=X.Y.Z)
  --resolution WxH     screen resolution in pixels (default: the engine's)
  --config FILE        runtime configuration: a JSON object of string settings (see below)
  --set KEY=VALUE      override one setting; repeatable; wins over --config, which wins over defaults
  --frames N           stop after N frames (default: run until the application quits)
  --dt SECONDS         step each frame by exactly SECONDS, as fast as possible, for reproducible runs
                       (default: real time at the target frame rate)
  --fps N              real-time frame rate (default: the application's target)
  --answer WORD        who answers dialogs when no person can: yes (also ok and agree), no (also ok and
                       refuse), ok, agree or refuse; each answer is logged (default: a person at the
                       console; without one a dialog waits)
  --keys FILE          press keys and click at given frames, from a key script (format in docs/formats.md)
  --screenshot-dir DIR write the UI as PNG images into DIR whenever a dialog opens
  --screenshot-every N also write one every N frames
  -q, --quiet          hide plain log messages; warnings and errors still print
  -h, --help           show this help

Settings (--config / --set):
  versionServiceUrl    address of the version-check service (default http://127.0.0.1:8090/vmgmt/api/version)
  versionServiceKey    key of the version service's answers (16 ASCII characters)
  netMsgKey            key of the game-server messages (16 ASCII characters)
  scriptKey            key of the encrypted scripts (16 ASCII characters)
  loginAnchor          host of the login server's anchor, the latency probe's target (default 127.0.0.1)
  agreementUrl         address of the user-agreement page
  appVersion           the application's version, two to four dot-separated numbers (default 1.0.0)
  deviceId             the device's unique identifier (default: generated once, kept in the data folder)
  netMaxFrameBytes     largest body a game-server frame may announce, in bytes (default 4194304)
  netMaxSendQueueBytes most bytes waiting to be sent to the game server (default 16777216)
  resourceServerUrls   base addresses of the patch and resource servers, comma-separated, used when the
                       version answer names none (default http://127.0.0.1:8090/tev)
  downloadRetries      further attempts at a failed download, 0 to 100 (default 3)
  downloadAgents       downloads that run at the same time, 1 to 64 (default 3)
  installPackage       true: the hot update installs the server's install package first (default false)
Key values are never printed.

Examples:
  vornel run                                   the bundled demo in real time, until it quits
  vornel run --frames 60 --dt 0.016            60 reproducible frames of 16 ms
  vornel run --content mygame --entrance pc --workdir mygame/Assets/Game/BuildResources
                                               your own content with its plain scripts read from disk
  vornel run --data /tmp/vornel-data           keep settings and preferences in a scratch folder
  vornel run --platform Android --frames 120   play the Android path; SDK calls go to a simulated SDK
  vornel run --resolution 1280x720 --quiet     another screen size, only warnings and errors
  vornel run --mode editor --content samples/demo
                                               the demo's source folder instead of its packaged form
  vornel run --network none --answer ok        a device without network; dialogs answered OK
  vornel run --answer agree --frames 300 --dt 0.02 --screenshot-dir shots --screenshot-every 50
                                               a scripted run that agrees and writes PNG images
  vornel run --fps 30 --app-version 1.2.3      30 frames a second, reporting version 1.2.3
  vornel run --dt 0.02 --answer yes --keys samples/demo/keys/menu.keys --frames 1500
                                               walk the demo's forms from a key script, reproducibly
  vornel run --config dev.json --set appVersion=1.2.3
                                               settings from a file, one of them overridden

Exit status: 0 when the run ends normally, 1 when a script or component raised an error
(the error and its traceback are printed), 2 for bad options or content that cannot load.
)";
}

}  // namespace vornel::tools
