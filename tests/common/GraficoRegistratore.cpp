/*
 * Records each chart call made on GraficoRegistratore as a line "Nome(arg,arg)" in chiamate, then
 * hands the call unchanged to ModelloGrafico, so tests can check both the order of calls and the
 * model state they leave. Each override records before forwarding, so a call the model refuses or
 * partly ignores still appears in the log. Arguments are turned into text by the helpers n and c
 * so that logged lines compare as plain strings. chiamateDi, indice and serieDi search the log and
 * the model's series afterwards.
 */
#include "GraficoRegistratore.h"

namespace {
// Twelve significant digits in 'g' format: 0.1+0.2 logs as 0.3, and 1e300 as 1e+300.
QString n(double v) { return QString::number(v, 'g', 12); }
QString n(int v) { return QString::number(v); }
// Colour as 0x followed by at least six lowercase hex digits, zero-padded: 255 logs as 0x0000ff.
QString c(ColoreWin v) { return QStringLiteral("0x%1").arg(v, 6, 16, QLatin1Char('0')); }
}  // namespace

// An empty argument list still gets its parentheses, e.g. Ridisegna_Grafico().
void GraficoRegistratore::registra(const QString &nome, const QStringList &argomenti)
{
    chiamate << nome + QLatin1Char('(') + argomenti.join(QLatin1Char(',')) + QLatin1Char(')');
}

// Matches prefixes of the whole line: "Aggiungi_Asse" finds both X and Y calls, "Aggiungi_Asse_Y("
// only the Y ones; the lines keep their logged order.
QStringList GraficoRegistratore::chiamateDi(const QString &prefisso) const
{
    QStringList r;
    for (const QString &s : chiamate)
        if (s.startsWith(prefisso))
            r << s;
    return r;
}

// Index of the first matching line at or after da, a negative da counting from 0; -1 when none, so
// a search can resume from the previous index plus one.
int GraficoRegistratore::indice(const QString &prefisso, int da) const
{
    for (int i = std::max(0, da); i < chiamate.size(); ++i)
        if (chiamate[i].startsWith(prefisso))
            return i;
    return -1;
}

// Every series named nome, in the model's order; several with the same name are all returned, and
// none gives an empty vector.
std::vector<const SerieGrafico *> GraficoRegistratore::serieDi(const QString &nome) const
{
    std::vector<const SerieGrafico *> r;
    for (const SerieGrafico &s : serie())
        if (s.nome == nome)
            r.push_back(&s);
    return r;
}

