// Every writer of the program against the faults a user meets: a folder that cannot hold a
// temporary file (a read-only folder holding a writable file), a full disk (a file-size limit)
// and a program killed half-way through a large save. Each case runs the writer in the helper
// savewriter as an ordinary user: as user nobody when the test runs as root, which ignores
// file permissions. Afterwards the file holds its old bytes or the complete new ones, never
// anything else, and the user saw the message that goes with the outcome.
#include "rvlinefile.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <vector>

#include <fcntl.h>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

enum class Fault { None, FullDisk, Kill };

// What a run of the helper left behind.
struct Outcome
{
    bool killed = false;
    bool timedOut = false;
    bool normalExit = false;
    int exitCode = -1;
    QStringList messages;
};

// Numbered lines of text, as a script or a queue.
QByteArray numberedLines(const char *format, qsizetype size)
{
    QByteArray bytes;
    bytes.reserve(size + 100);
    for (int i = 0; bytes.size() < size; ++i)
        bytes += QByteArray(format).replace("%n", QByteArray::number(i)) + '\n';
    return bytes;
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The size, time and identity of a file, to tell that a save has begun to change it.
QByteArray fileState(const QString &path)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QByteArray("<missing>");
    return QByteArray::number(qlonglong(st.st_ino)) + ' '
           + QByteArray::number(qlonglong(st.st_size)) + ' '
           + QByteArray::number(qlonglong(st.st_mtim.tv_sec)) + '.'
           + QByteArray::number(qlonglong(st.st_mtim.tv_nsec));
}

} // namespace

class tst_SaveFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void faultLeavesOldOrNewFile_data();
    void faultLeavesOldOrNewFile();

private:
    void giveTo(const QString &path, mode_t mode);
    QStringList helperCommand(const QStringList &arguments) const;
    Outcome run(const QStringList &arguments, const QString &workDir, const QString &folder,
                const QString &target, bool killOnChange);

    QTemporaryDir m_shared; // the helper and the sanitizers' suppressions, readable by all
    QString m_helper;
    QProcessEnvironment m_environment;
    bool m_asRoot = false;
    uid_t m_uid = 0;
    gid_t m_gid = 0;
};

void tst_SaveFaults::initTestCase()
{
    m_asRoot = ::geteuid() == 0;
    if (m_asRoot) {
        const passwd *nobody = ::getpwnam("nobody");
        const group *nogroup = ::getgrnam("nogroup");
        QVERIFY2(nobody && nogroup, "no user nobody or group nogroup");
        m_uid = nobody->pw_uid;
        m_gid = nogroup->gr_gid;
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty(),
                 "setpriv (util-linux) is needed to run the helper as user nobody");
    }

    // The helper and everything it reads are copied where user nobody can reach them: the
    // build tree may lie under a home directory closed to other users.
    QVERIFY(m_shared.isValid());
    QVERIFY(::chmod(QFile::encodeName(m_shared.path()).constData(), 0755) == 0);
    m_helper = m_shared.filePath(QStringLiteral("savewriter"));
    QVERIFY(QFile::copy(QStringLiteral(VELORA_SAVEWRITER), m_helper));
    QVERIFY(QFile::setPermissions(m_helper, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                    | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                    | QFileDevice::ExeOther | QFileDevice::ReadGroup
                                                    | QFileDevice::ExeGroup));

    m_environment = QProcessEnvironment::systemEnvironment();
    m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    m_environment.insert(QStringLiteral("HOME"), m_shared.path());
    m_environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    for (const char *name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "TSAN_OPTIONS", "UBSAN_OPTIONS"}) {
        QStringList options = m_environment.value(QLatin1String(name)).split(u':');
        for (QString &option : options) {
            if (!option.startsWith(u"suppressions="))
                continue;
            const QString copy = m_shared.filePath(QString::fromLatin1(name) + u".supp"_qs);
            QVERIFY(QFile::copy(option.mid(13), copy));
            QVERIFY(QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::ReadOther
                                                        | QFileDevice::ReadGroup));
            option = u"suppressions="_qs + copy;
        }
        if (m_environment.contains(QLatin1String(name)))
            m_environment.insert(QLatin1String(name), options.join(u':'));
    }
}

