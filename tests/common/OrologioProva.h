#pragma once

// The tests' time. Every test program starts at Adesso_Prova (common/avvio/AdessoAllAvvio.cpp),
// and so do the programs it starts; a test that needs another day sets it with AdessoTemporaneo.
// Bar stamps are stepped with SpostaMinuti, never through the machine's zone.

#include "PuntiProvaAmbiente.h"

#include <QDateTime>

namespace prova {

// A plain Wednesday at noon: yesterday a weekday with its bars, and far from midnight in any
// zone and from any summer-time change.
inline QDateTime Adesso_Prova() { return QDateTime(QDate(2026, 12, 16), QTime(12, 0)); }

// While it lives "now" is `adesso`, here and in the programs started meanwhile; then Adesso_Prova.
class AdessoTemporaneo {
public:
    explicit AdessoTemporaneo(const QDateTime &adesso) { PuntiProvaAmbiente::Imposta_Adesso(adesso); }
    ~AdessoTemporaneo() { PuntiProvaAmbiente::Imposta_Adesso(Adesso_Prova()); }
    AdessoTemporaneo(const AdessoTemporaneo &) = delete;
    AdessoTemporaneo &operator=(const AdessoTemporaneo &) = delete;
};

// `t`'s date and time moved by `minuti` on the calendar, as a market's stamps move: in the
// machine's zone a summer-time change would skip or repeat an hour. The result is in UTC so
// that its date and time are those computed whatever the zone; read them, never compare it
// with a local time.
inline QDateTime SpostaMinuti(const QDateTime &t, qint64 minuti)
{
    return QDateTime(t.date(), t.time(), Qt::UTC).addSecs(minuti * 60);
}

// A reading of the wall clock (a server's stamp, a bar's date and time) as UTC: no zone's
// skipped or repeated hour bends it.
inline QDateTime Muro(const QDate &d, const QTime &t) { return QDateTime(d, t, Qt::UTC); }
// "dd/MM/yyyy hh:mm", seconds optional, as the quote server writes it.
inline QDateTime Muro(const QString &testo)
{
    const QString ora = testo.section(QLatin1Char(' '), 1);
    return Muro(QDate::fromString(testo.section(QLatin1Char(' '), 0, 0), QStringLiteral("dd/MM/yyyy")),
                QTime::fromString(ora, ora.size() > 5 ? QStringLiteral("hh:mm:ss") : QStringLiteral("hh:mm")));
}

}  // namespace prova
