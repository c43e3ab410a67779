#pragma once

// One archive file's names as the start walks over it (Crea_Archivi and its checks, repairs,
// notice and set-aside copies), worked out once: PercorsoArchivio makes the folder each time.

#include "archive/Archivio.h"

#include <QString>

namespace archivio {

struct PercorsiArchivio {
    explicit PercorsiArchivio(FileArchivio file_)
        : file(file_), nome(NomeArchivio(file_)), percorso(PercorsoArchivio(file_)),
          riparazione(percorso + QStringLiteral(".riparazione")), avviso(percorso + QStringLiteral(".avviso"))
    {
    }

    FileArchivio file;
    QString nome;         // "Sistema1.dat", as the trader is told it
    QString percorso;     // the archive file
    QString riparazione;  // the repaired file, built beside it
    QString avviso;       // what a repair's notice must say, kept beside it until shown
    // How long a statement waits inside SQLite for another program's lock: none when the start
    // waits for it between tries with a window answering (Crea_Archivi given an AttesaArchivi).
    int attesaMs = Attesa_File_Bloccato_ms;
};

}  // namespace archivio
