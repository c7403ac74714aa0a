#include "TPostgresServer.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QLockFile>
#include <QProcess>
#include <QUrl>
#include <cerrno>
#include <csignal>
#include <pwd.h>
#include <unistd.h>

namespace {

// The newest server of Debian's packages: /usr/lib/postgresql/N/bin.
QString ServerBinFolder()
{
    const QDir versions(QStringLiteral("/usr/lib/postgresql"));
    QStringList names = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(
        names.begin(), names.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    return names.isEmpty() ? QString() : versions.filePath(names.last() + QStringLiteral("/bin"));
}

// The processes whose parent is pid, from /proc/N/stat ("N (name) S PPID ...").
std::vector<int> Children(int pid)
{
    std::vector<int> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool number = false;
        const int child = entry.toInt(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(child));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1].toInt() == pid)
            children.push_back(child);
    }
    return children;
}

// How long a program waits for another that is making the cluster the
// servers are copied from.
constexpr int ClusterMakingWaitMs = 120000;

// The folder under which the servers' clusters are kept once made: the
// test program's own folder, in the build tree.
QString ClusterFolder(const QString& key)
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/postgres-cluster-") + key;
}

// Gives a folder to the user the server runs as (nobody, under root).
bool GiveToServerUser(const QString& folder)
{
    if (::geteuid() != 0)
        return true;
    const passwd* nobody = ::getpwnam("nobody");
    return nobody && ::chown(QFile::encodeName(folder).constData(), nobody->pw_uid, nobody->pw_gid) == 0;
}

} // namespace

TPostgresServer::TPostgresServer()
    : Folder(QDir::tempPath() + QStringLiteral("/talyn-pg-XXXXXX"))
    , BinFolder(ServerBinFolder())
    , ServerPort(20000 + int(QCoreApplication::applicationPid() % 30000))
{
}

TPostgresServer::~TPostgresServer()
{
    QString ignored;
    Resume(&ignored);
    if (Running)
        Stop(&ignored);
}

bool TPostgresServer::RunTool(const QString& tool, const QStringList& arguments, QString* error) const
{
    return RunAsServerUser(BinFolder + QLatin1Char('/') + tool, arguments, error);
}

