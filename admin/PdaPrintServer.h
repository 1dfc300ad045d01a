#pragma once
// The listener of the hand-held print server. A terminal connects, sends one line
// (kind "1" delivery, "2" transfer, "3" stock-taking, then the document number, ended
// by CR LF) and is answered nothing. The line protocol cannot carry a secret, so what
// protects the program is who may connect and how much: an allow-list of peers, a
// short line read within a few seconds, a rate per peer and caps on open connections
// (each peer its share) and waiting lines. Only a line ended by CR LF is a request. Everything refused is closed unread (or as far as read) and
// reported with the peer; checked lines wait in arrival order for the window to print
// them on the main thread.
#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPair>
#include <QStringList>
#include <functional>
#include <memory>

class QTcpServer;
class QTimer;
class QTcpSocket;
class PdaDescriptorCloser;
class PdaAcceptor;

// A request line as the terminal sent it (CR LF taken off), checked. Empty reason: valid.
struct PdaRequest {
    QChar kind;
    QString number;
};
QString CheckPdaLine(const QString& line, PdaRequest* request = nullptr);

class PdaPrintServer : public QObject {
    Q_OBJECT
public:
    struct Limits {
        int maxLineBytes = 64;
        int lineTimeoutMs = 5000;
        int maxPerSecond = 10;      // requests of one peer within a second
        int maxConnections = 20;    // open at once
        int maxPerPeer = 4;         // open at once from one address: its share of the above
        int maxWaiting = 100;       // lines not yet printed
    };

    explicit PdaPrintServer(QObject* parent = nullptr);
    ~PdaPrintServer() override;

    bool listen(const QHostAddress& address, quint16 port, QString* error = nullptr);
    void close();
    bool isListening() const;
    QHostAddress serverAddress() const;
    quint16 serverPort() const;

    // Addresses or subnets ("192.168.1.0/24"), separated by commas, semicolons or
    // blanks; empty: this computer only (127.0.0.1 and ::1, not the rest of 127/8).
    // False with the entry for one that is none.
    bool setPeers(const QString& allowList, QString* badEntry = nullptr);
    bool peerAllowed(const QHostAddress& peer) const;
    // The encoding of the terminals' lines (the label files' encoding); unknown: GBK.
    void setEncoding(const QString& name);
    // Milliseconds of a steady clock; tests hand in their own.
    void setClock(std::function<qint64()> now) { now_ = std::move(now); }

    Limits limits;

    // The waiting lines in arrival order; the queue is empty afterwards.
    QStringList takeLines();
    int waiting() const { return int(lines_.size()); }
    int openConnections() const { return int(sockets_.size()); }
    // Connections dealt with so far (taken, refused or closed).
    int handled() const { return handled_; }

signals:
    void lineQueued();
    void refused(const QString& peer, const QString& reason);

private:
    // Deals with the connections the acceptor took, a batch at a time.
    void acceptWaiting();
    // An accepted connection, as the system's descriptor: refused and closed unread, or
    // taken into a socket that waits for its line.
    void accept(int descriptor, const QHostAddress& address);
    // Why a connection from the address is refused, empty when it is taken; counts it
    // against the peer's rate.
    QString refusalOf(const QHostAddress& address, const QString& peer);
    void readFrom(QTcpSocket* socket);
    void finish(QTcpSocket* socket, const QByteArray& raw);
    void refuse(QTcpSocket* socket, const QString& peer, const QString& reason);
    void drop(QTcpSocket* socket);
    int openFrom(const QString& peer) const;
    static QString peerText(const QHostAddress& address);

    QTcpServer* server_;
    std::unique_ptr<PdaAcceptor> acceptor_;         // takes connections beside the loop, while listening
    std::unique_ptr<PdaDescriptorCloser> closer_;   // closes refused connections beside the loop
    QList<QPair<QHostAddress, int>> peers_;
    QString encoding_ = QStringLiteral("GBK");
    std::function<qint64()> now_;
    QHash<QTcpSocket*, QByteArray> sockets_;
    QHash<QTcpSocket*, QString> socketPeers_;   // the peer of each open connection
    QHash<QString, QList<qint64>> recent_;   // peer -> times of its last requests
    QStringList lines_;
    int handled_ = 0;
};
