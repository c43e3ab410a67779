/*
 * Times a piece of work by running it `riscaldamento` times untimed, then `ripetizioni` times
 * timed in milliseconds, and reports the median as one BENCH line on standard output, flushed at
 * once.
 */
#include "Bench.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

double MisuraMediana(const QString &nome, const std::function<void()> &lavoro, int ripetizioni,
                     int riscaldamento)
{
    for (int i = 0; i < riscaldamento; ++i)
        lavoro();
    std::vector<double> tempi;
    for (int i = 0; i < ripetizioni; ++i) {
        QElapsedTimer t;
        t.start();
        lavoro();
        tempi.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(tempi.begin(), tempi.end());
    // With an even count the upper of the two middle times is taken: of 4 sorted times, index 2.
    const double mediana = tempi[tempi.size() / 2];
    StampaBench(nome, mediana, QStringLiteral("ms"));
    return mediana;
}

void StampaBench(const QString &nome, double valore, const QString &unita)
{
    // With a point before the decimals whatever the regional settings the C library was given.
    std::printf("BENCH %s %s %s\n", qPrintable(nome), QByteArray::number(valore, 'f', 3).constData(), qPrintable(unita));
    std::fflush(stdout);
}
