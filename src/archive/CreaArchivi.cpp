#include "archive/CreaArchivi.h"

#include "archive/CostruzioneArchivio.h"
#include "archive/ParametriCicli.h"
#include "archive/PercorsiArchivio.h"
#include "archive/VerificaArchivi.h"
#include "platform/Costanti.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <array>

// The start's walk over the three files, and what they hold. Its parts: the tables made
// complete (CostruzioneArchivio), the checks and repairs (VerificaArchivi), the repair's
// notice (AvvisoRiparazione) and what is set aside (CopieAccantonate).

namespace archivio {

namespace {

QStringList colonne(int da, int a)
{
    QStringList c;
    for (int i = da; i <= a; ++i)
        c << QStringLiteral("C%1").arg(i);
    return c;
}

std::vector<int> idDa1(int n)
{
    std::vector<int> r(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        r[size_t(i)] = i + 1;
    return r;
}

std::vector<std::optional<QString>> tutti(int n, const QString &valore)
{
    return std::vector<std::optional<QString>>(size_t(n), valore);
}

const QString zero = QStringLiteral("0");
const QString chiocciola = QStringLiteral("@");

// The defaults of a row of TAB0..TAB12, from the table the loader checks the same columns by.
std::vector<std::optional<QString>> predefinitiCicli()
{
    std::vector<std::optional<QString>> valori;
    for (const ImpostazioneCiclo &i : Impostazioni_Cicli)
        valori.push_back(i.predefinito ? std::optional(QString::number(*i.predefinito)) : std::nullopt);
    return valori;
}

std::optional<QString> rigaGrafici(int /*id*/, int colonna)
{
    // Four distinct degrees in four distinct grid places, all in use: a fresh
    // install opens on four charts instead of four panels stacked on one place.
    if (colonna <= 4)
        return QStringLiteral("1");
    if (colonna <= 8)
        return QString::number(colonna);  // C5..C8 -> degrees 5..8
    return QString::number(colonna - 9);  // C9..C12 -> places 0..3
}

}  // namespace

std::vector<DefinizioneTabella> SchemaArchivio(FileArchivio file)
{
    std::vector<DefinizioneTabella> s;
    switch (file) {
    case FileArchivio::Sistema3: {
        DefinizioneTabella avv{QStringLiteral("TABAVV"), colonne(1, 9), {}, {1}};
        avv.predefiniti = {QStringLiteral("2"), std::nullopt, std::nullopt, std::nullopt,
                           chiocciola, chiocciola, zero, zero, zero};
        s.push_back(avv);
        const auto cicli = predefinitiCicli();
        for (int d = 0; d <= costanti::Max_Grado; ++d)
            s.push_back({QStringLiteral("TAB%1").arg(d), colonne(1, Colonne_Cicli), cicli,
                         idDa1(costanti::Num_Sottostanti)});
        DefinizioneTabella graf{QStringLiteral("TABGRAF"), colonne(1, 12), tutti(12, zero),
                                idDa1(costanti::Num_Sottostanti)};
        graf.valoreRiga = &rigaGrafici;
        s.push_back(graf);
        break;
    }
    case FileArchivio::Sistema2:
        for (int d = 0; d <= costanti::Max_Grado; ++d)
            s.push_back({QStringLiteral("TAB%1").arg(d), colonne(1, 23), tutti(23, zero),
                         idDa1(costanti::Num_Sottostanti)});
        break;
    case FileArchivio::Sistema1: {
        const int righe = costanti::Num_Gradi * costanti::Max_Linee;  // 195
        for (int u = 1; u <= costanti::Num_Sottostanti; ++u) {
            s.push_back({QStringLiteral("Dati_Linee_S%1").arg(u), colonne(0, 7), tutti(8, zero), idDa1(righe)});
            auto testo = tutti(6, zero);
            testo[4] = chiocciola;
            s.push_back({QStringLiteral("Dati_Testo_S%1").arg(u), colonne(0, 5), testo, idDa1(righe)});
            auto dista = tutti(12, zero);
            dista[11] = chiocciola;
            s.push_back({QStringLiteral("Dati_Dista_S%1").arg(u), colonne(0, 11), dista, idDa1(righe)});
        }
        break;
    }
    }
    return s;
}

std::optional<QString> ValorePredefinito(const DefinizioneTabella &tabella, int id, int colonna)
{
    if (colonna < 0 || size_t(colonna) >= tabella.predefiniti.size())
        return std::nullopt;
    if (tabella.valoreRiga) {
        bool ok = false;
        const int numero = tabella.colonne.value(colonna).mid(1).toInt(&ok);
        if (ok)
            return tabella.valoreRiga(id, numero);
    }
    return tabella.predefiniti[size_t(colonna)];
}

namespace {

// One file made usable: what a crash left of a repair finished, the file checked and repaired
// when damaged, then every table, column and row it lacks made.
EsitoArchivi creaArchivio(const PercorsiArchivio &p)
{
    EsitoArchivi esito;
    if (!FinisciRiparazione(p, esito))
        return esito;
    if (QFileInfo::exists(p.percorso) && !Verifica(p, esito))
        return esito;

    Connessione c(p.percorso, p.attesaMs);  // by its path: the start makes what is missing
    if (!c.Aperta()) {
        if (c.Occupata()) {
            InUso(esito, p.nome);
        } else {
            esito.ok = false;
            esito.Errori << QStringLiteral("%1 non può essere aperto: %2").arg(p.nome, c.Errore());
        }
        return esito;
    }
    // A file another program holds is left as it was: what was done to it is rolled back.
    EsitoArchivi passo;
    bool occupato = false;
    if (!Costruisci(p.file, c, passo, nullptr, occupato) && occupato) {
        InUso(esito, p.nome);
        return esito;
    }
    esito.ok = esito.ok && passo.ok;
    esito.Riparazioni << passo.Riparazioni;
    esito.Errori << passo.Errori;
    return esito;
}

// What a try adds to what the earlier ones told: each text once.
void aggiungiNuovi(QStringList &a, const QStringList &testi)
{
    for (const QString &t : testi)
        if (!a.contains(t))
            a << t;
}

// One file made usable, tried again while another program holds it, within the wait.
EsitoArchivi creaAttendendo(const PercorsiArchivio &p, const QElapsedTimer &attesa, int attesaMs,
                            AttesaArchivi *attendi)
{
    EsitoArchivi e;
    Ripeti_Finche_In_Uso(
        [&] {
            const EsitoArchivi prova = creaArchivio(p);
            e.ok = prova.ok;
            e.In_Uso = prova.In_Uso;
            aggiungiNuovi(e.Riparazioni, prova.Riparazioni);
            aggiungiNuovi(e.Errori, prova.Errori);
            aggiungiNuovi(e.Da_Confermare, prova.Da_Confermare);
            return e.In_Uso;
        },
        attesa, attesaMs, attendi);
    return e;
}

}  // namespace

QStringList Ripeti_Finche_In_Uso(const std::function<QStringList()> &prova, const QElapsedTimer &inizio,
                                 int attesaMs, AttesaArchivi *attesa)
{
    for (;;) {
        const QStringList inUso = prova();
        if (inUso.isEmpty() || inizio.hasExpired(attesaMs))
            return inUso;
        if (attesa)
            attesa->Attendi(inUso, 100);
        else
            QThread::msleep(100);
    }
}

EsitoArchivi Crea_Archivio(FileArchivio file) { return creaArchivio(PercorsiArchivio(file)); }

EsitoArchivi Crea_Archivi(int attesaMs, AttesaArchivi *attendi)
{
    // Each file's names worked out once for the whole walk.
    std::array<PercorsiArchivio, 3> archivi = {PercorsiArchivio(FileArchivio::Sistema1),
                                               PercorsiArchivio(FileArchivio::Sistema2),
                                               PercorsiArchivio(FileArchivio::Sistema3)};
    // Waited for between tries, the window answering: each wait inside SQLite would hold it.
    if (attendi)
        for (PercorsiArchivio &p : archivi)
            p.attesaMs = 0;
    const auto presente = [](const PercorsiArchivio &p) {
        return QFileInfo::exists(p.percorso) || QFileInfo::exists(p.riparazione);
    };
    const bool primoAvvio = std::none_of(archivi.begin(), archivi.end(), presente);
    EsitoArchivi totale;
    QElapsedTimer attesa;
    attesa.start();
    for (const PercorsiArchivio &p : archivi) {
        const bool mancava = !presente(p);
        EsitoArchivi e = creaAttendendo(p, attesa, attesaMs, attendi);
        if (mancava && !primoAvvio && e.ok)
            e.Riparazioni.prepend(QStringLiteral("%1 mancava ed è stato ricreato con i valori iniziali.").arg(p.nome));
        totale.ok = totale.ok && e.ok;
        totale.In_Uso << e.In_Uso;
        totale.Riparazioni << e.Riparazioni;
        totale.Errori << e.Errori;
        totale.Da_Confermare << e.Da_Confermare;
        if (const QStringList detto = e.Riparazioni + e.Errori; !detto.isEmpty())
            totale.Paragrafi << detto.join(QLatin1Char('\n'));
    }
    return totale;
}

void Avvisi_Mostrati(const EsitoArchivi &esito)
{
    for (const QString &avviso : esito.Da_Confermare)
        QFile::remove(avviso);
}

}  // namespace archivio
