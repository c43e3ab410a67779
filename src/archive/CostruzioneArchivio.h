#pragma once

// An archive file's tables made complete (CreaArchivi.h lists them), for the start: what is
// missing is created with its defaults, a table without a row key is set aside in the file
// and made again, and each change that is not a new file's is told in the trader's words.

#include "archive/Archivio.h"
#include "archive/CreaArchivi.h"

namespace archivio {

class Recupero;

// The tables of `file` made complete in `c`, in one transaction; with a recovery (a repair),
// the rows it still reads go in first. False, rolled back, when a statement fails;
// `occupato` then says whether another program held the file.
bool Costruisci(FileArchivio file, Connessione &c, EsitoArchivi &esito, Recupero *recupero, bool &occupato);

}  // namespace archivio
