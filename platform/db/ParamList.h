#pragma once
#include <QString>
#include <QStringList>
#include <optional>

namespace kavro::db {

// A connection's parameter set: one "NAME=value" per line. Names are looked up without regard
// to letter case and the first line with a name wins; a line without "=" has an empty value.
class ParamList {
public:
    ParamList() = default;
    explicit ParamList(QStringList lines) : lines_(std::move(lines)) {}

    static ParamList fromText(const QString& text);
    QString text() const; // lines joined with CR LF, each line ended by one

    const QStringList& lines() const { return lines_; }
    bool isEmpty() const { return lines_.isEmpty(); }

    std::optional<QString> find(const QString& name) const;
    QString value(const QString& name) const { return find(name).value_or(QString()); }
    void setValue(const QString& name, const QString& value);

private:
    QStringList lines_;
};

} // namespace kavro::db