bool TPostgresServer::RunAsServerUser(
    const QString& program, const QStringList& arguments, QString* error) const
{
    const QString tool = QFileInfo(program).fileName();
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(Folder.path());
    if (::geteuid() == 0)
        process.start(QStringLiteral("runuser"),
            QStringList { QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"), program }
                + arguments);
    else
        process.start(program, arguments);
    const bool ended = process.waitForFinished(120000);
    const QString output = QString::fromLocal8Bit(process.readAll());
    if (ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    *error = QStringLiteral("%1 failed: %2").arg(tool, output.isEmpty() ? process.errorString() : output);
    return false;
}

bool TPostgresServer::Start(QString* error, const QString& password)
{
    if (BinFolder.isEmpty() || !Folder.isValid()) {
        *error = QStringLiteral(
            "no PostgreSQL server under /usr/lib/postgresql (scripts/install-deps.sh installs it)");
        return false;
    }
    if (!GiveToServerUser(Folder.path())) {
        *error = QStringLiteral("cannot give the server's folder to the user nobody");
        return false;
    }
    const QString data = Folder.filePath(QStringLiteral("data"));
    // A copy of the cluster made once for this server and password; where
    // none can be made, a cluster of its own.
    const QString cluster = MadeCluster(password);
    if (cluster.isEmpty()
            ? !MakeCluster(Folder.path(), password, error)
            : !RunAsServerUser(QStringLiteral("cp"), { QStringLiteral("-a"), cluster, data }, error))
        return false;
    const QString serverOptions = QStringLiteral("-k %1 -p %2 -c listen_addresses='' -c fsync=off")
                                      .arg(Folder.path())
                                      .arg(ServerPort);
    if (!RunTool(QStringLiteral("pg_ctl"),
            { QStringLiteral("-D"), data, QStringLiteral("-o"), serverOptions, QStringLiteral("-l"),
                Folder.filePath(QStringLiteral("server.log")), QStringLiteral("-w"),
                QStringLiteral("start") },
            error))
        return false;
    Running = true;
    return true;
}

bool TPostgresServer::MakeCluster(const QString& folder, const QString& password, QString* error) const
{
    QStringList initdb { QStringLiteral("-D"), folder + QStringLiteral("/data"), QStringLiteral("-U"),
        QLatin1String(User), QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C"),
        QStringLiteral("--no-sync") };
    if (password.isEmpty()) {
        initdb << QStringLiteral("-A") << QStringLiteral("trust");
    } else {
        QFile file(folder + QStringLiteral("/password"));
        if (!file.open(QIODevice::WriteOnly) || file.write(password.toUtf8() + '\n') < 0) {
            *error = QStringLiteral("cannot write the server's password file");
            return false;
        }
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
        initdb << QStringLiteral("-A") << QStringLiteral("scram-sha-256") << QStringLiteral("--pwfile")
               << file.fileName();
    }
    return RunTool(QStringLiteral("initdb"), initdb, error);
}

QString TPostgresServer::MadeCluster(const QString& password) const
{
    // One cluster per server program and password, made by the first test
    // program that needs it while the others wait, and moved into its place
    // whole: a cluster there is always complete.
    const QString key = QString::fromLatin1(QCryptographicHash::hash(
        (BinFolder + QLatin1Char('\n') + password).toUtf8(), QCryptographicHash::Sha256)
                                                .toHex()
                                                .left(16));
    const QString done = ClusterFolder(key);
    const QString data = done + QStringLiteral("/data");
    if (QFileInfo::exists(data))
        return data;
    QLockFile lock(done + QStringLiteral(".lock"));
    if (!lock.tryLock(ClusterMakingWaitMs))
        return QString();
    if (QFileInfo::exists(data))
        return data;
    const QString making = done + QStringLiteral(".making");
    QDir(making).removeRecursively(); // left by a program that ended while it made one
    QString ignored;
    if (!QDir().mkpath(making) || !GiveToServerUser(making) || !MakeCluster(making, password, &ignored)
        || !QDir().rename(making, done)) {
        QDir(making).removeRecursively();
        return QString();
    }
    return data;
}

bool TPostgresServer::Stop(QString* error)
{
    Running = false;
    return RunTool(QStringLiteral("pg_ctl"),
        { QStringLiteral("-D"), Folder.filePath(QStringLiteral("data")), QStringLiteral("-m"),
            QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop") },
        error);
}

int TPostgresServer::Postmaster() const
{
    QFile pidFile(Folder.filePath(QStringLiteral("data/postmaster.pid")));
    return pidFile.open(QIODevice::ReadOnly) ? pidFile.readLine().trimmed().toInt() : 0;
}

bool TPostgresServer::Quit(QString* error)
{
    // Every process is stopped first and told to quit while it is stopped:
    // let go on, each quits before it reads anything more.
    if (!Pause(error))
        return false;
    for (int process : Paused)
        ::kill(process, SIGQUIT);
    return Resume(error);
}

bool TPostgresServer::Pause(QString* error)
{
    const int postmaster = Postmaster();
    if (postmaster <= 0) {
        *error = QStringLiteral("the server has no postmaster.pid");
        return false;
    }
    // The postmaster first, so that it starts no child meanwhile.
    if (::kill(postmaster, SIGSTOP) != 0) {
        *error = QStringLiteral("cannot stop the postmaster %1").arg(postmaster);
        return false;
    }
    Paused.push_back(postmaster);
    for (int child : Children(postmaster))
        if (::kill(child, SIGSTOP) == 0)
            Paused.push_back(child);
    return true;
}

bool TPostgresServer::Resume(QString* error)
{
    bool resumed = true;
    // A child that had ended before the stop is reaped once the postmaster
    // goes on: gone is as good as resumed.
    for (int process : Paused)
        if (::kill(process, SIGCONT) != 0 && errno != ESRCH)
            resumed = false;
    Paused.clear();
    if (!resumed)
        *error = QStringLiteral("a stopped server process could not be resumed");
    return resumed;
}

QString TPostgresServer::Target() const
{
    // Piece by piece: the folder's %2F must not be read as a place marker.
    return QStringLiteral("postgresql://") + QLatin1String(User) + QLatin1Char('@')
        + QString::fromLatin1(QUrl::toPercentEncoding(Folder.path())) + QLatin1Char(':')
        + QString::number(ServerPort) + QLatin1Char('/') + QLatin1String(Database);
}
