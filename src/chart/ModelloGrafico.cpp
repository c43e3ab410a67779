/*
 * Holds the content of a chart control in memory and answers the GraficoControllo calls without
 * painting. Axes live in two fixed arrays and series and texts in lists. A current X and Y axis
 * decide where new series and texts go, and a flag set by the last add or select of an X or Y axis
 * decides which axis the attribute calls change. Svuota_Grafico, axis adds and axis attributes,
 * the X labels, the title, the background and the decimal sign call cambiaStruttura; selections,
 * series, points and texts do not. Only the picture calls paint, through render_grafico::Disegna
 * at the model's stored size.
 */
#include "chart/ModelloGrafico.h"

#include "chart/RenderGrafico.h"

#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <QPainter>
#include <cmath>

// Emptying in the constructor means a new model starts with X axis 1 and Y axis 1 and nothing
// else.
ModelloGrafico::ModelloGrafico() { Svuota_Grafico(); }

void ModelloGrafico::Svuota_Grafico()
{
    m_assiX.fill(AsseGrafico{});
    m_assiY.fill(AsseGrafico{});
    m_assiX[0].esiste = true;
    m_assiY[0].esiste = true;
    m_asseXCorrente = 1;
    m_asseYCorrente = 1;
    // After emptying, attribute calls go to Y axis 1.
    m_attributiSuX = false;
    // In reverse, so the next build's series k takes back series k's buffer.
    m_riserva.clear();
    // The last series' buffer is pushed first, so the back of m_riserva is series 0's buffer,
    // which Nuova_Serie takes first. At most 512 buffers are kept: those of the last 512 series.
    for (auto s = m_serie.rbegin(); s != m_serie.rend() && m_riserva.size() < 512; ++s) {
        s->punti.clear();
        m_riserva.push_back(std::move(s->punti));
    }
    m_serie.clear();
    m_testi.clear();
    m_etichette = {};
    cambiaStruttura();
}

// Its argument is ignored.
void ModelloGrafico::Prepara_Grafico(const QString &) noexcept {}

int ModelloGrafico::Aggiungi_Asse_Y(int numero) noexcept
{
    // Finds the lowest axis from 2 up that does not exist yet. When all exist, numero stays 0 and
    // the call returns 0.
    if (numero == Prossimo_Asse) {
        for (int n = 2; n <= Num_Assi_Y && numero == Prossimo_Asse; ++n)
            if (!m_assiY[size_t(n - 1)].esiste)
                numero = n;
    }
    // An explicit number that already exists is accepted: the axis keeps its attributes and just
    // becomes current.
    if (numero < 1 || numero > Num_Assi_Y)
        return 0;
    m_assiY[size_t(numero - 1)].esiste = true;
    m_asseYCorrente = numero;
    m_attributiSuX = false;
    cambiaStruttura();
    return numero;
}

int ModelloGrafico::Aggiungi_Asse_X(int numero) noexcept
{
    if (numero == Prossimo_Asse) {
        for (int n = 2; n <= Num_Assi_X && numero == Prossimo_Asse; ++n)
            if (!m_assiX[size_t(n - 1)].esiste)
                numero = n;
    }
    if (numero < 1 || numero > Num_Assi_X)
        return 0;
    m_assiX[size_t(numero - 1)].esiste = true;
    m_asseXCorrente = numero;
    m_attributiSuX = true;
    cambiaStruttura();
    return numero;
}

bool ModelloGrafico::Seleziona_Asse_X(int numero) noexcept
{
    if (numero < 1 || numero > Num_Assi_X || !m_assiX[size_t(numero - 1)].esiste)
        return false;
    m_asseXCorrente = numero;
    m_attributiSuX = true;
    return true;
}

bool ModelloGrafico::Seleziona_Asse_Y(int numero) noexcept
{
    if (numero < 1 || numero > Num_Assi_Y || !m_assiY[size_t(numero - 1)].esiste)
        return false;
    m_asseYCorrente = numero;
    m_attributiSuX = false;
    return true;
}

// A new series takes the current axes now; selecting another axis later does not move it.
void ModelloGrafico::Nuova_Serie(const QString &nome)
{
    SerieGrafico s;
    if (!m_riserva.empty()) {
        s.punti = std::move(m_riserva.back());
        m_riserva.pop_back();
    }
    s.nome = nome;
    s.asseX = m_asseXCorrente;
    s.asseY = m_asseYCorrente;
    m_serie.push_back(std::move(s));
}

