#include "CartellaTemporanea.h"
#include "DiscoProva.h"
#include "GuastoScrittura.h"
#include "OrologioProva.h"
#include "SlotGraficoProva.h"

#include "Stato.h"
#include "chart/ModelloGrafico.h"
#include "cycle/ImmagineGrafico.h"
#include "cycle/ScrittoreImmagini.h"
#include "platform/FileDurevole.h"
#include "cycle/PosizioneBarra.h"
#include "platform/Schermo.h"
#include "shell/DisegnaGrafico.h"

#include <QApplication>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>
#include <map>
#include <memory>
#include <optional>

// A whole chart slot drawn from the session and painted offscreen, in both
// colour schemes: the background and the price line where they belong.
class ImmagineGraficoTest : public QObject {
    Q_OBJECT

private slots:
    void sfondoEPrezzo_data()
    {
        QTest::addColumn<int>("aspetto");
        QTest::addColumn<int>("grado");
        QTest::newRow("scuro giornaliero") << 0 << 1;
        QTest::newRow("scuro 15 minuti") << 0 << 8;
        QTest::newRow("chiaro giornaliero") << 1 << 1;
        QTest::newRow("chiaro 1 ora") << 1 << 4;
    }
    void sfondoEPrezzo()
    {
        QFETCH(int, aspetto);
        QFETCH(int, grado);
        auto stato = std::make_unique<Stato>();
        PreparaStatoGrafico(*stato, 0, grado, aspetto);
        stato->cicli.Griglia_1[size_t(grado)] = 0;
        stato->cicli.Griglia_2[size_t(grado)] = 0;
        stato->cicli.Modo_Linea_Storico[size_t(grado)] = 2;  // 3-pixel line, no dots
        render_grafico::Disposizione d;
        const QImage img = DisegnaSlotInImmagine(*stato, 0, grado, QSize(900, 520), &d);
        const QColor sfondo = schermo::ColoreWin(stato->cicli.Colori[80]);
        const QColor prezzo = schermo::ColoreWin(stato->cicli.Colori[83]);

        // Bottom left of the plot holds nothing but the background.
        QCOMPARE(img.pixelColor(d.piano.bottomLeft().toPoint() + QPoint(8, -8)), sfondo);
        QCOMPARE(img.pixelColor(QPoint(2, img.height() / 2)), sfondo);

        // The newest close and one from the middle of the cycle, on X axis 2 / Y axis 2.
        const int barre = stato->cicli.Barre_Ciclo[size_t(grado)];
        const SerieStorico &serie = posizione::SerieDelGrado(stato->mercato, grado);
        for (int x : {barre / 2, barre - 1}) {
            const double chiusura = serie.barra(barre + 1 - x).chiusura;
            const QPoint p = render_grafico::InPixel(d, 2, 2, QPointF(x, chiusura)).toPoint();
            QVERIFY(d.piano.contains(p));
            QCOMPARE(img.pixelColor(p), prezzo);
        }
        // Right of the newest bar the future holds no price.
        const QPoint futuro =
            render_grafico::InPixel(d, 2, 2, QPointF(barre + 30, serie.barra(1).chiusura)).toPoint();
        QVERIFY(img.pixelColor(futuro) != prezzo);
    }

