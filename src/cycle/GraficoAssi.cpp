/*
 * Styles one chart of the cycle window: background, decimal separator, the slot's title, then each
 * axis in turn. Every axis setter acts on the axis last picked with Seleziona_Asse_X or
 * Seleziona_Asse_Y, so each block of settings must follow its own selection.
 */
#include "archive/StatoArchivio.h"
#include "cycle/SezioniGrafico.h"
#include "cycle/StatoCicli.h"
#include "platform/StatoProgramma.h"

namespace ciclo {

void Imposta_Titolo_Assi(ContestoGrafico &c)
{
    GraficoControllo &g = c.ctl;
    const size_t d = size_t(c.grado);
    const StatoCicli &cicli = c.cicli;

    g.Colore_Sfondo_Grafico(c.Colore(80));
    // Labels in numbers as the rest of the window writes them.
    g.Separatore_Decimale(c.programma.Formato_Locale == QLatin1String("UE") ? QLatin1Char(',') : QLatin1Char('.'));
    g.Titolo_Grafico(cicli.Titoli_Grafici[size_t(c.grafico)], QStringLiteral("Font=Arial|9|bold|"), c.Colore(81), -7,
                     1, 1);

    g.Seleziona_Asse_X(1);
    g.Colore_Asse(c.Colore(88));
    g.Griglia_Asse(true);
    // The first X axis is divided into the degree's Tempi times Sottocicli, so 4 and 3 give 12
    // divisions.
    g.Suddivisioni_Asse(cicli.Tempi[d] * cicli.Sottocicli[d]);
    g.Colore_Etichette_Asse(c.Colore(84));
    g.Font_Asse(QStringLiteral("Font=Arial|8||"));
    g.Formato_Asse(QStringLiteral("0"));
    // A fixed scale that runs from bar 1 to Estensione_Grafico.
    g.Scala_Fissa_Asse(1);
    g.Minimo_Asse(1);
    g.Massimo_Asse(c.Estensione_Grafico);

    g.Seleziona_Asse_X(2);
    g.Colore_Asse(c.Colore(88));
    g.Colore_Etichette_Asse(c.Colore(84));
    g.Font_Asse(QStringLiteral("Font=Arial|8|bold|"));
    g.Colore_Griglia_Asse(c.Colore(81));

    g.Seleziona_Asse_X(3);

    g.Seleziona_Asse_Y(1);
    g.Colore_Asse(c.Colore(88));
    g.Griglia_Asse(true);
    g.Colore_Etichette_Asse(c.Colore(84));
    g.Font_Asse(QStringLiteral("Font=Arial|8||"));
    g.Formato_Asse(QStringLiteral("0.0"));
    g.Scala_Fissa_Asse(1);
    g.Minimo_Asse(0);
    g.Massimo_Asse(28);
    // The bounds are read back from the control, so Y1_Basso and Y1_Alto hold the range the axis
    // actually took.
    c.Y1_Basso = g.Minimo_Asse();
    c.Y1_Alto = g.Massimo_Asse();

    g.Seleziona_Asse_Y(2);
    g.Colore_Asse(c.Colore(88));
    g.Griglia_Asse(false);
    g.Colore_Etichette_Asse(c.Colore(84));
    g.Colore_Griglia_Asse(c.Colore(81));
    g.Font_Asse(QStringLiteral("Font=Arial|8|bold|"));
    // Labels on the second Y axis get three decimals only for underlying 7 and whole numbers
    // otherwise.
    g.Formato_Asse(c.archivio.Sottostante_Corrente == 7 ? QStringLiteral("0.000") : QStringLiteral("0"));
}

}  // namespace ciclo
