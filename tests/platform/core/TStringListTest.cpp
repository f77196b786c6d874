/*
 * Checks TStringList as a list of lines that can also be read as name=value pairs, as one text and
 * as comma text. These forms share the same lines: SetText and SetCommaText replace them, while
 * Values and IndexOfName search them by the part before '='. The comma text tests first write and
 * read back, then read more loosely spaced and quoted texts.
 */
#include "core/TStringList.h"
#include "core/Exception.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using talvo::TStringList;

namespace {

TEST(TStringList, NameValueLines) {
    TStringList list;
    list.SetText(
        QStringLiteral("LANGUAGE=3\r\nDEFAULT COMPANY=12\r\nlanguage=1\r\nplain line\r\nEMPTY=\r\nX=a=b"));
    EXPECT_EQ(list.Count(), 6);
    EXPECT_EQ(list.Values(QStringLiteral("language")), "3"); // first line with the name wins
    EXPECT_EQ(list.IndexOfName(QStringLiteral("Default Company")), 1);
    EXPECT_EQ(list.Values(QStringLiteral("DEFAULT COMPANY")), "12");
    EXPECT_EQ(list.Values(QStringLiteral("X")), "a=b");
    EXPECT_EQ(list.Values(QStringLiteral("missing")), "");
    EXPECT_EQ(list.IndexOfName(QStringLiteral("plain line")), -1);
    EXPECT_EQ(list.Names(3), "");
    EXPECT_EQ(list.IndexOfName(QStringLiteral("EMPTY")), 4);

    // The first match is rewritten, name included, with the spelling given here; the later
    // duplicate stays.
    list.SetValue(QStringLiteral("Language"), QStringLiteral("2"));
    EXPECT_EQ(list[0], "Language=2");
    EXPECT_EQ(list[2], "language=1");
    list.SetValue(QStringLiteral("NEW"), QStringLiteral("v"));
    EXPECT_EQ(list[list.Count() - 1], "NEW=v");
    // An empty value removes the line, although a line such as EMPTY= can still arrive through
    // SetText.
    list.SetValue(QStringLiteral("new"), QString());
    EXPECT_EQ(list.IndexOfName(QStringLiteral("NEW")), -1);

    list.SetCaseSensitive(true);
    // Entry 0 is now Language=2 and no longer matches, so the search goes on to language=1.
    EXPECT_EQ(list.Values(QStringLiteral("language")), "1");
    EXPECT_THROW(list[99], talvo::Exception);
}

TEST(TStringList, TextEndsEveryLineWithCrLf) {
    TStringList list;
    // LF, CRLF and a lone CR all end a line, and the final one adds no empty line after it.
    list.SetText(QStringLiteral("a\nb\r\nc\rd\r\n"));
    EXPECT_EQ(list.Lines(), QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(list.Text(), "a\r\nb\r\nc\r\nd\r\n");
    list.SetText(QStringLiteral("a\r\n\r\nb"));
    EXPECT_EQ(list.Lines(), QStringList({"a", "", "b"}));
    list.SetText(QString());
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Text(), "");
}

TEST(TStringList, CommaTextQuotesOnlyWhatItMust) {
    const struct {
        QStringList lines;
        const char* comma;
    } cases[] = {
        {{"NOME", "CODIGO desc"}, "NOME,\"CODIGO desc\""},
        {{"a,b", "say \"hi\"", "tab\there", "x"}, "\"a,b\",\"say \"\"hi\"\"\",\"tab\there\",x"},
        {{"a", "", "b"}, "a,,b"},
        {{""}, "\"\""},
        {{" lead", "trail "}, "\" lead\",\"trail \""},
        {{}, ""},
    };
    // One empty line is written as a pair of quotes because an empty text already stands for no
    // lines; without them the round trip would lose it.
    for (const auto& c : cases) {
        const TStringList list(c.lines);
        EXPECT_EQ(list.CommaText(), QString::fromUtf8(c.comma));
        TStringList back;
        back.SetCommaText(list.CommaText());
        EXPECT_EQ(back.Lines(), c.lines) << c.comma;
    }
}

TEST(TStringList, CommaTextSplitsAtCommasAndBlanks) {
    const struct {
        const char* comma;
        QStringList lines;
    } cases[] = {
        {"a b", {"a", "b"}},
        {"  a ,  b  ", {"a", "b"}},
        {"\"x y\" , z", {"x y", "z"}},
        {"\"ab\"cd,e", {"ab", "cd", "e"}},
        {"a,", {"a", ""}},
        {"a, ", {"a"}},
        {",a", {"", "a"}},
        {"\"a\"\"b\"", {"a\"b"}},
        {"\"open", {"open"}},
        {"ab\"c", {"ab\"c"}},
        {"", {}},
    };
    // A comma at the very end opens another, empty item, but "a, " with a trailing blank gives one
    // item. Quotes count at the start of an item; a closing quote ends it even without a comma,
    // and a missing one takes the rest of the text.
    for (const auto& c : cases) {
        TStringList list;
        list.SetCommaText(QString::fromUtf8(c.comma));
        EXPECT_EQ(list.Lines(), c.lines) << c.comma;
    }
}

} // namespace
