#include "market/FusioneStorico.h"

#include "market/ScaricoStorico.h"
#include "market/StoricoLocale.h"
#include "platform/DataOra.h"

#include <QRegularExpression>
#include <algorithm>
#include <optional>

namespace fusione {

SerieStorico &Serie(StatoMercato &m, int k)
{
    switch (k) {
    case 1:
        return m.Storico_5M;
    case 2:
        return m.Storico_15M;
    case 3:
        return m.Storico_1H;
    default:
        return m.Storico_1D;
    }
}

int TimeframeGrado(int d)
{
    if (d <= 3)
        return 4;
    if (d <= 5)
        return 3;
    if (d <= 9)
        return 2;
    return 1;
}

std::optional<double> NumeroServer(const QString &testo)
{
    QString t = testo.trimmed();
    t.remove(QLatin1Char('.'));
    return scarico::NumeroRiga(t);
}

std::optional<QDateTime> DataOraServer(const QString &testo)
{
    const QString t = testo.trimmed();
    const qsizetype spazio = t.indexOf(QLatin1Char(' '));
    if (spazio < 0)
        return std::nullopt;
    const auto data = dataora::LeggiData(t.left(spazio), QStringLiteral("DD/MM/YY"));
    const QString ora = t.mid(spazio + 1).trimmed();
    const auto minuti = dataora::LeggiOra(ora);
    if (!data || !minuti)
        return std::nullopt;
    static const QRegularExpression sep(QStringLiteral("[:.]"));
    static const QRegularExpression ampm(QStringLiteral("\\s*[AaPp][Mm]$"));
    const QStringList parti = ora.split(sep);
    int secondi = 0;
    if (parti.size() == 3) {
        QString s = parti[2];
        s.remove(ampm);
        secondi = s.toInt();
    }
    const QDateTime dataOra(*data, QTime(*minuti / 60, *minuti % 60, secondi), Qt::UTC);
    if (!dataOra.isValid())
        return std::nullopt;
    return dataOra;
}

int AnnoServer(const QString &testo)
{
    const QStringView t = QStringView(testo).trimmed();
    const QStringView data = t.left(t.indexOf(QLatin1Char(' ')));
    const qsizetype barra = data.lastIndexOf(QLatin1Char('/'));
    if (barra < 0 || data.size() - barra - 1 != 4)
        return 0;
    return data.sliced(barra + 1).toInt();  // 0 when not a number
}

namespace {

// Pushes the series down by `passi` rows; the oldest rows fall out.
void Sposta(SerieStorico &h, int passi)
{
    auto &b = h.barre();
    if (passi <= 0 || b.empty())
        return;
    if (size_t(passi) >= b.size()) {
        std::fill(b.begin(), b.end(), BarraStorico{});
        return;
    }
    std::move_backward(b.begin(), b.end() - passi, b.end());
}

// Sort key of a bar: date then minutes; daily bars by date alone.
qint64 Chiave(const QDate &data, int minuti, bool giornaliero)
{
    return data.toJulianDay() * 1440 + (giornaliero ? 0 : minuti);
}

struct BarraServer {
    BarraStorico barra;
    bool valida = false;
};

// The date of an intraday bar whose field has none. One no later in the day than its quote
// ended on the quote's day. One later in the day than its quote ended before the quote's day
// began (the 23:45 bar merged at 00:02, Friday's last bars with Monday's first quote, the eve's
// after a holiday, or repeated after today's first bars by a server restarted or lagging): it
// belongs to the newest day the series holds bars of before the quote's, never a day the market
// was shut nor the quote's own, where it would lie after the quote and hide the day's later
// bars; without any, the day before the quote's.
QDate DataDaQuotazione(const QDateTime &quotazione, int minuti, const SerieStorico &h)
{
    const QDate giorno = quotazione.date();
    const int minutiQuotazione = quotazione.time().hour() * 60 + quotazione.time().minute();
    if (minuti <= minutiQuotazione)
        return giorno;
    const auto &b = h.barre();
    const auto prima =
        std::find_if(b.begin(), b.end(), [&](const BarraStorico &x) { return x.data.isValid() && x.data < giorno; });
    return prima != b.end() ? prima->data : giorno.addDays(-1);
}

BarraServer LeggiBarraServer(const std::array<QString, 5> &campi, bool giornaliero, int annoOggi)
{
    BarraServer s;
    // The server writes dates day/month/year whatever the client's convention.
    const auto data = dataora::LeggiData(campi[1], QStringLiteral("DD/MM/YY"), annoOggi);
    const auto ora = dataora::LeggiOra(campi[2]);
    const auto chiusura = NumeroServer(campi[3]);
    const auto volume = NumeroServer(campi[4]);
    if (!data || !chiusura || !volume)
        return s;
    if (!ora && !giornaliero)
        return s;
    s.barra.data = *data;
    s.barra.minuti = ora.value_or(0);
    s.barra.chiusura = *chiusura;
    s.barra.volume = *volume;
    s.valida = storico::Barra_Registrabile(s.barra, annoOggi);
    return s;
}

}  // namespace

EsitoUltimeBarre Aggiorna_Ultime_Barre_Storico(StatoMercato &m, int annoOggi)
{
    EsitoUltimeBarre esito;
    if (!m.Aggiorna_Storico)
        return esito;
    m.Aggiorna_Storico = false;
    esito.Eseguita = true;
    for (int k = 1; k <= 4; ++k) {
        const bool giornaliero = k == 4;
        const BarraServer s1 = LeggiBarraServer(m.Tab_Server[k][1], giornaliero, annoOggi);
        const BarraServer s2 = LeggiBarraServer(m.Tab_Server[k][2], giornaliero, annoOggi);
        SerieStorico &h = Serie(m, k);
        if (!s1.valida || !s2.valida || h.capacita() < 2)
            continue;
        const qint64 c1 = Chiave(s1.barra.data, s1.barra.minuti, giornaliero);
        const qint64 c2 = Chiave(s2.barra.data, s2.barra.minuti, giornaliero);
        if (c2 >= c1)
            continue;  // the two server bars out of order: trust neither
        const BarraStorico &primo = h.barra(1);
        const qint64 ch = primo.data.isValid() ? Chiave(primo.data, primo.minuti, giornaliero) : -1;
        Azione a;
        if (ch == c1)
            a = Azione::Aggiorna;
        else if (ch == c2)
            a = Azione::Sposta1;
        else if (ch > c1)
            a = Azione::Nessuna;  // the stored history is already newer
        else if (ch > c2)
            a = Azione::Inserisci1;  // stored bar between the two server bars: keep it
        else
            a = Azione::Sposta2;
        switch (a) {
        case Azione::Aggiorna:
            h.barra(1) = s1.barra;
            break;
        case Azione::Sposta1:
            Sposta(h, 1);
            h.barra(1) = s1.barra;
            h.barra(2) = s2.barra;
            break;
        case Azione::Inserisci1:
            Sposta(h, 1);
            h.barra(1) = s1.barra;
            break;
        case Azione::Sposta2:
            Sposta(h, 2);
            h.barra(1) = s1.barra;
            h.barra(2) = s2.barra;
            break;
        case Azione::Nessuna:
            break;
        }
        esito.Azioni[size_t(k)] = a;
    }
    return esito;
}

namespace {

// The timeframes (index 1..4) whose bar is due at the quote's 5-minute slot: the 5-minute
// always, the 15-minute and the hourly at their own slots, the daily at the session's end.
std::array<bool, 5> Timeframe_Dovuti(const QDateTime &quotazione, const QTime &fineSessione)
{
    const int ora = quotazione.time().hour();
    const int m5 = quotazione.time().minute() / 5 * 5;
    const bool fineGiorno = fineSessione.isValid() && fineSessione.hour() == ora && fineSessione.minute() == m5;
    return {false, true, m5 % 15 == 0, m5 == 0, fineGiorno};
}

// The bar an update brings to timeframe k, dated and timed as it will be stored: an intraday
// bar by its own field, or by its quote when the field has no date; the daily bar by its
// quote. Nothing when its field does not read or the history file could not hold it.
std::optional<BarraStorico> Barra_Aggiornamento(const StatoMercato::BarraRT &b, bool giornaliero,
                                                const QDateTime &quotazione, const SerieStorico &h, int annoOggi)
{
    // "dd/mm/yyyy hh:mm": the date before the blank, the time after it.
    const QString testo = b.Data_Ora.trimmed();
    const qsizetype spazio = testo.indexOf(QLatin1Char(' '));
    const auto minuti = dataora::LeggiOra(spazio >= 0 ? testo.mid(spazio + 1) : testo);
    if (!minuti && !giornaliero)
        return std::nullopt;
    QDate data = quotazione.date();
    if (!giornaliero && spazio < 0) {
        data = DataDaQuotazione(quotazione, *minuti, h);
    } else if (!giornaliero) {
        const auto propria = dataora::LeggiData(testo.left(spazio), QStringLiteral("DD/MM/YY"), annoOggi);
        if (!propria)
            return std::nullopt;
        data = *propria;
    }
    const BarraStorico nuova{data, minuti.value_or(0), b.Chiusura, b.Volume};
    // Refused here, or every later save of the series would fail on it.
    if (!storico::Barra_Registrabile(nuova, annoOggi))
        return std::nullopt;
    return nuova;
}

enum class Posto { Nessuno, Stessa, Nuova };

// The bar in front of the series: it rewrites the newest bar when it is the same one, is
// pushed in before it when later, and changes nothing when older.
Posto Colloca_Barra(SerieStorico &h, const BarraStorico &nuova, bool giornaliero)
{
    const BarraStorico &primo = h.barra(1);
    const qint64 cn = Chiave(nuova.data, nuova.minuti, giornaliero);
    const qint64 ch = primo.data.isValid() ? Chiave(primo.data, primo.minuti, giornaliero) : -1;
    if (cn < ch)
        return Posto::Nessuno;
    const Posto posto = cn > ch ? Posto::Nuova : Posto::Stessa;
    if (posto == Posto::Nuova)
        Sposta(h, 1);
    h.barra(1) = nuova;
    return posto;
}

}  // namespace

EsitoFusioneRT Fondi_Barre_RT(StatoMercato &m, const QDateTime &quotazione, const QTime &fineSessione,
                              int annoOggi)
{
    EsitoFusioneRT esito;
    if (!quotazione.isValid())
        return esito;
    esito.Eseguita = true;
    const std::array<bool, 5> dovuti = Timeframe_Dovuti(quotazione, fineSessione);
    for (int k = 1; k <= 4; ++k) {
        SerieStorico &h = Serie(m, k);
        if (!dovuti[size_t(k)] || h.capacita() < 1)
            continue;
        const bool giornaliero = k == 4;
        const auto nuova = Barra_Aggiornamento(m.Agg_Barra[size_t(k)], giornaliero, quotazione, h, annoOggi);
        const Posto posto = nuova ? Colloca_Barra(h, *nuova, giornaliero) : Posto::Nessuno;
        esito.Nuova[size_t(k)] = posto == Posto::Nuova;
        esito.Aggiornata[size_t(k)] = posto != Posto::Nessuno;
    }
    return esito;
}

}  // namespace fusione
