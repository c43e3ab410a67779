/*
 * Tests for storing and loading the cycle settings of Sistema3. Destinazione maps a change-code
 * letter and an index to a table and column. ciclo::Salva_Parametro writes one setting from the
 * state there, and Carica_Parametri reads every table back into StatoArchivio, replacing
 * out-of-range or missing values with defaults. initTestCase builds one Sistema3.dat and keeps its
 * bytes, and archivioNuovo copies them into each case's own folder, so every case starts from the
 * same archive. istantanea snapshots all stored text, so a case can check which cells a save
 * touched, or that a refused save touched none.
 */
#include "ArchivioProva.h"
#include "CartellaTemporanea.h"

#include "Stato.h"
#include "archive/Archivio.h"
#include "archive/CreaArchivi.h"
#include "archive/ParametriCicli.h"
#include "cycle/SalvaParametro.h"
#include "platform/DataOra.h"

#include <QFile>
#include <QSqlQuery>
#include <QtTest>

using namespace archivio;

namespace {

// The code of a letter as the tables give it; any other character too, which the writer must refuse.
Codice_Modifica Codice(const QString &lettera)
{
    // An empty string gives code '\0', and any other string gives the Latin-1 byte of its first
    // character, so lowercase or unknown letters reach the writer unchanged.
    return static_cast<Codice_Modifica>(lettera.isEmpty() ? '\0' : lettera.at(0).toLatin1());
}

// Reads one stored cell of Sistema3 by table, column and row id.
QString valore(const QString &tabella, const QString &colonna, int id)
{
    return ValoreArchivio(FileArchivio::Sistema3, tabella, colonna, id);
}

// Like scrivi in the other test, but for any table and row, so a case can plant a value before
// loading.
void imposta(const QString &tabella, const QString &colonna, int id, const QString &testo)
{
    Connessione c(FileArchivio::Sistema3);
    QVERIFY(c.Aggiorna(tabella, colonna, id, testo));
}

// Every stored text of Sistema3, to show that a refused save changed nothing.
QStringList istantanea()
{
    // The snapshot covers TABAVV, TABGRAF and TAB0 through TAB12.
    Connessione c(FileArchivio::Sistema3);
    QStringList tutto;
    QStringList tabelle{QStringLiteral("TABAVV"), QStringLiteral("TABGRAF")};
    for (int d = 0; d <= 12; ++d)
        tabelle << QStringLiteral("TAB%1").arg(d);
    for (const QString &t : tabelle)
        for (const auto &[id, riga] : c.LeggiTabella(t))
            for (const auto &[col, v] : riga)
                tutto << t + QLatin1Char('.') + QString::number(id) + QLatin1Char('.') + col + QLatin1Char('=') + v;
    return tutto;
}

// Distinct values in every setting so that a wrong column shows.
void riempi(Stato &s)
{
    // Underlying 2 makes most saves land in row 2, and S writes this 2 into TABAVV.
    s.archivio.Sottostante_Corrente = 2;
    auto &c = s.cicli;
    for (size_t d = 0; d < 13; ++d) {
        c.Sottocicli[d] = 3;
        c.Durata[d] = 62.5;
        c.Tendenza[d] = -3;
        c.Tempi[d] = 7;
        c.Compressione[d] = 4;
        c.Zoom[d] = 6.5;
        // The writer is expected to store this as "1.2", not with the tail of the binary double.
        c.Prop_Battleplan[d] = 1.2000000000000002;
        c.Posizione_Asse_Y[d] = 77;
        c.Modo_Mouse_Grado[d] = 0;
        c.Griglia_1[d] = 0;
        c.Griglia_2[d] = 1;
        c.Modo_Linea_Storico[d] = 2;
        c.Mostra_Coordinate[d] = 1;
        c.Data_Inizio_Ciclo[d] = QDate(2009, 3, 25);
        // 15 × 60 + 30 = 930 minutes, stored as "15:30", or as "3:30 PM" under the US time
        // pattern.
        c.Ora_Inizio_Ciclo[d] = 15 * 60 + 30;
    }
    // O, E and G write the first, second and third field of a slot. Slot 3 gives "1" in C4 and
    // "12" in C8, and G writes the third field of all four slots (3, 2, 1, 0) into C9..C12.
    c.Conf_Grafici = {SlotGrafico{1, 4, 3}, SlotGrafico{0, 9, 2}, SlotGrafico{1, 11, 1}, SlotGrafico{1, 12, 0}};
}

}  // namespace

