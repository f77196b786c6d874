#include "dotmatrix/EscPEncoder.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace talvo::dotmatrix;

namespace {

QByteArray bytes(std::initializer_list<int> codes) {
    QByteArray out;
    for (int c : codes)
        out.append(static_cast<char>(c));
    return out;
}

constexpr int ESC = 0x1B;

} // namespace

TEST(EscPEncoder, SmallJobBytes) {
    PageSetup s;
    s.lines = 6;
    s.columns = 40;
    s.defaultPitch = 17;
    PageGrid grid(s);
    grid.print(2, 18, "AB");
    grid.print(1, 1, "São", Fonte::Cpi10 | Fonte::Negrito);
    grid.newPage();

    QByteArray expected;
    expected += bytes({ESC, '@', ESC, '2', ESC, 'C', 6, ESC, 'P', 0x0F}); // init, 1/6", 6 lines, 17 cpi
    // Page 1, line 1: column 1 at 0/60", 10 cpi bold, back to 17 cpi.
    expected += bytes({ESC, '$', 0, 0, ESC, 'P', 0x12, ESC, 'E'}) + "Sao" + bytes({ESC, 'F', ESC, 'P', 0x0F});
    // Line 2: column 18 starts 17/17" = 60/60" from the margin.
    expected += bytes({'\r', '\n', ESC, '$', 60, 0, ESC, 'P', 0x0F}) + "AB";
    expected += bytes({'\r', 0x0C});
    expected += bytes({'\r', 0x0C}); // page 2 is empty but still a form
    EXPECT_EQ(EscPEncoder().encode(grid), expected);
}

TEST(EscPEncoder, PitchesStylesAndPositions) {
    PageSetup s;
    s.lines = 48;
    s.columns = 140;
    s.defaultPitch = 17;
    s.linesPerInch = 8;
    PageGrid grid(s);
    grid.print(3, 140, "X", Fonte::Cpi12 | Fonte::Italico | Fonte::Sublinhado);
    grid.print(3, 35, "Y", Fonte::Cpi15 | Fonte::Expandido);
    grid.print(3, 9, "Z", Fonte::Cpi20);
    const QByteArray out = EscPEncoder().encode(grid);
    const QByteArray head = bytes({ESC, '@', ESC, '0', ESC, 'C', 48, ESC, 'P', 0x0F});
    QByteArray page = bytes({'\r', '\n', '\n'});
    page += bytes({ESC, '$', 28, 0, ESC, 'M', 0x0F}) + "Z" + bytes({ESC, 'P', 0x0F}); // 8/17" = 28.2/60"
    page += bytes({ESC, '$', 120, 0, ESC, 'g', 0x12, ESC, 'W', 1}) + "Y" +
            bytes({ESC, 'W', 0, ESC, 'P', 0x0F}); // 34/17" = 2"
    page += bytes({ESC, '$', 0xEB, 0x01, ESC, 'M', 0x12, ESC, '4', ESC, '-', '1'}) + "X" +
            bytes({ESC, '5', ESC, '-', '0', ESC, 'P', 0x0F}); // 139/17" = 490.6/60", sent as 491
    page += bytes({'\r', 0x0C});
    EXPECT_EQ(out, head + page);
}

TEST(EscPEncoder, TextNeverBecomesCommands) {
    EscPEncoder plain(TAcentuacao::Transliterate);
    EXPECT_EQ(plain.printableBytes("São João Ç ñ º"), QByteArray("Sao Joao C n o"));
    EXPECT_EQ(plain.printableBytes(QString("A") + QChar(0x1B) + "@\f\r\nB"), QByteArray("A @   B"));
    EXPECT_EQ(plain.printableBytes(QString::fromUtf8("€ 中")), QByteArray("? ?"));
    EscPEncoder latin(TAcentuacao::Latin1);
    EXPECT_EQ(latin.printableBytes("Ação"), QByteArray("A\xE7\xE3o"));
    EXPECT_EQ(latin.printableBytes(QString(QChar(0x9B))), QByteArray(" ")); // C1 control (CSI)
}

TEST(EscPEncoder, CodePage850PrintsPortugueseAsItStands) {
    PageSetup s;
    s.lines = 6;
    s.columns = 40;
    PageGrid grid(s);
    grid.print(1, 1, "Ação nº 3ª 4 °C m³ É");
    const QByteArray out = EscPEncoder(TAcentuacao::PC850).encode(grid);
    // After the reset: code page 850 assigned to character table 1, table 1 selected, and the upper
    // control range (where ç and É sit) printed as letters.
    const QByteArray head = bytes({ESC, '@', ESC, '(', 't', 3, 0, 1, 3, 0, ESC, 't', 1, ESC, '6'});
    EXPECT_TRUE(out.startsWith(head)) << out.toHex().toStdString();
    EXPECT_TRUE(out.contains(bytes({'A', 0x87, 0xC6, 'o',  ' ', 'n', 0xA7, ' ',  '3', 0xA6,
                                    ' ', '4',  ' ',  0xF8, 'C', ' ', 'm',  0xFC, ' ', 0x90})))
        << out.toHex().toStdString();
    // What the code page lacks falls back to plain letters; controls stay blanks.
    const EscPEncoder pc850(TAcentuacao::PC850);
    EXPECT_EQ(pc850.printableBytes(QString::fromUtf8("ŠA\x1b@")), QByteArray("SA @"));
    // The other settings select no table.
    EXPECT_FALSE(EscPEncoder(TAcentuacao::Transliterate).encode(grid).contains(bytes({ESC, '(', 't'})));
    EXPECT_FALSE(EscPEncoder(TAcentuacao::Latin1).encode(grid).contains(bytes({ESC, '6'})));
}
