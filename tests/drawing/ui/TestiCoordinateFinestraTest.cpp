// Texts, the coordinate readout and the objects panel in the real working window
// after an OFFLINE start: what the mouse and the buttons do, what the archive file
// holds afterwards and what the chart shows.

#include "ArchivioProva.h"
#include "RegioneProva.h"
#include "FinestraProva.h"
#include "StatoProva.h"
#include "Stato.h"
#include "archive/CreaArchivi.h"
#include "cycle/PosizioneBarra.h"
#include "drawing/Coordinate.h"
#include "drawing/ui/PannelloOggetti.h"
#include "drawing/ui/PulsantiStrumenti.h"
#include "drawing/ui/StrumentiFinestra.h"
#include "indicators/ui/PannelloIndicatori.h"
#include "platform/DataOra.h"
#include "chart/RenderGrafico.h"
#include "platform/Schermo.h"
#include "chart/ui/GraficoWidget.h"
#include "shell/FormatiLocali.h"
#include "shell/Messaggi.h"
#include "shell/ui/AreaGrafici.h"
#include "shell/ui/FinestraOperativa.h"
#include "shell/ui/FormMsg.h"
#include "shell/ui/FormS1.h"
#include "shell/ui/GestoreMessaggi.h"
#include "shell/ui/PannelloQuotazioni.h"
#include "shell/ui/RiquadroGrafico.h"
#include "shell/ui/ServiziFinestra.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

// Reads one column of the text table for the current underlying in the Sistema1 archive. The row
// key is grado * 15 + slot, so each degree owns a block of fifteen rows for slots 1 to 15. For
// example, degree 3, slot 1 reads row 46.
QString colonnaTesto(const Stato &s, const QString &colonna, int grado, int slot)
{
    return ValoreArchivio(archivio::FileArchivio::Sistema1,
                          QStringLiteral("Dati_Testo_S%1").arg(s.archivio.Sottostante_Corrente), colonna,
                          grado * 15 + slot);
}

// Typing as the keyboard delivers it, any character included.
void digita(QWidget *w, const QString &testo)
{
    // Each character goes as a press and then a release, with Key_unknown and the character as the
    // event text. The widget therefore handles it through its own key handling, so its length
    // limit and input checks apply, unlike setText.
    for (QChar c : testo) {
        QKeyEvent premuto(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &premuto);
        QKeyEvent rilasciato(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &rilasciato);
    }
}

// Returns true at the first drawn text that equals testo exactly, and false when the chart holds
// no such text or no texts at all.
bool graficoMostra(GraficoWidget *g, const QString &testo)
{
    for (const TestoGrafico &t : g->testi())
        if (t.testo == testo)
            return true;
    return false;
}

// The window's own answers to the tools, save the limit messages, which are recorded.
class MessaggiRegistrati : public ServiziStrumentiFinestra {
public:
    // Keeps a reference to the test's list, so that list must outlive this object; the test
    // fixture's member messaggi does.
    MessaggiRegistrati(FinestraOperativa &f, QList<int> &messaggi) : ServiziStrumentiFinestra(f), m_messaggi(messaggi) {}
    // The base behaviour is not called, so nothing is shown and a test can compare the recorded
    // types; for example, two refused clicks leave {2, 2}.
    void Mostra_Messaggio(int tipo) override { m_messaggi << tipo; }

private:
    QList<int> &m_messaggi;
};

}  // namespace

// Qt Test fixture: init builds a fresh window started offline before every test function and data
// row, and cleanup destroys it, so direct edits to the state never carry over from one row to the
// next.
class TestiCoordinateFinestraTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FinestraProva> prova;
    // Points into the window owned by prova, so it is valid only between init and cleanup.
    StrumentiFinestra *strumenti = nullptr;
    // Filled by MessaggiRegistrati and emptied in init, so each row sees only its own limit
    // messages.
    QList<int> messaggi;

    // The live state of the form; tests both read it and write objects straight into it.
    Stato &s() { return prova->form->S(); }
    GraficoWidget *grafico(int slot) { return prova->op->Area()->Frm_Graf[size_t(slot)]->Graf_Battleplan; }
    // Chart units to widget pixels through the chart's own layout; toPoint rounds to the nearest
    // pixel, so the pixel reached can sit slightly off x.
    QPoint pixel(int slot, double x, double y)
    {
        return render_grafico::InPixel(grafico(slot)->disposizione(), 1, 1, QPointF(x, y)).toPoint();
    }
    // The chart X the mouse really reports at the pixel nearest to x.
    double xSotto(int slot, double x, double y)
    {
        // A round trip from units to pixel and back, giving the X the chart really receives. The
        // tests compare stored bars against the floor of this value, not against x; for instance,
        // x = 57.5 may read back as 57.4, so the floor is 57.
        return render_grafico::InUnita(grafico(slot)->disposizione(), pixel(slot, x, y)).x();
    }
    // Through a neighbouring pixel first: a move to where the pointer already is
    // (the last test's window) would not reach the chart.
    void muovi(int slot, double x, double y)
    {
        // Moving to pixel + (3,3) first guarantees a real change of position, so the second move
        // delivers a mouse-move event to the chart.
        QTest::mouseMove(grafico(slot), pixel(slot, x, y) + QPoint(3, 3));
        QTest::mouseMove(grafico(slot), pixel(slot, x, y));
    }
    void clic(int slot, double x, double y)
    {
        // Moving first lets the chart update its pointer reading at this pixel before the press
        // and release arrive at the same point.
        muovi(slot, x, y);
        QTest::mouseClick(grafico(slot), Qt::LeftButton, {}, pixel(slot, x, y));
    }
    // A slot of the four showing a daily (or an intraday) degree; the first slot is
    // given daily degree 2 when none shows one.
    int slotDi(bool giornaliero)
    {
        // Returns the first of the four slots that is in use and whose degree's daily flag matches
        // the request.
        for (int slot = 0; slot < 4; ++slot) {
            const SlotGrafico &c = s().cicli.Conf_Grafici[size_t(slot)];
            if (c.in_uso == 1 && posizione::GradoGiornaliero(c.grado) == giornaliero)
                return slot;
        }
        // No fallback for intraday: -1 makes the caller's QVERIFY(slot >= 0) fail.
        if (!giornaliero)
            return -1;
        // Writes degree 2 into slot 0's configuration and redraws that chart at once, so the
        // widget matches the state before slot 0 is returned.
        s().cicli.Conf_Grafici[0].grado = 2;
        prova->op->Ridisegno().Disegna_Grafico(0, 2);
        return 0;
    }
    // Opens the text box with a click and writes `testo` as the user types it.
    void scriviTesto(int slot, double x, double y, const QString &testo)
    {
        // Arms the text tool (argument 1) before the click; the click on the chart is what opens
        // the box at that point.
        strumenti->Strumenti().Cmd_Testo_Click(1);
        clic(slot, x, y);
        QVERIFY(strumenti->Text_Scritte_Graf->isVisible());
        digita(strumenti->Text_Scritte_Graf, testo);
        // The write button commits the typed text to the state and the archive and closes the box,
        // as testoPiazzatoRicaricatoCancellato checks.
        QTest::mouseClick(strumenti->Cmd_Scrivi_Text_Graf, Qt::LeftButton);
    }

