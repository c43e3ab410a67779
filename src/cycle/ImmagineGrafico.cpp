/*
 * Builds the folder, proposed name, title and extension used to save one slot's chart as a
 * picture, then drives the save. Salva_Immagine_Grafico sets the branded title and redraws, then
 * asks `scegli` for a file starting from the proposed name, and hands the chart to the writer. It
 * ends by setting the slot's plain title back and redrawing.
 */
#include "cycle/ImmagineGrafico.h"

#include "cycle/ControlliGrafici.h"
#include "cycle/ScrittoreImmagini.h"
#include "cycle/StatoCicli.h"
#include "platform/Costanti.h"
#include "platform/StatoProgramma.h"

#include <QDir>

namespace ciclo {

QString Cartella_Immagini(const StatoProgramma &programma)
{
    QString cartella = programma.Cartella_Programma;
    // Only one trailing separator is dropped, so "C:/prog/" and "C:/prog" both lead to the same
    // folder.
    if (cartella.endsWith(QLatin1Char('/')) || cartella.endsWith(QLatin1Char('\\')))
        cartella.chop(1);
    return cartella + QLatin1Char('/') + programma.Cartella_Immagini;
}

QString Nome_Immagine_Proposto(const StatoProgramma &programma, const QDateTime &adesso, const QString &sottostante)
{
    // Dots separate the hours and minutes, so the proposed name holds no colon.
    return Cartella_Immagini(programma) + QLatin1Char('/') + adesso.toString(QStringLiteral("dd.MM.yy HH.mm")) +
           QLatin1Char(' ') + sottostante;
}

QString Titolo_Con_Marchio(const QString &titolo)
{
    return titolo + QStringLiteral("\r\nWavelore \u00AE - ") + QLatin1String(costanti::Indirizzo_Web);
}

QString Nome_Con_Estensione(const QString &file)
{
    if (file.isEmpty() || file.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive))
        return file;
    // "x." becomes "x.bmp" rather than "x..bmp". An empty name is returned unchanged, so a cancel
    // stays empty.
    return file + (file.endsWith(QLatin1Char('.')) ? QStringLiteral("bmp") : QStringLiteral(".bmp"));
}

EsitoImmagine Salva_Immagine_Grafico(const StatoProgramma &programma, const StatoCicli &cicli,
                                     ControlliGrafici &controlli, int slot, const QDateTime &adesso,
                                     const std::function<QString(const QString &proposto)> &scegli,
                                     ScrittoreImmagini &scrittore)
{
    EsitoImmagine e;
    // A slot out of range, or one with no chart, returns the default result: nothing queued, no
    // file, no error.
    GraficoControllo *g = slot >= 0 && slot < costanti::Num_Slot ? controlli.Graf_Battleplan(slot) : nullptr;
    if (!g)
        return e;
    const QString &titolo = cicli.Titoli_Grafici[size_t(slot)];
    g->Titolo_Grafico(Titolo_Con_Marchio(titolo), QString(), GraficoControllo::Colore_Predefinito, 0, -2, 1);
    g->Ridisegna_Grafico();

    const QString proposto = Nome_Immagine_Proposto(programma, adesso, cicli.Sottostante);
    e.file = Nome_Con_Estensione(scegli ? scegli(proposto) : QString());
    if (!e.file.isEmpty()) {
        g->Destinazione_Immagini(&scrittore);
        // A false return means the chart had no picture to give, and the writer's warning text
        // becomes the error.
        e.accodato = g->Salva_Immagine(e.file);
        if (!e.accodato)
            e.errore = scrittore.Testo_Avviso(0, QDir::toNativeSeparators(e.file),
                                              QStringLiteral("il grafico non ha dimensioni"));
    }

    // This runs whether the user cancelled or the save failed, so the branded title never stays on
    // screen.
    g->Titolo_Grafico(titolo, QStringLiteral("Font=Arial|9|bold|"), cicli.Colori[81], 2, -5, 1);
    g->Ridisegna_Grafico();
    return e;
}

}  // namespace ciclo
