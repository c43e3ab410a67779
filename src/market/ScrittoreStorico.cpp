/*
 * Formats a history file on the caller's thread and queues it; on the writer's thread each queued
 * file is then written through the shared disk, with one outcome per file in batch order.
 */
#include "market/ScrittoreStorico.h"

std::vector<EsitoVoce> PoliticaStorico::Scrivi(const std::vector<Voce> &lotto)
{
    // The disk is taken once for the whole batch, so a disk set meanwhile is used from the next
    // batch on.
    const std::shared_ptr<file_durevole::Disco> d = disco.Prendi();
    std::vector<EsitoVoce> esiti;
    for (const Voce &v : lotto) {
        file_durevole::DiscoCheSegna segnato(*d, inPosto, Nome(v));
        const file_durevole::Esito e = storico::Scrivi_File_Storico(v.percorso, v.contenuto, segnato, v.anno);
        // One result per entry, in the batch's order, so results line up with the entries of the
        // batch.
        esiti.push_back({e.ok, e.causa});
    }
    return esiti;
}

storico::Esito ScrittoreStorico::Salva(const StatoMercato &mercato, int sottostante, const QString &timeframe,
                                       Richiedente richiedente, int annoOggi)
{
    QByteArray contenuto;
    const storico::Esito e = storico::Contenuto_Storico(mercato, sottostante, timeframe, contenuto, annoOggi);
    // A bar that cannot be written returns the failure here, before anything is queued.
    if (!e.ok)
        return e;
    // The path is taken here: the program folder is the caller's to read.
    Accoda({{storico::PercorsoFileStorico(sottostante, timeframe), storico::NomeFileStorico(sottostante, timeframe),
             std::move(contenuto), storico::Anno_Ultima_Barra(mercato, timeframe)}},
           richiedente);
    return {true, {}};
}

QString ScrittoreStorico::Testo_Avviso(int, const QString &nome, const QString &causa) const
{
    return storico::Testo_Non_Salvato(nome, causa);
}

void ScrittoreStorico::Imposta_Disco(std::shared_ptr<file_durevole::Disco> disco)
{
    Politica_Scrittura().disco.Imposta(std::move(disco));
}
