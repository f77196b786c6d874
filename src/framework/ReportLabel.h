#pragma once

class QString;

namespace talvo::report {
class TQRBand;
class TQRLabel;
} // namespace talvo::report

// A caption placed on a band of the listing layouts, named as the layout names it.
talvo::report::TQRLabel* addReportLabel(talvo::report::TQRBand* band, const char* name,
                                        const QString& caption, double left, double top, double width,
                                        double height);
