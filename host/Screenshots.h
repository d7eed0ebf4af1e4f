#pragma once
#include <QString>

namespace kavro::host {

class HostSession;

// Pictures every form of the module in DIR/<name>.png as its user sees it: the lookup dialogs
// filled from a demo query of the customers while their modal run waits (the report lookup
// twice: word search and multi-selection), and the shipping screen used on the demo order
// (opened, after a box check, after a shipment) with the windows it brings up (the success
// message, the error window, the inconsistency report and its print dialog). The demo database
// is left as it was. Returns how many pictures were written; a failed write is reported on the
// standard error. Throws when the shipping screen is not open to be pictured.
int saveScreenshots(const QString& dir, HostSession& session);

} // namespace kavro::host
