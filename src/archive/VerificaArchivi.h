#pragma once

// The start's checks of an archive file, and the repair of a damaged one (CreaArchivi.h
// says what each finds and does): a file another program holds is in use and left alone;
// a damaged one is rebuilt beside it from what can still be read, then takes its place;
// what a crash left of an earlier repair is finished first.

#include "archive/CreaArchivi.h"
#include "archive/PercorsiArchivio.h"

namespace archivio {

// `esito` says the file is in use by another program, left as it was.
void InUso(EsitoArchivi &esito, const QString &nomeFile);

// A repair a crash or a power cut interrupted, finished from what it left beside the file;
// false when that cannot be done now (told in `esito`).
bool FinisciRiparazione(const PercorsiArchivio &p, EsitoArchivi &esito);

// The file there checked, and repaired when damaged; false when it is in use or cannot be
// made whole.
bool Verifica(const PercorsiArchivio &p, EsitoArchivi &esito);

}  // namespace archivio
