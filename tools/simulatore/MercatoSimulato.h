#pragma once

// One underlying as the quote-server simulator trades it. It trades only on the days and at
// the hours its generated history does, and ends its bars as that history stamps them: a bar
// is stamped at the end of its span (the 5-minute bar every fifth minute from the open, the
// 15-minute and hourly bars summing the 5-minute bars within them, the daily bar at the close
// summing the day), with the last price traded in it. It picks up where its database ends, the
// bars then in progress summed from the 5-minute bars already stored, and writes each bar as it
// ends, so the database holds what a client merges. A run that ends by Registra_Ripresa leaves
// in the database where it left the market (its last tick, price and day's volume, the bars under
// way), and the next goes on from there while the tables still end with the bars that run wrote.
// Times are the wall clock's as the quotes show them.

#include "market/ScaricoStorico.h"
#include "market/SerieStorico.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <array>
#include <utility>
#include <vector>

class MercatoSimulato {
public:
    struct Sessione {
        int apertura = 0;     // minutes from midnight
        int chiusura = 1440;  // 1440: midnight, which ends the day's last bar
        bool ogniGiorno = false;  // Saturdays and Sundays too
    };
    // One bar update: the newest ended bar of each timeframe (5M, 15M, 1H, 1D), and those among
    // them that ended with it.
    struct Aggiornamento {
        std::array<BarraStorico, 4> barre;
        std::array<bool, 4> nuove{};
    };

    MercatoSimulato() = default;
    // `anno`: the year the database's two-digit years are read around.
    MercatoSimulato(const Sessione &sessione, const QString &formato, const QString &percorso, int anno);

    // From its database; without one it starts at 100 with no bar. Where the last run left
    // it, when the tables still end with the bars that run wrote; otherwise at its newest bar.
    void Carica();

    // A tick at `t` trades: a trading day, after the open and up to the close.
    bool Aperto(const QDateTime &t) const;
    // The close of the session under way at `t` (from its open, the close excluded); invalid outside one.
    QDateTime Chiusura_In_Corso(const QDateTime &t) const;
    // The first open after `t`.
    QDateTime Prossima_Apertura(const QDateTime &t) const;

    // A tick at `t` (open, after Posizione): the price moves by `passo` (-1..1, a small share of
    // it) and `volume` trades; the updates of the bars it ends, oldest first.
    std::vector<Aggiornamento> Tick(const QDateTime &t, double passo, double volume);

    // Writes into the database the bars ended in `aggiornamenti`: the same bar as a table's newest
    // row replaces it, a newer one goes first and the oldest row goes, so every table keeps its size.
    void Registra(const std::vector<Aggiornamento> &aggiornamenti) const;
    // Writes into the database where this run leaves the market, for the next to go on from
    // there (table RIPRESA, which no download reads); nothing when it has not traded.
    void Registra_Ripresa() const;

    // The newest `quante` rows of a history table, newest first.
    static std::vector<scarico::Riga> Righe(const QString &percorso, const char *tabella, int quante);

    const QDateTime &Posizione() const { return m_posizione; }  // its last tick, or its newest bar
    double Prezzo() const { return m_prezzo; }
    double Variazione() const;  // in percent, on the close of the trading day before
    double Volume_Giorno() const { return m_volumeGiorno; }
    const QString &Formato() const { return m_formato; }
    int Decimali() const;

private:
    BarraStorico Barra(const scarico::Riga &r) const;
    qint64 Chiave(const QDateTime &t) const;
    bool Giorno_Di_Borsa(const QDate &d) const;
    void Chiudi_Barra(std::vector<Aggiornamento> &fatti);
    // The newest bar of each timeframe, as text: a resume holds only while the tables end with them.
    QString Testo_Ultime() const;
    std::vector<std::pair<QString, QString>> Valori_Ripresa() const;
    // False, changing nothing, when the values do not all read or follow other bars.
    bool Riprendi(const QHash<QString, QString> &valori);

    Sessione m_sessione;
    QString m_formato = QStringLiteral("0.00");
    QString m_percorso;
    int m_anno = 0;
    QDateTime m_posizione;
    double m_prezzo = 100.0;
    double m_riferimento = 100.0;  // the day before's close
    QDate m_giorno;                // the trading day under way, or the last one
    int m_oraGiornaliera = 0;      // the daily bars' time, as the history gives it
    bool m_aperta = false;         // a 5-minute bar has ticks
    qint64 m_fine = 0;             // its end (Julian day x 1440 + minutes)
    double m_volume5 = 0.0, m_volume15 = 0.0, m_volume1H = 0.0, m_volumeGiorno = 0.0;
    std::array<BarraStorico, 4> m_ultime;
    bool m_mosso = false;  // it has traded since it was loaded
};
