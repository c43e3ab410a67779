/*
 * Reads the test points from the environment once, at construction, and answers each PuntiProva
 * hook from those fields. The two static functions set the program's clock and pass the instant on
 * to child processes through WAVELORE_PROVA_ADESSO.
 */
#include "PuntiProvaAmbiente.h"

#include "platform/DataOra.h"

#include <QByteArray>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {
const char Variabile_Adesso[] = "WAVELORE_PROVA_ADESSO";

}  // namespace

// A variable that is unset or not a number reads as 0, which means no delay.
PuntiProvaAmbiente::PuntiProvaAmbiente()
    : m_ritardoMs(qEnvironmentVariableIntValue("WAVELORE_PROVA_RITARDO_BLOCCO")),
      m_senzaCaratteri(qEnvironmentVariableIsSet("WAVELORE_PROVA_SENZA_CARATTERI")),
      m_rifiutoFileAnonimo(qEnvironmentVariableIsSet("WAVELORE_PROVA_SENZA_FILE_ANONIMO") ? EOPNOTSUPP : 0)
{
    const QByteArray passo = qgetenv("WAVELORE_PROVA_ARRESTO_RIPARAZIONE");
    // The index found becomes m_arresto and is compared with int(passo), so this order must follow
    // PassoRiparazione's values. An unknown name leaves -1, which no step equals.
    const char *const passi[] = {"copia", "completa", "accantonato", "in_posto"};
    for (int i = 0; i < 4; ++i)
        if (passo == passi[i])
            m_arresto = i;
}

void PuntiProvaAmbiente::Passo_Riparazione(PassoRiparazione passo)
{
    // std::_Exit skips destructors, atexit handlers and stream flushing, so files are left as a
    // crash would leave them.
    if (int(passo) == m_arresto)
        std::_Exit(Codice_Arresto);
}

void PuntiProvaAmbiente::Prima_Del_Blocco()
{
    if (m_ritardoMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(m_ritardoMs));
}

bool PuntiProvaAmbiente::Adesso_Da_Ambiente(const QDateTime &altrimenti)
{
    if (!qEnvironmentVariableIsSet(Variabile_Adesso)) {
        // With the default, invalid altrimenti the clock is left as it is, and the call still
        // returns true.
        if (altrimenti.isValid())
            Imposta_Adesso(altrimenti);
        return true;
    }
    const QString testo = qEnvironmentVariable(Variabile_Adesso);
    const QDateTime adesso = QDateTime::fromString(testo, Qt::ISODateWithMs);
    if (!adesso.isValid()) {
        std::fprintf(stderr, "%s non valido: %s\n", Variabile_Adesso, qPrintable(testo));
        return false;
    }
    // Local time, as the program's own clock gives it: an offset kept would not follow
    // a summer-time change the clock runs into.
    dataora::Imposta_Orologio(adesso.toLocalTime());
    return true;
}

void PuntiProvaAmbiente::Imposta_Adesso(const QDateTime &adesso)
{
    dataora::Imposta_Orologio(adesso);
    // An instant: the children read it in the zone they share with this program.
    qputenv(Variabile_Adesso, adesso.toUTC().toString(Qt::ISODateWithMs).toLatin1());
}
