/*
 * Reads and writes the local history files of each underlying, one file per timeframe with exactly
 * as many lines as that timeframe's series has bars. Each bar is a plain line
 * "DDMMYY;HHMM;close;volume" whose bytes are shifted by the key value of their position, and each
 * line ends in an unshifted CR LF. Writing goes through Contenuto_Storico, which builds the whole
 * file, and then Scrivi_File_Storico, which also keeps the file's time from falling behind its
 * data's year, since Annota_Anno_Storici reads the century back from those times. Reading goes
 * through leggiFile, grouped by leggiSet, and Carica_Storico_Offline picks an underlying from
 * those sets. Inizializza_Tabella_Chiave must have run before any read or write, because both
 * refuse a key table whose slot 1 is 0.
 */
#include "market/StoricoLocale.h"

#include "platform/DataOra.h"
#include "platform/FileDurevole.h"
#include "platform/Percorsi.h"
#include "platform/VbRuntime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <vector>

namespace storico {

namespace {

// Room for the longest plain line plus the line end.
constexpr int Buffer_Riga = 96;
// The volume is written as a whole number of at most 16 digits.
constexpr double Volume_Massimo = 9.0e15;

// The only characters a plain line may hold: digits, the separator, the decimal point, the signs
// and the exponent letter. Reading checks every byte against this set after taking away the key.
bool carattereAmmesso(char c)
{
    return (c >= '0' && c <= '9') || c == ';' || c == '.' || c == '-' || c == '+' || c == 'E';
}

// Writes v as two ASCII digits with no terminator, so v must lie in 0..99; 7 gives "07".
void dueCifre(char *p, int v)
{
    p[0] = char('0' + v / 10);
    p[1] = char('0' + v % 10);
}

// The plain line of one bar into `out`; its length, or 0 when the bar cannot be written.
int scriviRiga(const BarraStorico &b, char *out, int annoOggi)
{
    // The minutes count from midnight, so 0..1439. A bar that fails here returns 0, and the whole
    // file is refused rather than written with a bad line.
    if (!b.data.isValid() || b.minuti < 0 || b.minuti > 1439 || !std::isfinite(b.chiusura) || !std::isfinite(b.volume))
        return 0;
    int anno = 0, mese = 0, giorno = 0;
    b.data.getDate(&anno, &mese, &giorno);
    // Any other year would come back as another century.
    if (!dataora::AnnoInDueCifre(anno, annoOggi))
        return 0;
    // The fixed 12-character head of the line: a day of 5 March with a two-digit year of 24 at 570
    // minutes gives "050324;0930;", since 570 / 60 = 9 and 570 % 60 = 30.
    char *p = out;
    dueCifre(p, giorno);
    dueCifre(p + 2, mese);
    dueCifre(p + 4, anno % 100);
    p[6] = ';';
    dueCifre(p + 7, b.minuti / 60);
    dueCifre(p + 9, b.minuti % 60);
    p[11] = ';';
    p += 12;
    // The close and the volume may run one byte past the line limit, so a line that is too long is
    // caught by the last length check. The caller must therefore give at least Lunghezza_Max_Riga
    // + 1 bytes.
    char *fine = out + Lunghezza_Max_Riga + 1;

    const double x = b.chiusura;
    const double ax = std::fabs(x);
    // A negative zero compares equal to 0.0 and is also written as "0".
    if (x == 0.0) {
        *p++ = '0';
    } else if (ax >= 1e-4 && ax < 1e15) {
        // Up to 15 significant digits without trailing zeros, as the stored text always was.
        auto r = std::to_chars(p, fine, x, std::chars_format::general, 15);
        // to_chars fails when the text does not fit before `fine`.
        if (r.ec != std::errc())
            return 0;
        p = r.ptr;
    } else {
        // Very small or very large closes go through vb::CStr, and any comma becomes a point so
        // that the reader's from_chars can parse the text back.
        const QByteArray t = vb::CStr(x).replace(QLatin1Char(','), QLatin1Char('.')).toLatin1();
        if (t.size() > fine - p)
            return 0;
        std::copy(t.begin(), t.end(), p);
        p += t.size();
    }
    // At least one byte must remain for the separator.
    if (p >= fine)
        return 0;
    *p++ = ';';
    // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
    const double v = std::round(b.volume);  // halves away from zero, as Format "0"
    // The bound keeps the value within 16 digits, and therefore within the long long cast below.
    if (std::fabs(v) > Volume_Massimo)
        return 0;
    auto r = std::to_chars(p, fine, static_cast<long long>(v));
    if (r.ec != std::errc())
        return 0;
    p = r.ptr;
    const int n = int(p - out);
    // The finished line must fit the limit; a longer one returns 0.
    return n <= Lunghezza_Max_Riga ? n : 0;
}

// Reads exactly n decimal digits with no sign. It returns false on the first other character, and
// `valore` then holds only a partial value.
bool cifre(const char *p, int n, int &valore)
{
    valore = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return false;
        valore = valore * 10 + (p[i] - '0');
    }
    return true;
}

// An empty field fails. from_chars does not take a leading '+', so it is skipped here. The whole
// field must be used and the value must be finite.
bool numero(const char *inizio, const char *fine, double &valore)
{
    if (inizio == fine)
        return false;
    if (*inizio == '+')
        ++inizio;
    auto r = std::from_chars(inizio, fine, valore, std::chars_format::general);
    return r.ec == std::errc() && r.ptr == fine && std::isfinite(valore);
}

// Parses the plain line [p, p + n).
bool leggiRiga(const char *p, int n, BarraStorico &b, int annoOggi)
{
    // Splits the line at ';' into exactly four fields, and fails as soon as a fifth would begin.
    const char *campi[5];
    int numCampi = 0;
    campi[numCampi++] = p;
    for (int i = 0; i < n; ++i) {
        if (p[i] == ';') {
            if (numCampi == 4)
                return false;
            campi[numCampi++] = p + i + 1;
        }
    }
    if (numCampi != 4)
        return false;
    // A virtual fifth start one past the end lets lung() measure the last field like the others.
    // For "050324;0930;1.5;10" (n = 18), the starts are 0, 7, 12 and 16 and campi[4] is 19, so
    // lung(2) = 3 ("1.5") and lung(3) = 2 ("10").
    campi[4] = p + n + 1;
    auto lung = [&](int k) { return int(campi[k + 1] - campi[k]) - 1; };
    // The date field must be exactly 6 characters and the time field exactly 4.
    if (lung(0) != 6 || lung(1) != 4)
        return false;
    int g = 0, m = 0, a = 0, hh = 0, mm = 0;
    if (!cifre(campi[0], 2, g) || !cifre(campi[0] + 2, 2, m) || !cifre(campi[0] + 4, 2, a))
        return false;
    if (!cifre(campi[1], 2, hh) || !cifre(campi[1] + 2, 2, mm) || hh > 23 || mm > 59)
        return false;
    // The two-digit year is widened around annoOggi by dataora::AnnoDaDueCifre. QDate then rejects
    // days such as 31/02 or month 0.
    const QDate data(dataora::AnnoDaDueCifre(a, annoOggi), m, g);
    if (!data.isValid())
        return false;
    double chiusura = 0.0, volume = 0.0;
    if (!numero(campi[2], campi[2] + lung(2), chiusura) || !numero(campi[3], campi[3] + lung(3), volume))
        return false;
    // A volume the writer would refuse: the series could never be saved again.
    if (std::fabs(std::floor(volume)) > Volume_Massimo)
        return false;
    // `b` is written only after every check has passed. The volume keeps only its floor, so 2.7 is
    // read as 2 and -2.3 as -3.
    b.data = data;
    b.minuti = hh * 60 + mm;
    b.chiusura = chiusura;
    b.volume = std::floor(volume);
    return true;
}

}  // namespace

