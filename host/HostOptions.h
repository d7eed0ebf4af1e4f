#pragma once
// kavro-host's command line.

#include <QString>
#include <optional>

namespace kavro::host {

struct HostOptions {
    QString db;         // the embedded host database's folder
    QString server;     // or a server's libpq connection string, URI or service name
    QString settings;   // the workstations' settings for the server (user, role)
    bool modeless = false;
    int language = 1;
    int company = 1;
    QString screenshot; // the folder for the pictures; empty to show the screen
    QString library;    // the module; empty for the one built beside the program
};

// Reads the command line without any window system. Help and version are printed, and mistakes
// reported, in Portuguese; then the result is empty and `exitCode` says how the program ends.
std::optional<HostOptions> readOptions(int argc, char** argv, int& exitCode);

} // namespace kavro::host
