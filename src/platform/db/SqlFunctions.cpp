/*
 * Gives SQLite the functions and conversion rules of Oracle's SQL and lets statements call
 * routines written in C++. registerSqlFunctions binds the functions to one connection, whose
 * ConnectionPrivate comes back as user data. Arguments are read as numbers, texts or dates, the
 * Oracle rule is applied and the result returns as a SQLite value; dates travel as text from year
 * to second, and an empty text becomes null. Bodies that throw Oracle errors run inside guarded,
 * which turns the exception into the statement's error. The routine registry is shared by the
 * process under one mutex, with a generation number for caches.
 */
#include "SqlFunctions.h"

#include "ConnectionPrivate.h"
#include "db/Clock.h"
#include "db/EDatabaseError.h"
#include "db/TextFold.h"

#include <QMutex>
#include <QRegularExpression>
#include <QSet>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace talvo::db {

// ---------------------------------------------------------------------------------------------------
// Routine registry

namespace {

// Routines are held by shared pointer to const, so whoever has looked one up can go on running it
// after the lock is released, even if it is replaced or cleared meanwhile.
struct Registry {
    QMutex mutex;
    QHash<QString, std::shared_ptr<const Routine>> routines;
    QSet<QString> protectedTables; // as SCHEMA__NAME in capitals
};

// A depth and not a flag, so that scopes can nest: when the inner one ends, 2 goes back to 1 and
// the outer one still counts. A scope must end on the thread that opened it.
thread_local int t_routineScopes = 0;

// Bumped by every change of the registry, so that cached translations know when to look again.
std::atomic<int> g_generation{0};

// Built on first use, so a routine can be registered from a static initialiser of another file,
// whatever the order of initialisation.
Registry& registry() {
    static Registry r;
    return r;
}

} // namespace

void registerRoutine(const Routine& routine) {
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    // The key is trimmed and in capitals. findRoutine changes only the letter case of the name it
    // gets, so its callers must pass it without surrounding blanks.
    r.routines.insert(routine.name.trimmed().toUpper(), std::make_shared<const Routine>(routine));
    ++g_generation;
}

void clearRoutines() {
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    r.routines.clear();
    r.protectedTables.clear();
    ++g_generation;
}

void protectTable(const QString& qualifiedName) {
    // Both spellings end as one key: "talvo.papel_banco" and "TALVO__PAPEL_BANCO" become
    // TALVO__PAPEL_BANCO. isProtectedTable must apply the same steps, or its lookup would miss.
    const QString name = qualifiedName.trimmed().toUpper().replace(QLatin1Char('.'), QStringLiteral("__"));
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    // Protecting a table again changes nothing, so the generation stays and cached translations
    // need no second look.
    if (r.protectedTables.contains(name)) return;
    r.protectedTables.insert(name);
    ++g_generation;
}

bool isProtectedTable(const QString& name) {
    const QString key = name.trimmed().toUpper().replace(QLatin1Char('.'), QStringLiteral("__"));
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    return r.protectedTables.contains(key);
}

RoutineScope::RoutineScope() {
    ++t_routineScopes;
}

RoutineScope::~RoutineScope() {
    --t_routineScopes;
}

bool RoutineScope::active() {
    return t_routineScopes > 0;
}

QString Routine::calledInExpression(const QString& name) {
    return QStringLiteral("ORA-06553: PLS-222: no function with name '%1' exists in this scope (a procedure "
                          "runs only as a statement of a BEGIN ... END; block)")
        .arg(name);
}

std::shared_ptr<const Routine> findRoutine(const QString& name) {
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    return r.routines.value(name.toUpper());
}

int routineGeneration() {
    return g_generation;
}

// ---------------------------------------------------------------------------------------------------
// Values between SQLite and the layer

QString dateTimeToText(const QDateTime& dt) {
    if (!dt.isValid()) return {};
    const QDate d = dt.date();
    const QTime t = dt.time();
    char buffer[32];
    // Zero-padded fields from year to second make the order of the texts the order of the dates,
    // for years 1 to 9999.
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(),
                  t.hour(), t.minute(), t.second());
    return QString::fromLatin1(buffer);
}

namespace {

int digits(const QString& s, int from, int count) {
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        if (i >= s.size() || !s[i].isDigit()) return -1;
        value = value * 10 + s[i].digitValue();
    }
    return value;
}

} // namespace

// Accepts a 10-character date, taken as midnight, or at least 19 characters with a blank or T
// before the time; what follows the 19th is not read. Lengths 11 to 18 are refused, so "2024-05-01
// 10:30" gives an invalid QDateTime, which callers test with isValid.
QDateTime dateTimeFromText(const QString& s) {
    if (s.size() < 10 || s[4] != QLatin1Char('-') || s[7] != QLatin1Char('-')) return {};
    const QDate date(digits(s, 0, 4), digits(s, 5, 2), digits(s, 8, 2));
    if (!date.isValid()) return {};
    QTime time(0, 0);
    if (s.size() >= 19 && (s[10] == QLatin1Char(' ') || s[10] == QLatin1Char('T'))) {
        time = QTime(digits(s, 11, 2), digits(s, 14, 2), digits(s, 17, 2));
        if (!time.isValid()) return {};
    } else if (s.size() != 10) {
        return {};
    }
    return QDateTime(date, time);
}

// Tests the shape on the raw bytes, before any conversion to QString. Ranges are not looked at:
// "2024-13-01" passes here and is turned down by dateTimeFromText. The length is compared first
// because the indexes below reach t[18].
bool looksLikeDateTime(const char* t, int n) {
    auto digitsAt = [&](std::initializer_list<int> at) {
        for (int i : at)
            if (t[i] < '0' || t[i] > '9') return false;
        return true;
    };
    if (n != 19 && n != 10) return false;
    if (!digitsAt({0, 1, 2, 3, 5, 6, 8, 9}) || t[4] != '-' || t[7] != '-') return false;
    return n == 10 || (t[10] == ' ' && t[13] == ':' && t[16] == ':' && digitsAt({11, 12, 14, 15, 17, 18}));
}