// The key value of line position k, counted from 1. Since the modulo gives 0..63, the value always
// lies in 80..143.
int ValoreChiave(int k) { return 80 + ((k * 29) % 64); }

void Inizializza_Tabella_Chiave(StatoMercato &mercato)
{
    // Zeroing first leaves slot 0 at 0. Slot 1 being nonzero is what the reader and the writer
    // test to know the table was built.
    mercato.Tabella_Chiave.fill(0);
    for (int k = 1; k <= Lunghezza_Max_Riga; ++k)
        mercato.Tabella_Chiave[size_t(k)] = ValoreChiave(k);
}

// The order here is also the order of the s5M, s15M, s1H and s1D series in leggiSet and in the
// offline loading.
const std::array<QString, 4> &Timeframes()
{
    static const std::array<QString, 4> t{QStringLiteral("5M"), QStringLiteral("15M"), QStringLiteral("1H"),
                                          QStringLiteral("1D")};
    return t;
}

int BarreDelTimeframe(const QString &timeframe)
{
    if (timeframe == QLatin1String("5M"))
        return costanti::Barre_Storico_5M;
    if (timeframe == QLatin1String("15M"))
        return costanti::Barre_Storico_15M;
    if (timeframe == QLatin1String("1H"))
        return costanti::Barre_Storico_1H;
    if (timeframe == QLatin1String("1D"))
        return costanti::Barre_Storico_1D;
    // 0 means an unknown timeframe, which Contenuto_Storico and leggiFile report as an error.
    return 0;
}

