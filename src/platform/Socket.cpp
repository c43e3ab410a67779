/*
 * Wraps one QTcpSocket, created as a child of this object, and re-emits its connected, readyRead,
 * disconnected and error signals as Connected, DataArrival, Closed and Error. The flag
 * m_chiusuraLocale is shared between those handlers and Connect and Close: it is raised around
 * this object's own abort or disconnect, so that a disconnection started here is not reported as
 * Closed. State folds the Qt socket states into the 0, 6 and 7 values of Stato.
 */
#include "platform/Socket.h"

#include "platform/Codec1252.h"

#include <QTcpSocket>

Socket::Socket(QObject *parent) : QObject(parent), m_socket(new QTcpSocket(this))
{
    // Disables Nagle's algorithm so short commands go out at once instead of being batched.
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(m_socket, &QTcpSocket::connected, this, &Socket::Connected);
    connect(m_socket, &QTcpSocket::readyRead, this, [this] {
        // readAll drains everything buffered, so one DataArrival may carry several messages or
        // part of one; an empty read emits nothing.
        const QByteArray byte = m_socket->readAll();
        if (!byte.isEmpty())
            emit DataArrival(byte);
    });
    connect(m_socket, &QTcpSocket::disconnected, this, [this] {
        if (!m_chiusuraLocale)
            emit Closed();
    });
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        // The peer closing is reported through Closed, not as a failure.
        if (e != QAbstractSocket::RemoteHostClosedError)
            emit Error(m_socket->errorString());
    });
}

Socket::~Socket() = default;

int Socket::State() const
{
    switch (m_socket->state()) {
    case QAbstractSocket::ConnectedState:
        return Connesso;
    case QAbstractSocket::HostLookupState:
    case QAbstractSocket::ConnectingState:
        return InConnessione;
    default:
        return Chiuso;
    }
}

void Socket::Connect(const QString &host, quint16 porta)
{
    // Any disconnected signal that abort emits on an open connection arrives while the flag is up,
    // so it is not reported as Closed.
    m_chiusuraLocale = true;
    m_socket->abort();
    m_chiusuraLocale = false;
    m_socket->connectToHost(host, porta);
}

bool Socket::SendData(const QString &testo)
{
    if (State() != Connesso)
        return false;
    bool ok = false;
    const QByteArray byte = codec1252::Codifica(testo, &ok);
    if (!ok)
        return false;
    // A partial write counts as failure, and so does -1, which write returns on error.
    return m_socket->write(byte) == byte.size();
}

bool Socket::Leggi_In_Attesa()
{
    // With a zero timeout this polls without blocking; a readyRead raised inside the call runs the
    // handler above, so DataArrival fires before this returns.
    return m_socket->state() == QAbstractSocket::ConnectedState && m_socket->waitForReadyRead(0);
}

void Socket::Close()
{
    if (m_socket->state() == QAbstractSocket::UnconnectedState)
        return;
    m_chiusuraLocale = true;
    m_socket->flush();
    m_socket->disconnectFromHost();
    // disconnectFromHost can leave the socket closing while it waits for unsent data; abort ends
    // it now, still under the flag.
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        m_socket->abort();
    m_chiusuraLocale = false;
}
