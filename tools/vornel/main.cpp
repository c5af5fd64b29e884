/*
 * Picks a command by the first argument and turns its outcome into the exit status. The run, pack
 * and serve branches follow the same steps: parse the remaining arguments, report a parse error
 * with the usage on the error stream and status 2, print help with status 0, or run the command
 * and return its status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "tools/vornel/PackCommand.h"
#include "tools/vornel/PackOptions.h"
#include "tools/vornel/RunCommand.h"
#include "tools/vornel/RunOptions.h"
#include "tools/vornel/ServeCommand.h"
#include "tools/vornel/ServeOptions.h"

namespace {

const char* kUsage = R"(usage: vornel <command> [options]

Commands:
  run     boot content through its start scene and run the game loop (vornel run --help)
  pack    turn a content source folder into packaged content (vornel pack --help)
  serve   run the development servers on loopback: version service, files, game server (vornel serve --help)

Run "vornel <command> --help" for the options of a command.
)";

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        std::cout << kUsage;
        // The usage goes to standard output either way, but a call without arguments counts as a
        // mistake and returns 2, while a request for help returns 0.
        return args.empty() ? 2 : 0;
    }
    // The name is copied because the erase below shifts the next argument into args[0].
    const std::string command = args[0];
    args.erase(args.begin());
    if (command == "run") {
        std::string error;
        auto options = vornel::tools::ParseRunOptions(args, error);
        if (!options) {
            std::cerr << "vornel run: " << error << "\n\n" << vornel::tools::RunUsage();
            return 2;
        }
        // Help is looked at only after the whole line parsed, so a bad option beside --help ends
        // in the error above.
        if (options->help) {
            std::cout << vornel::tools::RunUsage();
            return 0;
        }
        return vornel::tools::RunCommand(*options);
    }
    if (command == "pack") {
        std::string error;
        auto options = vornel::tools::ParsePackOptions(args, error);
        if (!options) {
            std::cerr << "vornel pack: " << error << "\n\n" << vornel::tools::PackUsage();
            return 2;
        }
        if (options->help) {
            std::cout << vornel::tools::PackUsage();
            return 0;
        }
        return vornel::tools::PackCommand(*options);
    }
    if (command == "serve") {
        std::string error;
        auto options = vornel::tools::ParseServeOptions(args, error);
        if (!options) {
            std::cerr << "vornel serve: " << error << "\n\n" << vornel::tools::ServeUsage();
            return 2;
        }
        if (options->help) {
            std::cout << vornel::tools::ServeUsage();
            return 0;
        }
        // No stop flag is passed, so the servers end by the time limit or an interrupt.
        return vornel::tools::ServeCommand(*options);
    }
    std::cerr << "vornel: unknown command '" << command << "'\n\n" << kUsage;
    return 2;
}
