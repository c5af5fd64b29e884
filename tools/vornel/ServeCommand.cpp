/*
 * Runs the local servers that a client can update from and play against. ServeCommand checks the
 * configuration and folder, starts the version service and, if a port is given, the game server,
 * then prints their addresses with a ready client command. After that its own thread only waits
 * for Ctrl+C, the caller's stop flag or the time limit, while requests are answered on the
 * server's worker threads. Both servers are stopped before it returns.
 */
#include "tools/vornel/ServeCommand.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <memory>
#include <thread>

#include "platform/core/FileUtil.h"
#include "platform/framework/resource/PatchLayout.h"
#include "src/app/RuntimeConfig.h"
#include "src/hotupdate/version/ResourceVersionInfo.h"
#include "src/net/GameServer.h"
#include "tools/vornel/Configuration.h"
#include "tools/vornel/VersionService.h"

namespace vornel::tools {

namespace {

// Shared by the signal handler and the waiting loop; atomic because the handler can run at any
// moment.
std::atomic<bool> interrupted{false};

// Only sets the flag, since little else is allowed inside a signal handler. The stopping itself is
// done by ServeCommand.
extern "C" void OnInterrupt(int) { interrupted = true; }

// What the folder's version answer names: the patch, and whether the version list it names is there.
std::string DescribeFolder(const std::string& folder) {
    const std::string file = FileUtil::Join(folder, VersionService::kInfoFile);
    auto text = FileUtil::ReadAllText(file);
    if (!text) return std::string("no ") + VersionService::kInfoFile + ": clients are told patch 0";
    std::shared_ptr<game::ResourceVersionInfo> info;
    try {
        info = game::ResourceVersionInfo::FromJson(*text);
    } catch (const std::exception& e) {
        // An unreadable answer is reported in the start-up text and does not keep the server from
        // starting.
        return "warning: clients cannot read " + file + ": " + e.what();
    }
    const std::string list = fw::PatchLayout::VersionListFileName(info->versionListHashCode);
    std::string line = "patch " + std::to_string(info->patchNo) + " (" + VersionService::kInfoFile + ")";
    // A length of 0 means the answer names no list to look for, so no warning is given.
    if (info->versionListLength > 0 && !FileUtil::IsFile(FileUtil::Join(folder, list)))
        line += "; warning: its version list " + list + " is not in the folder";
    return line;
}

}  // namespace

// Returns 2 for a bad configuration or folder, 1 when a server cannot start and 0 after a normal
// stop. stop may be null; otherwise it must stay valid until the return.
int ServeCommand(const ServeOptions& o, const std::atomic<bool>* stop) {
    if (!LoadConfiguration("serve", o.config, o.settings)) return 2;
    const std::string folder =
        std::filesystem::absolute(o.folder.empty() ? std::string(".") : o.folder).lexically_normal().string();
    if (!FileUtil::IsFolder(folder)) {
        std::cerr << "vornel serve: folder not found: " << folder << "\n";
        return 2;
    }
    const auto& config = game::RuntimeConfig::Current();
    VersionService service(folder, config.Get(game::RuntimeConfig::VersionServiceKey));
    service.SetRate(o.rate);
    // One write per line: requests are logged from the server's worker threads.
    service.SetLog([](const std::string& line) { std::cout << (line + "\n") << std::flush; });
    std::string error;
    if (!service.Start(o.host, o.port, error)) {
        std::cerr << "vornel serve: " << error << "\n";
        return 1;
    }
    game::GameServer gameServer(config.Get(game::RuntimeConfig::NetMsgKey));
    gameServer.SetLog([](const std::string& line) { std::cout << line << std::endl; });
    if (o.gamePort > 0 && !gameServer.Start(o.host, o.gamePort, error)) {
        std::cerr << "vornel serve: game server: " << error << "\n";
        // The version service is already running at this point and has to be stopped before giving
        // up.
        service.Stop();
        return 1;
    }
    const std::string serviceUrl = service.BaseUrl() + VersionService::kPath;
    std::cout << "serving " << folder << "\n"
              << "  version service  " << serviceUrl << "\n"
              << "  files            " << service.FilesUrl() << "\n"
              << (o.gamePort > 0 ? "  game server      " + o.host + ":" + std::to_string(gameServer.Port()) + "\n"
                                 : std::string())
              << (o.rate > 0 ? "  file answers at  " + std::to_string(o.rate) + " bytes/s each\n" : std::string())
              << "  " << DescribeFolder(folder) << "\n"
              << "run the client against them with:\n"
              << "  vornel run --mode updatable --set versionServiceUrl=" << serviceUrl
              << " --set resourceServerUrls=" << service.FilesUrl() << "\n"
              << std::flush;

    // Clears what an interrupt during an earlier call in the same process may have left behind.
    interrupted = false;
    auto previous = std::signal(SIGINT, OnInterrupt);
    const auto start = std::chrono::steady_clock::now();
    while (!interrupted && !(stop && *stop)) {
        // A limit of 0 or less means none. The test comes round about every 50 ms, so a limit of
        // 0.12 seconds ends the wait near 0.15.
        if (o.seconds > 0 &&
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= o.seconds)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The earlier handler is back before the servers stop, so a second Ctrl+C during a slow stop
    // is no longer caught here.
    std::signal(SIGINT, previous);
    gameServer.Stop();
    service.Stop();
    std::cout << "vornel serve: stopped" << std::endl;
    return 0;
}

}  // namespace vornel::tools
