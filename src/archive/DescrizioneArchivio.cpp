/*
 * Turns archive rows into the phrases a trader reads in repair notices. Aggiungi sends each row of
 * Sistema1.dat to aggiungiOggetto and each row of the other files to aggiungiImpostazione. It
 * files the row in m_gruppi by kind, market and degree, and a row neither accepts goes into the
 * unknown-tables group. testo walks the groups in Genere order: vociPerMercato merges markets that
 * lost the same degrees, and quali words the markets and degrees.
 */
#include "archive/DescrizioneArchivio.h"

#include "archive/TabSottostanti.h"
#include "platform/NomiGradi.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <memory>
#include <vector>

namespace archivio {

namespace {

// Built on first use and kept for the program's life; only the market names it fills are read
// here.
const StatoArchivio &sottostanti()
{
    static const std::unique_ptr<StatoArchivio> stato = [] {
        auto s = std::make_unique<StatoArchivio>();
        Inizializza_Tab_Sottostanti(*s);
        return s;
    }();
    return *stato;
}

// "del Dax", "dell'Eurostoxx".
QString delMercato(int u)
{
    // Callers pass only markets already accepted by sottostante, so the index stays within the
    // table.
    const QString nome = sottostanti().Tab_Sottostanti[size_t(u)].Nome;
    // A name starting with a vowel takes the elided article: "dell'Eurostoxx".
    static const QRegularExpression vocale(QStringLiteral("^[AEIOUaeiou]"));
    return (vocale.match(nome).hasMatch() ? QStringLiteral("dell'") : QStringLiteral("del ")) + nome;
}

// "a", "a e b", "a, b e c".
QString elenco(const QStringList &voci)
{
    // No items give an empty text, and one item gives itself.
    if (voci.size() < 2)
        return voci.join(QString());
    // {"a","b","c"} becomes "a, b" + " e " + "c".
    return voci.mid(0, voci.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" e ") + voci.last();
}

}  // namespace

namespace {

// Markets are numbered from 1 to Num_Sottostanti; 0 stands for "no market" in m_gruppi.
bool sottostante(int u) { return u >= 1 && u <= costanti::Num_Sottostanti; }

// A choice of the start-up row, by its column; empty for a column that holds none.
QString sceltaAvvio(const QString &colonna)
{
    // C5 and C7 share one phrase, and Aggiungi keeps it only once.
    static const std::map<QString, QString> scelte = {
        {QStringLiteral("C1"), QStringLiteral("il mercato scelto")},
        {QStringLiteral("C5"), QStringLiteral("la scelta \"Ricordami\"")},
        {QStringLiteral("C7"), QStringLiteral("la scelta \"Ricordami\"")},
        {QStringLiteral("C8"), QStringLiteral("lo schema dei colori")},
        {QStringLiteral("C9"), QStringLiteral("i grafici in tempo reale")},
    };
    const auto s = scelte.find(colonna);
    return s == scelte.end() ? QString() : s->second;
}
// Degrees run from 0 to Max_Grado inclusive.
bool grado(int d) { return d >= 0 && d <= costanti::Max_Grado; }

}  // namespace

void DatiArchivio::Aggiungi(const QString &tabella, int id, const QString &colonna)
{
    const bool noto =
        m_file == FileArchivio::Sistema1 ? aggiungiOggetto(tabella, id) : aggiungiImpostazione(tabella, id, colonna);
    if (!noto) {
        // operator[] creates the Altro group even with no markets, so testo still visits it.
        m_gruppi[Genere::Altro];
        m_altre.insert(tabella);
    }
}

// A row of Sistema2.dat or Sistema3.dat under its kind, market and degree; false for a
// table or row the program does not know.
bool DatiArchivio::aggiungiImpostazione(const QString &tabella, int id, const QString &colonna)
{
    static const QRegularExpression perGrado(QStringLiteral("^TAB(\\d+)$"));
    const bool sistema3 = m_file == FileArchivio::Sistema3;
    if (sistema3 && tabella == QLatin1String("TABAVV")) {
        // The start-up row is kept under market 0 with -1 for "no degree"; its wording comes from
        // m_avvio.
        m_gruppi[Genere::Avvio][0].insert(-1);
        if (const QString scelta = sceltaAvvio(colonna); !scelta.isEmpty() && !m_avvio.contains(scelta))
            m_avvio << scelta;
        return true;
    }
    if (sistema3 && tabella == QLatin1String("TABGRAF")) {
        if (sottostante(id))
            m_gruppi[Genere::Grafici][id].insert(-1);
        return sottostante(id);
    }
    const auto m = perGrado.match(tabella);
    // A name that is not TAB<n> gives -1, which grado rejects.
    const int d = m.hasMatch() ? m.captured(1).toInt() : -1;
    if (!grado(d) || !sottostante(id))
        return false;
    // The same TAB<n> names mean cycle settings in Sistema3.dat and indicators in Sistema2.dat.
    m_gruppi[sistema3 ? Genere::Cicli : Genere::Indicatori][id].insert(d);
    return true;
}

// A row of the lines, texts or distances of Sistema1.dat.
bool DatiArchivio::aggiungiOggetto(const QString &tabella, int id)
{
    static const QRegularExpression oggetti(QStringLiteral("^Dati_(Linee|Testo|Dista)_S(\\d+)$"));
    const auto m = oggetti.match(tabella);
    // Row ID = degree x 15 + slot, slots from 1.
    const int d = (id - 1) / costanti::Max_Linee;
    // id < 1 is refused on its own because integer division truncates: id 0 would give degree 0.
    if (!m.hasMatch() || !sottostante(m.captured(2).toInt()) || id < 1 || !grado(d))
        return false;
    const QString tipo = m.captured(1);
    const Genere g = tipo == QLatin1String("Linee")   ? Genere::Linee
                     : tipo == QLatin1String("Testo") ? Genere::Testi
                                                      : Genere::Distanze;
    m_gruppi[g][m.captured(2).toInt()].insert(d);
    return true;
}

QString DatiArchivio::Testo(int massimo) const { return testo(massimo, true); }

QString DatiArchivio::Testo_Noto(int massimo) const { return testo(massimo, false); }

QString DatiArchivio::testo(int massimo, bool altre) const
{
    QStringList voci;
    // std::map visits kinds in enum order, so start-up settings come first and unknown tables
    // last.
    for (const auto &[genere, mercati] : m_gruppi) {
        if (genere == Genere::Altro && !altre)
            continue;
        if (genere == Genere::Avvio) {
            // When no column named a choice, a generic phrase stands for the whole row.
            voci << (m_avvio.isEmpty() ? QStringList{QStringLiteral("le impostazioni di avvio")} : m_avvio);
        } else if (genere == Genere::Altro) {
            for (const QString &t : m_altre)
                voci << QStringLiteral("i dati di %1").arg(t);
        } else {
            voci << vociPerMercato(genere, mercati);
        }
    }
    // With massimo 6 and 8 items, six are joined and "; e altro ancora" follows.
    if (voci.size() > massimo)
        return voci.mid(0, massimo).join(QStringLiteral("; ")) + QStringLiteral("; e altro ancora");
    return voci.join(QStringLiteral("; "));
}

// One text for the markets that lost the same degrees of one kind: "le linee del Dax e
// del Bund, grado Kalvo +4".
QStringList DatiArchivio::vociPerMercato(Genere genere, const std::map<int, std::set<int>> &mercati)
{
    // Indexed by int(genere); the empty first entry is Avvio's, which testo words itself.
    static const char *const nomi[] = {"", "i cicli", "le impostazioni dei grafici", "gli indicatori",
                                       "le linee", "i testi", "le distanze"};
    // Markets with an identical set of degrees share one phrase.
    std::map<std::set<int>, std::vector<int>> perGradi;
    for (const auto &[u, gradi] : mercati)
        perGradi[gradi].push_back(u);
    std::vector<std::pair<std::vector<int>, std::set<int>>> gruppi;
    for (const auto &[gradi, us] : perGradi)
        gruppi.emplace_back(us, gradi);
    // Pairs sort by market list first, so phrases follow market numbers.
    std::sort(gruppi.begin(), gruppi.end());
    QStringList voci;
    for (const auto &[us, gradi] : gruppi)
        voci << QLatin1String(nomi[int(genere)]) + QLatin1Char(' ') + quali(us, gradi);
    return voci;
}

// "di ogni mercato", "del Dax, grado Kalvo +4", "del Dax e del Bund, gradi Kalvo +1 e Kalvo 0".
QString DatiArchivio::quali(const std::vector<int> &mercati, const std::set<int> &gradi)
{
    QString voce;
    // Every market lost the same degrees, so one phrase covers them all.
    if (int(mercati.size()) == costanti::Num_Sottostanti) {
        voce = QStringLiteral("di ogni mercato");
    } else {
        QStringList m;
        for (int u : mercati)
            m << delMercato(u);
        voce = elenco(m);
    }
    // A -1 marks rows without degrees, and a set holding every degree needs no degree named.
    if (gradi.count(-1) || int(gradi.size()) == costanti::Num_Gradi)
        return voce;
    QStringList g;
    for (int d : gradi)
        g << nomi_gradi::Nome(d);
    return voce + (gradi.size() == 1 ? QStringLiteral(", grado ") : QStringLiteral(", gradi ")) + elenco(g);
}

}  // namespace archivio
