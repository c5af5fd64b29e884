/*
 * Reads the arguments of the pack command into a PackOptions and holds the help text that
 * describes them. The parser walks the list once, storing options as it meets them and collecting
 * everything else as folders. Rules that span several arguments wait until the loop is over, so
 * options and folders can come in any order. The first fault ends the parse with a message for the
 * user.
 */
#include "tools/vornel/PackOptions.h"

#include <charconv>

#include "tools/vornel/InstallPackageWriter.h"
#include "tools/vornel/OptionArgs.h"

namespace vornel::tools {

// Gives nullopt with error set on bad input. A result with help set may have no source or output,
// so callers must look at help before using the folders.
std::optional<PackOptions> ParsePackOptions(const std::vector<std::string>& args, std::string& error) {
    PackOptions o;
    std::vector<std::string> folders;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so an unknown option following --help is still an error.
            o.help = true;
        } else if (a == "--patch") {
            if (!TakeValue(args, i, v, error)) return std::nullopt;
            std::int32_t patch = 0;
            // from_chars does not throw and skips no spaces. "12x" stops at the x, leaving p short
            // of the end; 2147483648 comes back as an out-of-range ec; "-1" parses and is caught
            // by the sign test.
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), patch);
            if (ec != std::errc() || p != v.data() + v.size() || patch < 0) {
                error = "--patch takes a patch number from 0 to 2147483647";
                return std::nullopt;
            }
            o.patch = patch;
        } else if (a == "--server") {
            if (!TakeValue(args, i, o.server, error)) return std::nullopt;
            // An empty server means "not given" in the check after the loop, so an explicit empty
            // value has to be refused here or it would pass for a missing option.
            if (o.server.empty()) {
                error = "--server takes a folder";
                return std::nullopt;
            }
        } else if (a == "--version-info") {
            if (!TakeValue(args, i, o.versionInfo, error)) return std::nullopt;
        } else if (a == "--install-package") {
            if (!TakeValue(args, i, o.installPackage, error)) return std::nullopt;
            // The version becomes part of a file name and of a description whose fields are split
            // by '#', so its characters are limited before any packing starts.
            if (!InstallPackageWriter::IsVersionText(o.installPackage)) {
                error = "--install-package takes a version of letters, digits, '.', '-' and '_' (at most 64, not "
                        "starting with '.'), for example 3";
                return std::nullopt;
            }
        } else if (a == "--config") {
            if (!TakeValue(args, i, o.config, error)) return std::nullopt;
        } else if (a == "--set") {
            // Settings are kept apart from the config path, so whether --set comes before or after
            // --config makes no difference to what is stored.
            if (!TakeSetting(args, i, o.settings, error)) return std::nullopt;
        } else if (a.size() > 1 && a[0] == '-') {
            // A lone "-" is too short to get here and counts as a folder. There is no "--"
            // terminator, so a folder named -x must be written ./-x.
            error = "unknown option " + a;
            return std::nullopt;
        } else {
            folders.push_back(a);
        }
    }
    // Comes before the folder checks so that --help works with no folders given.
    if (o.help) return o;
    if (folders.size() != 2) {
        error = folders.size() < 2 ? "pack takes a source folder and an output folder (SRC OUT)"
                                   : "pack takes two folders, SRC and OUT (got " + std::to_string(folders.size()) + ")";
        return std::nullopt;
    }
    // Tested after the loop because --server may follow the options that depend on it. With both
    // dependents present, the message names --version-info.
    if (o.server.empty() && (!o.versionInfo.empty() || !o.installPackage.empty())) {
        // The std::string wrapper is needed: the conditional yields a plain char pointer, which
        // cannot be added to a literal.
        error = std::string(!o.versionInfo.empty() ? "--version-info" : "--install-package") +
                " belongs to the server folder: give --server DIR too";
        return std::nullopt;
    }
    o.source = folders[0];
    o.output = folders[1];
    // The count check lets a quoted empty argument through, as in pack "" out. Only emptiness is
    // tested here, not whether the folders exist or overlap.
    if (o.source.empty() || o.output.empty()) {
        error = "SRC and OUT must not be empty";
        return std::nullopt;
    }
    return o;
}

// The text is written by hand, so a change to an option, range or default in the parser must be
// repeated here.
std::string PackUsage() {
    // The text starts right after the opening parenthesis to avoid a leading blank line. A closing
    // parenthesis followed directly by a double quote would end the literal early.
    return R"(usage: vornel pack SRC OUT [options]

Turns a content source folder SRC (holding Assets/...) into packaged content in OUT, the folder that the
resource manager reads in package mode (vornel run --mode package --content OUT):
  - every Lua script (Assets/Game/BuildResources/LuaScripts/**.bytes, except the desktop list
    LuaScripts/prefileList.bytes) is compiled to check it and written encrypted under the scriptKey
    setting; a script that is already encrypted is checked and copied unchanged;
  - the preload list Assets/Game/BuildResources/prefilelist.bytes is generated: every script, then every
    behaviour tree (behavior/**.asset), then every video (Videos/**), each sorted by name; names of other
    assets in SRC's own list (a shader variant collection, say) follow in their order;
  - every other file is copied as it is;
  - version.list at OUT's root lists every packaged file with its length and CRC-32.
Packing the same SRC twice gives the same bytes. OUT is built in a temporary folder beside it and swapped in
at the end, so a failed pack leaves the previous OUT as it was. OUT must be empty, missing or an earlier
pack (it holds version.list), and may not lie inside SRC or hold it.

With --server DIR the pack also writes the server side of its patch into DIR, the folder a resource server
(vornel serve DIR, or any static HTTP server) serves below the update address:
  - every packaged file compressed (zlib) as <asset name>.<crc-32>.z, and the version list of them as
    version.<crc-32>.list.z;
  - versionInfo.json: the version answer with patchNo and the four version-list values set; its other
    fields (whiteList, appUpdateUrl, ...) come from --version-info FILE, else from DIR's earlier
    versionInfo.json;
  - installPackageInfo.info: "0" (no install package), or with --install-package VERSION the description
    "1#installPackage-VERSION.zip#<length>#<md5>" and that ZIP archive of every packaged file (all but
    version.list: the client takes its list from the server).
DIR is replaced whole like OUT; it must be empty, missing or an earlier server folder (it holds
versionInfo.json), and lie apart from SRC and OUT.

Options:
  --patch N            patch number written into the version list (default 0)
  --server DIR         also write the server side of the patch into DIR
  --version-info FILE  a JSON object of further version-answer fields for DIR/versionInfo.json
  --install-package VERSION
                       also write an install package of the content into DIR (VERSION names the file)
  --config FILE        runtime configuration: a JSON object of string settings; scriptKey is the key of
                       the encrypted scripts (16, 24 or 32 ASCII characters)
  --set KEY=VALUE      override one setting; repeatable; wins over --config
  -h, --help           show this help

Examples:
  vornel pack samples/demo build/demo              pack the demo
  vornel pack mygame out/mygame --patch 12         a pack whose version list is patch 12
  vornel pack mygame out/mygame --patch 13 --server out/server --install-package 3
                                                   patch 13 and its server folder with an install package
  vornel pack mygame out/mygame --set scriptKey=0123456789abcdef
                                                   scripts encrypted under another key (vornel run needs
                                                   the same --set to read them)

Exit status: 0 when OUT was written; 2 for bad options or bad input (SRC missing, a script that does not
compile, two files for one packaged name, an unreadable file, a versionInfo.json the client cannot read),
each naming the file; 1 when OUT or DIR cannot be written.
)";
}

}  // namespace vornel::tools
