#include "PdaPrintServer.h"

#include "Language.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>
#include <cstdint>
#include <functional>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

QString tr8(const char* text)
{
    return TranslateText(QString::fromUtf8(text));
}

constexpr int kMaxNumberLength = 30;

// The peer of an accepted connection, from the address accept gave; null when the
// system gave none.
QHostAddress PeerOf(const sockaddr_storage& address, socklen_t length)
{
    if (length == 0 || (address.ss_family != AF_INET && address.ss_family != AF_INET6))
        return {};
    return QHostAddress(reinterpret_cast<const sockaddr*>(&address));
}

// Connections dealt with in one go before the loop gets its turn again: a flood is
// refused by the thousand, and a terminal's print is not held up longer.
constexpr int kAcceptBatch = 1024;

} // namespace

// Closes refused connections on a thread of its own. Closing a connection is the
// system's costliest step of a refusal (it ends the connection with the peer); done in
// the event loop, a flood's closes would stand between a terminal's connection, queued
// behind the flood, and its print. Every descriptor handed over is closed, at the latest
// when the server goes.
class PdaDescriptorCloser {
public:
    PdaDescriptorCloser() : thread_([this] { run(); }) {}
    ~PdaDescriptorCloser()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    void close(int descriptor)
    {
        bool first = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            first = waiting_.empty();
            waiting_.push_back(descriptor);
        }
        if (first)
            wake_.notify_one();
    }

private:
    void run()
    {
        std::vector<int> taken;
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
            taken.swap(waiting_);
            const bool last = stopping_;
            lock.unlock();
            for (const int descriptor : taken)
                ::close(descriptor);
            taken.clear();
            lock.lock();
            if (last && waiting_.empty())
                return;
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<int> waiting_;
    bool stopping_ = false;
    std::thread thread_;
};

// Takes the connections from the system's queue on a thread of its own and hands them to
// the loop in the order they came. Taking a connection from the queue is the system's
// costliest share of a flood; on this thread the loop refuses those taken before while
// the next are taken, so a terminal queued behind a flood waits for the taking alone.
// Out of descriptors (or after another error of the moment) the connections wait in the
// queue and are taken a little later, instead of the thread spinning on them.
class PdaAcceptor {
public:
    struct Taken {
        int descriptor;
        sockaddr_storage address;
        socklen_t length;
    };
    // `waiting` is called on the thread when connections wait where there were none.
    PdaAcceptor(int listener, std::function<void()> waiting)
        : listener_(listener), stop_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), waiting_(std::move(waiting)),
          thread_([this] { run(); })
    {
    }
    ~PdaAcceptor()
    {
        const std::uint64_t one = 1;
        if (stop_ < 0 || ::write(stop_, &one, sizeof one) != sizeof one) {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        thread_.join();
        for (const Taken& t : taken_)
            ::close(t.descriptor);
        if (stop_ >= 0)
            ::close(stop_);
    }
    // At most `most` of the connections taken, the first first.
    std::vector<Taken> take(int most)
    {
        std::vector<Taken> out;
        std::lock_guard<std::mutex> lock(mutex_);
        if (int(taken_.size()) <= most) {
            out.swap(taken_);
        } else {
            out.assign(taken_.begin(), taken_.begin() + most);
            taken_.erase(taken_.begin(), taken_.begin() + most);
        }
        return out;
    }

private:
    bool stopped()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return stopping_;
    }
    // Waits until connections wait in the queue (`listening`) or `ms` milliseconds have
    // passed (-1: no limit); false once the thread is to stop.
    bool await(bool listening, int ms)
    {
        if (stop_ < 0) {
            // No eventfd: the stop is looked at every tenth of a second.
            pollfd fd{listener_, POLLIN, 0};
            ::poll(&fd, listening ? 1 : 0, ms < 0 ? 100 : std::min(ms, 100));
            return !stopped();
        }
        pollfd fds[2] = {{stop_, POLLIN, 0}, {listener_, POLLIN, 0}};
        const int n = ::poll(fds, listening ? 2 : 1, ms);
        return !(n > 0 && (fds[0].revents & POLLIN));
    }
    void run()
    {
        while (await(true, -1)) {
            for (;;) {
                Taken t{};
                t.length = sizeof t.address;
                t.descriptor = ::accept4(listener_, reinterpret_cast<sockaddr*>(&t.address), &t.length,
                                         SOCK_NONBLOCK | SOCK_CLOEXEC);
                if (t.descriptor >= 0) {
                    bool first = false;
                    {
                        std::lock_guard<std::mutex> lock(mutex_);
                        first = taken_.empty();
                        taken_.push_back(t);
                    }
                    if (first)
                        waiting_();
                    continue;
                }
                if (errno == EINTR || errno == ECONNABORTED)
                    continue;
                if (errno != EAGAIN && errno != EWOULDBLOCK && !await(false, 100))
                    return;
                break;
            }
        }
    }

    const int listener_;
    const int stop_;   // readable once the thread is to stop
    std::function<void()> waiting_;
    std::mutex mutex_;
    std::vector<Taken> taken_;
    bool stopping_ = false;   // where no eventfd could be made
    std::thread thread_;
};

