#pragma once
// The one way into a database product. A driver is found by the name the settings give it
// (DRIVER NAME) or by the kind a host's handle carries; it opens a connection by itself from a
// parameter set or takes over one the host opened. Nothing outside this layer names a driver's
// own classes, and a driver's client library is loaded only when that driver first connects.

#include "Driver.h"
#include "ParamList.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace kavro::db {

class DriverFactory {
public:
    virtual ~DriverFactory() = default;
    // The name settings give the driver, in upper case.
    virtual QString name() const = 0;
    // Opens a connection of its own from `params`: SERVER NAME, USER NAME and PASSWORD, and what
    // the driver reads besides. Raises EDatabaseError with a Portuguese message.
    virtual std::unique_ptr<DriverConnection> open(const ParamList& params) const = 0;
    // Takes over a host's open native connection, which stays the host's: letting the returned
    // connection go leaves it open.
    virtual std::unique_ptr<DriverConnection> attach(void* native) const = 0;
};

// The driver named `name`, in any letter case; null when there is none.
const DriverFactory* findDriver(const QString& name);
// Every driver's name, in the order they are offered (the first is the default).
QStringList driverNames();
// Opens a connection through the driver named `driverName`; an unknown name is refused.
std::unique_ptr<DriverConnection> openConnection(const QString& driverName, const ParamList& params);

// A host's connection as its handle gives it: the driver that speaks to it and the native
// connection.
struct BorrowedConnection {
    const DriverFactory* driver;
    void* native;
};
// Reads `handle`, which must point to a KavroDbHandle. One that is missing, carries the wrong
// magic number, names no driver of this layer or holds no connection is refused, and nothing
// past the part found wrong is read.
BorrowedConnection readHostHandle(const void* handle);

} // namespace kavro::db