    // The cycle texts over the day separators, in both schemes: separators cross
    // their rectangles, and not one pixel of their letters differs from the chart
    // without separators.
    void testiDelCicloSopraISeparatori_data()
    {
        QTest::addColumn<int>("aspetto");
        QTest::addColumn<int>("grado");
        QTest::newRow("chiaro 15 minuti") << 1 << 8;
        QTest::newRow("chiaro 1 ora") << 1 << 4;
        QTest::newRow("scuro 15 minuti") << 0 << 8;
        QTest::newRow("scuro 1 ora") << 0 << 4;
    }
    void testiDelCicloSopraISeparatori()
    {
        QFETCH(int, aspetto);
        QFETCH(int, grado);
        auto stato = std::make_unique<Stato>();
        PreparaStatoGrafico(*stato, 0, grado, aspetto);
        const QColor sfondo = schermo::ColoreWin(stato->cicli.Colori[80]);
        ControlliMemoria controlli;
        GraficoRegistratore &g = controlli.grafici[0];
        QImage img[2] = {QImage(900, 520, QImage::Format_RGB32), QImage(900, 520, QImage::Format_RGB32)};
        for (int separatori : {0, 1}) {
            stato->cicli.Griglia_2[size_t(grado)] = separatori;
            finestra::Disegna_Grafico(*stato, controlli, 0, grado);
            QPainter p(&img[separatori]);
            render_grafico::Disegna(g, p, QRectF(img[0].rect()));
        }
        const render_grafico::Disposizione d = render_grafico::Calcola(g, QRectF(img[0].rect()));
        const std::vector<render_grafico::Etichetta> posti = render_grafico::DisponiTesti(g, d);
        int attraversati = 0;
        for (size_t i = 0; i < posti.size(); ++i) {
            if (g.testi()[i].modo != 2)
                continue;
            // The letters alone, painted as the chart paints them.
            QImage lettere(img[0].size(), QImage::Format_RGB32);
            lettere.fill(sfondo);
            QPainter p(&lettere);
            p.setFont(render_grafico::FontDaTesto(g.testi()[i].font));
            p.setPen(schermo::ColoreWin(g.testi()[i].colore));
            for (const render_grafico::RigaEtichetta &r : posti[i].righe)
                p.drawText(r.origine + QPointF(0, p.fontMetrics().ascent()), r.testo);
            const QRect r = posti[i].rettangolo.toAlignedRect().intersected(d.piano.toRect());
            const QColor inchiostro = schermo::ColoreWin(g.testi()[i].colore);
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) {
                    attraversati += img[0].pixel(x, y) != img[1].pixel(x, y);
                    QVERIFY2(lettere.pixelColor(x, y) == sfondo || img[0].pixel(x, y) == img[1].pixel(x, y),
                             qPrintable(QStringLiteral("%1 (%2, %3)").arg(g.testi()[i].testo).arg(x).arg(y)));
                    // Right round a letter, the chart's own background: no halo of another colour.
                    if (lettere.pixelColor(x, y) != inchiostro)
                        continue;
                    for (const QPoint &n : {QPoint(x - 1, y), QPoint(x + 1, y), QPoint(x, y - 1), QPoint(x, y + 1)})
                        QVERIFY2(!r.contains(n) || lettere.pixelColor(n) != sfondo || img[0].pixelColor(n) == sfondo,
                                 qPrintable(QStringLiteral("%1 (%2, %3)").arg(g.testi()[i].testo).arg(n.x()).arg(n.y())));
                }
        }
        QVERIFY(attraversati > 0);
    }

    void estensione_data()
    {
        QTest::addColumn<QString>("scelto");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("senza") << "/a/grafico" << "/a/grafico.bmp";
        QTest::newRow("nome proposto") << "/a/07.12.25 14.05 Dax" << "/a/07.12.25 14.05 Dax.bmp";
        QTest::newRow("solo cifre dopo il punto") << "/a/07.12.25" << "/a/07.12.25.bmp";
        QTest::newRow("punto nella cartella") << "/a.b/grafico" << "/a.b/grafico.bmp";
        QTest::newRow("bmp") << "/a/grafico.BMP" << "/a/grafico.BMP";
        QTest::newRow("un'altra, tenuta") << "/a/grafico.png" << "/a/grafico.png.bmp";
        QTest::newRow("punto finale") << "/a/grafico." << "/a/grafico.bmp";
        QTest::newRow("annullato") << "" << "";
    }
    void estensione()
    {
        QFETCH(QString, scelto);
        QFETCH(QString, atteso);
        QCOMPARE(ciclo::Nome_Con_Estensione(scelto), atteso);
    }

    // A picture the disk does not take is told by its writer with its true cause, once, is
    // not tried again and leaves no file, and a save over an earlier picture that fails at
    // any step leaves that one whole.
    void fileNonScritto_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("motivo");
        QTest::addColumn<int>("passo");  // the step of the write that fails, -1 none
        QTest::newRow("cartella mancante") << "manca/grafico" << "manca non esiste" << -1;
        QTest::newRow("cartella in sola lettura") << "sola_lettura/grafico" << "sola_lettura \u00E8 di sola lettura" << -1;
        QTest::newRow("un dispositivo al suo posto") << "pieno.bmp" << "al suo posto c'\u00E8 un file speciale (un dispositivo o una pipe)" << -1;
        QTest::newRow("una cartella al suo posto") << "cartella.bmp" << "al suo posto c'\u00E8 una cartella" << -1;
        QTest::newRow("disco pieno alla sincronia, resta il grafico di prima")
            << "grafico" << "il disco \u00E8 pieno" << int(PassoScrittura::Sincronia);
        QTest::newRow("nome rifiutato, resta il grafico di prima")
            << "grafico" << "il disco \u00E8 pieno" << int(PassoScrittura::Rinomina);
    }
    void fileNonScritto()
    {
        QFETCH(QString, nome);
        QFETCH(QString, motivo);
        QFETCH(int, passo);
        CartellaTemporanea cartella;
        const QString solaLettura = cartella.percorso() + QStringLiteral("/sola_lettura");
        QVERIFY(QDir().mkpath(solaLettura));
        QVERIFY(QFile::setPermissions(solaLettura, QFile::ReadOwner | QFile::ExeOwner));
        const auto ripristina = qScopeGuard([&] {
            QFile::setPermissions(solaLettura, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });
        if (nome.startsWith(QLatin1String("sola_lettura")) && QFile(solaLettura + QStringLiteral("/x")).open(QIODevice::WriteOnly))
            QSKIP("this user writes into a read-only folder");
        // The name stands for a device, the one that is always full.
        if (nome == QLatin1String("pieno.bmp") &&
            !QFile::link(QStringLiteral("/dev/full"), cartella.percorso() + QLatin1Char('/') + nome))
            QSKIP("no always-full device here");
        if (nome == QLatin1String("cartella.bmp"))
            QVERIFY(QDir().mkdir(cartella.percorso() + QLatin1Char('/') + nome));
        const QString file = cartella.percorso() + QLatin1Char('/') + nome;
        const QByteArray prima("un grafico di prima");
        if (passo >= 0) {
            QFile vecchio(ciclo::Nome_Con_Estensione(file));
            QVERIFY(vecchio.open(QIODevice::WriteOnly) && vecchio.write(prima) == prima.size());
        }
        const QStringList presenti = QDir(cartella.percorso()).entryList(QDir::Files | QDir::Hidden);

        auto stato = std::make_unique<Stato>();
        PreparaStatoGrafico(*stato, 0, 8);
        ControlliMemoria controlli;
        finestra::Disegna_Grafico(*stato, controlli, 0, 8);
        std::optional<GuastoScrittura> guasto;
        if (passo >= 0)
            guasto.emplace(PassoScrittura(passo));
        ScrittoreImmagini scrittore;
        scrittore.Imposta_Riprova(std::chrono::milliseconds(1), std::chrono::milliseconds(1));
        QSignalSpy fallite(&scrittore, &ScrittoreBase::Scrittura_Fallita);
        const ciclo::EsitoImmagine e = ciclo::Salva_Immagine_Grafico(stato->shell, stato->cicli, controlli, 0,
                                                                     prova::Adesso_Prova(),
                                                                     [&](const QString &) { return file; }, scrittore);
        QVERIFY(e.accodato && e.errore.isEmpty());
        QCOMPARE(e.file, ciclo::Nome_Con_Estensione(file));
        QTRY_COMPARE(fallite.count(), 1);
        const QString errore = scrittore.Testo_Avviso(0, fallite[0][1].toString(), fallite[0][2].toString());
        QCOMPARE(errore, QStringLiteral("Impossibile salvare l'immagine del grafico in %1: %2.")
                             .arg(QDir::toNativeSeparators(e.file), fallite[0][2].toString()));
        QVERIFY2(fallite[0][2].toString().endsWith(motivo), qPrintable(errore));
        // Nothing is left to write, nor tried again.
        QVERIFY(scrittore.Da_Scrivere().isEmpty());
        scrittore.Attendi();
        QCOMPARE(fallite.count(), 1);
        if (passo >= 0) {
            QFile vecchio(e.file);
            QVERIFY(vecchio.open(QIODevice::ReadOnly));
            QCOMPARE(vecchio.readAll(), prima);
        } else {
            QVERIFY(!QFileInfo(e.file).isFile() || nome == QLatin1String("pieno.bmp"));
        }
        QCOMPARE(QDir(cartella.percorso()).entryList(QDir::Files | QDir::Hidden), presenti);
        QCOMPARE(QDir(solaLettura).entryList(QDir::Files).size(), 0);
    }

    // A chart with no size gives no picture: told at once, nothing queued; and no empty file
    // is ever written for a picture that cannot be made.
    void senzaImmagine()
    {
        CartellaTemporanea cartella;
        const QString file = cartella.percorso() + QStringLiteral("/grafico.bmp");
        auto stato = std::make_unique<Stato>();
        PreparaStatoGrafico(*stato, 0, 8);
        ControlliMemoria controlli;
        controlli.grafici[0].impostaDimensione(QSize());
        ScrittoreImmagini scrittore;
        QSignalSpy fallite(&scrittore, &ScrittoreBase::Scrittura_Fallita);
        const ciclo::EsitoImmagine e = ciclo::Salva_Immagine_Grafico(stato->shell, stato->cicli, controlli, 0,
                                                                     prova::Adesso_Prova(),
                                                                     [&](const QString &) { return file; }, scrittore);
        QVERIFY(!e.accodato);
        QCOMPARE(e.errore, QStringLiteral("Impossibile salvare l'immagine del grafico in %1: il grafico non ha dimensioni.")
                               .arg(QDir::toNativeSeparators(file)));
        QCOMPARE(scrittore.In_Sospeso(), 0);
        scrittore.Salva(file, QImage());
        QTRY_COMPARE(fallite.count(), 1);
        QVERIFY(!QFileInfo::exists(file));
    }

    // Each picture is its own: names queued while the writer is busy are all written,
    // the same name twice only with the newest; a picture that failed is told once and never
    // written later, not even after another is (the trader may have made a file there since).
    void ogniImmagineLaSua_data()
    {
        QTest::addColumn<QStringList>("nomi");  // queued in order, the first held at its sync
        QTest::addColumn<bool>("guasto");       // the first picture's sync fails
        QTest::addColumn<QStringList>("scritti");
        QTest::addColumn<int>("sostituiti");
        const QString a = QStringLiteral("a.bmp"), b = QStringLiteral("b.bmp"), c = QStringLiteral("c.bmp");
        QTest::newRow("tre nomi") << QStringList{a, b, c} << false << QStringList{a, b, c} << 0;
        QTest::newRow("lo stesso nome due volte") << QStringList{a, b, b} << false << QStringList{a, b} << 1;
        QTest::newRow("una fallita, poi una scritta") << QStringList{a, b} << true << QStringList{b} << 0;
    }
    void ogniImmagineLaSua()
    {
        QFETCH(QStringList, nomi);
        QFETCH(bool, guasto);
        QFETCH(QStringList, scritti);
        QFETCH(int, sostituiti);
        CartellaTemporanea cartella;
        const auto disco = std::make_shared<DiscoProva>(60000);
        disco->guasti = guasto ? 1 : 0;
        ScrittoreImmagini scrittore;
        scrittore.Imposta_Disco(disco);
        QSignalSpy fallite(&scrittore, &ScrittoreBase::Scrittura_Fallita);
        // A colour of its own for each picture queued.
        const auto immagine = [](int i) {
            QImage img(8, 6, QImage::Format_RGB32);
            img.fill(QColor::fromHsv(i * 70, 255, 255));
            return img;
        };
        std::map<QString, QImage> ultime;
        for (int i = 0; i < nomi.size(); ++i) {
            scrittore.Salva(cartella.percorso() + QLatin1Char('/') + nomi[i], immagine(i));
            ultime[nomi[i]] = immagine(i);
            if (i == 0 && guasto)
                QTRY_COMPARE(fallite.count(), 1);
            else if (i == 0)
                QTRY_COMPARE(disco->sincronie.load(), 1);  // the writer busy with it
        }
        disco->via.release(100);
        scrittore.Attendi();
        scrittore.Riprova_Adesso();
        scrittore.Attendi();
        QCoreApplication::processEvents();
        QCOMPARE(fallite.count(), guasto ? 1 : 0);
        QCOMPARE(int(scrittore.Sostituiti()), sostituiti);
        QCOMPARE(QDir(cartella.percorso()).entryList(QDir::Files), scritti);
        for (const QString &n : scritti)
            QCOMPARE(QImage(cartella.percorso() + QLatin1Char('/') + n, "BMP").convertToFormat(QImage::Format_RGB32),
                     ultime[n]);
    }

    // A save killed while half the new picture is written leaves the earlier one whole; on a
    // disk without nameless files, the file aside beside it, which the next start removes,
    // and nothing else: a trader's file of a like name stays.
    void uccisoAMeta_data()
    {
        QTest::addColumn<bool>("anonimo");
        QTest::newRow("O_TMPFILE") << true;
        QTest::newRow("senza O_TMPFILE") << false;
    }
    void uccisoAMeta()
    {
        QFETCH(bool, anonimo);
        CartellaTemporanea cartella;
        const QString file = cartella.percorso() + QStringLiteral("/grafico.bmp");
        const QString note = cartella.percorso() + QStringLiteral("/note");
        auto stato = std::make_unique<Stato>();
        PreparaStatoGrafico(*stato, 0, 8);
        ControlliMemoria controlli;
        finestra::Disegna_Grafico(*stato, controlli, 0, 8);
        QVERIFY(file_durevole::Scrivi(file, ModelloGrafico::Bmp(controlli.grafici[0].Immagine_Da_Salvare())).ok);
        QFile letto(file);
        QVERIFY(letto.open(QIODevice::ReadOnly));
        const QByteArray prima = letto.readAll();
        letto.close();
        QFile suo(cartella.percorso() + QStringLiteral("/grafico.bmp.backup"));
        QVERIFY(suo.open(QIODevice::WriteOnly) && suo.write(prima.left(100)) == 100);
        suo.close();

        QProcess figlio;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("IMMAGINE_FIGLIO"), file);
        ambiente.insert(QStringLiteral("IMMAGINE_NOTE"), note);
        if (!anonimo)
            ambiente.insert(QStringLiteral("IMMAGINE_SENZA_ANONIMO"), QStringLiteral("1"));
        figlio.setProcessEnvironment(ambiente);
        figlio.start(QCoreApplication::applicationFilePath(), {});
        while (!figlio.canReadLine())
            QVERIFY2(figlio.waitForReadyRead(60000), figlio.readAllStandardError().constData());
        QCOMPARE(figlio.readLine(), QByteArray("META\n"));
        figlio.kill();
        QVERIFY(figlio.waitForFinished(60000));
        QCOMPARE(figlio.exitStatus(), QProcess::CrashExit);
        QVERIFY(letto.open(QIODevice::ReadOnly));
        QCOMPARE(letto.readAll(), prima);
        const QStringList lasciati = QDir(cartella.percorso()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(lasciati.size(), anonimo ? 2 : 3);
        QVERIFY2(anonimo || QRegularExpression(QStringLiteral("^grafico\\.bmp\\.[A-Za-z0-9]{6}$")).match(lasciati.last()).hasMatch(),
                 qPrintable(lasciati.join(QLatin1Char(' '))));
        // The next start.
        file_durevole::Annota_Nomi_In(note);
        const auto senzaNote = qScopeGuard([] { file_durevole::Annota_Nomi_In(QString()); });
        QCOMPARE(file_durevole::Rimuovi_Rimasti(), anonimo ? 0 : 1);
        QCOMPARE(QDir(cartella.percorso()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QStringLiteral("grafico.bmp"), QStringLiteral("grafico.bmp.backup")}));
        QCOMPARE(QDir(note).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void prezzoPiattoSenzaDivisioniPerZero()
    {
        auto stato = std::make_unique<Stato>();
        PreparaStatoGrafico(*stato, 0, 8);
        for (BarraStorico &b : stato->mercato.Storico_15M.barre())
            b.chiusura = 20000;
        stato->cicli.Modo_Linea_Storico[8] = 2;
        render_grafico::Disposizione d;
        const QImage img = DisegnaSlotInImmagine(*stato, 0, 8, QSize(600, 400), &d);
        // The flat line runs through the middle of the plot.
        QVERIFY(d.y[1].valido && d.y[1].massimo > d.y[1].minimo);
        const int y = int(d.piano.center().y());
        const QPoint p = render_grafico::InPixel(d, 2, 2, QPointF(75, 20000)).toPoint();
        QVERIFY(std::abs(p.y() - y) <= 1);
        QCOMPARE(img.pixelColor(p), schermo::ColoreWin(stato->cicli.Colori[83]));
    }
};

// The child of uccisoAMeta: another chart saved over the picture IMMAGINE_FIGLIO names, the
// write stopped at its half, as the program saves it (the names aside noted in IMMAGINE_NOTE).
static int salvaFermandosi(const QString &file)
{
    auto stato = std::make_unique<Stato>();
    PreparaStatoGrafico(*stato, 0, 8, 1);
    ControlliMemoria controlli;
    finestra::Disegna_Grafico(*stato, controlli, 0, 8);
    GuastoScrittura punti(std::nullopt);
    punti.fermaAMeta = true;
    punti.rifiutoAnonimo = qEnvironmentVariableIsSet("IMMAGINE_SENZA_ANONIMO") ? EOPNOTSUPP : 0;
    file_durevole::Annota_Nomi_In(qEnvironmentVariable("IMMAGINE_NOTE"));
    ScrittoreImmagini scrittore;
    scrittore.Salva(file, controlli.grafici[0].Immagine_Da_Salvare());
    scrittore.Attendi();
    return 3;
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (const QString file = qEnvironmentVariable("IMMAGINE_FIGLIO"); !file.isEmpty())
        return salvaFermandosi(file);
    ImmagineGraficoTest t;
    return QTest::qExec(&t, argc, argv);
}
#include "ImmagineGraficoTest.moc"
