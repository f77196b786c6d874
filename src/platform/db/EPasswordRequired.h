#pragma once

#include "db/EDatabaseError.h"

namespace talvo::db {

// The server asks for a password and none was given (neither in the address nor in libpq's password
// file): the caller may ask its user for one and open the session again with it.
class EPasswordRequired : public EDatabaseError {
public:
    using EDatabaseError::EDatabaseError;
};

} // namespace talvo::db
