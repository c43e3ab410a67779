#pragma once

// What the start sets aside beside an archive file, never deleting it: a damaged file
// ("SistemaN.dat.danneggiato-<time>", its journals with it) and a repaired copy that cannot
// be used ("SistemaN.dat.riparazione-<time>"); a name already taken gets "-2", "-3"...

#include "archive/CreaArchivi.h"
#include "archive/PercorsiArchivio.h"

#include <QString>

namespace archivio {

// The time in the names of what is set aside ("20261213-101500").
QString MarcaTempo();

// The damaged archive renamed aside: its new path, or empty (told in `esito`) when it cannot
// be moved; `motivo` is what is wrong with it.
QString Accantona(const PercorsiArchivio &p, EsitoArchivi &esito, const QString &motivo);

// The repaired copy beside the archive renamed aside with its notice dropped, told in
// `esito` with `perche` (why it was not used); false when it cannot be moved.
bool AccantonaRiparazione(const PercorsiArchivio &p, const QString &perche, EsitoArchivi &esito);

// The newest damaged file set aside: its name gives the time it was. Empty when none is left.
QString UltimoAccantonato(const PercorsiArchivio &p);

}  // namespace archivio