QString CheckPdaLine(const QString& line, PdaRequest* request)
{
    if (line.isEmpty())
        return tr8("空行");
    const QChar kind = line.at(0);
    if (kind != QLatin1Char('1') && kind != QLatin1Char('2') && kind != QLatin1Char('3'))
        return tr8("单据类型无效");
    const QString number = line.mid(1);
    if (number.isEmpty())
        return tr8("单号为空");
    if (number.size() > kMaxNumberLength)
        return tr8("单号过长");
    for (const QChar c : number)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return tr8("单号含有控制字符");
    if (request) {
        request->kind = kind;
        request->number = number;
    }
    return {};
}

PdaPrintServer::PdaPrintServer(QObject* parent)
    : QObject(parent),
      server_(new QTcpServer(this)),
      closer_(std::make_unique<PdaDescriptorCloser>())
{
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    now_ = [clock] { return clock->elapsed(); };
    // A burst of connections is taken from the system's queue at once and refused by
    // the rules below, instead of waiting there for the terminals' retries.
    server_->setListenBacklogSize(1024);
}

PdaPrintServer::~PdaPrintServer()
{
    close();
}

bool PdaPrintServer::listen(const QHostAddress& address, quint16 port, QString* error)
{
    close();
    if (server_->listen(address, port)) {
        // The server binds and listens; the connections are taken beside the loop, with
        // the address accept gives, so that knowing the peer costs no call of its own.
        server_->pauseAccepting();
        // The thread is stopped (close()) before this object goes, and a call queued for an
        // object that has gone is dropped by Qt.
        acceptor_ = std::make_unique<PdaAcceptor>(int(server_->socketDescriptor()), [this] {
            QMetaObject::invokeMethod(this, &PdaPrintServer::acceptWaiting, Qt::QueuedConnection);
        });
        return true;
    }
    if (error)
        *error = server_->errorString();
    return false;
}

void PdaPrintServer::close()
{
    acceptor_.reset();
    server_->close();
    const auto sockets = sockets_.keys();
    for (QTcpSocket* s : sockets)
        drop(s);
    lines_.clear();
}

bool PdaPrintServer::isListening() const
{
    return server_->isListening();
}

QHostAddress PdaPrintServer::serverAddress() const
{
    return server_->serverAddress();
}

quint16 PdaPrintServer::serverPort() const
{
    return server_->serverPort();
}

bool PdaPrintServer::setPeers(const QString& allowList, QString* badEntry)
{
    QList<QPair<QHostAddress, int>> peers;
    const QStringList entries = allowList.split(QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts);
    for (const QString& e : entries) {
        QPair<QHostAddress, int> subnet;
        if (e.contains(QLatin1Char('/'))) {
            subnet = QHostAddress::parseSubnet(e);
        } else {
            QHostAddress a(e);
            subnet = {a, a.protocol() == QAbstractSocket::IPv6Protocol ? 128 : 32};
        }
        if (subnet.first.isNull()) {
            if (badEntry)
                *badEntry = e;
            return false;
        }
        peers << subnet;
    }
    peers_ = peers;
    return true;
}

bool PdaPrintServer::peerAllowed(const QHostAddress& peer) const
{
    QHostAddress address = peer;
    bool v4 = false;
    const quint32 ip4 = peer.toIPv4Address(&v4);
    if (v4)
        address = QHostAddress(ip4);
    // This computer is its two loopback addresses: the rest of 127/8 is reachable
    // through the loopback too, but names no terminal anyone meant to allow.
    if (peers_.isEmpty())
        return address == QHostAddress(QHostAddress::LocalHost) || address == QHostAddress(QHostAddress::LocalHostIPv6);
    for (const auto& subnet : peers_)
        if (address.isInSubnet(subnet))
            return true;
    return false;
}

void PdaPrintServer::setEncoding(const QString& name)
{
    encoding_ = QStringDecoder(name.toLatin1().constData()).isValid() ? name : QStringLiteral("GBK");
}

QString PdaPrintServer::peerText(const QHostAddress& address)
{
    bool v4 = false;
    const quint32 ip4 = address.toIPv4Address(&v4);
    return v4 ? QHostAddress(ip4).toString() : address.toString();
}

QStringList PdaPrintServer::takeLines()
{
    QStringList taken;
    taken.swap(lines_);
    return taken;
}

