#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// The program's own server on its first start: the account's password is made there
// and must reach the settings, or the start is not taken as done.
class TestLocalServer : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    int m_port = 0;

    int dbctl(const QString &command, const QString &passwordFile, QString *output = nullptr)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"VN7_DATADIR"_s, QDir(m_dir.path()).filePath(u"data"_s));
        env.insert(u"VN7_DB_PORT"_s, QString::number(m_port));
        env.insert(u"VN7_PASSWORD_FILE"_s, passwordFile);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(u"bash"_s, {QStringLiteral(VN7_SOURCE_DIR "/deploy/server/dbctl.sh"), command});
        if (!p.waitForFinished(120000))
            return -1;
        if (output)
            *output = QString::fromUtf8(p.readAll());
        return p.exitCode();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        m_port = probe.serverPort();
    }

    void failedFirstStartIsDoneAgain()
    {
        // the settings cannot be written: the start fails and leaves nothing behind
        QString out;
        const QString unwritable = QDir(m_dir.path()).filePath(u"yok/sifre"_s);
        QVERIFY(dbctl(u"start"_s, unwritable, &out) != 0);
        QVERIFY2(out.contains(u"şifresi ayar dosyasına yazılamadı"_s), qPrintable(out));

        // the next start makes the account again and hands over a password that works
        const QString file = QDir(m_dir.path()).filePath(u"sifre"_s);
        QVERIFY2(dbctl(u"start"_s, file, &out) == 0, qPrintable(out));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString password = QString::fromUtf8(f.readAll());
        QVERIFY(!password.isEmpty());
        QCOMPARE(int(f.permissions() & (QFile::ReadGroup | QFile::ReadOther)), 0);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QMYSQL"_s, u"ilk"_s);
            db.setHostName(u"127.0.0.1"_s);
            db.setPort(m_port);
            db.setUserName(u"velunat"_s);
            db.setPassword(password);
            db.setDatabaseName(u"VelunatNefta7Data"_s);
            QVERIFY2(db.open(), qPrintable(db.lastError().text()));
            QSqlQuery q(db);
            QVERIFY(q.exec(u"SELECT DATABASE()"_s) && q.next());
            QCOMPARE(q.value(0).toString().toLower(), u"velunatnefta7data"_s);
            // a server starting elsewhere clears the temporary tables in its own
            // temporary folder, so a shared /tmp would break this server's work
            QVERIFY(q.exec(u"SELECT @@tmpdir"_s) && q.next());
            QVERIFY2(q.value(0).toString().startsWith(m_dir.path() + u'/'), qPrintable(q.value(0).toString()));
        }
        QSqlDatabase::removeDatabase(u"ilk"_s);
    }

    void cleanupTestCase() { dbctl(u"stop"_s, QString()); }
};

QTEST_GUILESS_MAIN(TestLocalServer)
#include "tst_localserver.moc"
