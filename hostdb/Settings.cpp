/*
 * Keeps an ordered list of name and value pairs and moves it between memory and a text file of
 * NAME=value lines. read fills the list, value and set search it from the front, and write puts it
 * back through a temporary file beside the target. Most failures become a HostDbError in
 * Portuguese, but fs::remove and fs::rename throw filesystem_error.
 */
#include "HostDatabase.h"
#include "SystemMessages.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace kavro::hostdb {

namespace fs = std::filesystem;

namespace {

// Folds only A to Z, whatever the locale: "Server Name" equals "SERVER NAME", while accented
// letters must match byte for byte.
bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

void writeAll(int fd, const std::string& text, const fs::path& file)
{
    std::size_t done = 0;
    while (done < text.size()) {
        // write may take fewer bytes than asked, so the next round starts after those already
        // taken.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            // A signal stopped the call before it wrote anything; the same range is tried again.
            if (errno == EINTR)
                continue;
            throw HostDbError("Não foi possível gravar \"" + file.string()
                              + "\": " + reasonOf(errno));
        }
        done += static_cast<std::size_t>(n);
    }
}

} // namespace

std::optional<std::string> Settings::value(std::string_view name) const
{
    // The first match wins, so a name repeated in the file yields its earliest value.
    for (const auto& [n, v] : entries) {
        if (sameName(n, name))
            return v;
    }
    return std::nullopt;
}

void Settings::set(const std::string& name, const std::string& value)
{
    for (auto& [n, v] : entries) {
        if (sameName(n, name)) {
            // The entry keeps its place and the spelling of its name; only the value changes.
            v = value;
            return;
        }
    }
    entries.emplace_back(name, value);
}

Settings Settings::read(const fs::path& file)
{
    const auto unreadable = [&file](const std::string& why) {
        return HostDbError("O arquivo de configuração \"" + file.string() + "\" " + why + ".");
    };
    std::error_code error;
    // Opening a folder as a stream can succeed and fail only on reading, so it is ruled out first.
    // With the error argument a failed test throws nothing, and the open below reports the cause.
    if (fs::is_directory(file, error))
        throw unreadable("é uma pasta, não um arquivo");
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw unreadable("não pode ser lido: " + reasonOf(errno));
    Settings settings;
    std::string line;
    // Skipped lines count too, so the number in the message is the line's place in the file.
    for (int number = 1; std::getline(in, line); ++number) {
        // Binary mode leaves the CR of a CRLF line ending in place; it would otherwise become part
        // of the value.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The comment sign counts only in the first column. Skipped lines are not stored, so
        // reading and then writing a file drops them.
        if (line.find_first_not_of(" \t") == std::string::npos || line.front() == '#' || line.front() == ';')
            continue;
        // The first equal sign splits the line: "A=b=c" gives "A" and "b=c". Spaces around it are
        // kept on both sides.
        const auto eq = line.find('=');
        if (eq == std::string::npos || eq == 0 || line.find('\0') != std::string::npos)
            throw unreadable("não é um arquivo de configuração: a linha " + std::to_string(number)
                             + " não tem a forma NOME=valor");
        settings.entries.emplace_back(line.substr(0, eq), line.substr(eq + 1));
    }
    // getline stops alike at the end of the file and on a read error; only bad() tells them apart.
    if (in.bad())
        throw unreadable("não pode ser lido: " + reasonOf(errno));
    return settings;
}

void Settings::write(const fs::path& file) const
{
    std::string text;
    for (const auto& [name, value] : entries) {
        // Either would be read back as a different pair or an extra line. A value may hold an
        // equal sign. The check runs before any file is touched.
        if (name.find_first_of("=\r\n") != std::string::npos
            || value.find_first_of("\r\n") != std::string::npos)
            throw HostDbError("Configuração inválida: \"" + name
                              + "\" (nome ou valor com quebra de linha ou sinal de igual).");
        text += name + "=" + value + "\n";
    }
    // The file holds passwords: it is created readable by its owner only and replaces the old
    // one in a single rename, so no other user can ever read it, not even half written.
    const fs::path temporary = file.string() + ".tmp";
    // A temporary left by an interrupted run would make the O_EXCL open fail.
    fs::remove(temporary);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw HostDbError("Não foi possível criar \"" + temporary.string()
                          + "\": " + reasonOf(errno));
    try {
        // The umask can take bits away from the mode given to open; this sets exactly 0600.
        if (::fchmod(fd, 0600) != 0)
            throw HostDbError("Não foi possível proteger \"" + temporary.string()
                              + "\": " + reasonOf(errno));
        writeAll(fd, text, temporary);
        // The data must reach the disk before the rename, or a crash could leave the final name on
        // an incomplete file.
        if (::fsync(fd) != 0)
            throw HostDbError("Não foi possível gravar \"" + temporary.string()
                              + "\": " + reasonOf(errno));
    } catch (...) {
        ::close(fd);
        // The rename was not reached, so the previous file is still in place.
        fs::remove(temporary);
        throw;
    }
    ::close(fd);
    fs::rename(temporary, file);
}

} // namespace kavro::hostdb
