/*
 * Checks reading a text file into a list of lines and writing a list back, on real files in a
 * temporary directory. Reading is tried with different line ends and encodings and with paths that
 * must be refused; writing is compared byte for byte, and a write that fails must leave the old
 * file whole. init() and cleanup() run around each data row, so no row sees another's files. Some
 * tests also change process-wide state, the working directory or the file-size limit, which has to
 * be put back.
 */
#include "rvlinefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

#include <sys/resource.h>

class tst_LineFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readLines_data();
    void readLines();
    void utf16WithMark_data();
    void utf16WithMark();
    void windows1252Fallback();
    void relativeNameTriedUnderWorkingDirectory();
    void failedReadEmptiesList_data();
    void failedReadEmptiesList();
    void hugeFileReads();
    void writeLines_data();
    void writeLines();
    void writeReplacesLongerFile();
    void writeNullPathCreatesNothing();
    void failedWriteKeepsOldFile();
    void queueWithBlankLine();

private:
    QString writeFile(const QString &name, const QByteArray &bytes);
    // Owned by the fixture: created in init() and deleted in cleanup(), so it is null while the
    // _data functions run.
    QTemporaryDir *m_dir = nullptr;
    QString m_oldCwd;
};

void tst_LineFile::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    m_oldCwd = QDir::currentPath();
}

void tst_LineFile::cleanup()
{
    // Leaves the temporary directory before it is deleted, since some tests make it the working
    // directory.
    QDir::setCurrent(m_oldCwd);
    delete m_dir;
    m_dir = nullptr;
}

// Gives the full path, or a null string if the file cannot be opened. The QFile is closed on
// return, so the bytes are written out before the caller reads them.
QString tst_LineFile::writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(bytes);
    return path;
}

void tst_LineFile::readLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    const QStringList ab{"a", "b"};
    QTest::newRow("LF") << QByteArray("a\nb\n") << ab;
    QTest::newRow("CRLF") << QByteArray("a\r\nb\r\n") << ab;
    QTest::newRow("CR") << QByteArray("a\rb\r") << ab;
    QTest::newRow("no final end") << QByteArray("a\nb") << ab;
    QTest::newRow("blank line in CRLF") << QByteArray("a\r\n\r\nb") << QStringList{"a", "", "b"};
    QTest::newRow("single LF") << QByteArray("\n") << QStringList{""};
    QTest::newRow("empty file") << QByteArray() << QStringList();
    QTest::newRow("last single char after CR") << QByteArray("abc\rd") << QStringList{"abc", "d"};
    QTest::newRow("mixed ends") << QByteArray("1\r\n2\r3\n4") << QStringList{"1", "2", "3", "4"};
    // The first CR ends "a" by itself; the second pairs with the LF and ends a blank line, which
    // makes three lines, not four.
    QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << QStringList{"a", "", "b"};
    QTest::newRow("utf8 text") << QByteArray("caf\xc3\xa9 *cue\n")
                               << QStringList{QString::fromUtf8("caf\xc3\xa9 *cue")};
    QTest::newRow("utf8 mark kept")
            << QByteArray("\xef\xbb\xbfx") << QStringList{QString(QChar(0xFEFF)) + "x"};
    QTest::newRow("whitespace kept")
            << QByteArray("  indented \t\n") << QStringList{"  indented \t"};
}

void tst_LineFile::readLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    // Starts with an entry so that a read which appends instead of replacing shows up, in the
    // empty file row too.
    QStringList read{"stale"};
    readTextLines(writeFile("script.txt", bytes), &read);
    QCOMPARE(read, lines);
}

void tst_LineFile::utf16WithMark_data()
{
    QTest::addColumn<bool>("littleEndian");
    QTest::newRow("FF FE") << true;
    QTest::newRow("FE FF") << false;
}