SerieStorico *SerieDelTimeframe(StatoMercato &mercato, const QString &timeframe)
{
    // Reuses the const lookup. Removing const is sound here because the caller's `mercato` is
    // itself not const.
    return const_cast<SerieStorico *>(SerieDelTimeframe(std::as_const(mercato), timeframe));
}

const SerieStorico *SerieDelTimeframe(const StatoMercato &mercato, const QString &timeframe)
{
    if (timeframe == QLatin1String("5M"))
        return &mercato.Storico_5M;
    if (timeframe == QLatin1String("15M"))
        return &mercato.Storico_15M;
    if (timeframe == QLatin1String("1H"))
        return &mercato.Storico_1H;
    if (timeframe == QLatin1String("1D"))
        return &mercato.Storico_1D;
    return nullptr;
}

QString NomeFileStorico(int sottostante, const QString &timeframe)
{
    // Underlying 3 and "1H" give "S1H_3.dat". Rimuovi_Temporanei_Storico matches temporary names
    // built on this pattern.
    return QStringLiteral("S%1_%2.dat").arg(timeframe).arg(sottostante);
}

QString PercorsoFileStorico(int sottostante, const QString &timeframe)
{
    return percorsi::Cartella(QStringLiteral("Sistema")) + QLatin1Char('/') + NomeFileStorico(sottostante, timeframe);
}

bool Verifica_File_Storico(const QString &nomeFile)
{
    // Only checks that a regular file exists; its contents are checked later by leggiSet.
    return QFileInfo(percorsi::Cartella(QStringLiteral("Sistema")) + QLatin1Char('/') + nomeFile).isFile();
}

bool Barra_Registrabile(const BarraStorico &barra, int annoOggi)
{
    // Formats into a scratch buffer only to learn whether the writer would accept the bar.
    char buf[Buffer_Riga];
    return scriviRiga(barra, buf, annoOggi) > 0;
}

QByteArray RigaInChiaro(const BarraStorico &barra, int annoOggi)
{
    char buf[Buffer_Riga];
    const int n = scriviRiga(barra, buf, annoOggi);
    // An empty array when the bar cannot be written.
    return QByteArray(buf, n);
}

QByteArray Scrambla(const QByteArray &chiaro, const std::array<int, 57> &chiave)
{
    // Adds each position's key byte with 8-bit wraparound, and returns empty for a line over the
    // limit. Decifra subtracts the same values, so the two round-trip any line within the limit.
    if (chiaro.size() > Lunghezza_Max_Riga)
        return QByteArray();
    QByteArray out(chiaro.size(), Qt::Uninitialized);
    for (int k = 0; k < chiaro.size(); ++k)
        out[k] = char(static_cast<unsigned char>(chiaro[k]) + chiave[size_t(k + 1)]);
    return out;
}