// The m_sistema3 member holds the bytes of the archive built once in initTestCase, which each case
// copies afresh.
class ParametriCicliTest : public QObject {
    Q_OBJECT

    QByteArray m_sistema3;

    // A complete Sistema3.dat in the current program folder, copied from one made once.
    bool archivioNuovo(const CartellaTemporanea &cartella)
    {
        // True only if the file opened and every byte was written.
        QFile f(cartella.sistema() + QStringLiteral("/Sistema3.dat"));
        return f.open(QIODevice::WriteOnly) && f.write(m_sistema3) == m_sistema3.size();
    }

private slots:
    // Runs once before all cases. The file is read back while its temporary folder still exists,
    // and only the bytes are kept.
    void initTestCase()
    {
        // Two-digit years read in the window of this year.
        dataora::Imposta_Orologio(QDateTime(QDate(2026, 3, 1), QTime(12, 0)));
        CartellaTemporanea cartella;
        QVERIFY(Crea_Archivio(FileArchivio::Sistema3).ok);
        QFile f(cartella.sistema() + QStringLiteral("/Sistema3.dat"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        m_sistema3 = f.readAll();
        QVERIFY(!m_sistema3.isEmpty());
    }

    // The fourteen letters map in order to TAB6 columns C1..C12, C14 and C15, with C13 left out
    // because P fills C12 and C13 together. S goes to TABAVV C1 for any index, even 99. O slot n
    // goes to C(n+1), E slot n to C(n+5), and G to C9. A lowercase or unknown letter, a degree
    // outside 0..12 or slot 4 gives an empty table and column.
    void destinazioni_data()
    {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<int>("indice");
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<QString>("colonna");
        const char *lettere = "CDTKBZHALMNPFI";
        const int colonne[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15};
        // The loop stops at the string's closing zero, and addRow names each row after its letter.
        for (int i = 0; lettere[i]; ++i)
            QTest::addRow("%c", lettere[i]) << QString(QLatin1Char(lettere[i])) << 6 << "TAB6"
                                            << QStringLiteral("C%1").arg(colonne[i]);
        QTest::newRow("S") << "S" << 99 << "TABAVV" << "C1";
        QTest::newRow("O slot 3") << "O" << 3 << "TABGRAF" << "C4";
        QTest::newRow("E slot 3") << "E" << 3 << "TABGRAF" << "C8";
        QTest::newRow("E slot 0") << "E" << 0 << "TABGRAF" << "C5";
        QTest::newRow("G") << "G" << 12 << "TABGRAF" << "C9";
        QTest::newRow("p minuscola") << "p" << 1 << "" << "";
        QTest::newRow("lettera ignota") << "X" << 1 << "" << "";
        QTest::newRow("grado 13") << "D" << 13 << "" << "";
        QTest::newRow("grado -1") << "C" << -1 << "" << "";
        QTest::newRow("slot 4") << "O" << 4 << "" << "";
    }

    void destinazioni()
    {
        QFETCH(QString, codice);
        QFETCH(int, indice);
        QFETCH(QString, tabella);
        QFETCH(QString, colonna);
        const DestinazioneCodice d = Destinazione(Codice(codice), indice);
        QCOMPARE(d.tabella, tabella);
        QCOMPARE(d.colonna, colonna);
    }

    void scrittura_data()
    {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<int>("indice");
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<int>("riga");
        QTest::addColumn<QStringList>("colonne");
        QTest::addColumn<QStringList>("attesi");
        // r keeps each row on one line: the columns listed must hold the expected texts, in order,
        // in the named table and row.
        auto r = [](const char *nome, const char *codice, int indice, const char *tabella, int riga, QStringList colonne,
                    QStringList attesi) {
            QTest::newRow(nome) << QString::fromLatin1(codice) << indice << QString::fromLatin1(tabella) << riga
                                << colonne << attesi;
        };
        // S ignores its index (5) and writes the current underlying, 2, into row 1 of TABAVV.
        r("S riga 1", "S", 5, "TABAVV", 1, {"C1"}, {"2"});
        r("C", "C", 4, "TAB4", 2, {"C1"}, {"3"});
        // The decimal is stored with a dot.
        r("D decimale con punto", "D", 4, "TAB4", 2, {"C2"}, {"62.5"});
        r("T", "T", 0, "TAB0", 2, {"C3"}, {"-3"});
        r("K", "K", 12, "TAB12", 2, {"C4"}, {"7"});
        r("B", "B", 4, "TAB4", 2, {"C5"}, {"4"});
        r("Z", "Z", 4, "TAB4", 2, {"C6"}, {"6.5"});
        r("H", "H", 4, "TAB4", 2, {"C7"}, {"1.2"});
        r("A", "A", 4, "TAB4", 2, {"C8"}, {"77"});
        r("L", "L", 4, "TAB4", 2, {"C9"}, {"0"});
        r("M", "M", 4, "TAB4", 2, {"C10"}, {"0"});
        r("N", "N", 4, "TAB4", 2, {"C11"}, {"1"});
        // With a default state, P writes the date day-first with a two-digit year and the time in
        // 24-hour form.
        r("P", "P", 5, "TAB5", 2, {"C12", "C13"}, {"25/03/09", "15:30"});
        r("F", "F", 4, "TAB4", 2, {"C14"}, {"2"});
        r("I", "I", 4, "TAB4", 2, {"C15"}, {"1"});
        r("O slot 3", "O", 3, "TABGRAF", 2, {"C4"}, {"1"});
        r("O slot 1", "O", 1, "TABGRAF", 2, {"C2"}, {"0"});
        r("E slot 3", "E", 3, "TABGRAF", 2, {"C8"}, {"12"});
        // G writes all four slots whatever the index, here 7.
        r("G tutte e quattro", "G", 7, "TABGRAF", 2, {"C9", "C10", "C11", "C12"}, {"3", "2", "1", "0"});
    }

    void scrittura()
    {
        QFETCH(QString, codice);
        QFETCH(int, indice);
        QFETCH(QString, tabella);
        QFETCH(int, riga);
        QFETCH(QStringList, colonne);
        QFETCH(QStringList, attesi);
        CartellaTemporanea cartella;
        QVERIFY(archivioNuovo(cartella));
        Stato s;
        riempi(s);
        const QStringList prima = istantanea();
        // Every cell that differs from the snapshot after the save is checked below.
        QVERIFY(ciclo::Salva_Parametro(s.shell, s.archivio, s.cicli, Codice(codice), indice));
        for (int i = 0; i < colonne.size(); ++i)
            QCOMPARE(valore(tabella, colonne[i], riga), attesi[i]);
        // Only the named columns of the named row changed.
        QStringList cambiate;
        const QStringList dopo = istantanea();
        for (const QString &v : dopo)
            if (!prima.contains(v))
                cambiate << v.section(QLatin1Char('='), 0, 0);
        // Each changed cell must carry the "table.row." prefix and one of the listed columns, so a
        // stray write, e.g. "TAB4.3.C1" in case C, fails with that cell named.
        for (const QString &c : cambiate)
            QVERIFY2(colonne.contains(c.section(QLatin1Char('.'), 2)) && c.startsWith(tabella + QLatin1Char('.') + QString::number(riga) + QLatin1Char('.')),
                     qPrintable(c));
    }

    // Under the US patterns, the same start is written month-first as "03/25/09", and the time as
    // "3:30 PM".
    void inizioCicloUS()
    {
        CartellaTemporanea cartella;
        QVERIFY(archivioNuovo(cartella));
        Stato s;
        riempi(s);
        s.shell.Formato_Data = QStringLiteral("MM/DD/YY");
        s.shell.Formato_Ora = QStringLiteral("h:mm AM/PM");
        QVERIFY(ciclo::Salva_Parametro(s.shell, s.archivio, s.cicli, Codice(QStringLiteral("P")), 5));
        QCOMPARE(valore(QStringLiteral("TAB5"), QStringLiteral("C12"), 2), QStringLiteral("03/25/09"));
        QCOMPARE(valore(QStringLiteral("TAB5"), QStringLiteral("C13"), 2), QStringLiteral("3:30 PM"));
    }

    // Each row must be refused: lowercase, empty (code '\0'), an unknown letter, degree 13, slot
    // -1, underlying 0 or 8, and S with underlying 9, so S checks the underlying range too.
    void nienteScritto_data()
    {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<int>("indice");
        QTest::addColumn<int>("sottostante");
        QTest::newRow("p minuscola") << "p" << 1 << 2;
        QTest::newRow("vuoto") << "" << 1 << 2;
        QTest::newRow("lettera ignota") << "Q" << 1 << 2;
        QTest::newRow("grado 13") << "D" << 13 << 2;
        QTest::newRow("slot -1") << "E" << -1 << 2;
        QTest::newRow("sottostante 0") << "D" << 1 << 0;
        QTest::newRow("sottostante 8") << "G" << 0 << 8;
        QTest::newRow("S con sottostante 9") << "S" << 0 << 9;
    }

    void nienteScritto()
    {
        QFETCH(QString, codice);
        QFETCH(int, indice);
        QFETCH(int, sottostante);
        CartellaTemporanea cartella;
        QVERIFY(archivioNuovo(cartella));
        Stato s;
        riempi(s);
        s.archivio.Sottostante_Corrente = sottostante;
        const QStringList prima = istantanea();
        // The save must return false and leave every stored text as it was.
        QVERIFY(!ciclo::Salva_Parametro(s.shell, s.archivio, s.cicli, Codice(codice), indice));
        QCOMPARE(istantanea(), prima);
    }

    // Each row plants a value in TAB4 row 3 and names the position where it lands. In-range values
    // stay as the stored text ("62,5" is kept), and others take a default. Subcycles 1..6 fall
    // back to 2, duration ≤ 0 or text to 100, trend outside -10..10 to 0, and "tempi" above 20 to
    // 2. Proportion 2 is kept but 2.5 becomes 1, and the Y axis at 0 becomes 50. Line mode keeps
    // only the whole numbers 0, 1 and 2. C12 and C13 leave their position empty.
    void limitiCaricamento_data()
    {
        QTest::addColumn<QString>("colonna");
        QTest::addColumn<QString>("memorizzato");
        QTest::addColumn<int>("posizione");
        QTest::addColumn<QString>("atteso");
        auto r = [](const char *nome, const char *col, const char *mem, int pos, const char *att) {
            QTest::newRow(nome) << QString::fromLatin1(col) << QString::fromLatin1(mem) << pos << QString::fromLatin1(att);
        };
        r("sottocicli 7", "C1", "7", 1, "2");
        r("sottocicli 6", "C1", "6", 1, "6");
        r("sottocicli 0", "C1", "0", 1, "2");
        r("durata 0", "C2", "0", 2, "100");
        r("durata negativa", "C2", "-5", 2, "100");
        r("durata 0.5", "C2", "0.5", 2, "0.5");
        r("durata con virgola", "C2", "62,5", 2, "62,5");
        r("durata testo", "C2", "abc", 2, "100");
        r("tendenza -10", "C3", "-10", 3, "-10");
        r("tendenza 10", "C3", "10", 3, "10");
        r("tendenza -11", "C3", "-11", 3, "0");
        r("tempi 20", "C4", "20", 11, "20");
        r("tempi 21", "C4", "21", 11, "2");
        r("compressione 11", "C5", "11", 5, "0");
        r("zoom vuoto", "C6", "", 10, "5");
        r("zoom 5", "C6", "5", 10, "5");
        r("zoom 10.5", "C6", "10.5", 10, "5");
        r("proporzione 2", "C7", "2", 15, "2");
        r("proporzione 2.5", "C7", "2.5", 15, "1");
        r("proporzione 1.3", "C7", "1.3", 15, "1.3");
        r("asse Y 0", "C8", "0", 16, "50");
        r("asse Y 100", "C8", "100", 16, "100");
        r("puntatore 2", "C9", "2", 19, "1");
        r("griglia 1 vuota", "C10", "", 20, "1");
        r("griglia 2 2", "C11", "2", 21, "0");
        r("linea 2", "C14", "2", 22, "2");
        r("linea 0", "C14", "0", 22, "0");
        r("linea 1", "C14", "1", 22, "1");
        r("linea 1.5", "C14", "1.5", 22, "0");
        r("linea 3", "C14", "3", 22, "0");
        r("linea -1", "C14", "-1", 22, "0");
        r("linea abc", "C14", "abc", 22, "0");
        r("coordinate 1", "C15", "1", 23, "1");
        r("coordinate 0.5", "C15", "0.5", 23, "0");
        r("data d'inizio solo in Inizio_Ciclo", "C12", "25/03/09", 17, "");
        r("ora d'inizio solo in Inizio_Ciclo", "C13", "15:30", 18, "");
    }

    void limitiCaricamento()
    {
        QFETCH(QString, colonna);
        QFETCH(QString, memorizzato);
        QFETCH(int, posizione);
        QFETCH(QString, atteso);
        CartellaTemporanea cartella;
        QVERIFY(archivioNuovo(cartella));
        imposta(QStringLiteral("TAB4"), colonna, 3, memorizzato);
        StatoArchivio a;
        QVERIFY(Carica_Parametri(a, QStringLiteral("DD/MM/YY"), QDate(2026, 3, 1)));
        // Row 3 of TAB4 lands at [3][position][5]: the row is the underlying, and the last index
        // is one above the table's degree number.
        QCOMPARE(a.Tab_Cicli[3][size_t(posizione)][5], atteso);
        // The same column of the other degrees and underlyings is untouched by it.
        QCOMPARE(a.Tab_Cicli[3][size_t(posizione)][4], a.Tab_Cicli[2][size_t(posizione)][5]);
    }

    // A start reads as the date it was written as, whichever convention wrote it and
    // whichever reads it: the time beside it, "AM"/"PM" or not, tells the pattern. A date or
    // a time that does not read gives yesterday at 10:00.
    void inizioComeScritto_data()
    {
        // An "AM"/"PM" time means month-first, and any other readable time means day-first. The
        // current pattern applies when the time is empty or unreadable, or when the hinted reading
        // fails. "12/11/26" with "1:00 PM" is 11 December under either pattern. "11/12/26" with an
        // empty time under MM/DD/YY is 12 November. A fallback sets the predefined flag, and an
        // unreadable time gives 600 minutes.
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("ora");
        QTest::addColumn<QString>("formato");  // the current date pattern
        QTest::addColumn<QDate>("attesa");
        QTest::addColumn<int>("minuti");
        QTest::addColumn<bool>("predefinito");
        auto r = [](const char *nome, const char *data, const char *ora, const char *formato, QDate attesa, int minuti,
                    bool predefinito) {
            QTest::newRow(nome) << QString::fromLatin1(data) << QString::fromLatin1(ora) << QString::fromLatin1(formato)
                                << attesa << minuti << predefinito;
        };
        // With the clock and the load date both at 1 March 2026, a date that does not read falls
        // back to 28 February.
        const QDate ieri(2026, 2, 28);
        r("UE letto sotto UE", "11/12/26", "13:00", "DD/MM/YY", QDate(2026, 12, 11), 780, false);
        r("UE letto sotto US", "11/12/26", "13:00", "MM/DD/YY", QDate(2026, 12, 11), 780, false);
        r("US letto sotto US", "12/11/26", "1:00 PM", "MM/DD/YY", QDate(2026, 12, 11), 780, false);
        r("US letto sotto UE", "12/11/26", "1:00 PM", "DD/MM/YY", QDate(2026, 12, 11), 780, false);
        r("UE giorno oltre 12 sotto US", "25/11/26", "9:15", "MM/DD/YY", QDate(2026, 11, 25), 555, false);
        r("US giorno oltre 12 sotto UE", "11/25/26", "9:15 am", "DD/MM/YY", QDate(2026, 11, 25), 555, false);
        r("US giornaliero a mezzanotte sotto UE", "11/25/26", "12:00 AM", "DD/MM/YY", QDate(2026, 11, 25), 0, false);
        r("giorno pari al mese", "05/05/26", "1:00 PM", "DD/MM/YY", QDate(2026, 5, 5), 780, false);
        r("anno in quattro cifre", "25/03/2009", "15:30", "MM/DD/YY", QDate(2009, 3, 25), 930, false);
        // A two-digit year counts back from the clock's year, so "47" reads as 1947, not 2047.
        r("anno in due cifre del secolo scorso", "25/03/47", "15:30", "DD/MM/YY", QDate(1947, 3, 25), 930, false);
        r("ora vuota: formato corrente", "11/12/26", "", "MM/DD/YY", QDate(2026, 11, 12), 600, true);
        r("ora illeggibile, data illeggibile nel corrente", "25/11/26", "25:00", "MM/DD/YY", ieri, 600, true);
        // The PM time hints month-first, but month 25 does not exist, so the current day-first
        // pattern reads 25 November.
        r("data che solo il formato corrente legge", "25/11/26", "1:00 PM", "DD/MM/YY", QDate(2026, 11, 25), 780,
          false);
        r("data vuota", "", "13:00", "DD/MM/YY", ieri, 780, true);
        r("data illeggibile", "31/02/26", "13:00", "DD/MM/YY", ieri, 780, true);
        r("data illeggibile, ora vuota", "31/02/09", "", "DD/MM/YY", ieri, 600, true);
        r("data letta, ora vuota", "25/03/09", "", "DD/MM/YY", QDate(2009, 3, 25), 600, true);
        r("nessuna data, ora vuota", "", "", "DD/MM/YY", ieri, 600, true);
        r("ora illeggibile", "25/03/09", "25:00", "DD/MM/YY", QDate(2009, 3, 25), 600, true);
        r("ora letta, data vuota", "", "15:30", "DD/MM/YY", ieri, 930, true);
    }

    void inizioComeScritto()
    {
        QFETCH(QString, data);
        QFETCH(QString, ora);
        QFETCH(QString, formato);
        QFETCH(QDate, attesa);
        QFETCH(int, minuti);
        QFETCH(bool, predefinito);
        CartellaTemporanea cartella;
        QVERIFY(archivioNuovo(cartella));
        imposta(QStringLiteral("TAB4"), QStringLiteral("C12"), 3, data);
        imposta(QStringLiteral("TAB4"), QStringLiteral("C13"), 3, ora);
        StatoArchivio a;
        QVERIFY(Carica_Parametri(a, formato, QDate(2026, 3, 1)));
        // Starts use the same [underlying][degree + 1] indexing as the settings table.
        QCOMPARE(a.Inizio_Ciclo[3][5].data, attesa);
        QCOMPARE(a.Inizio_Ciclo[3][5].minuti, minuti);
        QCOMPARE(a.Inizio_Predefinito[3][5], predefinito);
        // A start never stored, of another degree and underlying, untouched by it.
        QVERIFY(a.Inizio_Predefinito[3][4]);
        QCOMPARE(a.Inizio_Ciclo[3][4].data, QDate(2026, 2, 28));
        QCOMPARE(a.Inizio_Ciclo[2][5].minuti, 600);
    }

    // Under the US pattern the default start is still 28 February at 600 minutes, and it covers
    // underlying 7 and index 13 too.
    void dataPredefinitaUS()
    {
        CartellaTemporanea cartella;
        QVERIFY(archivioNuovo(cartella));
        StatoArchivio a;
        QVERIFY(Carica_Parametri(a, QStringLiteral("MM/DD/YY"), QDate(2026, 3, 1)));
        QCOMPARE(a.Inizio_Ciclo[1][1].data, QDate(2026, 2, 28));
        QCOMPARE(a.Inizio_Ciclo[7][13].minuti, 600);
        // Slot data sit at positions 12, 13 and 14 (in use, degree, position), with last index
        // slot + 1. The default degree of slot 3 is "8".
        QCOMPARE(a.Tab_Cicli[7][13][4], QStringLiteral("8"));  // the last underlying's slots too
    }

    // TABGRAF C3, C7 and C11 of row 6 are the three fields of slot 2, read at [6][12..14][3]. "In
    // use" other than "1" gives "0", a degree that is not a whole number in 0..12 gives "5", and a
    // position of 7, -1 or empty gives "0".
    void slotGrafici_data()
    {
        QTest::addColumn<QString>("inUso");
        QTest::addColumn<QString>("grado");
        QTest::addColumn<QString>("posizione");
        QTest::addColumn<QStringList>("attesi");
        QTest::newRow("in uso, grado 9, posizione vuota") << "1" << "9" << "" << QStringList{"1", "9", "0"};
        QTest::newRow("in uso 2") << "2" << "3" << "1" << QStringList{"0", "3", "1"};
        QTest::newRow("grado non numerico") << "1" << "x" << "2" << QStringList{"1", "5", "2"};
        QTest::newRow("grado 13") << "1" << "13" << "2" << QStringList{"1", "5", "2"};
        QTest::newRow("grado 2.5") << "1" << "2.5" << "2" << QStringList{"1", "5", "2"};
        QTest::newRow("posizione 7") << "1" << "0" << "7" << QStringList{"1", "0", "0"};
        QTest::newRow("posizione -1") << "0" << "12" << "-1" << QStringList{"0", "12", "0"};
    }

    void slotGrafici()
    {
        QFETCH(QString, inUso);
        QFETCH(QString, grado);
        QFETCH(QString, posizione);
        QFETCH(QStringList, attesi);
        CartellaTemporanea cartella;
        QVERIFY(archivioNuovo(cartella));
        imposta(QStringLiteral("TABGRAF"), QStringLiteral("C3"), 6, inUso);
        imposta(QStringLiteral("TABGRAF"), QStringLiteral("C7"), 6, grado);
        imposta(QStringLiteral("TABGRAF"), QStringLiteral("C11"), 6, posizione);
        StatoArchivio a;
        QVERIFY(Carica_Parametri(a, QStringLiteral("DD/MM/YY")));
        QCOMPARE(a.Tab_Cicli[6][12][3], attesi[0]);
        QCOMPARE(a.Tab_Cicli[6][13][3], attesi[1]);
        QCOMPARE(a.Tab_Cicli[6][14][3], attesi[2]);
    }

    // Rows missing or numbered outside 1..7 never stop the load: defaults take their place.
    void righeMancanti()
    {
        CartellaTemporanea cartella;
        QVERIFY(archivioNuovo(cartella));
        // Row 6 gets a "5" first, so after it is renumbered to 9, reading "2" at [6] proves the
        // row was not read under its new number.
        imposta(QStringLiteral("TAB0"), QStringLiteral("C1"), 6, QStringLiteral("5"));
        {
            Connessione c(FileArchivio::Sistema3);
            QSqlQuery q(c.Database());
            // With row 5 deleted from both tables, underlying 5 must take defaults: 2 subcycles,
            // duration 100, the day-before start, and slot 1 unused with degree 5.
            QVERIFY(q.exec(QStringLiteral("DELETE FROM TAB0 WHERE ID = 5")));
            QVERIFY(q.exec(QStringLiteral("DELETE FROM TABGRAF WHERE ID = 5")));
            QVERIFY(q.exec(QStringLiteral("UPDATE TAB0 SET ID = 9 WHERE ID = 6")));
        }
        StatoArchivio a;
        QVERIFY(Carica_Parametri(a, QStringLiteral("DD/MM/YY"), QDate(2026, 3, 1)));
        QCOMPARE(a.Tab_Cicli[5][1][1], QStringLiteral("2"));
        QCOMPARE(a.Tab_Cicli[5][2][1], QStringLiteral("100"));
        QCOMPARE(a.Inizio_Ciclo[5][1].data, QDate(2026, 2, 28));
        QCOMPARE(a.Tab_Cicli[6][1][1], QStringLiteral("2"));
        QCOMPARE(a.Tab_Cicli[5][12][2], QStringLiteral("0"));
        QCOMPARE(a.Tab_Cicli[5][13][2], QStringLiteral("5"));
    }

    // What the writer stores the loader reads back as the same setting.
    void andataERitorno()
    {
        CartellaTemporanea cartella;
        QVERIFY(archivioNuovo(cartella));
        Stato s;
        riempi(s);
        // Each save writes degree index 8 of underlying 2, which the loader reads back at
        // [2][position][9]. P sends the date and time through the default pattern, so the loader
        // must get the same Formato_Data.
        for (const char *c : {"C", "D", "T", "K", "B", "Z", "H", "A", "P", "F"}) {
            QVERIFY(ciclo::Salva_Parametro(s.shell, s.archivio, s.cicli, Codice(QString::fromLatin1(c)), 8));
        }
        StatoArchivio a;
        QVERIFY(Carica_Parametri(a, s.shell.Formato_Data));
        const auto &t = a.Tab_Cicli[2];
        QCOMPARE(t[1][9], QStringLiteral("3"));
        QCOMPARE(t[2][9], QStringLiteral("62.5"));
        QCOMPARE(t[3][9], QStringLiteral("-3"));
        QCOMPARE(t[11][9], QStringLiteral("7"));
        QCOMPARE(t[5][9], QStringLiteral("4"));
        QCOMPARE(t[10][9], QStringLiteral("6.5"));
        QCOMPARE(t[15][9], QStringLiteral("1.2"));
        QCOMPARE(t[16][9], QStringLiteral("77"));
        QCOMPARE(a.Inizio_Ciclo[2][9].data, QDate(2009, 3, 25));
        QCOMPARE(a.Inizio_Ciclo[2][9].minuti, 15 * 60 + 30);
        // F stores the line mode, 2, at position 22.
        QCOMPARE(t[22][9], QStringLiteral("2"));
    }
};

QTEST_GUILESS_MAIN(ParametriCicliTest)
#include "ParametriCicliTest.moc"