void tst_LineFile::utf16WithMark()
{
    QFETCH(bool, littleEndian);
    const QString text = QString::fromUtf8("first \xc3\xa9\r\nsecond\rthird");
    QByteArray bytes = littleEndian ? QByteArray("\xff\xfe", 2) : QByteArray("\xfe\xff", 2);
    for (const QChar c : text) {
        // For é, U+00E9, lo is E9 and hi is 00: little-endian writes E9 00, big-endian 00 E9.
        const char lo = char(c.unicode() & 0xff), hi = char(c.unicode() >> 8);
        bytes += littleEndian ? lo : hi;
        bytes += littleEndian ? hi : lo;
    }
    QStringList read;
    readTextLines(writeFile("utf16.txt", bytes), &read);
    // The byte-order mark must not appear in the first line, unlike the UTF-8 mark, which
    // readLines expects to be kept.
    QCOMPARE(read, (QStringList{QString::fromUtf8("first \xc3\xa9"), "second", "third"}));
}

void tst_LineFile::windows1252Fallback()
{
    // "Café – “quoted” naïve €5" as an old Windows editor saved it.
    const QByteArray bytes("Caf\xe9 \x96 \x93quoted\x94 na\xefve \x80"
                           "5\r\n");
    QStringList read;
    readTextLines(writeFile("old.txt", bytes), &read);
    QCOMPARE(read.size(), 1);
    // Bytes 80 to 9F are control codes in Latin-1 but printable here: 96 becomes an en dash, 80
    // the euro sign. The literal is split before the 5 because a hex escape takes in every hex
    // digit that follows.
    QCOMPARE(read.first(),
             QString::fromUtf8("Caf\xc3\xa9 \xe2\x80\x93 \xe2\x80\x9cquoted\xe2\x80\x9d "
                               "na\xc3\xafve \xe2\x82\xac"
                               "5"));
    QVERIFY(!read.first().contains(QChar::ReplacementCharacter));

    // A byte that is not UTF-8 on a later line makes the whole file Windows-1252, the lines
    // before it too.
    readTextLines(writeFile("mixed.txt", "na\xc3\xafve\nCaf\xe9"), &read);
    // C3 AF is ï in UTF-8, but read as Windows-1252 it becomes the two characters Ã and ¯.
    QCOMPARE(read, (QStringList{QString::fromUtf8("na\xc3\x83\xc2\xafve"),
                                QString::fromUtf8("Caf\xc3\xa9")}));
}

void tst_LineFile::relativeNameTriedUnderWorkingDirectory()
{
    writeFile("here.txt", "found\n");
    QDir::setCurrent(m_dir->path());
    QStringList read;
    readTextLines(QStringLiteral("here.txt"), &read);
    QCOMPARE(read, QStringList{"found"});
    readTextLines(QStringLiteral("nowhere.txt"), &read);
    QVERIFY(read.isEmpty());
}

void tst_LineFile::failedReadEmptiesList_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("missing") << QStringLiteral("/nonexistent/velora/script.txt");
    QTest::newRow("empty path") << QString();
    // DIR and HUGE are markers that the test body turns into real paths, because rows are built
    // before init() has made the directory.
    QTest::newRow("directory") << QStringLiteral("DIR");
    // Never reports an end, so a reader that simply read until the end of the file would not
    // return.
    QTest::newRow("endless device") << QStringLiteral("/dev/zero");
    QTest::newRow("larger than any script") << QStringLiteral("HUGE");
}

void tst_LineFile::failedReadEmptiesList()
{
    QFETCH(QString, path);
    if (path == QLatin1String("DIR")) {
        path = m_dir->path();
    } else if (path == QLatin1String("HUGE")) {
        // Sparse: takes no room on disk.
        path = writeFile("video.txt", "a\n");
        QVERIFY(QFile::resize(path, maxLineFileSize + 1));
    }
    QStringList read{"old", "entries"};
    readTextLines(path, &read);
    QVERIFY(read.isEmpty());
}