void GraficoRegistratore::Svuota_Grafico()
{
    registra(QStringLiteral("Svuota_Grafico"));
    ModelloGrafico::Svuota_Grafico();
}
void GraficoRegistratore::Prepara_Grafico(const QString &testo) noexcept
{
    registra(QStringLiteral("Prepara_Grafico"), {testo});
    ModelloGrafico::Prepara_Grafico(testo);
}
int GraficoRegistratore::Aggiungi_Asse_Y(int numero) noexcept
{
    // Prossimo_Asse logs an empty argument, Aggiungi_Asse_Y(), so the log does not depend on that
    // constant's value.
    registra(QStringLiteral("Aggiungi_Asse_Y"), {numero == Prossimo_Asse ? QString() : n(numero)});
    return ModelloGrafico::Aggiungi_Asse_Y(numero);
}
int GraficoRegistratore::Aggiungi_Asse_X(int numero) noexcept
{
    registra(QStringLiteral("Aggiungi_Asse_X"), {numero == Prossimo_Asse ? QString() : n(numero)});
    return ModelloGrafico::Aggiungi_Asse_X(numero);
}
bool GraficoRegistratore::Seleziona_Asse_X(int numero) noexcept
{
    registra(QStringLiteral("Seleziona_Asse_X"), {n(numero)});
    return ModelloGrafico::Seleziona_Asse_X(numero);
}
bool GraficoRegistratore::Seleziona_Asse_Y(int numero) noexcept
{
    registra(QStringLiteral("Seleziona_Asse_Y"), {n(numero)});
    return ModelloGrafico::Seleziona_Asse_Y(numero);
}
void GraficoRegistratore::Nuova_Serie(const QString &nome)
{
    registra(QStringLiteral("Nuova_Serie"), {nome});
    ModelloGrafico::Nuova_Serie(nome);
}
bool GraficoRegistratore::Stile_Serie(ColoreWin colore, int spessore, int stile) noexcept
{
    registra(QStringLiteral("Stile_Serie"), {c(colore), n(spessore), n(stile)});
    return ModelloGrafico::Stile_Serie(colore, spessore, stile);
}
// Logged even when the model drops a non-finite point, so the log shows every point sent.
bool GraficoRegistratore::Aggiungi_Punto(double x, double y)
{
    registra(QStringLiteral("Aggiungi_Punto"), {n(x), n(y)});
    return ModelloGrafico::Aggiungi_Punto(x, y);
}
bool GraficoRegistratore::Aggiungi_Testo(const QString &testo, double x, double y, int allineamento,
                                         const QString &font, ColoreWin colore, int riservato, int modo)
{
    // riservato is passed on to the model but left out of the logged arguments.
    registra(QStringLiteral("Aggiungi_Testo"), {testo, n(x), n(y), n(allineamento), font, c(colore), n(modo)});
    return ModelloGrafico::Aggiungi_Testo(testo, x, y, allineamento, font, colore, riservato, modo);
}
void GraficoRegistratore::Etichette_Asse_X(double inizio, double fine, double ultimo, int r1, int r2,
                                           const QString &etichette)
{
    // Only the range and the two ints are logged; the label text itself goes to the model alone.
    registra(QStringLiteral("Etichette_Asse_X"), {n(inizio), n(fine), n(ultimo), n(r1), n(r2)});
    ModelloGrafico::Etichette_Asse_X(inizio, fine, ultimo, r1, r2, etichette);
}
void GraficoRegistratore::Titolo_Grafico(const QString &testo, const QString &font, ColoreWin colore, int sx, int sy,
                                         int r) noexcept
{
    registra(QStringLiteral("Titolo_Grafico"), {testo, font, c(colore), n(sx), n(sy), n(r)});
    ModelloGrafico::Titolo_Grafico(testo, font, colore, sx, sy, r);
}
void GraficoRegistratore::Ridisegna_Grafico()
{
    registra(QStringLiteral("Ridisegna_Grafico"));
    ModelloGrafico::Ridisegna_Grafico();
}
void GraficoRegistratore::Modo_Puntatore(int attivo)
{
    registra(QStringLiteral("Modo_Puntatore"), {n(attivo)});
    ModelloGrafico::Modo_Puntatore(attivo);
}
// Only the call is logged; the picture comes back exactly as the model returns it.
QImage GraficoRegistratore::Immagine_Da_Salvare()
{
    registra(QStringLiteral("Immagine_Da_Salvare"));
    return ModelloGrafico::Immagine_Da_Salvare();
}
bool GraficoRegistratore::Salva_Immagine(const QString &file)
{
    // The file name is logged as given, before the model decides whether the save succeeds.
    registra(QStringLiteral("Salva_Immagine"), {file});
    return ModelloGrafico::Salva_Immagine(file);
}
bool GraficoRegistratore::Tipo_Punto_Serie(int tipo) noexcept
{
    registra(QStringLiteral("Tipo_Punto_Serie"), {n(tipo)});
    return ModelloGrafico::Tipo_Punto_Serie(tipo);
}
bool GraficoRegistratore::Tipo_Marcatore_Serie(int tipo) noexcept
{
    registra(QStringLiteral("Tipo_Marcatore_Serie"), {n(tipo)});
    return ModelloGrafico::Tipo_Marcatore_Serie(tipo);
}
bool GraficoRegistratore::Colore_Marcatore_Serie(ColoreWin colore) noexcept
{
    registra(QStringLiteral("Colore_Marcatore_Serie"), {c(colore)});
    return ModelloGrafico::Colore_Marcatore_Serie(colore);
}
bool GraficoRegistratore::Dimensione_Marcatore_Serie(double dimensione) noexcept
{
    registra(QStringLiteral("Dimensione_Marcatore_Serie"), {n(dimensione)});
    return ModelloGrafico::Dimensione_Marcatore_Serie(dimensione);
}
void GraficoRegistratore::Scala_Fissa_Asse(int fissa) noexcept
{
    registra(QStringLiteral("Scala_Fissa_Asse"), {n(fissa)});
    ModelloGrafico::Scala_Fissa_Asse(fissa);
}
void GraficoRegistratore::Minimo_Asse(double valore) noexcept
{
    registra(QStringLiteral("Minimo_Asse"), {n(valore)});
    ModelloGrafico::Minimo_Asse(valore);
}
void GraficoRegistratore::Massimo_Asse(double valore) noexcept
{
    registra(QStringLiteral("Massimo_Asse"), {n(valore)});
    ModelloGrafico::Massimo_Asse(valore);
}
void GraficoRegistratore::Font_Asse(const QString &font) noexcept
{
    registra(QStringLiteral("Font_Asse"), {font});
    ModelloGrafico::Font_Asse(font);
}
void GraficoRegistratore::Formato_Asse(const QString &formato) noexcept
{
    registra(QStringLiteral("Formato_Asse"), {formato});
    ModelloGrafico::Formato_Asse(formato);
}
void GraficoRegistratore::Colore_Asse(ColoreWin colore) noexcept
{
    registra(QStringLiteral("Colore_Asse"), {c(colore)});
    ModelloGrafico::Colore_Asse(colore);
}
void GraficoRegistratore::Colore_Etichette_Asse(ColoreWin colore) noexcept
{
    registra(QStringLiteral("Colore_Etichette_Asse"), {c(colore)});
    ModelloGrafico::Colore_Etichette_Asse(colore);
}
void GraficoRegistratore::Colore_Griglia_Asse(ColoreWin colore) noexcept
{
    registra(QStringLiteral("Colore_Griglia_Asse"), {c(colore)});
    ModelloGrafico::Colore_Griglia_Asse(colore);
}
void GraficoRegistratore::Griglia_Asse(bool attiva) noexcept
{
    // Booleans are logged as 1 or 0.
    registra(QStringLiteral("Griglia_Asse"), {attiva ? QStringLiteral("1") : QStringLiteral("0")});
    ModelloGrafico::Griglia_Asse(attiva);
}
void GraficoRegistratore::Suddivisioni_Asse(int numero) noexcept
{
    registra(QStringLiteral("Suddivisioni_Asse"), {n(numero)});
    ModelloGrafico::Suddivisioni_Asse(numero);
}
void GraficoRegistratore::Posizione_Titolo(int posizione) noexcept
{
    registra(QStringLiteral("Posizione_Titolo"), {n(posizione)});
    ModelloGrafico::Posizione_Titolo(posizione);
}
void GraficoRegistratore::Colore_Sfondo_Grafico(ColoreWin colore) noexcept
{
    registra(QStringLiteral("Colore_Sfondo_Grafico"), {c(colore)});
    ModelloGrafico::Colore_Sfondo_Grafico(colore);
}
void GraficoRegistratore::Separatore_Decimale(QChar separatore) noexcept
{
    // The separator is logged as its single character.
    registra(QStringLiteral("Separatore_Decimale"), {QString(separatore)});
    ModelloGrafico::Separatore_Decimale(separatore);
}
void GraficoRegistratore::Visibile(bool visibile)
{
    // Logged as 1 or 0 before the model applies the change.
    registra(QStringLiteral("Visibile"), {visibile ? QStringLiteral("1") : QStringLiteral("0")});
    ModelloGrafico::Visibile(visibile);
}
