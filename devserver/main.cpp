// quenmark-devserver: serves the game-server pages on a loopback port until interrupted.
#include <charconv>
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "devserver/DevServer.hpp"

namespace {
// Runs the server from start to finish: options are parsed, settings loaded and faults handed
// over, and only then is the port opened. main then sleeps in short turns until a signal sets
// g_stop, the one thing it shares with the signal handler, and stops the server. The handler does
// no more than set the flag, because very little is allowed inside a signal handler. The exit code
// is 2 for bad options, settings or faults, 1 when the server cannot start and 0 after a normal
// stop.
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

// A whole number from `low` to `high`, all of `text`.
bool WholeNumber(const std::string& text, long low, long high, long& out) {
    // from_chars accepts no leading space or plus sign, and p == end refuses trailing text: "12ms"
    // stops at the m and fails. When only the range test fails, out already holds the number, so
    // callers use it on true alone.
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && p == end && out >= low && out <= high;
}

// "PAGE=delay:MS", "PAGE=status:CODE", "PAGE=framing", "PAGE=result:RESULT:ERR_NO".
bool ParseFault(const std::string& text, std::string& page, devserver::Fault& fault, std::string& error) {
    auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0) {
        error = "a fault is PAGE=KIND[:ARGS]: " + text;
        return false;
    }
    // page is filled before the kind is checked, so it counts only when the function returns true.
    page = text.substr(0, eq);
    if (!devserver::Server::IsPage(page)) {
        error = "--fault " + text + ": the server has no page \"" + page + "\"";
        return false;
    }
    std::vector<std::string> parts;
    std::string rest = text.substr(eq + 1);
    // Empty fields are kept: "delay:" gives "delay" and "", whose empty number WholeNumber
    // refuses, and "framing:" gives two parts and so matches no kind. Even an empty rest gives one
    // part, which makes parts[0] valid below.
    for (std::size_t start = 0;;) {
        auto colon = rest.find(':', start);
        parts.push_back(rest.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    long n = 0, m = 0;
    if (parts[0] == "delay" && parts.size() == 2) {
        if (!WholeNumber(parts[1], 0, 600000, n)) {
            error = "--fault " + text + ": a delay is a whole number of milliseconds from 0 to 600000";
            return false;
        }
        fault = devserver::Fault::Delay(static_cast<int>(n));
    } else if (parts[0] == "status" && parts.size() == 2) {
        if (!WholeNumber(parts[1], 100, 599, n)) {
            error = "--fault " + text + ": a status is an HTTP status code from 100 to 599";
            return false;
        }
        fault = devserver::Fault::Status(static_cast<int>(n));
    } else if (parts[0] == "framing" && parts.size() == 1) {
        fault = devserver::Fault::Framing();
    } else if (parts[0] == "result" && parts.size() == 3) {
        if (!WholeNumber(parts[1], 0, 999999, n) || !WholeNumber(parts[2], 0, 999999, m)) {
            error = "--fault " + text + ": a result and an error number are whole numbers (result:1:42)";
            return false;
        }
        // The numbers are parsed only to check them; the reply takes the text as typed, so leading
        // zeros survive.
        fault = devserver::Fault::Reply(parts[1], parts[2]);
    } else {
        error = "--fault " + text + ": the kinds are delay:MS, status:CODE, framing and result:RESULT:ERR_NO";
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
    try {
        // CallForHelp derives from ParseError, so it has to be caught first; otherwise asking for
        // help would end as an error with code 2.
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "quenmark-devserver: " << e.what() << " (see --help)\n";
        return 2;
    }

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
    // Faults are set before Start, so the first request already meets them and a bad one ends the
    // program before the port opens.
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
    // endl flushes, so a program reading this through a pipe sees the line at once.
    std::cout << "quenmark-devserver: serving " << server.baseUrl() << " (database " << database << ")" << std::endl;
    // Until this point an interrupt ends the process outright; from here it only sets the flag,
    // which the loop notices within about 100 ms, so that Stop gets to run.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.Stop();
    return 0;
}
