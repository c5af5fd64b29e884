#include "tools/vornel/ServeCommand.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <thread>

#include "platform/core/FileUtil.h"
#include "src/app/RuntimeConfig.h"
#include "src/net/GameServer.h"
#include "tools/vornel/Configuration.h"
#include "tools/vornel/VersionService.h"

namespace vornel::tools {

namespace {

std::atomic<bool> interrupted{false};

extern "C" void OnInterrupt(int) { interrupted = true; }

}  // namespace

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
    std::string error;
    if (!service.Start(o.host, o.port, error)) {
        std::cerr << "vornel serve: " << error << "\n";
        return 1;
    }
    game::GameServer gameServer(config.Get(game::RuntimeConfig::NetMsgKey));
    gameServer.SetLog([](const std::string& line) { std::cout << line << std::endl; });
    if (o.gamePort > 0 && !gameServer.Start(o.host, o.gamePort, error)) {
        std::cerr << "vornel serve: game server: " << error << "\n";
        service.Stop();
        return 1;
    }
    std::cout << "serving " << folder << "\n"
              << "  version service  " << service.BaseUrl() << VersionService::kPath << "\n"
              << "  files            " << service.BaseUrl() << VersionService::kFilesPath << "/\n"
              << (o.gamePort > 0 ? "  game server      " + o.host + ":" + std::to_string(gameServer.Port()) + "\n"
                                 : std::string())
              << "run the client against them with:\n"
              << "  vornel run --set versionServiceUrl=" << service.BaseUrl() << VersionService::kPath << "\n"
              << std::flush;

    interrupted = false;
    auto previous = std::signal(SIGINT, OnInterrupt);
    const auto start = std::chrono::steady_clock::now();
    while (!interrupted && !(stop && *stop)) {
        if (o.seconds > 0 &&
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= o.seconds)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::signal(SIGINT, previous);
    gameServer.Stop();
    service.Stop();
    std::cout << "vornel serve: stopped" << std::endl;
    return 0;
}

}  // namespace vornel::tools
