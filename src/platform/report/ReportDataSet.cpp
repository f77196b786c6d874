/*
 * Gives the abstract row source its virtual destructor, defined out of line.
 */
#include "ReportDataSet.h"

namespace talvo::report {

ReportDataSet::~ReportDataSet() = default;

} // namespace talvo::report