// Integers and reals both come out as Float, so the code behind has one number type to handle.
// Empty texts and blobs come out null, in line with Oracle's empty string.
Variant valueFromSqlite(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return Variant(sqlite3_value_double(v));
    case SQLITE_TEXT: {
        const int size = sqlite3_value_bytes(v);
        if (size == 0) return Variant();
        return Variant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), size));
    }
    case SQLITE_BLOB: {
        const int size = sqlite3_value_bytes(v);
        if (size == 0) return Variant();
        return Variant::fromBlob(QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), size));
    }
    default:
        return Variant();
    }
}

namespace {

// An empty text is returned as null, since Oracle knows no empty string apart from NULL.
// SQLITE_TRANSIENT makes SQLite copy the bytes during the call; utf8 is gone when this function
// returns.
void resultText(sqlite3_context* c, const QString& s) {
    if (s.isEmpty()) {
        sqlite3_result_null(c);
        return;
    }
    const QByteArray utf8 = s.toUtf8();
    sqlite3_result_text(c, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

} // namespace

void resultToSqlite(sqlite3_context* c, const Variant& v) {
    switch (v.type()) {
    case Variant::Type::Null:
        sqlite3_result_null(c);
        break;
    case Variant::Type::Bool:
        sqlite3_result_int(c, v.asBool() ? 1 : 0);
        break;
    case Variant::Type::Int:
        sqlite3_result_int64(c, v.asInteger());
        break;
    case Variant::Type::Float:
        sqlite3_result_double(c, v.asFloat());
        break;
    case Variant::Type::String:
        resultText(c, v.asString());
        break;
    case Variant::Type::DateTime:
        resultText(c, dateTimeToText(v.asDateTime()));
        break;
    case Variant::Type::Blob: {
        const QByteArray b = v.asBlob();
        sqlite3_result_blob(c, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

// ---------------------------------------------------------------------------------------------------
// Oracle conversions

namespace {

// A number as Oracle writes it without a mask: every significant digit (15 of a double), no exponent,
// no trailing zeros or decimal point, no zero before the point (".5", "-.5").
QString plainNumber(double value) {
    if (value == 0) return QStringLiteral("0");
    // The power of ten of the first digit tells how many decimals make 15 significant digits.
    // 1234.5 has magnitude 3, is printed with 11 decimals and loses its zeros; 0.5 has magnitude
    // -1, is printed with 15 and ends as ".5".
    const double magnitude = std::floor(std::log10(std::fabs(value)));
    const int decimals = static_cast<int>(std::clamp(14.0 - magnitude, 0.0, 330.0));
    QString s = QString::number(value, 'f', decimals);
    // Only decimals may lose their zeros: 1e20 is printed without a point, and cutting there would
    // leave "1".
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    }
    if (s.startsWith(QLatin1String("0.")))
        s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0.")))
        s.remove(1, 1);
    return s;
}

} // namespace

// Writes a number through a mask, or through plainNumber when the mask is empty. For 1234.5 and
// "9,990.00" the digits are "1234" and "50", the integer mask is filled from the right to "1,234",
// and with the fraction and the blank for the sign the result is " 1,234.50".
QString oracleNumberToChar(double value, const QString& rawFormat) {
    if (!std::isfinite(value)) throw EDatabaseError(QStringLiteral("ORA-01722: invalid number"));
    if (rawFormat.isEmpty()) return plainNumber(value);
    QString format = rawFormat.toUpper();
    const bool fill = !format.startsWith(QLatin1String("FM"));
    if (!fill) format.remove(0, 2);
    for (QChar ch : format)
        if (!QStringLiteral("09.,DG").contains(ch))
            throw EDatabaseError(
                QStringLiteral("ORA-01481: invalid number format model (%1)").arg(rawFormat));
    qsizetype point = format.indexOf(QLatin1Char('.'));
    if (point < 0) point = format.indexOf(QLatin1Char('D'));
    const QString intMask = point < 0 ? format : format.left(point);
    const QString fracMask = point < 0 ? QString() : format.mid(point + 1);
    const int decimals = static_cast<int>(fracMask.size());
    const double rounded = std::round(std::fabs(value) * std::pow(10.0, decimals)) / std::pow(10.0, decimals);
    const QString text = QString::number(rounded, 'f', decimals);
    QString intDigits = text.section(QLatin1Char('.'), 0, 0);
    const QString fracDigits = decimals > 0 ? text.section(QLatin1Char('.'), 1, 1) : QString();
    const int maskDigits =
        static_cast<int>(intMask.count(QLatin1Char('0')) + intMask.count(QLatin1Char('9')));
    if (intDigits == QLatin1String("0") && decimals > 0 && !intMask.contains(QLatin1Char('0')))
        intDigits.clear(); // 0.5 with '9.99' gives ' .50'
    // A number with more integer digits than the mask has places becomes a row of #, one longer
    // than the mask for the sign: 1000 with "999" gives "####".
    if (intDigits.size() > maskDigits) return QString(format.size() + 1, QLatin1Char('#'));
    // Fill the integer mask from the right.
    QString out;
    int digitIndex = static_cast<int>(intDigits.size()) - 1;
    // Places without a digit print 0 from the first 0 of the mask rightwards and a blank to the
    // left of it: 7 fills "9099" as " 007".
    const qsizetype firstZero = intMask.indexOf(QLatin1Char('0'));
    for (qsizetype i = intMask.size() - 1; i >= 0; --i) {
        const QChar m = intMask[i];
        if (m == QLatin1Char(',') || m == QLatin1Char('G')) {
            out.prepend(digitIndex >= 0 ? QLatin1Char(',') : QLatin1Char(' '));
            continue;
        }
        if (digitIndex >= 0)
            out.prepend(intDigits[digitIndex--]);
        else
            out.prepend(firstZero >= 0 && i >= firstZero ? QLatin1Char('0') : QLatin1Char(' '));
    }
    if (intDigits.isEmpty() && decimals == 0 && !out.isEmpty() && out.back() == QLatin1Char(' '))
        out.back() = QLatin1Char('0');
    if (point >= 0) {
        // The mask under the last digit decides: 1.5 gives "1.5" with "FM9.99" but "1.50" with
        // "FM9.90".
        QString fraction = fracDigits;
        if (!fill) // FM drops the trailing zeros that stand on 9s
            while (!fraction.isEmpty() && fraction.back() == QLatin1Char('0') &&
                   fracMask[fraction.size() - 1] == QLatin1Char('9'))
                fraction.chop(1);
        out += QLatin1Char('.') + fraction;
    }
    // Oracle keeps one position for the sign: a blank for positive numbers.
    const int firstDigit = static_cast<int>(out.indexOf(QRegularExpression(QStringLiteral("[0-9.]"))));
    // A value that rounds to zero gets no minus: -0.4 with "9" gives " 0".
    const QChar sign = value < 0 && rounded != 0 ? QLatin1Char('-') : QLatin1Char(' ');
    // The sign stands right before the first digit, so it takes the last blank of the padding, and
    // a new blank in front keeps the width: -5 with "999" gives "  -5".
    if (firstDigit > 0)
        out[firstDigit - 1] = sign, out.prepend(QLatin1Char(' '));
    else
        out.prepend(sign);
    return fill ? out : out.trimmed();
}

QString oracleDateToChar(const QDateTime& dt, const QString& format) {
    if (format.isEmpty()) return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    const QDate d = dt.date();
    const QTime t = dt.time();
    const int hour12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    const auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    // The first match wins, so longer names must stand before their own beginnings: with HH ahead
    // of HH24, the mask "HH24" would be read as HH and then fail on the 2.
    const QList<QPair<QString, QString>> parts = {
        {QStringLiteral("YYYY"), QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'))},
        {QStringLiteral("HH24"), two(t.hour())},
        {QStringLiteral("HH12"), two(hour12)},
        {QStringLiteral("YY"), two(d.year() % 100)},
        {QStringLiteral("MM"), two(d.month())},
        {QStringLiteral("DD"), two(d.day())},
        {QStringLiteral("HH"), two(hour12)},
        {QStringLiteral("MI"), two(t.minute())},
        {QStringLiteral("SS"), two(t.second())},
        {QStringLiteral("AM"), t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM")},
        {QStringLiteral("PM"), t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM")}};
    QString f = format.toUpper();
    // FM drops the leading zeros of the fields after it.
    bool fm = false;
    QString out;
    for (qsizetype i = 0; i < f.size();) {
        if (f.mid(i, 2) == QLatin1String("FM")) {
            // A second FM switches the zeros back on: "FMDD/FMMM" writes 5 March as "5/03".
            fm = !fm;
            i += 2;
            continue;
        }
        bool matched = false;
        for (const auto& [oracle, text] : parts) {
            if (f.mid(i, oracle.size()) == oracle) {
                QString value = text;
                if (fm && value.size() == 2 && value[0] == QLatin1Char('0') && value[1].isDigit())
                    value.remove(0, 1);
                out += value;
                i += oracle.size();
                matched = true;
                break;
            }
        }
        if (!matched) {
            // Letters and digits that belong to no field are an error, other characters are
            // copied: "DD-MM" works, "DD MON" does not.
            if (f[i].isLetterOrNumber())
                throw EDatabaseError(
                    QStringLiteral("ORA-01821: date format not recognized (%1)").arg(format));
            out += f[i++];
        }
    }
    return out;
}

// Walks mask and text side by side. Each field takes digits up to its width, so "05032024" with
// "DDMMYYYY" needs no separators and "5/3/2024" with "DD/MM/YYYY" reads as well. A mask without
// time fields gives midnight.
QDateTime oracleToDate(const QString& text, const QString& format) {
    // Longer names come first here too, since the search stops at the first that fits.
    static const QStringList fields = {QStringLiteral("YYYY"), QStringLiteral("HH24"), QStringLiteral("RRRR"),
                                       QStringLiteral("YY"),   QStringLiteral("RR"),   QStringLiteral("MM"),
                                       QStringLiteral("DD"),   QStringLiteral("HH"),   QStringLiteral("MI"),
                                       QStringLiteral("SS")};
    const QString f = format.toUpper();
    int year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    qsizetype ti = 0;
    const qsizetype tn = text.size();
    for (qsizetype fi = 0; fi < f.size();) {
        QString field;
        for (const QString& candidate : fields)
            if (f.mid(fi, candidate.size()) == candidate) {
                field = candidate;
                break;
            }
        if (field.isEmpty()) {
            if (f[fi].isLetterOrNumber())
                throw EDatabaseError(
                    QStringLiteral("ORA-01821: date format not recognized (%1)").arg(format));
            // A separator of the mask matches any separator of the text (or none).
            ++fi;
            if (ti < tn && !text[ti].isLetterOrNumber()) ++ti;
            continue;
        }
        fi += field.size();
        // The year fields take as many digits as they have letters; the others take two, since the
        // length of a name such as HH24 is not its width.
        const int width = field.startsWith(QLatin1Char('Y')) || field.startsWith(QLatin1String("RRRR"))
                              ? static_cast<int>(field.size())
                              : 2;
        int value = 0, count = 0;
        while (ti < tn && text[ti].isDigit() && count < width) {
            value = value * 10 + text[ti].digitValue();
            ++ti, ++count;
        }
        if (count == 0)
            throw EDatabaseError(
                QStringLiteral("ORA-01858: a non-numeric character was found where a numeric "
                               "was expected ('%1')")
                    .arg(text));
        // A year of one or two digits is completed: 24 under YYYY becomes 2024, while under YY or
        // RR 49 becomes 2049 and 50 becomes 1950.
        if (field == QLatin1String("YYYY") || field == QLatin1String("RRRR"))
            year = count <= 2 ? 2000 + value : value;
        else if (field == QLatin1String("YY") || field == QLatin1String("RR"))
            year = count <= 2 ? (value < 50 ? 2000 + value : 1900 + value) : value;
        else if (field == QLatin1String("MM"))
            month = value;
        else if (field == QLatin1String("DD"))
            day = value;
        else if (field.startsWith(QLatin1String("HH")))
            hour = value;
        else if (field == QLatin1String("MI"))
            minute = value;
        else
            second = value;
    }
    while (ti < tn && text[ti].isSpace())
        ++ti;
    if (ti < tn)
        throw EDatabaseError(
            QStringLiteral("ORA-01830: date format picture ends before converting entire input string ('%1')")
                .arg(text));
    // The month is tested apart so that it gets its own message; what QDate refuses after that,
    // such as 30 February, is reported as a wrong day.
    if (month < 1 || month > 12)
        throw EDatabaseError(QStringLiteral("ORA-01843: not a valid month ('%1')").arg(text));
    const QDate date(year, month, day);
    if (!date.isValid())
        throw EDatabaseError(
            QStringLiteral("ORA-01847: day of month must be between 1 and last day of month ('%1')")
                .arg(text));
    const QTime time(hour, minute, second);
    if (!time.isValid())
        throw EDatabaseError(QStringLiteral("ORA-01850: hour must be between 0 and 23 ('%1')").arg(text));
    return QDateTime(date, time);
}

// ---------------------------------------------------------------------------------------------------
// The SQL functions

namespace {

// The pointer is the one registerSqlFunctions gave to SQLite, so the ConnectionPrivate must stay
// at the same address for as long as its handle can run statements.
ConnectionPrivate& connectionOf(sqlite3_context* c) {
    return *static_cast<ConnectionPrivate*>(sqlite3_user_data(c));
}

QList<Variant> arguments(int argc, sqlite3_value** argv, int from = 0) {
    QList<Variant> args;
    args.reserve(argc - from);
    for (int i = from; i < argc; ++i)
        args << valueFromSqlite(argv[i]);
    return args;
}

// A null value gives an empty QString and a number the text SQLite makes of it; callers that need
// Oracle's form of a number use plainNumber or oracleNumberToChar.
QString textArg(sqlite3_value* v) {
    const int size = sqlite3_value_bytes(v);
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), size);
}

// Runs a function body, turning an exception into the statement's error. The exception itself is
// kept so that the caller sees exactly what the routine threw.
template <typename Body> void guarded(sqlite3_context* c, Body body) {
    // SQLite is C code, so no exception may pass through it. Only these two families are caught,
    // which means that a body must not throw anything else.
    try {
        body();
    } catch (const talvo::Exception& e) {
        connectionOf(c).pendingError = std::current_exception();
        const QByteArray message = e.message().toUtf8();
        sqlite3_result_error(c, message.constData(), static_cast<int>(message.size()));
    } catch (const std::exception& e) {
        connectionOf(c).pendingError = std::current_exception();
        sqlite3_result_error(c, e.what(), -1);
    }
}

[[noreturn]] void invalidNumber() {
    throw EDatabaseError(QStringLiteral("ORA-01722: invalid number"));
}

// Oracle's implicit conversion to a number: a number, or a text that reads as one (not "inf" or "nan");
// false for null.
bool numberArg(sqlite3_value* v, double& out) {
    // When the answer is false, out keeps the value the caller gave it. A text of blanks alone
    // counts as null. Errors are thrown, so calls belong inside guarded.
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return false;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        out = sqlite3_value_double(v);
        return true;
    case SQLITE_TEXT: {
        const QString text = textArg(v).trimmed();
        if (text.isEmpty()) return false;
        for (QChar ch : text)
            if (!ch.isDigit() && !QStringLiteral("+-.eE").contains(ch)) invalidNumber();
        bool ok = false;
        out = text.toDouble(&ok);
        if (!ok || !std::isfinite(out)) invalidNumber();
        return true;
    }
    default:
        throw EDatabaseError(QStringLiteral("ORA-00932: inconsistent datatypes: expected NUMBER got BLOB"));
    }
}

// A value in Oracle's arithmetic: null, a number (an integer kept exact) or a date (a text in the
// layer's date form).
struct Operand {
    enum Kind { Null, Number, Date } kind = Null;
    bool integer = false;
    // Set only when integer is true; number holds the value in both cases.
    sqlite3_int64 whole = 0;
    double number = 0;
    QDateTime date;
};

Operand operandOf(sqlite3_value* v) {
    Operand o;
    // Integers keep their exact 64-bit value next to the double, which cannot hold every whole
    // number above 2^53.
    if (sqlite3_value_type(v) == SQLITE_INTEGER) {
        o.kind = Operand::Number;
        o.integer = true;
        o.whole = sqlite3_value_int64(v);
        o.number = static_cast<double>(o.whole);
        return o;
    }
    if (sqlite3_value_type(v) == SQLITE_TEXT &&
        looksLikeDateTime(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v))) {
        o.date = dateTimeFromText(textArg(v));
        // A text shaped like a date that names none, such as "2024-13-01", goes on to numberArg,
        // which raises ORA-01722.
        if (o.date.isValid()) {
            o.kind = Operand::Date;
            return o;
        }
    }
    if (numberArg(v, o.number)) o.kind = Operand::Number;
    return o;
}

void resultDate(sqlite3_context* c, const QDateTime& date, double days) {
    // Oracle's dates run from 4712 BC to 9999 AD; the layer's text form holds years 1 to 9999.
    if (std::fabs(days) > 4e6)
        throw EDatabaseError(
            QStringLiteral("ORA-01841: (full) year must be between -4713 and +9999, and not be 0"));
    // Days become whole seconds: 0.5 adds 43200, and 1/1440, one minute, adds 60.
    const QDateTime result = date.addSecs(std::llround(days * 86400.0));
    if (result.date().year() < 1 || result.date().year() > 9999)
        throw EDatabaseError(
            QStringLiteral("ORA-01841: (full) year must be between -4713 and +9999, and not be 0"));
    resultText(c, dateTimeToText(result));
}

// Oracle's + and - by kind of operand: two numbers give a number, a date and a number of days give
// a date, and a date minus a date gives days. A null on either side gives null whatever the other
// kind, but operandOf has converted both by then, so a text that is no number still raises its
// error.
template <bool Add> void arithmetic(sqlite3_context* c, int, sqlite3_value** argv) {
    guarded(c, [&] {
        const Operand a = operandOf(argv[0]);
        const Operand b = operandOf(argv[1]);
        if (a.kind == Operand::Null || b.kind == Operand::Null) {
            sqlite3_result_null(c);
        } else if (a.kind == Operand::Number && b.kind == Operand::Number) {
            sqlite3_int64 whole = 0;
            // Operands that are not integers have whole = 0, and this result is used only when
            // both are integers. If 64 bits overflow, as in 9223372036854775807 + 1, the sum is
            // made in doubles.
            const bool overflow = Add ? __builtin_add_overflow(a.whole, b.whole, &whole)
                                      : __builtin_sub_overflow(a.whole, b.whole, &whole);
            if (a.integer && b.integer && !overflow)
                sqlite3_result_int64(c, whole);
            else
                sqlite3_result_double(c, Add ? a.number + b.number : a.number - b.number);
        } else if (a.kind == Operand::Date && b.kind == Operand::Number) {
            resultDate(c, a.date, Add ? b.number : -b.number);
        } else if (Add && a.kind == Operand::Number && b.kind == Operand::Date) {
            resultDate(c, b.date, a.number);
        } else if (!Add && a.kind == Operand::Date && b.kind == Operand::Date) {
            // secsTo counts from b to a, so a later left side gives a positive result; 129600
            // seconds come out as 1.5 days.
            sqlite3_result_double(c, static_cast<double>(b.date.secsTo(a.date)) / 86400.0);
        } else if (Add) {
            // What is left for Add is two dates; for the subtraction below, a number minus a date.
            throw EDatabaseError(QStringLiteral("ORA-00975: date + date not allowed"));
        } else {
            throw EDatabaseError(
                QStringLiteral("ORA-00932: inconsistent datatypes: expected NUMBER got DATE"));
        }
    });
}

// The right operand of a division.
void divisor(sqlite3_context* c, int, sqlite3_value** argv) {
    guarded(c, [&] {
        double value = 0;
        if (!numberArg(argv[0], value)) {
            sqlite3_result_null(c);
            return;
        }
        if (value == 0) throw EDatabaseError(QStringLiteral("ORA-01476: divisor is equal to zero"));
        sqlite3_result_double(c, value);
    });
}

// A number rounded (or truncated) to `places` decimal places, negative places rounding to tens,
// hundreds... The digits are taken as the 15 significant decimal digits the double stands for, so that
// 2.675 rounds to 2.68 as Oracle's decimal numbers do.
double decimalRound(double x, double placesArg, bool truncate) {
    if (x == 0 || !std::isfinite(x)) return x;
    // Clamped before the cast, which is undefined for a double that does not fit an int.
    const int places = static_cast<int>(std::clamp(placesArg, -400.0, 400.0));
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(x));
    char digits[16];
    digits[0] = buffer[0];
    std::memcpy(digits + 1, buffer + 2, 14);
    digits[15] = '\0';
    const int exponent = std::atoi(std::strchr(buffer, 'e') + 1);
    const int keep = exponent + 1 + places; // digits that stay
    // No significant digit would go, so x is returned unchanged and not rebuilt from its text.
    if (keep >= 15) return x;
    double mantissa = 0;
    for (int i = 0; i < keep; ++i)
        mantissa = mantissa * 10 + (digits[i] - '0');
    // With keep = 0 the first digit alone decides: 60 to -2 places rounds to 100. Below 0 the
    // number is too small to round up, the mantissa stays 0, and digits must not be indexed.
    if (!truncate && keep >= 0 && digits[keep] >= '5') mantissa += 1;
    // Through decimal text strtod picks the double nearest to the decimal result; scaling by a
    // power of ten would add an error of its own.
    std::snprintf(buffer, sizeof buffer, "%.0fe%d", mantissa, -places);
    const double result = std::strtod(buffer, nullptr);
    return x < 0 ? -result : result;
}

// Both arguments are converted before null is decided, so a text that is no number raises
// ORA-01722 even beside a null.
void mod(sqlite3_context* c, int, sqlite3_value** argv) {
    guarded(c, [&] {
        double m = 0, n = 0;
        const bool hasM = numberArg(argv[0], m);
        if (!numberArg(argv[1], n) || !hasM) {
            sqlite3_result_null(c);
            return;
        }
        // MOD(m, 0) is m; otherwise the sign follows m.
        sqlite3_result_double(c, n == 0 ? m : std::fmod(m, n));
    });
}

void replace(sqlite3_context* c, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(c);
        return;
    }
    QString s = textArg(argv[0]);
    const QString search = textArg(argv[1]);
    // A null search leaves the text as it is; a null replacement removes what was found.
    const QString replacement = argc > 2 ? textArg(argv[2]) : QString();
    if (!search.isEmpty()) {
        // Passing -1 only reads the limit. The growth is worked out before replacing, so a text
        // that would pass the limit is refused without being built.
        const qsizetype limit = sqlite3_limit(sqlite3_context_db_handle(c), SQLITE_LIMIT_LENGTH, -1);
        if (replacement.size() > search.size() &&
            s.count(search) * (replacement.size() - search.size()) + s.size() > limit) {
            sqlite3_result_error_toobig(c);
            return;
        }
        s.replace(search, replacement);
    }
    resultText(c, s);
}

// The first SQL argument names the routine, the rest become its Variant arguments, and what it
// returns is the value of the call. The registry lock is already free when the body runs, so a
// body may itself send statements that call routines.
void callRoutine(sqlite3_context* c, int argc, sqlite3_value** argv) {
    guarded(c, [&] {
        const QString name = textArg(argv[0]);
        const auto routine = findRoutine(name);
        if (!routine)
            throw EDatabaseError(QStringLiteral("ORA-06550: identifier '%1' must be declared").arg(name));
        // A procedure runs only as the call statement of a block, once: a text that names the driver's
        // function itself is refused as any other expression would be.
        ConnectionPrivate& d = connectionOf(c);
        if (routine->kind == Routine::Kind::Procedure) {
            if (d.callStatement != name.toUpper()) throw EDatabaseError(Routine::calledInExpression(name));
            // Cleared before the body runs, so a second call in the same statement, or one made by
            // the body, finds no match unless callStatement has been set again.
            d.callStatement.clear();
        }
        const int count = argc - 1;
        if (count < routine->minArgs || count > routine->maxArgs)
            throw EDatabaseError(
                QStringLiteral("ORA-06553: PLS-306: wrong number or types of arguments in call to '%1'")
                    .arg(name));
        resultToSqlite(c, routine->body(*d.q, arguments(argc, argv, 1)));
    });
}

// One UPDATE with RETURNING raises the counter and reads it back, so nothing can come between the
// two. The caller gets the value after the step: with VALUE 10 and INCREMENT 5 it gets 15, which
// is also what stays stored.
void nextval(sqlite3_context* c, int, sqlite3_value** argv) {
    guarded(c, [&] {
        ConnectionPrivate& d = connectionOf(c);
        const QString name = textArg(argv[0]);
        const QString missing = QStringLiteral("ORA-02289: sequence does not exist (%1)").arg(name);
        sqlite3_stmt* stmt = nullptr;
        const char* sql =
            "UPDATE TALVO_SEQUENCES SET VALUE = VALUE + INCREMENT WHERE NAME = ?1 RETURNING VALUE";
        // Preparing fails when the TALVO_SEQUENCES table is not there, which is reported as a
        // missing sequence. SQLite leaves stmt null then, so there is nothing to finalize.
        if (sqlite3_prepare_v2(d.db, sql, -1, &stmt, nullptr) != SQLITE_OK) throw EDatabaseError(missing);
        const QByteArray utf8 = name.toUtf8();
        sqlite3_bind_text(stmt, 1, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(stmt);
        // Read before the next step, which invalidates the columns of this row.
        const sqlite3_int64 value = rc == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
        while (rc == SQLITE_ROW && sqlite3_step(stmt) == SQLITE_ROW) {
        }
        // Finalized ahead of the throw below, so the statement is freed on both ways out.
        sqlite3_finalize(stmt);
        if (rc != SQLITE_ROW) throw EDatabaseError(missing);
        sqlite3_result_int64(c, value);
    });
}

void sysdateFunction(sqlite3_context* c, int, sqlite3_value**) {
    resultText(c, dateTimeToText(sysdate()));
}

// A null adds nothing, and the result is null only when every part is empty. Numbers are written
// by oracleNumberToChar, so 10.0 adds "10" and 0.5 adds ".5", where SQLite's own text would be
// "10.0" and "0.5".
void concat(sqlite3_context* c, int argc, sqlite3_value** argv) {
    guarded(c, [&] {
        const qsizetype limit = sqlite3_limit(sqlite3_context_db_handle(c), SQLITE_LIMIT_LENGTH, -1);
        QString out;
        for (int i = 0; i < argc; ++i) {
            const Variant v = valueFromSqlite(argv[i]);
            if (v.type() == Variant::Type::Float)
                out += oracleNumberToChar(v.asFloat(), {});
            else if (!v.isNull())
                out += textArg(argv[i]);
            if (out.size() > limit)
                throw EDatabaseError(QStringLiteral("ORA-01489: result of string concatenation is too long"));
        }
        resultText(c, out);
    });
}

// An empty text counts as null here too. The chosen argument is handed back as it came, so it
// keeps its SQLite type.
void nvl(sqlite3_context* c, int, sqlite3_value** argv) {
    const int type = sqlite3_value_type(argv[0]);
    const bool null = type == SQLITE_NULL || (type == SQLITE_TEXT && sqlite3_value_bytes(argv[0]) == 0);
    sqlite3_value* chosen = null ? argv[1] : argv[0];
    sqlite3_result_value(c, chosen);
}

// Compares the subject with the arguments at 1, 3, 5 and so on, and returns the one after the
// first match. Null matches null, unlike SQL's =, and other values are compared as texts.
void decode(sqlite3_context* c, int argc, sqlite3_value** argv) {
    const Variant subject = valueFromSqlite(argv[0]);
    for (int i = 1; i + 1 < argc; i += 2) {
        const Variant candidate = valueFromSqlite(argv[i]);
        const bool same = subject.isNull()
                              ? candidate.isNull()
                              : !candidate.isNull() && subject.asString() == candidate.asString();
        if (same) {
            sqlite3_result_value(c, argv[i + 1]);
            return;
        }
    }
    // The subject and its pairs make an odd count, so an even one means a default at the end:
    // DECODE(x, 1, 'a', 'b') has four arguments and falls back to 'b'.
    if (argc % 2 == 0)
        sqlite3_result_value(c, argv[argc - 1]);
    else
        sqlite3_result_null(c);
}

void toDate(sqlite3_context* c, int argc, sqlite3_value** argv) {
    guarded(c, [&] {
        const Variant v = valueFromSqlite(argv[0]);
        if (v.isNull()) {
            sqlite3_result_null(c);
            return;
        }
        const QString text = textArg(argv[0]).trimmed();
        QDateTime dt;
        // Without a mask the layer's own form is tried first, then day, month and year. The
        // default mask is cut to its first 10 characters for a text of up to 10, such as
        // "05/03/2024", and used whole for a longer one, which must then carry hours, minutes and
        // seconds.
        if (argc > 1 && sqlite3_value_type(argv[1]) != SQLITE_NULL)
            dt = oracleToDate(text, textArg(argv[1]));
        else if (dt = dateTimeFromText(text); !dt.isValid())
            dt = oracleToDate(text, QStringLiteral("DD/MM/YYYY HH24:MI:SS").left(text.size() > 10 ? 21 : 10));
        resultText(c, dateTimeToText(dt));
    });
}

void toChar(sqlite3_context* c, int argc, sqlite3_value** argv) {
    guarded(c, [&] {
        const QString format = argc > 1 ? textArg(argv[1]) : QString();
        switch (sqlite3_value_type(argv[0])) {
        case SQLITE_NULL:
            sqlite3_result_null(c);
            return;
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            resultText(c, oracleNumberToChar(sqlite3_value_double(argv[0]), format));
            return;
        // A text is formatted only if dateTimeFromText reads it as a date; otherwise it passes
        // through unchanged and the mask is ignored.
        default: {
            const QString text = textArg(argv[0]);
            const QDateTime dt = dateTimeFromText(text);
            resultText(c, dt.isValid() ? oracleDateToChar(dt, format) : text);
        }
        }
    });
}

void toNumber(sqlite3_context* c, int, sqlite3_value** argv) {
    guarded(c, [&] {
        double value = 0;
        if (!numberArg(argv[0], value)) {
            sqlite3_result_null(c);
            return;
        }
        sqlite3_result_double(c, value);
    });
}

// Oracle's SUBSTR: position 0 counts as 1, a negative position counts from the end.
void substr(sqlite3_context* c, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL ||
        (argc > 2 && sqlite3_value_type(argv[2]) == SQLITE_NULL)) {
        sqlite3_result_null(c);
        return;
    }
    const QString s = textArg(argv[0]);
    // Positions and lengths beyond any text count as the largest (a double may not fit an integer).
    const auto position = [](sqlite3_value* v) {
        return static_cast<qint64>(std::clamp(sqlite3_value_double(v), -1e12, 1e12));
    };
    qint64 start = position(argv[1]);
    if (start == 0) start = 1;
    // The last character is -1: for 'ABCDE' and -2 the start is 5 - 2 + 1 = 4, which gives 'DE'.
    if (start < 0) start = s.size() + start + 1;
    // A start still outside the text, such as -9 for five characters, gives null and is not moved
    // to the edge.
    if (start < 1 || start > s.size()) {
        sqlite3_result_null(c);
        return;
    }
    qint64 length = argc > 2 ? position(argv[2]) : s.size();
    if (length < 1) {
        sqlite3_result_null(c);
        return;
    }
    resultText(c, s.mid(start - 1, length));
}

// Takes the place of SQLite's own UPPER, which by default changes only ASCII letters; QString
// converts accented ones as well. lower does the same for LOWER.
void upper(sqlite3_context* c, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        sqlite3_result_null(c);
    else
        resultText(c, textArg(argv[0]).toUpper());
}

void lower(sqlite3_context* c, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        sqlite3_result_null(c);
    else
        resultText(c, textArg(argv[0]).toLower());
}

// talvo_fold: the search folding of TextFold; numbers fold as Oracle writes them, as on the server.
void fold(sqlite3_context* c, int, sqlite3_value** argv) {
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        sqlite3_result_null(c);
        break;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        resultText(c, plainNumber(sqlite3_value_double(argv[0])));
        break;
    default:
        resultText(c, TextFold::fold(textArg(argv[0])));
    }
}

template <int Mode> // 0 both ends, 1 left, 2 right
void trimFunction(sqlite3_context* c, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(c);
        return;
    }
    QString s = textArg(argv[0]);
    // Only blanks are cut, not tabs or line breaks. When the text is all blanks, from and to meet,
    // and the empty result becomes null.
    qsizetype from = 0, to = s.size();
    if (Mode != 2)
        while (from < to && s[from] == QLatin1Char(' '))
            ++from;
    if (Mode != 1)
        while (to > from && s[to - 1] == QLatin1Char(' '))
            --to;
    resultText(c, s.mid(from, to - from));
}

// ROUND and TRUNC of a number (to some decimal places) or of a date (to the day).
template <bool Truncate> void roundFunction(sqlite3_context* c, int argc, sqlite3_value** argv) {
    guarded(c, [&] {
        const Operand value = operandOf(argv[0]);
        double places = 0;
        // The places are converted before the kind of the value is looked at, so a null second
        // argument gives null for a date as well.
        if (value.kind == Operand::Null || (argc > 1 && !numberArg(argv[1], places))) {
            sqlite3_result_null(c);
        } else if (value.kind == Operand::Number) {
            sqlite3_result_double(c, decimalRound(value.number, places, Truncate));
        } else {
            if (argc > 1) throw EDatabaseError(QStringLiteral("ORA-01898: too many precision specifiers"));
            QDateTime day(value.date.date(), QTime(0, 0));
            // ROUND moves to the next day from noon on: 12:00:00 goes up, 11:59:59 stays. TRUNC
            // just drops the time.
            if (!Truncate && value.date.time().hour() >= 12) day = day.addDays(1);
            resultText(c, dateTimeToText(day));
        }
    });
}

// Oracle's longest text in SQL.
constexpr int maxTextBytes = 4000;

// LPAD/RPAD: null for a null argument or a length below 1; results stop at Oracle's longest text.
template <bool Left> void pad(sqlite3_context* c, int argc, sqlite3_value** argv) {
    guarded(c, [&] {
        double length = 0;
        const bool hasLength = numberArg(argv[1], length);
        if (sqlite3_value_type(argv[0]) == SQLITE_NULL || !hasLength ||
            (argc > 2 && sqlite3_value_type(argv[2]) == SQLITE_NULL) || length < 1) {
            sqlite3_result_null(c);
            return;
        }
        // The length is capped before the cast, so a huge one cannot overflow the integer; a
        // fraction is dropped, 5.9 counting as 5.
        const qsizetype width = static_cast<qsizetype>(std::min(length, double(maxTextBytes)));
        const QString s = textArg(argv[0]);
        const QString filler = argc > 2 ? textArg(argv[2]) : QStringLiteral(" ");
        QString out;
        // A text already long enough is cut on the right by both functions: LPAD('ABCDE', 3) is
        // 'ABC'.
        if (width <= s.size()) {
            out = s.left(width);
        } else {
            QString fill;
            while (fill.size() < width - s.size())
                fill += filler;
            fill.truncate(width - s.size());
            out = Left ? fill + s : s + fill;
        }
        // The width counts characters but the limit counts bytes: 4000 letters of two UTF-8 bytes
        // each are cut down to 2000.
        while (out.toUtf8().size() > maxTextBytes)
            out.chop(1);
        resultText(c, out);
    });
}

// talvo_check_size(column, length, NULL, value) for a text column, talvo_check_size(column, precision,
// scale, value) for a number column: the value as Oracle would store it, or Oracle's error.
void checkSize(sqlite3_context* c, int, sqlite3_value** argv) {
    guarded(c, [&] {
        const QString column = textArg(argv[0]);
        const double limit = sqlite3_value_double(argv[1]);
        // Null is the answer for a value that fits. Set first, it stands unless an exception makes
        // guarded put an error in its place.
        sqlite3_result_null(c);
        if (sqlite3_value_type(argv[3]) == SQLITE_NULL) return;
        // A null scale marks a text column. A number stored there is measured by the text Oracle
        // would make of it, so 0.5 has length 2.
        if (sqlite3_value_type(argv[2]) == SQLITE_NULL) {
            const int type = sqlite3_value_type(argv[3]);
            const qsizetype length = type == SQLITE_INTEGER || type == SQLITE_FLOAT
                                         ? plainNumber(sqlite3_value_double(argv[3])).size()
                                         : textArg(argv[3]).size();
            if (length > limit)
                throw EDatabaseError(
                    QStringLiteral("ORA-12899: value too large for column %1 (actual: %2, maximum: %3)")
                        .arg(column)
                        .arg(length)
                        .arg(limit));
            return;
        }
        double value = 0;
        if (!numberArg(argv[3], value)) return;
        const int scale = sqlite3_value_int(argv[2]);
        // Rounding comes before the comparison because it can add a digit. With precision 5 and
        // scale 2 the bound is 10^3: 999.994 rounds to 999.99 and fits, 999.995 rounds to 1000 and
        // is refused.
        if (std::fabs(decimalRound(value, scale, false)) >= std::pow(10.0, limit - scale))
            throw EDatabaseError(
                QStringLiteral("ORA-01438: value larger than specified precision allowed for this "
                               "column (%1)")
                    .arg(column));
    });
}

// talvo_check_number(column, value) for a NUMBER column: the column's affinity has already made a
// number of every text that reads as one, so a text left is none (ORA-01722).
void checkNumber(sqlite3_context* c, int, sqlite3_value** argv) {
    guarded(c, [&] {
        sqlite3_result_null(c);
        if (sqlite3_value_type(argv[1]) == SQLITE_TEXT || sqlite3_value_type(argv[1]) == SQLITE_BLOB)
            invalidNumber();
    });
}

// talvo_check_date(column, value) for a DATE column: null, or a text of the layer's date form.
void checkDate(sqlite3_context* c, int, sqlite3_value** argv) {
    guarded(c, [&] {
        sqlite3_result_null(c);
        // The type is read before sqlite3_value_text, since SQLite leaves it undefined after a
        // conversion.
        const int type = sqlite3_value_type(argv[1]);
        if (type == SQLITE_NULL) return;
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
        const int size = sqlite3_value_bytes(argv[1]);
        // Stricter than looksLikeDateTime alone: a date of 10 characters without its time is
        // refused, so that accepted texts share one length and compare in date order.
        if (type != SQLITE_TEXT || size != 19 || !looksLikeDateTime(text, size))
            throw EDatabaseError(QStringLiteral("ORA-01861: literal does not match format string"));
    });
}

// Bound to the counts below minArgs of functions that take any number, so DECODE with two
// arguments fails with Oracle's message.
void tooFewArguments(sqlite3_context* c, int, sqlite3_value**) {
    sqlite3_result_error(c, "ORA-00909: invalid number of arguments", -1);
}

using Function = void (*)(sqlite3_context*, int, sqlite3_value**);

} // namespace

// Needs an open handle in d.db, and must run before statements that use these functions are
// prepared. A name that SQLite also has, such as SUBSTR or ROUND, is taken over for the argument
// counts given here.
void registerSqlFunctions(ConnectionPrivate& d) {
    // Each function with the argument counts it takes (maxArgs -1: any number from minArgs on).
    struct Entry {
        const char* name;
        int minArgs;
        int maxArgs;
        Function function;
        // SQLite may evaluate a deterministic function once for constant arguments. talvo_call,
        // talvo_nextval and talvo_sysdate must stay false, because two calls with the same
        // arguments can give different results.
        bool deterministic;
    };
    static const Entry entries[] = {
        {"talvo_call", 1, -1, callRoutine, false},
        {"talvo_nextval", 1, 1, nextval, false},
        {"talvo_sysdate", 0, 0, sysdateFunction, false},
        {"talvo_concat", 0, -1, concat, true},
        {"talvo_add", 2, 2, arithmetic<true>, true},
        {"talvo_sub", 2, 2, arithmetic<false>, true},
        {"talvo_divisor", 1, 1, divisor, true},
        {"NVL", 2, 2, nvl, true},
        {"DECODE", 3, -1, decode, true},
        {"TO_DATE", 1, 2, toDate, true},
        {"TO_CHAR", 1, 2, toChar, true},
        {"TO_NUMBER", 1, 1, toNumber, true},
        {"SUBSTR", 2, 3, substr, true},
        {"UPPER", 1, 1, upper, true},
        {"LOWER", 1, 1, lower, true},
        {"talvo_fold", 1, 1, fold, true},
        {"TRIM", 1, 1, trimFunction<0>, true},
        {"LTRIM", 1, 1, trimFunction<1>, true},
        {"RTRIM", 1, 1, trimFunction<2>, true},
        {"ROUND", 1, 2, roundFunction<false>, true},
        {"TRUNC", 1, 2, roundFunction<true>, true},
        {"MOD", 2, 2, mod, true},
        {"REPLACE", 2, 3, replace, true},
        {"LPAD", 2, 3, pad<true>, true},
        {"RPAD", 2, 3, pad<false>, true},
        {"talvo_check_size", 4, 4, checkSize, true},
        {"talvo_check_number", 2, 2, checkNumber, true},
        {"talvo_check_date", 2, 2, checkDate, true},
    };
    const auto add = [&](const char* name, int args, Function function, bool deterministic) {
        const int flags = SQLITE_UTF8 | (deterministic ? SQLITE_DETERMINISTIC : 0);
        // The last argument is null because SQLite only borrows d and must not free it.
        if (sqlite3_create_function_v2(d.db, name, args, flags, &d, function, nullptr, nullptr, nullptr) !=
            SQLITE_OK)
            throw EDatabaseError(
                QStringLiteral("Cannot register the SQL function %1").arg(QLatin1String(name)));
    };
    for (const Entry& e : entries) {
        if (e.maxArgs >= 0) {
            // The engine itself refuses other counts.
            for (int n = e.minArgs; n <= e.maxArgs; ++n)
                add(e.name, n, e.function, e.deterministic);
            continue;
        }
        // A count of its own beats "any number": calls with too few arguments get the error.
        add(e.name, -1, e.function, e.deterministic);
        for (int n = 0; n < e.minArgs; ++n)
            add(e.name, n, tooFewArguments, true);
    }
}

} // namespace talvo::db
