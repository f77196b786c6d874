#include "db/TextFold.h"

namespace talvo::db {

namespace {

// Each accented letter and, at the same position, its plain letter. The server's function translates
// with the same two strings.
const QString kAccented = QStringLiteral("ÀÁÂÃÄÅàáâãäåÈÉÊËèéêëÌÍÎÏìíîïÒÓÔÕÖòóôõöÙÚÛÜùúûüÇçÑñÝýÿ");
const QString kPlain = QStringLiteral("AAAAAAaaaaaaEEEEeeeeIIIIiiiiOOOOOoooooUUUUuuuuCcNnYyy");

} // namespace

const QString TextFold::FunctionName = QStringLiteral("talvo_fold");

QString TextFold::fold(const QString& text) {
    QString out = text;
    for (QChar& ch : out) {
        if (ch.unicode() < 0xC0) continue;
        const qsizetype at = kAccented.indexOf(ch);
        if (at >= 0) ch = kPlain[at];
    }
    return out.toUpper();
}

QString TextFold::call(const QString& expression) {
    return FunctionName + QLatin1Char('(') + expression + QLatin1Char(')');
}

// Accents translated away, then capitals; numbers fold as Oracle writes them, other values as their text.
QString TextFold::serverDefinition() {
    return QStringLiteral(R"SQL(
CREATE OR REPLACE FUNCTION public.talvo_fold(text) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $$
  SELECT upper(translate($1, '%1', '%2'))
$$;
CREATE OR REPLACE FUNCTION public.talvo_fold(numeric) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $$
  SELECT public.talvo_number_text($1)
$$;
CREATE OR REPLACE FUNCTION public.talvo_fold(anyelement) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $$
  SELECT public.talvo_fold($1::text)
$$;
)SQL")
        .arg(kAccented, kPlain);
}

} // namespace talvo::db