QByteArray Decifra(const QByteArray &scramblata, const std::array<int, 57> &chiave)
{
    if (scramblata.size() > Lunghezza_Max_Riga)
        return QByteArray();
    QByteArray out(scramblata.size(), Qt::Uninitialized);
    for (int k = 0; k < out.size(); ++k)
        out[k] = char(static_cast<unsigned char>(scramblata[k]) - chiave[size_t(k + 1)]);
    return out;
}

std::optional<BarraStorico> LeggiRiga(const QByteArray &chiaro, int annoOggi)
{
    // Empty, over-long or foreign-character lines are refused before any parsing.
    if (chiaro.isEmpty() || chiaro.size() > Lunghezza_Max_Riga)
        return std::nullopt;
    for (char c : chiaro)
        if (!carattereAmmesso(c))
            return std::nullopt;
    BarraStorico b;
    if (!leggiRiga(chiaro.constData(), int(chiaro.size()), b, annoOggi))
        return std::nullopt;
    return b;
}

Esito Contenuto_Storico(const StatoMercato &mercato, int sottostante, const QString &timeframe,
                        QByteArray &contenuto, int annoOggi)
{
    // Cleared first, so a failure leaves `contenuto` empty. A single bar that cannot be written
    // fails the whole file, and nothing is saved.
    contenuto.clear();
    const int n = BarreDelTimeframe(timeframe);
    if (n == 0)
        return {false, QStringLiteral("Timeframe sconosciuto: %1").arg(timeframe)};
    if (sottostante < 1 || sottostante > costanti::Num_Sottostanti)
        return {false, QStringLiteral("Sottostante fuori intervallo: %1").arg(sottostante)};
    const SerieStorico &serie = *SerieDelTimeframe(mercato, timeframe);
    if (serie.capacita() != n)
        return {false, QStringLiteral("Serie %1 di %2 barre invece di %3").arg(timeframe).arg(serie.capacita()).arg(n)};
    const auto &chiave = mercato.Tabella_Chiave;
    if (chiave[1] == 0)
        return {false, QStringLiteral("Tabella chiave non inizializzata")};

    // Starts at 40 bytes per bar and doubles whenever less than one full line plus CR LF remains.
    // `p` is rebased after each resize because the data may move.
    QByteArray dati(qsizetype(n) * 40, Qt::Uninitialized);
    char *p = dati.data();
    char *limite = p + dati.size();
    for (int r = 1; r <= n; ++r) {
        if (limite - p < Lunghezza_Max_Riga + 2) {
            const qsizetype usati = p - dati.data();
            dati.resize(dati.size() * 2);
            p = dati.data() + usati;
            limite = dati.data() + dati.size();
        }
        const int len = scriviRiga(serie.barra(r), p, annoOggi);
        if (len == 0)
            return {false, QStringLiteral("Barra %1 di %2 non valida: file non scritto").arg(r).arg(timeframe)};
        // Shifts the bytes in place, exactly as Scrambla does. The CR LF stays unshifted, which is
        // how leggiFile finds line ends before taking the key away.
        for (int k = 0; k < len; ++k)
            p[k] = char(static_cast<unsigned char>(p[k]) + chiave[size_t(k + 1)]);
        p[len] = '\r';
        p[len + 1] = '\n';
        p += len + 2;
    }
    dati.truncate(p - dati.data());
    contenuto = std::move(dati);
    return {true, {}};
}

QString Testo_Non_Salvato(const QString &nomeFile, const QString &causa)
{
    return QStringLiteral("Storico locale %1 non salvato: %2.\nIl file resta com'era; il salvataggio riprende "
                          "da solo appena possibile.")
        .arg(nomeFile, causa);
}

