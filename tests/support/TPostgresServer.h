#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

// A real PostgreSQL server of the test's own, from Debian's postgresql
// package: a cluster in a temporary folder, started by pg_ctl with no TCP
// port, only a Unix socket in that folder. The cluster is a copy of one made
// by initdb once per build tree (beside the test programs) for each
// password, since a copy takes a tenth of initdb's time. initdb refuses to
// run as root, so under root the server runs as the user nobody.
class TPostgresServer {
public:
    TPostgresServer();
    ~TPostgresServer();

    // False with the reason (the programs' own output). With a password,
    // the server asks for it (SCRAM) on every connection.
    bool Start(QString* error, const QString& password = QString());
    // Ends the server at once, as a crash or a pulled cable would.
    bool Stop(QString* error);
    // Ends the server at once, as Stop() does (the immediate shutdown), but
    // without waiting for its end: no process of it answers anything after
    // this returns. For a thread that must not wait, such as a simulated
    // device's holding its answer.
    bool Quit(QString* error);
    // Stops the server's processes (SIGSTOP on the postmaster and every
    // child): connections stay open, and nothing answers. False with the
    // reason.
    bool Pause(QString* error);
    // Lets the stopped processes go on (SIGCONT).
    bool Resume(QString* error);

    // The ledger target for talyn: postgresql://talyn@%2F...:PORT/postgres
    QString Target() const;
    QString SocketFolder() const { return Folder.path(); }
    int Port() const { return ServerPort; }
    static constexpr const char* User = "talyn";
    static constexpr const char* Database = "postgres";

private:
    // The postmaster's process, from its pid file; 0 when there is none.
    int Postmaster() const;
    bool RunTool(const QString& tool, const QStringList& arguments, QString* error) const;
    // Runs a program as the user the server runs as.
    bool RunAsServerUser(const QString& program, const QStringList& arguments, QString* error) const;
    // Makes a cluster by initdb in folder/data, asking for the password when one is given.
    bool MakeCluster(const QString& folder, const QString& password, QString* error) const;
    // The data folder of the build tree's cluster for that password, made
    // if it is not there yet; empty when it cannot be made.
    QString MadeCluster(const QString& password) const;

    QTemporaryDir Folder;
    QString BinFolder;
    int ServerPort;
    bool Running = false;
    std::vector<int> Paused; // the processes Pause() stopped
};