SerieGrafico *ModelloGrafico::serieCorrente() noexcept { return m_serie.empty() ? nullptr : &m_serie.back(); }

bool ModelloGrafico::Stile_Serie(ColoreWin colore, int spessore, int stile) noexcept
{
    SerieGrafico *s = serieCorrente();
    if (!s)
        return false;
    s->colore = colore;
    // A width of 5 becomes 3 and 0 becomes 1; any style but 2 is solid.
    s->spessore = std::clamp(spessore, 1, 3);
    s->stile = stile == 2 ? 2 : 1;
    return true;
}

bool ModelloGrafico::Aggiungi_Punto(double x, double y)
{
    SerieGrafico *s = serieCorrente();
    if (!s)
        return false;
    // A refused point is counted on the current series. With no series, the call returns false
    // before anything is counted.
    if (!std::isfinite(x) || !std::isfinite(y)) {
        ++s->puntiScartati;
        return false;
    }
    s->punti.emplace_back(x, y);
    return true;
}

bool ModelloGrafico::Aggiungi_Testo(const QString &testo, double x, double y, int allineamento, const QString &font,
                                    ColoreWin colore, int, int modo)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    TestoGrafico t;
    t.testo = testo;
    t.x = x;
    t.y = y;
    // An alignment outside 0..2 is clamped, and any modo but 1 or 2 becomes 0.
    t.allineamento = std::clamp(allineamento, 0, 2);
    t.font = font;
    t.colore = colore;
    t.modo = modo == 1 || modo == 2 ? modo : 0;
    t.asseX = m_asseXCorrente;
    t.asseY = m_asseYCorrente;
    // Records how many series were defined before the text.
    t.sopraSerie = int(m_serie.size());
    m_testi.push_back(std::move(t));
    return true;
}

// Only `fine` and the label string are kept; inizio, ultimo and the reserved arguments are
// ignored.
void ModelloGrafico::Etichette_Asse_X(double, double fine, double, int, int, const QString &etichette)
{
    m_etichette.asseX = m_asseXCorrente;
    m_etichette.fine = fine;
    m_etichette.voci.clear();
    // Empty fields between commas give no label.
    const QStringList pezzi = etichette.split(QLatin1Char(','));
    for (int k = 0; k < pezzi.size(); ++k)
        if (!pezzi[k].isEmpty())
            m_etichette.voci.push_back({double(k + int(m_etichette.voci.size()) + 1), pezzi[k]});
    cambiaStruttura();
}

void ModelloGrafico::Titolo_Grafico(const QString &testo, const QString &font, ColoreWin colore, int, int, int) noexcept
{
    m_titolo = {testo, font, colore};
    cambiaStruttura();
}

// Only counts the calls.
void ModelloGrafico::Ridisegna_Grafico() { ++m_ridisegni; }

void ModelloGrafico::Modo_Puntatore(int attivo) { m_puntatore = attivo != 0; }

QImage ModelloGrafico::Immagine_Da_Salvare()
{
    // An empty m_dimensione gives a null image, which Salva_Immagine turns into false.
    QImage immagine(m_dimensione, QImage::Format_RGB32);
    if (!immagine.isNull()) {
        QPainter p(&immagine);
        render_grafico::Disegna(*this, p, QRectF(QPointF(0, 0), QSizeF(m_dimensione)));
    }
    return immagine;
}

bool ModelloGrafico::Salva_Immagine(const QString &file)
{
    // Without a destination the call fails before anything is painted.
    if (!m_destinazione)
        return false;
    // Made here, as the chart stands now; written off this thread.
    const QImage immagine = Immagine_Da_Salvare();
    if (immagine.isNull())
        return false;
    m_destinazione->Salva(file, immagine);
    return true;
}

QByteArray ModelloGrafico::Bmp(const QImage &immagine)
{
    QByteArray dati;
    QBuffer buffer(&dati);
    // Returns an empty array for a null image, a buffer that cannot open, or a failed encoding.
    if (immagine.isNull() || !buffer.open(QIODevice::WriteOnly) || !immagine.save(&buffer, "BMP"))
        return {};
    return dati;
}

