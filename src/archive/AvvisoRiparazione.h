#pragma once

// A repair's notice, kept beside its file ("SistemaN.dat.avviso", written for good) from
// before the damaged file is set aside until the trader has seen it: every start tells it
// (EsitoArchivi::Da_Confermare) until Avvisi_Mostrati, so a stop anywhere still gets it told.

#include "archive/CreaArchivi.h"
#include "archive/PercorsiArchivio.h"

#include <QString>
#include <optional>

namespace archivio {

// What the notice must say: the name the damaged file was set aside as (empty until it is),
// and how the account ends (Recupero::Esito; empty for a repair whose account was lost).
struct AvvisoRiparazione {
    QString accantonato;
    QString esito;
};

// On the disk before anything it tells of is done: false when it cannot be.
bool ScriviAvviso(const PercorsiArchivio &p, const AvvisoRiparazione &avviso);
// The notice kept beside the file, if any.
std::optional<AvvisoRiparazione> LeggiAvviso(const PercorsiArchivio &p);
// The notice told first in `esito`, and, while it is kept, to be confirmed once shown.
void RaccontaAvviso(const PercorsiArchivio &p, const AvvisoRiparazione &avviso, EsitoArchivi &esito);

}  // namespace archivio