QString PdaPrintServer::refusalOf(const QHostAddress& address, const QString& peer)
{
    if (!peerAllowed(address))
        return tr8("该地址不在允许的终端之列");
    if (sockets_.size() >= limits.maxConnections)
        return tr8("同时连接过多");
    // The rate counts every request a peer makes within the last second.
    const qint64 now = now_();
    QList<qint64>& times = recent_[peer];
    while (!times.isEmpty() && now - times.first() >= 1000)
        times.removeFirst();
    if (times.size() >= limits.maxPerSecond)
        return tr8("请求过于频繁");
    // One address gets its share of the connections only: idle connections one peer
    // keeps renewing never fill the places of the other terminals.
    times << now;   // a connection refused for the share still counts as a request
    if (openFrom(peer) >= limits.maxPerPeer)
        return tr8("该终端同时连接过多");
    return {};
}

void PdaPrintServer::acceptWaiting()
{
    if (!acceptor_)
        return;
    std::vector<PdaAcceptor::Taken> taken = acceptor_->take(kAcceptBatch);
    for (size_t i = 0; i < taken.size(); ++i) {
        if (!acceptor_) {
            // Closed on the way (by a slot of a signal said here): the rest goes too.
            for (size_t k = i; k < taken.size(); ++k)
                ::close(taken[k].descriptor);
            return;
        }
        accept(taken[i].descriptor, PeerOf(taken[i].address, taken[i].length));
    }
    // More than a batch waits: the rest on the loop's next turn, after what else it has.
    if (taken.size() == size_t(kAcceptBatch) && acceptor_)
        QMetaObject::invokeMethod(this, &PdaPrintServer::acceptWaiting, Qt::QueuedConnection);
}

void PdaPrintServer::accept(int descriptor, const QHostAddress& address)
{
    const QString peer = peerText(address);
    if (const QString reason = refusalOf(address, peer); !reason.isEmpty()) {
        closer_->close(descriptor);
        ++handled_;
        emit refused(peer, reason);
        return;
    }
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        ::close(descriptor);
        ++handled_;
        delete socket;
        return;
    }
    sockets_.insert(socket, {});
    socketPeers_.insert(socket, peer);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
    // Only a line ended by CR LF is a request: what a connection sent without it
    // when it closes was cut off, and is not printed.
    connect(socket, &QTcpSocket::disconnected, this, [this, socket, peer] {
        readFrom(socket);
        if (!sockets_.contains(socket))
            return;
        if (sockets_.value(socket).isEmpty())
            drop(socket);
        else
            refuse(socket, peer, tr8("请求行不完整，未打印"));
    });
    auto* timer = new QTimer(socket);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, socket, peer] {
        if (sockets_.contains(socket))
            refuse(socket, peer, tr8("未在限定时间内收到完整的请求"));
    });
    timer->start(limits.lineTimeoutMs);
    if (socket->bytesAvailable() > 0)
        readFrom(socket);
}

void PdaPrintServer::readFrom(QTcpSocket* socket)
{
    if (!sockets_.contains(socket))
        return;
    QByteArray& buffer = sockets_[socket];
    // Never more than one line's worth is read: the rest stays unread.
    const qint64 room = limits.maxLineBytes + 2 - buffer.size();
    if (room > 0)
        buffer += socket->read(room);
    const int end = int(buffer.indexOf("\r\n"));
    if (end >= 0) {
        finish(socket, buffer.left(end));
        return;
    }
    if (buffer.size() > limits.maxLineBytes + 1 || (buffer.size() > limits.maxLineBytes && !buffer.endsWith('\r')))
        refuse(socket, peerText(socket->peerAddress()), tr8("请求行过长"));
}

void PdaPrintServer::finish(QTcpSocket* socket, const QByteArray& raw)
{
    const QString peer = peerText(socket->peerAddress());
    if (raw.size() > limits.maxLineBytes) {
        refuse(socket, peer, tr8("请求行过长"));
        return;
    }
    drop(socket);
    if (raw.isEmpty())
        return;   // an empty line is no request
    QStringDecoder decode(encoding_.toLatin1().constData());
    const QString line = QString(decode(raw));
    const QString reason = CheckPdaLine(line);
    if (!reason.isEmpty()) {
        emit refused(peer, reason);
        return;
    }
    if (lines_.size() >= limits.maxWaiting) {
        emit refused(peer, tr8("等待打印的请求过多"));
        return;
    }
    lines_ << line;
    emit lineQueued();
}

void PdaPrintServer::refuse(QTcpSocket* socket, const QString& peer, const QString& reason)
{
    drop(socket);
    emit refused(peer, reason);
}

int PdaPrintServer::openFrom(const QString& peer) const
{
    int n = 0;
    for (const QString& p : socketPeers_)
        n += p == peer ? 1 : 0;
    return n;
}

void PdaPrintServer::drop(QTcpSocket* socket)
{
    ++handled_;
    sockets_.remove(socket);
    socketPeers_.remove(socket);
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}
