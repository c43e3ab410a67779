#pragma once

// The rims of a chart's captions (its modo 2 texts): the letters in the chart's background
// colour, spread 2 pixels round, painted before the letters so the lines beneath stop short
// of them. A quote repaints the same captions on every tick, so a rim is made once per text,
// font, colour and pixel ratio and then copied. At most Tenuti are kept: a new one takes the
// place of the one used longest ago, so a text that changes with each bar (the time since
// the cycle began) keeps the memory flat however long the session runs. The chart that
// paints keeps its own (GraficoWidget); a painting without one makes them for itself.

#include <QHash>
#include <QImage>
#include <QPointF>
#include <QString>

class QColor;
class QFont;
class QPainter;

class BordiTesti {
public:
    // A few more than four charts' captions.
    static constexpr qsizetype Tenuti = 32;

    // Paints the rim of `testo`, whose baseline starts at `base` in `f`, in `sfondo`.
    void Disegna(QPainter &p, const QFont &f, const QString &testo, const QColor &sfondo, QPointF base);

    // Whether the rim of that text is kept for a device of pixel ratio `scala`.
    bool Tenuto(const QFont &f, const QString &testo, const QColor &sfondo, qreal scala = 1.0) const;
    qsizetype Quanti() const { return m_fatti.size(); }

private:
    struct Bordo {
        QImage immagine;
        QPointF daBase;  // the image's corner from the text's baseline origin
        quint64 uso = 0;
    };
    static QString chiave(const QFont &f, const QString &testo, const QColor &sfondo, qreal scala);
    static Bordo fai(const QFont &f, const QString &testo, const QColor &sfondo, qreal scala);

    QHash<QString, Bordo> m_fatti;
    quint64 m_usi = 0;  // counts every use: the smallest `uso` is the one used longest ago
};
