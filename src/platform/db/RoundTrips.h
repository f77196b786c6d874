#pragma once

#include <QtGlobal>

namespace talvo::db {

// The round trips to a server that every session of this process has made so far: each exchange of
// statements and their results counts once, however many statements it carries. The embedded engine
// makes none.
qint64 serverRoundTrips();

} // namespace talvo::db
