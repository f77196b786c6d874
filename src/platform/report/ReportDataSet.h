#pragma once

#include <QString>

namespace talvo::report {

// The rows a report walks: one detail band per row. Adapters put a query or an in-memory table behind it.
class ReportDataSet {
public:
    virtual ~ReportDataSet();

    // Called around each walk of the rows, so a data set shown elsewhere can keep its place.
    virtual void beginWalk() {}
    virtual void endWalk() {}

    // Moves to the first row; false when there is none.
    virtual bool first() = 0;
    // Moves to the next row; false past the last.
    virtual bool next() = 0;
    // Display text of a field of the current row (empty for null or an unknown field).
    virtual QString displayText(const QString& field) const = 0;
    // Whether the field's values are numbers (right-aligned in listings).
    virtual bool isNumeric(const QString& field) const = 0;
};

} // namespace talvo::report