void tst_LineFile::hugeFileReads()
{
    // 40 MB of lines plus a binary tail: read whole, nothing dropped.
    QByteArray line(79, 'x');
    line += '\n';
    QByteArray bytes;
    bytes.reserve(40 * 1024 * 1024 + 300);
    while (bytes.size() < 40 * 1024 * 1024)
        bytes += line;
    // Counted before the tail is added: 40 MiB of 80-byte lines gives 524288.
    const qsizetype expectedLines = bytes.size() / line.size();
    for (int b = 0; b < 256; ++b)
        bytes += char(b);
    QStringList read;
    readTextLines(writeFile("huge.txt", bytes), &read);
    // The tail holds an LF and a CR among its 256 values, so it adds lines of its own and the
    // count can only be a lower bound.
    QVERIFY(read.size() >= expectedLines);
    QCOMPARE(read.first(), QString(79, QLatin1Char('x')));
}

void tst_LineFile::writeLines_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty list") << QStringList() << QByteArray();
    QTest::newRow("paths") << QStringList{"/a/one.txt", "/b/two.txt"}
                           << QByteArray("/a/one.txt\n/b/two.txt\n");
    QTest::newRow("blank entry") << QStringList{"x", "", "y"} << QByteArray("x\n\ny\n");
    QTest::newRow("utf8") << QStringList{QString::fromUtf8("/s/caf\xc3\xa9.txt")}
                          << QByteArray("/s/caf\xc3\xa9.txt\n");
}

void tst_LineFile::writeLines()
{
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, bytes);
    const QString path = m_dir->filePath("queue.rvl");
    // Every entry gets an LF, the last one too. That is what lets an empty list and a blank entry
    // both survive the round trip.
    writeTextLines(path, &lines);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), bytes);
    QStringList back;
    readTextLines(path, &back);
    QCOMPARE(back, lines);
}

void tst_LineFile::writeReplacesLongerFile()
{
    const QString path = writeFile("queue.rvl", QByteArray(5000, 'z'));
    const QStringList lines{"1", "2", "3"};
    writeTextLines(path, &lines);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("1\n2\n3\n"));
}

void tst_LineFile::writeNullPathCreatesNothing()
{
    // A file wrongly created under a relative name would land in this empty directory, and the
    // Hidden filter makes dot files count as well.
    QDir::setCurrent(m_dir->path());
    const QStringList lines{"a"};
    writeTextLines(QString(), &lines);
    writeTextLines(QString(""), &lines);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

void tst_LineFile::failedWriteKeepsOldFile()
{
    const QStringList lines{"new"};
    writeTextLines(m_dir->filePath("missing-dir/queue.rvl"), &lines);
    QVERIFY(!QFile::exists(m_dir->filePath("missing-dir/queue.rvl")));
    QVERIFY(!writeTextFile(m_dir->filePath("missing-dir/queue.rvl"), "x"));
    QVERIFY(writeTextFile(m_dir->filePath("ok.rvl"), "x"));

    // A write that fails part-way through (here at the process's file-size limit, as on a
    // full disk) leaves the old queue whole, not truncated.
    QByteArray old;
    for (int i = 0; i < 100; ++i)
        old += "/scripts/old-" + QByteArray::number(i) + ".txt\n";
    const QString path = writeFile("queue.rvl", old);
    QStringList longer;
    // Roughly 160 KB, far over the 16 KiB limit set below, while the old queue of about 2 KB fits
    // under it.
    for (int i = 0; i < 4000; ++i)
        longer << QStringLiteral("/scripts/a-much-longer-new-name-%1.txt").arg(i);
    rlimit saved{};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
    rlimit small = saved;
    small.rlim_cur = 16 * 1024;
    // Going over the limit raises SIGXFSZ, which ends the process by default. With it ignored, the
    // write call returns an error instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    writeTextLines(path, &longer);
    const bool written = writeTextFile(path, longer.join('\n').toUtf8());
    // Limit and handler apply to the whole process, so they are restored before the checks below,
    // which return from the test when they fail.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    QVERIFY(!written);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), old);
}

void tst_LineFile::queueWithBlankLine()
{
    QStringList queue;
    readTextLines(writeFile("q.rvl", "/one.txt\n\n/two.txt\n"), &queue);
    QCOMPARE(queue, (QStringList{"/one.txt", "", "/two.txt"}));
}

// Starts only a QCoreApplication, so these tests run without a display.
QTEST_GUILESS_MAIN(tst_LineFile)
#include "tst_linefile.moc"