// Makes path belong to the user the helper runs as, with the given mode.
void tst_SaveFaults::giveTo(const QString &path, mode_t mode)
{
    const QByteArray native = QFile::encodeName(path);
    if (m_asRoot)
        QVERIFY(::chown(native.constData(), m_uid, m_gid) == 0);
    QVERIFY(::chmod(native.constData(), mode) == 0);
}

QStringList tst_SaveFaults::helperCommand(const QStringList &arguments) const
{
    QStringList command;
    if (m_asRoot)
        command << QStandardPaths::findExecutable(QStringLiteral("setpriv"))
                << QStringLiteral("--reuid=nobody") << QStringLiteral("--regid=nogroup")
                << QStringLiteral("--clear-groups");
    return command << m_helper << arguments;
}

// Runs the helper to its end; with killOnChange, kills it as soon as anything in the folder
// shows the save under way: the target changed, or another file there holds bytes. Started
// with fork and exec rather than QProcess, whose way of starting a process ThreadSanitizer
// cannot follow.
Outcome tst_SaveFaults::run(const QStringList &arguments, const QString &workDir,
                            const QString &folder, const QString &target, bool killOnChange)
{
    Outcome outcome;
    // Everything the child needs is made before the fork.
    QList<QByteArray> argumentBytes;
    for (const QString &argument : helperCommand(arguments))
        argumentBytes << QFile::encodeName(argument);
    std::vector<char *> argv;
    for (QByteArray &bytes : argumentBytes)
        argv.push_back(bytes.data());
    argv.push_back(nullptr);
    QList<QByteArray> environmentBytes;
    for (const QString &entry : m_environment.toStringList())
        environmentBytes << entry.toLocal8Bit();
    std::vector<char *> envp;
    for (QByteArray &bytes : environmentBytes)
        envp.push_back(bytes.data());
    envp.push_back(nullptr);
    const QByteArray directory = QFile::encodeName(workDir);
    int output[2];
    if (::pipe2(output, O_CLOEXEC) != 0)
        return outcome;

    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(output[1], STDOUT_FILENO);
        if (::chdir(directory.constData()) == 0)
            ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(output[1]);
    if (pid < 0) {
        ::close(output[0]);
        return outcome;
    }
    ::fcntl(output[0], F_SETFL, O_NONBLOCK);

    const QByteArray before = fileState(target);
    QByteArray printed;
    int status = 0;
    bool running = true;
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer watch;
    watch.setInterval(1);
    connect(&watch, &QTimer::timeout, &loop, [&] {
        char buffer[4096];
        for (ssize_t n; (n = ::read(output[0], buffer, sizeof buffer)) > 0;)
            printed.append(buffer, n);
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            running = false;
            for (ssize_t n; (n = ::read(output[0], buffer, sizeof buffer)) > 0;)
                printed.append(buffer, n);
            loop.quit();
            return;
        }
        if (clock.hasExpired(120000) && !outcome.timedOut) {
            outcome.timedOut = true;
            ::kill(pid, SIGKILL);
        }
        if (!killOnChange || outcome.killed || !printed.startsWith("started\n"))
            return;
        bool changed = fileState(target) != before;
        const QFileInfoList entries =
                QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QFileInfo &entry : entries) {
            if (entry.absoluteFilePath() != QFileInfo(target).absoluteFilePath()
                && entry.size() > 0)
                changed = true;
        }
        if (changed) {
            ::kill(pid, SIGKILL);
            outcome.killed = true;
        }
    });
    watch.start();
    if (running)
        loop.exec();
    ::close(output[0]);

    outcome.normalExit = WIFEXITED(status);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const QList<QByteArray> lines = printed.split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith("message: "))
            outcome.messages << QString::fromUtf8(line.mid(9));
    }
    return outcome;
}

