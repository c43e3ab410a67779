#pragma once

// What the quote session shows or asks of the window and of the rest of the program, and
// the texts it shows: the session and its parts (SessioneMessaggi, SessioneStorico) reach
// the window through here alone. The window implements it; tests replace it with recorders.

#include "market/FusioneStorico.h"

#include <QString>

namespace testi_sessione {
inline const QString Titolo = QStringLiteral("Wavelore \u00AE");
inline const QString Titolo_Spazio = QStringLiteral(" Wavelore \u00AE");
inline const QString Inserire_UserId = QStringLiteral("Inserire UserId per avviare OnLine.    ");
inline const QString Caratteri_Non_Ammessi =
    QStringLiteral("UserId e Password non possono contenere il carattere \u00D8 o caratteri non ammessi.");
inline const QString Connessione_Fallita = QStringLiteral("Impossibile connettersi al Server.");
inline const QString Server_Non_Risponde = QStringLiteral("Il Server non risponde.");
inline const QString Autenticazione_Fallita = QStringLiteral("Autenticazione Non Riuscita, UserId o Password Errati.");
inline const QString Titolo_Gia_Connesso = QStringLiteral("- Utente gi\u00E0 connesso - ");
inline const QString Gia_Connesso = QStringLiteral(
    "Utente gi\u00E0 connesso, chiudere\r\nconnessione e avviare questa?\r\n\r\nPremere Si per Avviare questa.");
inline const QString Altra_Istanza =
    QStringLiteral("Disconnesso da Altra Istanza Aperta con Stessa UserId e Password");
inline const QString Titolo_Perdita = QStringLiteral("- Perdita Connessione con il Server - ");
inline const QString Perdita = QStringLiteral(
    "Wavelore ha perso la connessione con il Server.\r\n\r\nPremere Si per provare a riconnettersi al Server.");
inline const QString Messaggio_Troppo_Lungo = QStringLiteral("Chiusa: messaggio del Server troppo lungo");
inline const QString Problema_Tipo_1 =
    QStringLiteral("Problema tipo 1 di Scarico Storico dal Server, Wavelore verr\u00E0 chiuso");
// The server's year lies beyond the century the computer's date let the run read two-digit years in.
inline const QString Data_Computer_Errata = QStringLiteral(
    "La data del computer non \u00E8 corretta: le date dello storico potrebbero essere lette nel secolo "
    "sbagliato.\r\n\r\nCorreggere la data del computer e riavviare Wavelore.");
}  // namespace testi_sessione

// What the session asks of the window and of the rest of the program.
class AzioniSessione {
public:
    enum Icona { Nessuna, Critica, DomandaIcona };

    virtual ~AzioniSessione() = default;

    virtual void Imposta_Lbl_Stato(const QString &testo) = 0;
    virtual void Imposta_Text_Stato(const QString &testo) = 0;
    // Cmd_OnLine and Cmd_OffLine.
    virtual void Abilita_Pulsanti(bool abilitati) = 0;
    virtual void Mostra_Utente(const QString &codice, const QString &descrizione) = 0;
    // The quote boxes changed (texts in StatoMercato); ultimo: Text_Last changed.
    // Called at most once a display frame, with the newest quote.
    virtual void Aggiorna_Caselle(bool ultimo) = 0;
    virtual void Lampeggia_Led_RT() = 0;
    virtual void Mostra_Messaggio_Chat(const QString &testo) = 0;
    virtual void Beep() = 0;
    // Message box; an empty title means the application's own title.
    virtual void Messaggio(Icona, const QString &titolo, const QString &testo) = 0;
    // Yes/No question; true for Yes.
    virtual bool Domanda(Icona, const QString &titolo, const QString &testo) = 0;
    virtual void Mostra_Messaggio(int tipo, const QString &testo) = 0;
    virtual bool Form_Msg_Visibile() const = 0;
    // The reconnection notice shown (window and chat disabled) or taken away.
    virtual void Mostra_Riconnessione(bool mostra) = 0;
    virtual void Mostra_Avanzamento_Avvio(int passo) = 0;
    virtual void Pausa(double secondi) = 0;
    virtual void Salva_Dati_Login() = 0;

    // Loading sequence and exit.
    virtual void Inizializza_Variabili() = 0;
    virtual void Carica_Storici_Avvio() = 0;
    virtual void Carica_Dati_Avvio() = 0;
    virtual void Chiudi_Programma() = 0;

    // Real-time merge: lamps of the slots in use lit, Timer_Agg_RT armed.
    virtual void Accendi_Led_Storico_RT() = 0;
    // After the series merged: cycle positions and starts, "P" saves, scroll bars,
    // indicators, titles and future axes.
    virtual void Dopo_Fusione_RT(const fusione::EsitoFusioneRT &esito) = 0;
};
