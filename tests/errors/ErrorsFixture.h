#pragma once
// A demo host database with "Data_Base" attached to the host's connection, as after DBSync, and
// a responder that answers every message box and modal run.

#include "session/HostDbFixture.h"

#include "platform/db/Database.h"
#include "platform/ui/ExceptionDispatch.h"

#include <QCoreApplication>
#include <QEvent>

namespace kavro::test {

class ErrorsFixture : public HostDbFixture {
protected:
    void SetUp() override
    {
        HostDbFixture::SetUp();
        database.attach(&handle);
    }
    void TearDown() override
    {
        ui::setExceptionHandler({});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void setCompany(int company) const { call("kavro.pkg_kavro.set_empresa", std::to_string(company)); }
    int count(const std::string& table) const { return column("select count(*) from " + table).value(0).toInt(); }

    db::Database database{QStringLiteral("Data_Base")};
    RecordingResponder responder;
};

} // namespace kavro::test
