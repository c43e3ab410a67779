/*
 * Draws a halo in the background colour around text, cached as images keyed by font, text, colour
 * and device pixel ratio. Disegna finds or builds the image, dropping the least recently used once
 * Tenuti are held, and stamps each use with a rising counter. Lascia_Non_Usati drops every image
 * not used since a given stamp.
 */
#include "chart/BordiTesti.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

void BordiTesti::Disegna(QPainter &p, const QFont &f, const QString &testo, const QColor &sfondo, QPointF base)
{
    const qreal scala = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const QString k = chiave(f, testo, sfondo, scala);
    auto it = m_fatti.find(k);
    if (it == m_fatti.end()) {
        // A linear scan for the lowest stamp.
        if (m_fatti.size() >= Tenuti)
            m_fatti.erase(std::min_element(m_fatti.begin(), m_fatti.end(),
                                           [](const Bordo &a, const Bordo &b) { return a.uso < b.uso; }));
        it = m_fatti.insert(k, fai(f, testo, sfondo, scala));
    }
    // A caller that saves m_usi before drawing and later passes it to Lascia_Non_Usati drops
    // everything not drawn in between.
    it->uso = ++m_usi;
    p.drawImage(base + it->daBase, it->immagine);
}

void BordiTesti::Lascia_Non_Usati(quint64 inizio)
{
    m_fatti.removeIf([inizio](const auto &b) { return b.value().uso <= inizio; });
}

bool BordiTesti::Tenuto(const QFont &f, const QString &testo, const QColor &sfondo, qreal scala) const
{
    return m_fatti.contains(chiave(f, testo, sfondo, scala));
}

QString BordiTesti::chiave(const QFont &f, const QString &testo, const QColor &sfondo, qreal scala)
{
    // The text comes last, so its characters cannot shift the fields before it.
    return f.key() + QLatin1Char('\x1f') + QString::number(sfondo.rgba()) + QLatin1Char('\x1f') +
           QString::number(scala) + QLatin1Char('\x1f') + testo;
}

BordiTesti::Bordo BordiTesti::fai(const QFont &f, const QString &testo, const QColor &sfondo, qreal scala)
{
    constexpr int raggio = 2;
    const QRectF lettere = QFontMetricsF(f).boundingRect(testo);
    // Padded by raggio + 1 on each side: a 40×12 box at (0, −10) becomes a 46×18 box at (−3, −13).
    const QRectF area = lettere.adjusted(-raggio - 1, -raggio - 1, raggio + 1, raggio + 1);
    Bordo b;
    // The image's top-left corner relative to the baseline, which Disegna adds to base.
    b.daBase = QPointF(std::floor(area.left()), std::floor(area.top()));
    const QSize lato(int(std::ceil(area.right()) - b.daBase.x()), int(std::ceil(area.bottom()) - b.daBase.y()));
    // The letters once, then spread along the rows and along the columns: a handful of
    // copies where drawing the text at every offset made a change of scheme slow.
    const auto vuota = [&] {
        // lato is in logical pixels: at scala 2.0 a 46×18 side makes a 92×36 image.
        QImage i(lato * scala, QImage::Format_ARGB32_Premultiplied);
        i.setDevicePixelRatio(scala);
        i.fill(Qt::transparent);
        return i;
    };
    QImage lettereSole = vuota();
    {
        QPainter q(&lettereSole);
        q.setFont(f);
        q.setPen(sfondo);
        q.drawText(-b.daBase, testo);
    }
    QImage righe = vuota();
    {
        QPainter q(&righe);
        // Five horizontal copies, then five vertical copies of that row image, fill a 5×5 square
        // in 10 draws instead of 25.
        for (int dx = -raggio; dx <= raggio; ++dx)
            q.drawImage(QPointF(dx, 0), lettereSole);
    }
    b.immagine = vuota();
    {
        QPainter q(&b.immagine);
        for (int dy = -raggio; dy <= raggio; ++dy)
            q.drawImage(QPointF(0, dy), righe);
    }
    return b;
}
