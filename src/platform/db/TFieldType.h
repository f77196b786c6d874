#pragma once

namespace talvo::db {

// Data types of fields and parameters. Every number read from the database is a float, as Oracle's
// NUMBER columns are; ftInteger and ftBoolean exist for parameters set from code.
enum TFieldType { ftUnknown, ftString, ftInteger, ftFloat, ftBoolean, ftDateTime, ftBlob, ftMemo };

} // namespace talvo::db
