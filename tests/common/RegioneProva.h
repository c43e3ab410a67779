#pragma once

// The tests' regional settings. Every test program runs under Regione_Prova whatever the
// machine's (common/avvio/RegioneAllAvvio.cpp), as it runs at one "now"; a test of the "UE" or
// "US" format sets the regional settings that choose it with RegioneTemporanea.

#include <QLocale>

namespace prova {

// The C locale: a point before the decimals, so the "US" format.
inline QLocale Regione_Prova() { return QLocale::c(); }
// The settings that choose each format, as a trader's machine has them.
inline QLocale Regione_UE() { return QLocale(QLocale::Italian, QLocale::Italy); }
inline QLocale Regione_US() { return QLocale(QLocale::English, QLocale::UnitedStates); }

// While it lives the program reads `regione` as the machine's regional settings; then Regione_Prova.
class RegioneTemporanea {
public:
    explicit RegioneTemporanea(const QLocale &regione) { QLocale::setDefault(regione); }
    ~RegioneTemporanea() { QLocale::setDefault(Regione_Prova()); }
    RegioneTemporanea(const RegioneTemporanea &) = delete;
    RegioneTemporanea &operator=(const RegioneTemporanea &) = delete;
};

}  // namespace prova