file_durevole::Esito Scrivi_File_Storico(const QString &percorso, const QByteArray &contenuto,
                                         file_durevole::Disco &disco, int annoDati)
{
    // Read before the write, which replaces the file and its time.
    QDateTime minimo = QFileInfo(percorso).lastModified();
    const file_durevole::Esito e = file_durevole::Scrivi(percorso, contenuto, disco);
    const QDateTime inizioAnno(QDate(annoDati, 1, 1), QTime(0, 0));
    // The floor is the later of the file's previous time and the start of annoDati's year. With
    // data of year Y and a clock set before Y, a new file's time becomes 1 January of Y at
    // midnight.
    if (annoDati > 0 && (!minimo.isValid() || minimo < inizioAnno))
        minimo = inizioAnno;
    if (e.ok && minimo.isValid() && QFileInfo(percorso).lastModified() < minimo) {
        // The contents are written whatever the time says: a time that cannot be kept only
        // leaves the century to the clock, as before the file existed.
        QFile f(percorso);
        if (f.open(QIODevice::ReadWrite))
            f.setFileTime(minimo, QFileDevice::FileModificationTime);
    }
    return e;
}

// The year of the series' bar 1, or 0 when the timeframe is unknown, the series is empty or the
// bar has no valid date.
int Anno_Ultima_Barra(const StatoMercato &mercato, const QString &timeframe)
{
    const SerieStorico *serie = SerieDelTimeframe(mercato, timeframe);
    return serie && serie->capacita() > 0 && serie->barra(1).data.isValid() ? serie->barra(1).data.year() : 0;
}

Esito Salva_Storico(const StatoMercato &mercato, int sottostante, const QString &timeframe, int annoOggi)
{
    QByteArray contenuto;
    const Esito e = Contenuto_Storico(mercato, sottostante, timeframe, contenuto, annoOggi);
    if (!e.ok)
        return e;
    // Every write from here goes to the real disk; Scrivi_File_Storico takes any Disco.
    file_durevole::DiscoReale disco;
    const file_durevole::Esito scritto = Scrivi_File_Storico(PercorsoFileStorico(sottostante, timeframe), contenuto,
                                                             disco, Anno_Ultima_Barra(mercato, timeframe));
    return {scritto.ok, scritto.causa};
}

namespace {

// One whole file; nullopt with the reason in `motivo`.
std::optional<SerieStorico> leggiFile(const QString &percorso, const QString &timeframe,
                                      const std::array<int, 57> &chiave, int annoOggi, QString &motivo)
{
    // Records the reason and yields nullopt, so each check below stays one line.
    auto fallisce = [&](const QString &perche) -> std::optional<SerieStorico> {
        motivo = perche;
        return std::nullopt;
    };
    const int n = BarreDelTimeframe(timeframe);
    if (n == 0)
        return fallisce(QStringLiteral("timeframe sconosciuto"));
    if (chiave[1] == 0)
        return fallisce(QStringLiteral("tabella chiave non inizializzata"));
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly))
        return fallisce(file.errorString());
    // A well-formed file is at most N lines of 56 characters and CR LF; read a
    // little more so that a longer file is seen as such without reading it all.
    const QByteArray dati = file.read(qint64(n) * (Lunghezza_Max_Riga + 2) + 1);
    // A series of n bars, filled in place line by line.
    SerieStorico serie(n);
    const char *p = dati.constData();
    const char *fine = p + dati.size();
    char chiaro[Buffer_Riga];
    for (int r = 1; r <= n; ++r) {
        // Each line must end in exactly CR LF. A lone CR or LF, or no line end before the data
        // runs out, fails the file.
        const char *cr = p;
        while (cr < fine && *cr != '\r' && *cr != '\n')
            ++cr;
        if (cr >= fine)
            return fallisce(QStringLiteral("file troncato alla riga %1 di %2").arg(r).arg(n));
        if (cr + 1 >= fine || cr[0] != '\r' || cr[1] != '\n')
            return fallisce(QStringLiteral("fine riga non valida alla riga %1").arg(r));
        const int len = int(cr - p);
        if (len == 0 || len > Lunghezza_Max_Riga)
            return fallisce(QStringLiteral("lunghezza non valida alla riga %1").arg(r));
        for (int k = 0; k < len; ++k) {
            // A negative result, or a character outside the set, means the byte could not have
            // come from the writer.
            const int c = static_cast<unsigned char>(p[k]) - chiave[size_t(k + 1)];
            if (c < 0 || !carattereAmmesso(char(c)))
                return fallisce(QStringLiteral("carattere non valido alla riga %1").arg(r));
            chiaro[k] = char(c);
        }
        if (!leggiRiga(chiaro, len, serie.barra(r), annoOggi))
            return fallisce(QStringLiteral("riga %1 non valida").arg(r));
        // Moves past the CR LF to the next line.
        p = cr + 2;
    }
    // The writer never puts anything after line N: more means another file or a damaged one.
    if (p != fine)
        return fallisce(QStringLiteral("dati oltre la riga %1").arg(n));
    return serie;
}

