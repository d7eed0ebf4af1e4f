#pragma once
#include "platform/core/Exception.h"

namespace kavro::db {

// A failure reported by the database or by this layer; the message is the database's own.
class EDatabaseError : public kavro::Exception {
public:
    using Exception::Exception;
    EDatabaseError(QString message, QString sqlState, QString technical = {})
        : Exception(std::move(message)), sqlState_(std::move(sqlState)), technical_(std::move(technical))
    {
    }

    // The SQLSTATE a server reported with the error (five characters), empty when none did.
    const QString& sqlState() const noexcept { return sqlState_; }
    // What the server or its client library said, when the message was worded for the operator
    // instead; empty when the message is the server's own.
    const QString& technical() const noexcept { return technical_; }

private:
    QString sqlState_;
    QString technical_;
};

// The database is held by another workstation (or by the host) for longer than the connection
// waits for it. Nothing of the statement that met it was done; trying again later may succeed.
class EDatabaseBusy : public EDatabaseError {
public:
    explicit EDatabaseBusy(QString sqlState = {})
        : EDatabaseError(QStringLiteral("O banco de dados está em uso por outra estação de trabalho. Tente novamente."),
                         std::move(sqlState))
    {
    }
};

// The extension named for a connection is not one: a file that is no shared library at all, or
// a library without an SQLite extension's entry point (or whose own loading failed otherwise).
// The extension's own refusal once it ran (a wrong password, a damaged file) is an ordinary
// EDatabaseError with its message.
class EExtensionRefused : public EDatabaseError {
public:
    enum class Reason { NotALibrary, NotAnExtension };
    EExtensionRefused(Reason reason, QString file, QString detail);
    Reason reason() const noexcept { return reason_; }
    const QString& file() const noexcept { return file_; }
    // The loader's own words, for the technical copy.
    const QString& detail() const noexcept { return detail_; }

private:
    Reason reason_;
    QString file_;
    QString detail_;
};

} // namespace kavro::db