void tst_SaveFaults::faultLeavesOldOrNewFile_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::addColumn<Fault>("fault");

    const struct
    {
        const char *name;
        Fault fault;
    } faults[] = {
            {"no fault", Fault::None},
            {"full disk", Fault::FullDisk},
            {"killed mid-write", Fault::Kill},
    };
    for (const char *writer : {"editor save", "editor save as", "queue save", "paste"}) {
        for (const bool readOnly : {false, true}) {
            for (const auto &fault : faults) {
                QTest::addRow("%s, %s folder, %s", writer, readOnly ? "read-only" : "writable",
                              fault.name)
                        << writer << readOnly << fault.fault;
            }
        }
    }
}

void tst_SaveFaults::faultLeavesOldOrNewFile()
{
    QFETCH(QString, writer);
    QFETCH(bool, readOnlyFolder);
    QFETCH(Fault, fault);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    QVERIFY(::chmod(QFile::encodeName(root.path()).constData(), 0755) == 0);
    // The helper works in work/; the folder under test is work/data, where the paste writes
    // the scratch script.
    const QString workDir = root.filePath(QStringLiteral("work"));
    const QString folder = workDir + QStringLiteral("/data");
    QVERIFY(QDir().mkpath(folder));
    const bool queue = writer == u"queue save";
    const QString target = writer == u"paste"
                                   ? workDir + u'/' + QLatin1String(scratchScriptName)
                                   : folder + (queue ? u"/monday.rvl"_qs : u"/talk.txt"_qs);

    const char *oldFormat = queue ? "/scripts/old-%n.txt" : "Old line %n of the script.";
    const char *newFormat = queue ? "/scripts/a-much-longer-new-name-%n.txt"
                                  : "New line %n, a longer one, of the script as saved.";
    const QByteArray oldBytes = numberedLines(oldFormat, 20 * 1024);
    // Large enough that a kill lands inside the write.
    const QByteArray newBytes =
            numberedLines(newFormat, fault == Fault::Kill ? 32 * 1024 * 1024 : 64 * 1024);
    const QString contentFile = root.filePath(QStringLiteral("new.txt"));
    QVERIFY(writeBytes(contentFile, newBytes));
    QVERIFY(writeBytes(target, oldBytes));
    giveTo(contentFile, 0644);
    giveTo(workDir, 0755);
    giveTo(target, 0644);
    if (readOnlyFolder) // as root, the folder stays root's: nobody cannot write there
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), m_asRoot ? 0755 : 0555) == 0);
    else
        giveTo(folder, 0755);

    QStringList arguments{writer, target, contentFile};
    if (fault == Fault::FullDisk)
        arguments << QString::number(16 * 1024);
    const Outcome outcome = run(arguments, workDir, folder, target, fault == Fault::Kill);
    QVERIFY(!outcome.timedOut);
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0); // so it can be removed

    const QByteArray after = fileBytes(target);
    const bool old = after == oldBytes;
    const bool replaced = after == newBytes;
    QVERIFY2(old || replaced,
             qPrintable(u"the file holds %1 bytes, neither the old %2 nor the new %3"_qs
                                .arg(after.size())
                                .arg(oldBytes.size())
                                .arg(newBytes.size())));
    if (fault == Fault::None)
        QCOMPARE(replaced, !readOnlyFolder);
    if (fault == Fault::FullDisk)
        QVERIFY(old);
    if (outcome.killed)
        return; // a killed program shows nothing

    QVERIFY(outcome.normalExit);
    QCOMPARE(outcome.exitCode, 0);
    QStringList expected;
    if (writer.startsWith(u"editor"))
        expected << (replaced ? u"Saved changes to: "_qs + target
                              : u"Error: Could not save changes"_qs);
    else if (writer == u"paste" && !replaced)
        expected << u"Error: Could not paste from clipboard"_qs;
    QCOMPARE(outcome.messages, expected);
}

QTEST_GUILESS_MAIN(tst_SaveFaults)
#include "tst_savefaults.moc"
