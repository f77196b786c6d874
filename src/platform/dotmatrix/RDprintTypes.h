#pragma once

#include <QtGlobal>

namespace talvo::dotmatrix {

// Line spacing of the form.
enum class TLinhasPorPolegada { Seis = 6, Oito = 8 };

// Default pitch in characters per inch; the column grid of a job is this pitch.
enum class TFonteTamanho { Cpi5 = 5, Cpi10 = 10, Cpi12 = 12, Cpi15 = 15, Cpi17 = 17, Cpi20 = 20 };

// Printer language of the raw output.
enum class TImpressora { Epson };

enum class TOrientacao { poPortrait, poLandscape };

// How letters outside ASCII reach the printer: as their plain letters ("São" prints "Sao", for printers
// without a Latin character table), as ISO 8859-1 bytes for printers set to that table by hand, or
// through code page 850, which the job selects with the character table commands ("São", "nº", "°C"
// print as themselves).
enum class TAcentuacao { Transliterate, Latin1, PC850 };

// Font argument of the print operations: style and pitch flags.
namespace Fonte {
constexpr quint16 Negrito = 1;
constexpr quint16 Italico = 2;
constexpr quint16 Sublinhado = 4;
constexpr quint16 Expandido = 8;
constexpr quint16 Cpi10 = 16;
constexpr quint16 Cpi12 = 32;
constexpr quint16 Cpi17 = 64;
constexpr quint16 Cpi20 = 128;
constexpr quint16 Cpi15 = 256;
constexpr quint16 Estilos = Negrito | Italico | Sublinhado;
constexpr quint16 Passos = Cpi10 | Cpi12 | Cpi17 | Cpi20 | Cpi15;
} // namespace Fonte

// Colour argument meaning "no colour": the default text colour.
constexpr quint32 SemCor = 0x1FFFFFFF;

} // namespace talvo::dotmatrix