bool ModelloGrafico::Tipo_Punto_Serie(int tipo) noexcept
{
    SerieGrafico *s = serieCorrente();
    if (s)
        s->tipoPunto = tipo;
    return s != nullptr;
}

bool ModelloGrafico::Tipo_Marcatore_Serie(int tipo) noexcept
{
    SerieGrafico *s = serieCorrente();
    if (s)
        s->tipoMarcatore = tipo;
    return s != nullptr;
}

bool ModelloGrafico::Colore_Marcatore_Serie(ColoreWin colore) noexcept
{
    SerieGrafico *s = serieCorrente();
    if (s)
        s->coloreMarcatore = colore;
    return s != nullptr;
}

bool ModelloGrafico::Dimensione_Marcatore_Serie(double dimensione) noexcept
{
    SerieGrafico *s = serieCorrente();
    // Unlike the other marker setters, this one also refuses a size that is not finite.
    if (!s || !std::isfinite(dimensione))
        return false;
    s->dimensioneMarcatore = dimensione;
    return true;
}

AsseGrafico *ModelloGrafico::asseAttributi() noexcept
{
    // m_attributiSuX is set by the last add or select of an X axis and cleared by a Y axis one or
    // by Svuota_Grafico.
    return m_attributiSuX ? &m_assiX[size_t(m_asseXCorrente - 1)] : &m_assiY[size_t(m_asseYCorrente - 1)];
}

void ModelloGrafico::Scala_Fissa_Asse(int fissa) noexcept
{
    asseAttributi()->fissa = fissa != 0;
    cambiaStruttura();
}

// Stored as given, also reversed or non-finite: read-back returns what was set,
// the painting decides what it can show.
void ModelloGrafico::Minimo_Asse(double valore) noexcept
{
    asseAttributi()->minimo = valore;
    cambiaStruttura();
}

void ModelloGrafico::Massimo_Asse(double valore) noexcept
{
    asseAttributi()->massimo = valore;
    cambiaStruttura();
}

double ModelloGrafico::Minimo_Asse() const noexcept
{
    // The read-back follows the same axis choice as the setters.
    return m_attributiSuX ? m_assiX[size_t(m_asseXCorrente - 1)].minimo : m_assiY[size_t(m_asseYCorrente - 1)].minimo;
}

double ModelloGrafico::Massimo_Asse() const noexcept
{
    return m_attributiSuX ? m_assiX[size_t(m_asseXCorrente - 1)].massimo
                          : m_assiY[size_t(m_asseYCorrente - 1)].massimo;
}

void ModelloGrafico::Font_Asse(const QString &font) noexcept
{
    asseAttributi()->font = font;
    cambiaStruttura();
}

void ModelloGrafico::Formato_Asse(const QString &formato) noexcept
{
    asseAttributi()->formato = formato;
    cambiaStruttura();
}

void ModelloGrafico::Colore_Asse(ColoreWin colore) noexcept
{
    asseAttributi()->colore = colore;
    cambiaStruttura();
}

void ModelloGrafico::Colore_Etichette_Asse(ColoreWin colore) noexcept
{
    asseAttributi()->coloreEtichette = colore;
    cambiaStruttura();
}

void ModelloGrafico::Colore_Griglia_Asse(ColoreWin colore) noexcept
{
    asseAttributi()->coloreGriglia = colore;
    cambiaStruttura();
}

void ModelloGrafico::Griglia_Asse(bool attiva) noexcept
{
    asseAttributi()->griglia = attiva;
    cambiaStruttura();
}

void ModelloGrafico::Suddivisioni_Asse(int numero) noexcept
{
    asseAttributi()->suddivisioni = numero;
    cambiaStruttura();
}

// The position is ignored.
void ModelloGrafico::Posizione_Titolo(int) noexcept {}

void ModelloGrafico::Separatore_Decimale(QChar separatore) noexcept
{
    m_separatore = separatore;
    cambiaStruttura();
}

void ModelloGrafico::Colore_Sfondo_Grafico(ColoreWin colore) noexcept
{
    m_sfondo = colore;
    cambiaStruttura();
}

void ModelloGrafico::Visibile(bool visibile) { m_visibile = visibile; }

bool ModelloGrafico::Visibile() const noexcept { return m_visibile; }
