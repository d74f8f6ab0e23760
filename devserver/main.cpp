// quenmark-devserver: serves the game-server pages on a loopback port until interrupted.
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "devserver/DevServer.hpp"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

// "PAGE=delay:MS", "PAGE=status:CODE", "PAGE=framing", "PAGE=result:RESULT:ERR_NO".
bool ParseFault(const std::string& text, std::string& page, devserver::Fault& fault, std::string& error) {
    auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0) {
        error = "a fault is PAGE=KIND[:ARGS]: " + text;
        return false;
    }
    page = text.substr(0, eq);
    std::vector<std::string> parts;
    std::string rest = text.substr(eq + 1);
    for (std::size_t start = 0;;) {
        auto colon = rest.find(':', start);
        parts.push_back(rest.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    try {
        if (parts[0] == "delay" && parts.size() == 2) {
            fault = devserver::Fault::Delay(std::stoi(parts[1]));
        } else if (parts[0] == "status" && parts.size() == 2) {
            fault = devserver::Fault::Status(std::stoi(parts[1]));
        } else if (parts[0] == "framing" && parts.size() == 1) {
            fault = devserver::Fault::Framing();
        } else if (parts[0] == "result" && parts.size() == 3) {
            fault = devserver::Fault::Reply(parts[1], parts[2]);
        } else {
            error = "unknown fault: " + text;
            return false;
        }
    } catch (const std::exception&) {
        error = "bad number in fault: " + text;
        return false;
    }
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    std::string content = QM_DEFAULT_CONTENT_DIR;
    std::string settingsFile;
    std::string database = "quenmark-devserver.db";
    std::string host = "127.0.0.1";
    int port = 8470;
    std::vector<std::string> faults;
    CLI::App cli{"quenmark-devserver: the development game server (loopback only)"};
    cli.add_option("--port", port, "port to listen on (0: any free port)")->check(CLI::Range(0, 65535));
    cli.add_option("--host", host, "loopback address to bind (127.x.y.z or ::1)");
    cli.add_option("--db", database, "SQLite database file (\":memory:\" for none)");
    cli.add_option("--data", content, "packaged content folder (for Settings/server.json)");
    cli.add_option("--settings", settingsFile, "server settings file (default: <data>/Settings/server.json)");
    cli.add_option("--fault", faults, "inject a fault: PAGE=delay:MS | PAGE=status:CODE | PAGE=framing | PAGE=result:RESULT:ERR_NO");
    CLI11_PARSE(cli, argc, argv);

    std::string error;
    auto settings = qm::ServerSettings::Load(
        settingsFile.empty() ? qm::ServerSettings::DefaultPath(content) : std::filesystem::path(settingsFile), &error);
    if (!settings) {
        std::cerr << "quenmark-devserver: " << error << "\n";
        return 2;
    }
    devserver::Options options;
    options.database = database;
    options.bindHost = host;
    options.settings = *settings;
    devserver::Server server(options);
    for (const std::string& f : faults) {
        std::string page;
        devserver::Fault fault;
        if (!ParseFault(f, page, fault, error)) {
            std::cerr << "quenmark-devserver: " << error << "\n";
            return 2;
        }
        server.InjectFault(page, fault);
    }
    if (!server.Start(port, &error)) {
        std::cerr << "quenmark-devserver: " << error << "\n";
        return 1;
    }
    std::cout << "quenmark-devserver: serving " << server.baseUrl() << " (database " << database << ")" << std::endl;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.Stop();
    return 0;
}
