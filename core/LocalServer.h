#pragma once
// The program's own PostgreSQL cluster, used when the server name is empty or ".".
// It lives in the user's data folder (for root, under /var/lib/brimtek, run by the
// unprivileged user postgres, since PostgreSQL refuses to run as root), listens
// only on a private Unix socket and is created the first time it is needed.
#include <QString>
#include <QStringList>

class LocalServer {
public:
    static LocalServer& instance();

    QString baseFolder() const;
    QString clusterFolder() const;   // the data folder initdb made
    QString socketFolder() const;
    int port() const { return 5432; }
    QString superUser() const { return QStringLiteral("postgres"); }
    // The role the program works under: it owns the account sets and the registry and
    // may create databases, and is no superuser. The superuser only sets the cluster up.
    static QString programRole() { return QStringLiteral("brimtek"); }

    bool isInitialised() const;
    bool isRunning() const;
    // initdb the first time, pg_ctl start when not running, and the program's role
    // made ready. On failure, error says why.
    bool ensureRunning(QString* error = nullptr);
    // Makes the program's role when the cluster has none, and hands it every database
    // an earlier build made as the superuser (the databases and everything in them),
    // so that the program never needs the superuser for its work. Done once per
    // cluster and run of the program; false with error when it cannot be done.
    bool ensureProgramRole(QString* error = nullptr);
    bool stop();
    // Stops the cluster when no other copy of the program uses it and nobody else is
    // connected; true when it stopped or was not running. The program calls it after
    // closing its connections, as it ends: the last one to leave stops it.
    bool stopIfUnused();
    // Client sessions connected now, -1 when the cluster cannot be asked.
    int connectedSessions() const;

    // Another place for the cluster (tests); empty restores the user's data folder.
    void setBaseFolder(const QString& folder)
    {
        releaseUse();
        baseOverride_ = folder;
        roleReadyFor_.clear();
    }

    // Folder of the PostgreSQL programs (initdb, pg_ctl, pg_dump, pg_restore).
    static QString binFolder();
    static QString tool(const QString& name);

private:
    LocalServer() = default;
    bool run(const QString& program, const QStringList& args, QString* output, int timeoutMs = 120000) const;
    bool runningAsRoot() const;
    bool handOver(const QString& database, QString* error) const;
    // Every copy of the program that uses the cluster holds a shared lock of the file
    // users.lock in its base folder, from before it looks at the server until it ends
    // (the system lets go of it when the process ends, however it ends). Leaving, a copy
    // stops the server only while it holds that lock alone, exclusively: a copy that
    // starts meanwhile waits for the stop to finish and starts the server again, and a
    // copy that came first keeps the server from being stopped under it.
    void claimUse();
    bool takeUseAlone();
    void releaseUse();
    QString baseOverride_;
    QString roleReadyFor_;   // the cluster folder whose role was made ready
    int useLock_ = -1;       // the open lock file, -1 when none
};

// Server names that mean the local cluster.
bool IsLocalServerName(const QString& server);