// The four files of one underlying; on failure the path of the first bad file and why.
std::optional<SetStorico> leggiSet(int sottostante, const std::array<int, 57> &chiave, int annoOggi,
                                   QString &percorso, QString &motivo)
{
    SetStorico set;
    // Index t follows the order of Timeframes().
    SerieStorico *destinazioni[4] = {&set.s5M, &set.s15M, &set.s1H, &set.s1D};
    for (int t = 0; t < 4; ++t) {
        const QString &tf = Timeframes()[size_t(t)];
        // Set before each read, so on failure `percorso` names the file that failed.
        percorso = PercorsoFileStorico(sottostante, tf);
        auto serie = leggiFile(percorso, tf, chiave, annoOggi, motivo);
        if (!serie)
            return std::nullopt;
        *destinazioni[t] = std::move(*serie);
    }
    return set;
}

QString nomeEMotivo(const QString &percorso, const QString &motivo)
{
    // Only the file name goes into the message, not its folder.
    return QStringLiteral("%1: %2").arg(QFileInfo(percorso).fileName(), motivo);
}

}  // namespace

std::optional<SerieStorico> LeggiFileStorico(const QString &percorso, const QString &timeframe,
                                             const std::array<int, 57> &chiave, QString *errore, int annoOggi)
{
    QString motivo;
    auto serie = leggiFile(percorso, timeframe, chiave, annoOggi, motivo);
    // `errore` is written only on failure, and left untouched otherwise.
    if (!serie && errore)
        *errore = nomeEMotivo(percorso, motivo);
    return serie;
}

std::optional<SetStorico> LeggiSetStorico(int sottostante, const std::array<int, 57> &chiave, QString *errore,
                                          int annoOggi)
{
    QString percorso, motivo;
    auto set = leggiSet(sottostante, chiave, annoOggi, percorso, motivo);
    if (!set && errore)
        *errore = nomeEMotivo(percorso, motivo);
    return set;
}

int Rimuovi_Temporanei_Storico()
{
    // Only names made of a history file name, a dot and six letters or digits, for underlyings 1
    // to 7. Hidden files are listed too, and the count is of files actually removed.
    static const QRegularExpression temporaneo(QStringLiteral("^S(5M|15M|1H|1D)_[1-7]\\.dat\\.[A-Za-z0-9]{6}$"));
    QDir cartella(percorsi::Cartella(QStringLiteral("Sistema")));
    int rimossi = 0;
    for (const QString &nome : cartella.entryList({QStringLiteral("S*.dat.*")}, QDir::Files | QDir::Hidden)) {
        if (temporaneo.match(nome).hasMatch() && cartella.remove(nome))
            ++rimossi;
    }
    return rimossi;
}

EsitoOffline Carica_Storico_Offline(StatoMercato &mercato, int &sottostanteCorrente, const QString &formatoLocale)
{
    // The same loading with every notice and progress step ignored.
    struct : AzioniOffline {
        void Mostra_Avanzamento(int) override {}
        void Nessuno_Storico(const QString &, const QString &) override {}
        void Storico_Danneggiato(const QString &) override {}
    } nessuna;
    return Carica_Storico_Offline(mercato, sottostanteCorrente, formatoLocale, nessuna);
}

void Annota_Anno_Storici()
{
    QDateTime ultima;
    for (int n = 1; n <= costanti::Num_Sottostanti; ++n) {
        for (const QString &tf : Timeframes()) {
            const QFileInfo file(PercorsoFileStorico(n, tf));
            if (file.lastModified() > ultima)
                ultima = file.lastModified();
        }
    }
    // Nothing is noted when no file of any underlying has a valid time.
    if (ultima.isValid())
        dataora::Annota_Anno_Dei_Dati(ultima.date().year());
}

