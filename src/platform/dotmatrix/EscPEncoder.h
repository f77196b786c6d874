#pragma once

#include "dotmatrix/PageGrid.h"

#include <QByteArray>

#include <vector>

namespace talvo::dotmatrix {

// Turns the pages of a job into an ESC/P byte stream for Epson-compatible dot-matrix printers:
// initialise, the character table for code page 850, line spacing, page length, then per page every item at
// its column's physical place (column c starts (c - 1) / default pitch inches from the left margin, in 1/60
// inch steps) with its pitch and styles switched on and off around it, and a form feed after the page.
class EscPEncoder {
public:
    explicit EscPEncoder(TAcentuacao acentuacao = TAcentuacao::Transliterate) : m_acentuacao(acentuacao) {}

    QByteArray encode(const PageGrid& grid) const;
    // Appends one page to `out`; `encode` is the job header plus every page.
    void appendHeader(const PageSetup& setup, QByteArray& out) const;
    void appendPage(const PageSetup& setup, const QList<PrintItem>& items, QByteArray& out) const;
    // Same, with the items taken in `order`.
    void appendPage(const PageSetup& setup, const QList<PrintItem>& items, const std::vector<int>& order,
                    QByteArray& out) const;

    // The bytes that print `text`: control characters become blanks (data never turns into printer
    // commands), other letters as the accent setting says, anything left as '?'.
    QByteArray printableBytes(const QString& text) const;
    void appendPrintable(const QString& text, QByteArray& out) const;

private:
    TAcentuacao m_acentuacao;
};

} // namespace talvo::dotmatrix