private slots:
    void init()
    {
        // A new window per function and per data row; AvviaOffline must succeed before any widget
        // is touched.
        prova = std::make_unique<FinestraProva>(QList<int>{2, 5});
        QVERIFY(prova->AvviaOffline());
        strumenti = prova->op->Strumenti();
        QVERIFY(strumenti);
        messaggi.clear();
        // Replaces the window's tool services with the recorder, so limit messages land in
        // messaggi instead of on screen.
        strumenti->Imposta_Servizi(std::make_unique<MessaggiRegistrati>(*prova->op, messaggi));
    }
    void cleanup() { prova.reset(); }

    // The same flow is run on an intraday degree and on a daily degree, since slotDi picks or sets
    // up a slot of each kind.
    void testoPiazzatoRicaricatoCancellato_data()
    {
        QTest::addColumn<bool>("giornaliero");
        QTest::newRow("grado intraday") << false;
        QTest::newRow("grado giornaliero") << true;
    }
    void testoPiazzatoRicaricatoCancellato()
    {
        QFETCH(bool, giornaliero);
        const int slot = slotDi(giornaliero);
        QVERIFY(slot >= 0);
        const int grado = s().cicli.Conf_Grafici[size_t(slot)].grado;
        // b is the cycle's bar count for the degree, used as the reference bar; later checks
        // compare positions relative to it.
        const int b = s().cicli.Barre_Ciclo[size_t(grado)];
        // Far enough right that the delete window (-2 % .. +5 % of X) spans several pixels.
        const double x = std::max(60.0, b - 3.5);

        scriviTesto(slot, x, 14, QStringLiteral("Nota"));
        // After writing, the box is closed, the chart frame is enabled again and the update block
        // is released, the reverse of what casellaELimiti sees while the box is open.
        QVERIFY(!strumenti->Text_Scritte_Graf->isVisible());
        QVERIFY(prova->form->Frm_Battleplan->isEnabled());
        QVERIFY(!s().shell.Blocco_Aggiornamento);
        // The test expects the first text of a fresh degree in slot 1 and expects it to be marked
        // both in use and found.
        const Testo t = s().disegno.Testi[size_t(grado)][1];
        QVERIFY(t.in_uso && t.trovata);
        QCOMPARE(t.testo, QStringLiteral("Nota"));
        QCOMPARE(t.barra, int(std::floor(xSotto(slot, x, 14))));
        QCOMPARE(t.colore, 34);
        // Column C4 of the degree's row for slot 1 holds the text exactly as typed.
        QCOMPARE(colonnaTesto(s(), QStringLiteral("C4"), grado, 1), QStringLiteral("Nota"));
        QVERIFY(graficoMostra(grafico(slot), QStringLiteral("Nota")));
        // An empty drawing mode means the tool is disarmed once the text is written.
        QCOMPARE(s().disegno.Modo_Disegno, QString());

        // Another underlying and back: the text comes back on its bar.
        auto *q = prova->op->Quotazioni();
        // Switching to another underlying unloads this one's texts, so slot 1 is no longer in use;
        // switching back reloads it from the archive.
        QTest::mouseClick(q->Opt_Sott_Off[4], Qt::LeftButton);
        QVERIFY(!s().disegno.Testi[size_t(grado)][1].in_uso);
        QTest::mouseClick(q->Opt_Sott_Off[1], Qt::LeftButton);
        QVERIFY(prova->fallimenti.isEmpty());
        const Testo r = s().disegno.Testi[size_t(grado)][1];
        QVERIFY(r.in_uso && r.trovata);
        // Compared as an offset from the last bar, so the text keeps its distance even if the bar
        // count changed on reload. For example, b = 200 and bar 196 give -4; if the count is now
        // 201, the text must sit on bar 197.
        QCOMPARE(r.barra - s().cicli.Barre_Ciclo[size_t(grado)], t.barra - b);
        QCOMPARE(r.testo, t.testo);
        QCOMPARE(r.prezzo, t.prezzo);

        // Deleted with the delete tool on its anchor: row freed, chart redrawn without it.
        QCOMPARE(slotDi(giornaliero), slot);
        QCOMPARE(s().cicli.Conf_Grafici[size_t(slot)].grado, grado);
        strumenti->Strumenti().Cmd_Cancella_Testo_Click();
        disegno::AssiGrafico assi;
        QVERIFY(strumenti->Strumenti().LeggiAssi(slot, assi));
        // Maps the price axis lo2..hi2 linearly onto the chart axis lo1..hi1. For example, a price
        // of 105 on 100..110 is halfway, so y = 10 on 0..20.
        const double y = (r.prezzo - assi.lo2) / (assi.hi2 - assi.lo2) * (assi.hi1 - assi.lo1) + assi.lo1;
        // A little below the anchor: the window reaches 5 % above the click but only 0.1 % below.
        clic(slot, r.barra + 0.5, y - 0.3);
        QVERIFY(!s().disegno.Testi[size_t(grado)][1].in_uso);
        // A freed row keeps "@" in the text column and "0" in the in-use column, as the test
        // asserts.
        QCOMPARE(colonnaTesto(s(), QStringLiteral("C4"), grado, 1), QStringLiteral("@"));
        QCOMPARE(colonnaTesto(s(), QStringLiteral("C0"), grado, 1), QStringLiteral("0"));
        // The redraw runs on Timer_Disegno, so the chart is checked only once the timer has
        // stopped; checking earlier could still find the old text.
        QTRY_VERIFY(!prova->op->Ridisegno().Timer_Disegno.isActive());
        QVERIFY(!graficoMostra(grafico(slot), QStringLiteral("Nota")));
    }

    // Whatever the user types comes back from the archive file as typed.
    void caratteriDifficili_data()
    {
        // Rows hold quotes, semicolons, vertical bars and accented letters, so any quoting or
        // splitting on the way to the archive and back would show up as a mismatch.
        QTest::addColumn<QString>("testo");
        QTest::newRow("apostrofo") << QStringLiteral("l'alba dell'euro");
        QTest::newRow("virgolette") << QStringLiteral("\"su\" 'giù'");
        QTest::newRow("punto e virgola") << QStringLiteral("a;b;;c; DROP");
        QTest::newRow("barra verticale") << QStringLiteral("a|b||c|");
        QTest::newRow("accenti") << QStringLiteral("àèéìòù ÀÈÉÌÒÙ ç");
        // Every character of Windows-1252 above 0x7F, twenty at a time.
        const QString cp1252 = QStringLiteral("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ");
        QString alti;
        // Appends U+00A0 through U+00FF, the upper half of Latin-1, after the cp1252-only
        // characters.
        for (char16_t c = 0xA0; c <= 0xFF; ++c)
            alti += QChar(c);
        const QString tutti = cp1252 + alti;
        // Cuts the whole set into rows of twenty characters, the box's length limit; the last row
        // may be shorter.
        for (qsizetype i = 0; i < tutti.size(); i += 20)
            QTest::addRow("windows-1252 da %d", int(i)) << tutti.mid(i, 20);
    }
    void caratteriDifficili()
    {
        QFETCH(QString, testo);
        const int slot = slotDi(false);
        QVERIFY(slot >= 0);
        const int grado = s().cicli.Conf_Grafici[size_t(slot)].grado;
        // Half a bar left of b - 2, at y = 10, on an intraday degree.
        scriviTesto(slot, s().cicli.Barre_Ciclo[size_t(grado)] - 2.5, 10, testo);
        QCOMPARE(s().disegno.Testi[size_t(grado)][1].testo, testo);
        QCOMPARE(colonnaTesto(s(), QStringLiteral("C4"), grado, 1), testo);
        QVERIFY(graficoMostra(grafico(slot), testo));
    }

    void casellaELimiti()
    {
        const int slot = slotDi(false);
        QVERIFY(slot >= 0);
        const int grado = s().cicli.Conf_Grafici[size_t(slot)].grado;
        const double x = s().cicli.Barre_Ciclo[size_t(grado)] - 2.5;
        strumenti->Strumenti().Cmd_Testo_Click(0);
        clic(slot, x, 12);
        QLineEdit *box = strumenti->Text_Scritte_Graf;
        // The box opens with the keyboard focus, so typed keys reach it without a further click.
        QVERIFY(box->isVisible() && box->hasFocus());
        // While the box is open, the chart frame and the underlying's data frame are disabled and
        // updates are blocked.
        QVERIFY(!prova->form->Frm_Battleplan->isEnabled());
        QVERIFY(!prova->form->Frm_Dati_Sot->isEnabled());
        QVERIFY(s().shell.Blocco_Aggiornamento);
        // The box holds twenty characters: the twenty-first key press changes nothing.
        digita(box, QStringLiteral("12345678901234567890"));
        digita(box, QStringLiteral("X"));  // the 21st character
        QCOMPARE(box->text(), QStringLiteral("12345678901234567890"));
        box->clear();
        // "@" typed as the last character is refused, while the same key in the middle of the text
        // is accepted, as the two checks below show.
        digita(box, QStringLiteral("ab@"));
        QCOMPARE(box->text(), QStringLiteral("ab"));
        box->setCursorPosition(1);
        digita(box, QStringLiteral("@"));
        QCOMPARE(box->text(), QStringLiteral("a@b"));
        // The box keeps "a@b" as it was and does not keep a shortened part of the paste.
        box->insert(QStringLiteral("una frase incollata troppo lunga"));  // a paste is refused whole
        QCOMPARE(box->text(), QStringLiteral("a@b"));

        // Closing writes nothing and gives the window back.
        QTest::mouseClick(strumenti->Cmd_Chiudi_Text_Graf, Qt::LeftButton);
        QVERIFY(!box->isVisible());
        // Closing also empties the box, so the next opening starts blank.
        QCOMPARE(box->text(), QString());
        QVERIFY(prova->form->Frm_Battleplan->isEnabled());
        QVERIFY(!s().disegno.Testi[size_t(grado)][1].in_uso);

        // Writing an empty box stores nothing.
        scriviTesto(slot, x, 12, QString());
        QVERIFY(!s().disegno.Testi[size_t(grado)][1].in_uso);

        // Fifteen texts: every further click shows the texts' limit message, the box stays shut.
        for (int k = 1; k <= 15; ++k)
            s().disegno.Testi[size_t(grado)][size_t(k)] = Testo{true, true, 5, 100, 30, QStringLiteral("t")};
        // Argument 2 this time; the drawing mode checked below shows the tool stays armed after
        // refused clicks.
        strumenti->Strumenti().Cmd_Testo_Click(2);
        clic(slot, x, 12);
        clic(slot, x, 13);
        // One limit message of type 2 per click, and the box never opens.
        QCOMPARE(messaggi, (QList<int>{2, 2}));
        QVERIFY(!box->isVisible());
        QCOMPARE(s().disegno.Modo_Disegno, QStringLiteral("TESTO32"));
        // Builds the text of message type 2 and checks it carries the sentence asking the user to
        // delete a text first.
        QVERIFY(messaggi::Prepara_Messaggio(2, QString())
                    .testo.contains(QStringLiteral("Per inserire un nuovo Testoa bisogna prima cancellarne almeno uno.")));
    }

    // History and future bars, each under both regional formats.
    void coordinate_data()
    {
        QTest::addColumn<bool>("futuro");
        QTest::addColumn<bool>("ue");
        QTest::newRow("storico UE") << false << true;
        QTest::newRow("storico US") << false << false;
        QTest::newRow("futuro UE") << true << true;
        QTest::newRow("futuro US") << true << false;
    }
    void coordinate()
    {
        QFETCH(bool, futuro);
        QFETCH(bool, ue);
        // Sets the regional formats before any reading, so the expected date, time and price use
        // the same formats as the box.
        finestra::Imposta_Formati_Locali(s().shell, ue ? prova::Regione_UE() : prova::Regione_US());
        const int slot = slotDi(false);
        QVERIFY(slot >= 0);
        const int grado = s().cicli.Conf_Grafici[size_t(slot)].grado;
        const int b = s().cicli.Barre_Ciclo[size_t(grado)];
        // Right of the last bar lies the future axis; for example, b = 200 gives 203.5 for the
        // future and 195.5 for the history.
        const double xVoluto = futuro ? b + 3.5 : b - 4.5;
        GraficoWidget *g = grafico(slot);
        // Counts full paints so far, to show later that mouse moves never repainted the whole
        // chart.
        const int complete = g->dipinture_complete();
        muovi(slot, xVoluto, 9);

        // Like a click, the reading uses the floor of the X the mouse really reports, not xVoluto.
        const int x = int(std::floor(xSotto(slot, xVoluto, 9)));
        const posizione::Barra barra = posizione::DaX(s().cicli, s().mercato, grado, x);
        QCOMPARE(barra.dove, futuro ? posizione::Dove::Futuro : posizione::Dove::Storico);
        QDate data;
        int minuti = 0;
        // TempoDaX must give a date and minutes for future bars as well as for history bars.
        QVERIFY(posizione::TempoDaX(s().cicli, s().mercato, grado, x, data, minuti));
        disegno::AssiGrafico assi;
        QVERIFY(strumenti->Strumenti().LeggiAssi(slot, assi));
        // Y is read back from the same pixel, so the expected price is the one the chart actually
        // sees.
        const double y = render_grafico::InUnita(g->disposizione(), pixel(slot, xVoluto, 9)).y();
        const QString prezzo = disegno::TestoPrezzo(s().shell, s().mercato, *disegno::PrezzoDaY(assi, y));
        QVERIFY(prezzo.contains(ue ? QLatin1Char(',') : QLatin1Char('.')));
        // Date, a space, time, two spaces, then the price: the exact text expected in both
        // coordinate boxes.
        const QString atteso = dataora::ScriviData(data, s().shell.Formato_Data) + QLatin1Char(' ') +
                               dataora::ScriviOra(minuti, s().shell.Formato_Ora) + QStringLiteral("  ") + prezzo;
        QLineEdit *fisso = prova->op->Area()->Text_Coord_Graf;
        QVERIFY(fisso->isVisible());
        QCOMPARE(fisso->text(), atteso);
        const auto &colori = s().cicli.Colori;
        // The fixed box uses colour 13 for a future bar and colour 12 for a history bar.
        QCOMPARE(fisso->palette().color(QPalette::Text),
                 schermo::ColoreWin(futuro ? colori[13] : colori[12]));
        QVERIFY(!strumenti->Txt_Cord_Mob->isVisible());

        // The panel's switch: the moving box follows the mouse, in black on light yellow
        // for a future bar; the flag is stored as "I" of the degree.
        const int prima = s().cicli.Mostra_Coordinate[size_t(grado)];
        // Cmd_Coord toggles the degree's Mostra_Coordinate flag between 0 and 1.
        QTest::mouseClick(prova->op->Area()->Frm_Graf[size_t(slot)]->Cmd_Coord, Qt::LeftButton);
        QCOMPARE(s().cicli.Mostra_Coordinate[size_t(grado)], prima == 1 ? 0 : 1);
        // A second click when the first one turned the flag off, so the flag ends at 1 whatever it
        // was before.
        if (s().cicli.Mostra_Coordinate[size_t(grado)] != 1)
            QTest::mouseClick(prova->op->Area()->Frm_Graf[size_t(slot)]->Cmd_Coord, Qt::LeftButton);
        // Moves one unit away and back so the chart gets a fresh reading with the flag now on.
        muovi(slot, xVoluto + 1, 9);
        muovi(slot, xVoluto, 9);
        QVERIFY(strumenti->Txt_Cord_Mob->isVisible());
        QCOMPARE(strumenti->Txt_Cord_Mob->text(), atteso);
        QCOMPARE(strumenti->Txt_Cord_Mob->palette().color(QPalette::Text),
                 schermo::ColoreWin(futuro ? colori[10] : colori[12]));
        // Both widths come from twips sizes that depend on the shell state, converted to pixels.
        QCOMPARE(strumenti->Txt_Cord_Mob->width(),
                 schermo::TwipsInPixel(disegno::Larghezza_Txt_Cord_Mob(s().shell)));
        QCOMPARE(fisso->width(), schermo::TwipsInPixel(disegno::Larghezza_Text_Coord_Graf(s().shell)));
        QCoreApplication::processEvents();
        QCOMPARE(g->dipinture_complete(), complete);  // the moves never rebuilt the chart
        // The stored mouse X is set left of the chart before the move, as the trailing comment
        // says.
        s().disegno.Mouse_X_Graf = -50;  // left of the chart: the box goes
        muovi(slot, -5, 9);
        QVERIFY(!strumenti->Txt_Cord_Mob->isVisible());

        // Nor does it keep a stale reading: it goes when the mouse leaves the chart,
        // and when the charts are laid out again under a still mouse ("Storico" from
        // the keyboard), never lying over the history grid.
        muovi(slot, xVoluto, 9);
        QVERIFY(strumenti->Txt_Cord_Mob->isVisible());
        // A move onto the form outside the chart counts as leaving the chart and hides the moving
        // box.
        QTest::mouseMove(prova->form.get(), QPoint(2, 2));
        QVERIFY(!strumenti->Txt_Cord_Mob->isVisible());
        muovi(slot, xVoluto, 9);
        QVERIFY(strumenti->Txt_Cord_Mob->isVisible());
        // Space on the history button lays the charts out again while the mouse stays still; the
        // moving box must go once the history grid shows.
        QTest::keyClick(prova->op->Quotazioni()->Cmd_Storico[1], Qt::Key_Space);
        QVERIFY(prova->form->Frm_Storico->isVisible());
        QVERIFY(!strumenti->Txt_Cord_Mob->isVisible());
    }

    // The three kinds listed with their dates on the degree of the enlarged chart,
    // each deleted from its grid: archive row freed, chart without it once closed. A
    // text its cell cannot show whole reads whole in the cell's tooltip.
    void pannelloOggetti_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<bool>("tagliato");
        QTest::newRow("short text") << QStringLiteral("nel pannello") << false;
        QTest::newRow("20 capitals") << QStringLiteral("MASSIMO CICLO LUNGHI") << true;
    }
    void pannelloOggetti()
    {
        QFETCH(QString, testo);
        QFETCH(bool, tagliato);
        const int slot = slotDi(false);
        QVERIFY(slot >= 0);
        // After enlarging, Grado_Corrente is the degree whose objects the panel lists.
        QVERIFY(prova->Ingrandisci(slot));
        const int grado = s().cicli.Grado_Corrente;
        const int b = s().cicli.Barre_Ciclo[size_t(grado)];
        StatoDisegno &d = s().disegno;
        QString errore;
        // Objects are set in the state and then saved through Salva_*, so both the state and the
        // archive hold them before the chart is drawn.
        d.Linee[size_t(grado)][3] = Linea{true, true, b - 5, 100, b + 4, 101, 30};
        d.Testi[size_t(grado)][2] = Testo{true, true, b, 100.5, 33, testo};
        d.Distanze[size_t(grado)][7] = Distanza{true, true, b - 6, 99, b + 2, 101, 32, b - 2, 100, QStringLiteral("8h")};
        QVERIFY(strumenti->Salva_Linea(grado, 3, errore));
        QVERIFY(strumenti->Salva_Testo(grado, 2, errore));
        QVERIFY(strumenti->Salva_Distanza(grado, 7, errore));
        // Draws the chart now so the text is on it before the panel opens.
        prova->op->Ridisegno().Disegna_Grafico(slot, grado);
        QVERIFY(graficoMostra(grafico(slot), testo));

        auto *pulsanti = prova->op->Area()->Frm_Strumenti->findChild<PulsantiStrumenti *>();
        QVERIFY(pulsanti && pulsanti->Cmd_Oggetti_Graf->isVisible());
        QTest::mouseClick(pulsanti->Cmd_Oggetti_Graf, Qt::LeftButton);
        PannelloOggetti *p = strumenti->Frm_Ogg_Graf;
        QVERIFY(p->isVisible());
        // While the panel is open, the underlying's data frame and the chat box are disabled.
        QVERIFY(!prova->form->Frm_Dati_Sot->isEnabled());
        QVERIFY(!prova->form->Text_Chat->isEnabled());

        // Formats bar x as "date|time" with the shell formats, the same shape as two adjacent
        // cells joined by '|'.
        const auto data = [&](int x) {
            QDate dd;
            int m = 0;
            posizione::TempoDaX(s().cicli, s().mercato, grado, x, dd, m);
            return dataora::ScriviData(dd, s().shell.Formato_Data) + QLatin1Char('|') +
                   dataora::ScriviOra(m, s().shell.Formato_Ora);
        };
        const auto cella = [](QTableWidget *g, int r, int c) { return g->item(r, c)->text(); };
        // Row 1 is the first data row; column 0 holds the object's slot number.
        QCOMPARE(cella(p->Msf_Linee, 1, 0), QStringLiteral("3"));
        QCOMPARE(cella(p->Msf_Linee, 1, 3) + QLatin1Char('|') + cella(p->Msf_Linee, 1, 4), data(b - 5));
        QCOMPARE(cella(p->Msf_Linee, 1, 7) + QLatin1Char('|') + cella(p->Msf_Linee, 1, 8), data(b + 4));
        // Column 2 is painted in the object's colour.
        QCOMPARE(p->Msf_Linee->item(1, 2)->background().color(), schermo::ColoreWin(s().cicli.Colori[30]));
        QCOMPARE(cella(p->Msf_Testi, 1, 0), QStringLiteral("2"));
        QCOMPARE(cella(p->Msf_Testi, 1, 3) + QLatin1Char('|') + cella(p->Msf_Testi, 1, 4), data(b));
        QCOMPARE(cella(p->Msf_Testi, 1, 6), testo);
        const QModelIndex celTesto = p->Msf_Testi->model()->index(1, 6);
        // Decides from the cell's font and free width whether the text is cut; the tooltip must
        // hold the whole text only in that case.
        QCOMPARE(LarghezzaTesto(FontCella(p->Msf_Testi, celTesto), testo) > SpazioCella(p->Msf_Testi, celTesto),
                 tagliato);
        QCOMPARE(p->Msf_Testi->item(1, 6)->toolTip(), tagliato ? testo : QString());
        // Date cells never carry a tooltip, cut or not.
        QCOMPARE(p->Msf_Testi->item(1, 3)->toolTip() + p->Msf_Linee->item(1, 4)->toolTip(), QString());
        QCOMPARE(cella(p->Msf_Dist, 1, 0), QStringLiteral("7"));
        QCOMPARE(cella(p->Msf_Dist, 1, 3) + QLatin1Char('|') + cella(p->Msf_Dist, 1, 4), data(b - 6));
        QCOMPARE(cella(p->Msf_Dist, 1, 7) + QLatin1Char('|') + cella(p->Msf_Dist, 1, 8), data(b + 2));
        QCOMPARE(cella(p->Msf_Dist, 1, 11), QStringLiteral("8h"));
        // Delete button i belongs to row i + 1: only the row holding an object has its button
        // enabled.
        QVERIFY(p->Cmd_Canc_Linee[0]->isEnabled() && !p->Cmd_Canc_Linee[1]->isEnabled());

        // Reads one column of the given kind's table for the current underlying, at row grado * 15
        // + slot.
        const auto riga = [&](const char *tabella, int slotOggetto, const char *colonna) {
            return ValoreArchivio(archivio::FileArchivio::Sistema1,
                                  QStringLiteral("%1%2").arg(QLatin1String(tabella)).arg(s().archivio.Sottostante_Corrente),
                                  QLatin1String(colonna), grado * 15 + slotOggetto);
        };
        // Each delete frees the state's slot and marks the archive row: "@" in C4 for texts, "0"
        // in C0 for lines, "@" in C11 for distances.
        QTest::mouseClick(p->Cmd_Canc_Testi[0], Qt::LeftButton);
        QVERIFY(!d.Testi[size_t(grado)][2].in_uso);
        QCOMPARE(riga("Dati_Testo_S", 2, "C4"), QStringLiteral("@"));
        QCOMPARE(cella(p->Msf_Testi, 1, 0), QString());
        QVERIFY(!p->Cmd_Canc_Testi[0]->isEnabled());
        QTest::mouseClick(p->Cmd_Canc_Linee[0], Qt::LeftButton);
        QVERIFY(!d.Linee[size_t(grado)][3].in_uso);
        QCOMPARE(riga("Dati_Linee_S", 3, "C0"), QStringLiteral("0"));
        QTest::mouseClick(p->Cmd_Canc_Distanze[0], Qt::LeftButton);
        QVERIFY(!d.Distanze[size_t(grado)][7].in_uso);
        QCOMPARE(riga("Dati_Dista_S", 7, "C11"), QStringLiteral("@"));
        QVERIFY(graficoMostra(grafico(slot), testo));  // redrawn only on closing

        // Closing with "Esci" redraws the chart, removing the deleted objects and enabling the
        // frames again.
        QTest::mouseClick(p->Cmd_Esci_Ogg_Graf, Qt::LeftButton);
        QVERIFY(!p->isVisible());
        QVERIFY(prova->form->Frm_Dati_Sot->isEnabled() && prova->form->Text_Chat->isEnabled());
        QVERIFY(!graficoMostra(grafico(slot), testo));
        QVERIFY(!graficoMostra(grafico(slot), QStringLiteral("8h")));
    }

    // Objects stored with bars out of reach wait: the panel lists them in grey with
    // the dates and prices of their rows and says whether they may come back, a new
    // line passes their slot by, the limit message counts them by sort, and the panel
    // deletes one, unless the archive refuses: then it says so and nothing changes.
    void pannelloOggettiInAttesa_data()
    {
        QTest::addColumn<QString>("data");  // of every point, ddmmyy; "": a holiday of the history
        QTest::addColumn<bool>("piuVecchio");  // never to come back
        QTest::newRow("older than the history") << QStringLiteral("020190") << true;
        QTest::newRow("beyond the last bar") << QStringLiteral("020245") << false;
        QTest::newRow("a holiday in the history") << QString() << true;
    }
    void pannelloOggettiInAttesa()
    {
        QFETCH(QString, data);
        QFETCH(bool, piuVecchio);
        const int slot = slotDi(false);
        QVERIFY(slot >= 0 && prova->Ingrandisci(slot));
        // id is the archive row of slot 1 of the degree.
        const int grado = s().cicli.Grado_Corrente, id = grado * 15 + 1;
        if (data.isEmpty()) {
            // A trading day halfway back in the history had no session after all.
            SerieStorico &serie = posizione::SerieDelGrado(s().mercato, grado);
            // Takes the date of the bar halfway through the series' capacity and removes that day;
            // TogliGiorno must report at least one bar removed.
            const QDate festivo = serie.barra(serie.capacita() / 2).data;
            QVERIFY(prova::TogliGiorno(serie, festivo) > 0);
            // Stored in the compact ddmmyy form used by the archive's date columns.
            data = dataora::ScriviDataCompatta(festivo);
        }
        const auto tabella = [&](const char *prefisso) {
            return archivio::NomeTabellaOggetti(QLatin1String(prefisso), s().archivio.Sottostante_Corrente);
        };
        const QString linee = tabella("Dati_Linee_S");
        // Slot 1 of each kind long before the oldest bar, or long after the future axis.
        const std::pair<const char *, QStringList> righe[] = {
            {"Dati_Linee_S", {"1", data, "1000", "123.5", data, "1015", "124", "34"}},
            {"Dati_Testo_S", {"1", data, "1000", "123.5", "atteso", "33"}},
            {"Dati_Dista_S", {"1", data, "1000", "123.5", data, "1100", "124", "32", data, "1030", "123.75", "1h"}}};
        // Writes each row straight into the archive table, column by column from C0.
        for (const auto &[prefisso, valori] : righe) {
            std::vector<std::pair<QString, QString>> colonne;
            for (int c = 0; c < valori.size(); ++c)
                colonne.emplace_back(QStringLiteral("C%1").arg(c), valori[c]);
            ConnessioneDopoScritture c(archivio::FileArchivio::Sistema1);
            QVERIFY(c.AggiornaRiga(tabella(prefisso), id, colonne));
        }
        StatoDisegno &d = s().disegno;
        // Reloading from the archive must leave exactly one object of each kind unplaced, the one
        // written above.
        QCOMPARE(disegno::Carica_Linee(s().archivio, s().mercato, s().cicli, d).non_collocati, 1);
        QCOMPARE(disegno::Carica_Testi(s().archivio, s().mercato, s().cicli, d).non_collocati, 1);
        QCOMPARE(disegno::Carica_Distanze(s().archivio, s().mercato, s().cicli, d).non_collocati, 1);

        auto *pulsanti = prova->op->Area()->Frm_Strumenti->findChild<PulsantiStrumenti *>();
        PannelloOggetti *p = strumenti->Frm_Ogg_Graf;
        QTest::mouseClick(pulsanti->Cmd_Oggetti_Graf, Qt::LeftButton);
        const auto cella = [](QTableWidget *g, int c) { return g->item(1, c)->text(); };
        // The expected first point: the date as written, 600 minutes and the price 123.5, in the
        // shell's formats.
        const QStringList punto{dataora::ScriviData(*dataora::LeggiDataCompatta(data), s().shell.Formato_Data),
                                dataora::ScriviOra(600, s().shell.Formato_Ora),
                                disegno::TestoPrezzo(s().shell, s().mercato, 123.5)};
        for (QTableWidget *g : {p->Msf_Linee, p->Msf_Testi, p->Msf_Dist}) {
            QCOMPARE((QStringList{cella(g, 0), cella(g, 3), cella(g, 4), cella(g, 5)}), QStringList{"1"} + punto);
            // Waiting rows are drawn in a different foreground colour from row 0.
            QVERIFY(g->item(1, 3)->foreground().color() != g->item(0, 3)->foreground().color());
            // The tooltips say either that the object is waiting or that it will never come back,
            // depending on where the date lies.
            QCOMPARE(g->item(1, 3)->toolTip().contains(QStringLiteral("In attesa")), !piuVecchio);
            QCOMPARE(g->item(1, 4)->toolTip().contains(QStringLiteral("non torner\u00E0 sul grafico")), piuVecchio);
        }
        // The line keeps colour 34 read from its archive row.
        QCOMPARE(p->Msf_Linee->item(1, 2)->background().color(), schermo::ColoreWin(s().cicli.Colori[34]));
        QCOMPARE(cella(p->Msf_Testi, 6) + cella(p->Msf_Dist, 11), QStringLiteral("atteso1h"));
        QTest::mouseClick(p->Cmd_Esci_Ogg_Graf, Qt::LeftButton);

        const int b = s().cicli.Barre_Ciclo[size_t(grado)];
        // Two clicks draw a new line; slot 1 is held by the waiting line, so the new one goes to
        // slot 2 and row 1 of the archive keeps its date.
        strumenti->Strumenti().Cmd_Line_Click(0);
        clic(slot, b / 2.0, 10);
        clic(slot, b - 2.5, 12);
        QVERIFY(d.Linee[size_t(grado)][2].in_uso && !d.Linee[size_t(grado)][1].in_uso);
        QCOMPARE(ValoreArchivio(archivio::FileArchivio::Sistema1, linee, QStringLiteral("C1"), id), data);

        // The other slots taken: the message window says which sort holds the first.
        for (int k = 3; k <= 15; ++k)
            d.Linee[size_t(grado)][size_t(k)] = Linea{true, true, b / 2, 10, b - 3, 12, 30};
        QString limite;
        // Records the message text and clicks OK on the next pass of the event loop, once the
        // modal window is running, so the test does not stay stuck in it.
        connect(&prova->form->Messaggi(), &GestoreMessaggi::Mostrato, this, [&limite](FormMsg *m) {
            limite = m->Text_Msg->toPlainText();
            QTimer::singleShot(0, m, [m] { QTest::mouseClick(m->Cmd_Ok, Qt::LeftButton); });
        });
        strumenti->Strumenti().Cmd_Line_Click(0);
        clic(slot, b / 2.0, 10);
        // Disconnected at once so later messages are not caught by this handler.
        disconnect(&prova->form->Messaggi(), &GestoreMessaggi::Mostrato, this, nullptr);
        // The expected text counts waiting lines by sort; line breaks are turned from CRLF into LF
        // to match the text box.
        QCOMPARE(limite, disegno::Testo_Limite_In_Attesa(1, {piuVecchio ? 0 : 1, piuVecchio ? 1 : 0})
                             .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QCOMPARE(limite.contains(QStringLiteral("non torner\u00E0")), piuVecchio);
        // Clears the fillers and cancels the pending line with Escape, so the panel below shows
        // only the waiting line and the slot-2 line.
        for (int k = 3; k <= 15; ++k)
            d.Linee[size_t(grado)][size_t(k)] = Linea{};
        QTest::keyClick(grafico(slot), Qt::Key_Escape);

        QTest::mouseClick(pulsanti->Cmd_Oggetti_Graf, Qt::LeftButton);
        // Snapshot of the lines table, used to show that a refused delete leaves the file
        // untouched.
        const QString archiviate = ContenutoTabella(archivio::FileArchivio::Sistema1, linee);
        {
            // Refused by the archive: the line goes as the trader asked, the window tells it
            // once, and the freed row waits in the writer until the file takes it.
            MessaggiCatturati avvisi;
            // A trigger on a second connection aborts every UPDATE on the lines table.
            ConnessioneProva blocco(archivio::FileArchivio::Sistema1);
            QVERIFY(blocco.Esegui(QStringLiteral("CREATE TRIGGER rifiuto BEFORE UPDATE ON %1 BEGIN "
                                                 "SELECT RAISE(ABORT, 'bloccato'); END")
                                      .arg(linee)));
            QTest::mouseClick(p->Cmd_Canc_Linee[0], Qt::LeftButton);
            // Exactly one warning, naming the archive file.
            QTRY_COMPARE(avvisi.testi.size(), 1);
            QVERIFY2(avvisi.testi[0].contains(QStringLiteral("(Sistema1.dat): ")), qPrintable(avvisi.testi[0]));
            QCOMPARE(ContenutoTabella(archivio::FileArchivio::Sistema1, linee), archiviate);
            // The state drops the waiting line at once even though the file refused the change,
            // and the grid now starts with slot 2.
            QVERIFY(d.Linee_In_Attesa[size_t(grado)][1].empty());
            QCOMPARE(cella(p->Msf_Linee, 0), QStringLiteral("2"));
            QVERIFY(blocco.Esegui(QStringLiteral("DROP TRIGGER rifiuto")));
            // After the trigger is dropped, the writer retries on its own; the wait allows up to
            // twenty seconds for the table to change.
            QTRY_VERIFY_WITH_TIMEOUT(ContenutoTabella(archivio::FileArchivio::Sistema1, linee) != archiviate, 20000);
            // The retries add no second warning.
            QCOMPARE(avvisi.testi.size(), 1);
        }
        // In the end, row 1 is freed in the file and slot 1 is the first free line slot again.
        QCOMPARE(ValoreArchivio(archivio::FileArchivio::Sistema1, linee, QStringLiteral("C0"), id), QStringLiteral("0"));
        QCOMPARE(disegno::SlotLiberoLinee(d, grado), 1);
    }

    // Escape closes the panel as "Esci" does, wherever the focus is in the window;
    // a modal window and the chart text box keep their own Escape.
    void pannelloOggettiEsc_data()
    {
        QTest::addColumn<QString>("dove");
        QTest::addColumn<bool>("chiude");
        QTest::newRow("chart") << "grafico" << true;
        QTest::newRow("period box") << "periodo" << true;
        QTest::newRow("modal window") << "modale" << false;
        QTest::newRow("chart text box") << "testo" << false;
    }
    void pannelloOggettiEsc()
    {
        QFETCH(QString, dove);
        QFETCH(bool, chiude);
        const int slot = slotDi(false);
        QVERIFY(slot >= 0 && prova->Ingrandisci(slot));
        FormS1 *f = prova->form.get();
        // The window must be active so the key clicks below reach the widget holding the focus.
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f));
        // Opens the panel through its button, found by object name.
        QTest::mouseClick(f->findChild<QAbstractButton *>(QStringLiteral("Cmd_Oggetti_Graf")), Qt::LeftButton);
        QWidget *fuoco = grafico(slot);
        if (dove == QLatin1String("periodo"))
            fuoco = prova->op->Area()->Pannello_Indicatori->Text_Val_Ind[0];
        if (dove == QLatin1String("testo")) {
            // Opens the chart text box so that Escape lands in it; the box keeps that Escape, so
            // the panel stays open.
            strumenti->Strumenti().Cmd_Testo_Click(1);
            clic(slot, s().cicli.Barre_Ciclo[size_t(s().cicli.Grado_Corrente)] - 2.5, 12);
            fuoco = strumenti->Text_Scritte_Graf;
        }
        QVERIFY(strumenti->Frm_Ogg_Graf->isVisible() && fuoco->isVisible());
        fuoco->setFocus();
        if (dove == QLatin1String("modale")) {
            // A modal message box over the window: the single-shot timer runs inside exec's loop,
            // waits for the box to be active and closes it with Escape.
            QMessageBox box(QMessageBox::Information, QStringLiteral("Wavelore"), QStringLiteral("?"),
                            QMessageBox::Ok, f);
            bool attiva = false;
            QTimer::singleShot(0, &box, [&] {
                attiva = QTest::qWaitForWindowActive(&box);
                QTest::keyClick(&box, Qt::Key_Escape);  // closes the box
            });
            box.exec();
            QVERIFY(attiva);
        } else {
            QTest::keyClick(fuoco, Qt::Key_Escape);
        }
        // The panel closes, and the chat box is enabled again, only in the rows where Escape
        // should close it.
        QCOMPARE(strumenti->Frm_Ogg_Graf->isVisible(), !chiude);
        QCOMPARE(f->Text_Chat->isEnabled(), chiude);
    }

    // Fifteen lines scroll the grid; whatever scrolled it, each delete button in
    // sight stands beside the row it deletes, and a click beside the last row in
    // sight frees that row's slot alone.
    void pannelloOggettiScorre_data()
    {
        QTest::addColumn<QString>("modo");
        // "fermo" leaves the grid unscrolled; the others scroll it by wheel, by the scroll bar's
        // arrow and by the End key.
        for (const char *m : {"fermo", "rotella", "barra", "tasti"})
            QTest::newRow(m) << QString::fromLatin1(m);
    }
    void pannelloOggettiScorre()
    {
        QFETCH(QString, modo);
        const int slot = slotDi(false);
        QVERIFY(slot >= 0);
        QVERIFY(prova->Ingrandisci(slot));
        const int grado = s().cicli.Grado_Corrente;
        const int b = s().cicli.Barre_Ciclo[size_t(grado)];
        auto &linee = s().disegno.Linee[size_t(grado)];
        QString errore;
        for (int k = 1; k <= 15; ++k) {
            // Line k runs from b - 20 + k to b - 10 + k with prices rising with k, so every row
            // reads differently.
            linee[size_t(k)] = Linea{true, true, b - 20 + k, 100.0 + k, b - 10 + k, 101.0 + k, 30};
            QVERIFY(strumenti->Salva_Linea(grado, k, errore));
        }
        auto *pulsanti = prova->op->Area()->Frm_Strumenti->findChild<PulsantiStrumenti *>();
        QVERIFY(pulsanti);
        QTest::mouseClick(pulsanti->Cmd_Oggetti_Graf, Qt::LeftButton);
        PannelloOggetti *p = strumenti->Frm_Ogg_Graf;
        QTableWidget *g = p->Msf_Linee;
        QScrollBar *barra = g->verticalScrollBar();
        QVERIFY(p->isVisible());

        if (modo == QLatin1String("rotella")) {
            // Three wheel notches toward the end of the list.
            for (int i = 0; i < 3; ++i)
                Rotella(g->viewport(), -120);
        } else if (modo == QLatin1String("barra")) {
            for (int i = 0; i < 3; ++i)  // the arrow at the bar's foot
                QTest::mouseClick(barra, Qt::LeftButton, {}, QPoint(barra->width() / 2, barra->height() - 3));
        } else if (modo == QLatin1String("tasti")) {
            QTest::keyClick(barra, Qt::Key_End);
        }
        // Only a scroll bar with a range must have moved.
        if (modo != QLatin1String("fermo") && barra->maximum() > 0)
            QVERIFY(barra->value() > 0);

        QWidget *vista = g->viewport();
        // For each visible delete button whose centre lies in the viewport, the row at that height
        // must be button index + 1, since row 0 holds no object.
        for (int i = 0; i < 15; ++i) {
            QToolButton *t = p->Cmd_Canc_Linee[size_t(i)];
            const QPoint centro = vista->mapFromGlobal(t->mapToGlobal(t->rect().center()));
            if (t->isVisible() && vista->rect().contains(centro))
                QCOMPARE(g->rowAt(centro.y()), i + 1);
        }
        // The last row in sight, and a point beside it in column 1, clicked as
        // the window system delivers a click.
        int r = g->rowAt(vista->height() - 1);
        if (r < 0)
            r = 15;
        const QRect cella = g->visualRect(g->model()->index(r, 1));
        // The click's height is the middle of the row's visible part, clamped to the viewport, so
        // a row cut off at the bottom is still hit.
        const QPoint punto(cella.center().x(), (std::max(cella.top(), 0) + std::min(cella.bottom(), vista->height() - 1)) / 2);
        // Column 0 says which slot the clicked row belongs to, whatever the scroll position.
        const int slotRiga = g->item(r, 0)->text().toInt();
        QVERIFY(slotRiga >= 1);
        QWidget *finestra = p->window();
        // Sent to the window handle in window coordinates, so the window finds the target widget
        // itself, as with a real click.
        QTest::mouseClick(finestra->windowHandle(), Qt::LeftButton, {}, vista->mapTo(finestra, punto));

        const auto inUso = [&](int k) {
            return ValoreArchivio(archivio::FileArchivio::Sistema1,
                                  QStringLiteral("Dati_Linee_S%1").arg(s().archivio.Sottostante_Corrente),
                                  QStringLiteral("C0"), grado * 15 + k);
        };
        // Only the slot of the clicked row is freed, in both the state and the archive's C0
        // column; the other fourteen lines stay in use.
        for (int k = 1; k <= 15; ++k) {
            QCOMPARE(linee[size_t(k)].in_uso, k != slotRiga);
            QCOMPARE(inUso(k), k == slotRiga ? QStringLiteral("0") : QStringLiteral("1"));
        }
    }
};

// Creates the application and runs every private slot, with its data rows, between init and
// cleanup.
QTEST_MAIN(TestiCoordinateFinestraTest)
#include "TestiCoordinateFinestraTest.moc"