EsitoOffline Carica_Storico_Offline(StatoMercato &mercato, int &sottostanteCorrente, const QString &formatoLocale,
                                    AzioniOffline &azioni)
{
    // The files' year is noted before the current year is read for the two-digit years.
    Annota_Anno_Storici();
    const int annoOggi = dataora::AnnoCorrente();
    constexpr int N = costanti::Num_Sottostanti;
    EsitoOffline esito;
    std::vector<std::optional<SetStorico>> set(size_t(N) + 1);
    const QString formatoEtichetta =
        formatoLocale == QLatin1String("UE") ? QStringLiteral("DD/MM/YY") : QStringLiteral("MM/DD/YY");
    // A current underlying outside 1..N counts as 1.
    const int corrente = sottostanteCorrente >= 1 && sottostanteCorrente <= N ? sottostanteCorrente : 1;
    QString danneggiato;

    for (int n = 1; n <= N; ++n) {
        // An underlying is offered only when all four files exist, read whole, and give a
        // non-empty label from the daily series' bar 1.
        mercato.Storico_Offline_Disponibile[size_t(n)] = false;
        bool completi = true;
        for (const QString &tf : Timeframes()) {
            if (!Verifica_File_Storico(NomeFileStorico(n, tf))) {
                completi = false;
                break;
            }
        }
        if (!completi)
            continue;
        // A set that fails anywhere is not offered: loading it would give a half-read history.
        QString percorso, motivo;
        set[size_t(n)] = leggiSet(n, mercato.Tabella_Chiave, annoOggi, percorso, motivo);
        if (!set[size_t(n)]) {
            // Only damage to the current underlying is reported; other damaged sets are silently
            // left out.
            if (n == corrente)
                danneggiato = QStringLiteral("Il file dello storico locale %1 è danneggiato (%2): "
                                             "lo storico di questo sottostante non può essere caricato.")
                                  .arg(QDir::toNativeSeparators(percorso), motivo);
            continue;
        }
        esito.etichette[size_t(n)] = dataora::ScriviData(set[size_t(n)]->s1D.barra(1).data, formatoEtichetta);
        mercato.Storico_Offline_Disponibile[size_t(n)] = !esito.etichette[size_t(n)].isEmpty();
    }
    if (!danneggiato.isEmpty())
        azioni.Storico_Danneggiato(danneggiato);

    int scelto = corrente;
    bool trovato = false;
    // Searches in a circle starting from the current underlying. With N = 7, current 6 and only 2
    // available, it tries 6, 7, 1 and then takes 2.
    for (int prova = 0; prova < N; ++prova) {
        if (mercato.Storico_Offline_Disponibile[size_t(scelto)]) {
            trovato = true;
            break;
        }
        scelto = scelto == N ? 1 : scelto + 1;
    }
    if (!trovato) {
        azioni.Nessuno_Storico(Titolo_Nessuno_Storico, Messaggio_Nessuno_Storico);
        return esito;
    }

    sottostanteCorrente = scelto;
    SetStorico &s = *set[size_t(scelto)];
    SerieStorico *sorgenti[4] = {&s.s5M, &s.s15M, &s.s1H, &s.s1D};
    SerieStorico *destinazioni[4] = {&mercato.Storico_5M, &mercato.Storico_15M, &mercato.Storico_1H,
                                     &mercato.Storico_1D};
    for (int t = 0; t < 4; ++t) {
        // Progress steps 4 to 7, one per timeframe. The series are moved out of the set, which is
        // not used again.
        azioni.Mostra_Avanzamento(t + 4);
        *destinazioni[t] = std::move(*sorgenti[t]);
    }
    esito.caricato = true;
    return esito;
}

void CopiaSetStorico(StatoMercato &mercato, const SetStorico &set)
{
    // Copies, so the caller's set stays whole.
    mercato.Storico_5M = set.s5M;
    mercato.Storico_15M = set.s15M;
    mercato.Storico_1H = set.s1H;
    mercato.Storico_1D = set.s1D;
}

}  // namespace storico
