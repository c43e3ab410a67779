#pragma once

// The rims of a chart's captions (its modo 2 texts): the letters in the chart's background
// colour, spread 2 pixels round, painted before the letters so the lines beneath stop short
// of them. A quote repaints the same captions on every tick, so a rim is made once per text,
// font, colour and pixel ratio and then copied. The chart that paints keeps its own
// (GraficoWidget) and, after each whole painting, only the rims that painting used: a
// text that changes with each bar (the time since the cycle began) leaves no rim behind,
// and four charts hold their captions' rims alone however long the session runs. At most
// Tenuti are kept in any case: a new one takes the place of the one used longest ago.
// A painting without one makes them for itself.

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

    // Marks the start of a whole painting; Lascia_Non_Usati(mark) after it drops every rim it
    // did not use.
    quint64 Inizio_Pittura() const { return m_usi; }
    void Lascia_Non_Usati(quint64 inizio);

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
