/*
 * Drives the program's start-up screens against a freshly recreated test database: the login
 * dialog, the connection settings dialog, the update check, the first-administrator question and
 * the main window with its access rights. initTestCase connects once, prepares the schema and adds
 * users with different rights, area permissions and password forms. It also starts a local HTTP
 * server whose reply body each test sets through m_httpBody. Tests run dialogs modally through
 * exec() and drive them from single-shot or polling timers, then read the message boxes through
 * the watcher and count termination requests through the SingleInstance handler. QtTest runs the
 * slots in declaration order, which is why the table-emptying test sits last.
 */
#include "data/DataModule.h"
#include "mainwindow/AccessRights.h"
#include "mainwindow/CommandMap.h"
#include "mainwindow/screens/NavigationBar.h"
#include "mainwindow/screens/TfrmAnaForm.h"
#include "session/AyarDosyalari.h"
#include "session/IniFile.h"
#include "session/InternetCheck.h"
#include "session/Oturum.h"
#include "session/PasswordHash.h"
#include "session/SingleInstance.h"
#include "session/screens/IlkYoneticiFormu.h"
#include "session/screens/TAcilisFormu.h"
#include "session/screens/TGuncelleFormu.h"
#include "session/screens/TKullaniciGirisiFormu.h"
#include "session/screens/TVeriBaglantiFormu.h"
#include "support/MessageBoxWatcher.h"
#include "support/TestDb.h"
#include "ui/DataGrid.h"
#include "ui/MessageBoxSink.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// Start-up against the real server: the login dialog, the rights and the main window.
class TestStartup : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // The test's own handle on the database, used to insert users and read rows back directly
    // rather than through the data module.
    QSqlDatabase m_db;
    TDataModule1 *m_dm = nullptr;
    MessageBoxSink m_sink;
    // Collects the text and caption of each message box shown and supplies queued answers from
    // answers; cleared in init and again before a check that counts boxes.
    MessageBoxWatcher *m_boxes = nullptr;
    // Counts calls to the SingleInstance termination handler, so a test sees that the program was
    // told to end while the test process keeps running.
    int m_terminations = 0;
    // Local-only HTTP server; the update URL system variable is pointed at its port, and every
    // request gets the same reply.
    QTcpServer m_http;
    // Body of every HTTP reply; set by a test before its login dialog checks for updates.
    QByteArray m_httpBody;

    // Every dialog here gets this same session object, so what one login leaves in it is what the
    // following compares read.
    Oturum &session() { return oturum(); }
    // Settings folder under the temporary directory; writeConnection writes there and the dialogs
    // read from there.
    QString ayar() const { return QDir(m_dir.path()).filePath(u"Ayarlar"_s); }

    // Inserts an opduser row directly. The password goes through PasswordHash unless hash is
    // false, in which case it is stored as given, as for "eski" and "bos". The name is "Ad " plus
    // the login, which the login test expects in AdiSoyadi. The three area permissions default to
    // "Evet".
    void addUser(const QString &login, const QString &password, const QString &right, bool hash = true,
                 const QString &kursiyer = u"Evet"_s, const QString &muhasebe = u"Evet"_s,
                 const QString &teklif = u"Evet"_s)
    {
        QSqlQuery q(m_db);
        q.prepare(u"INSERT INTO opduser (loginname, name, password, yazma_izni, KursiyerIzni, MuhasebeIzni, TeklifIzni) "
                  u"VALUES (?, ?, ?, ?, ?, ?, ?)"_s);
        q.addBindValue(login);
        q.addBindValue(u"Ad "_s + login);
        q.addBindValue(hash ? PasswordHash::hash(password) : password);
        q.addBindValue(right);
        q.addBindValue(kursiyer);
        q.addBindValue(muhasebe);
        q.addBindValue(teklif);
        // QVERIFY inside a helper only returns from the helper on failure; the calling test is
        // marked failed but keeps running.
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }

    // Writes the connection file through AyarDosyalari::writeFromDialog, pointing at the test
    // server as "host:port" with the test credentials. autoLogin "Y" with a user and password
    // makes the login dialog log in without input; called with no arguments it turns auto login
    // off again, which each test that turned it on does before its compares.
    void writeConnection(const QString &autoLogin = u"N"_s, const QString &user = QString(),
                         const QString &password = QString())
    {
        const TestDb::Params p = TestDb::params();
        ConnectionSettings c;
        c.dbServer = u"%1:%2"_s.arg(p.host).arg(p.port);
        c.dbName = p.database;
        c.userName = p.user;
        c.password = p.password;
        c.dbType = u"mysql-5"_s;
        c.autoLogin = autoLogin;
        c.autoLoginUser = user;
        c.autoLoginPassword = password;
        c.vtNetworkType = u"0"_s;
        QString error;
        QVERIFY2(AyarDosyalari::writeFromDialog(ayar(), c, &error), qPrintable(error));
    }

    // Runs the login dialog until it closes or the time is up.
    int runLogin(const std::function<void(TKullaniciGirisiFormu &)> &drive, int ms = 4000)
    {
        TKullaniciGirisiFormu dialog(*m_dm, session(), false);
        int result = -1;
        // The drive callback runs 150 ms after exec() starts, once the dialog's own event loop is
        // running, so clicks and key presses reach a shown dialog.
        QTimer::singleShot(150, &dialog, [&] { drive(dialog); });
        // A dialog still open at the deadline is ended with 99, which the data rows use to mean
        // "the dialog stayed open", e.g. after an unknown user name.
        QTimer::singleShot(ms, &dialog, [&] {
            if (dialog.isVisible())
                dialog.done(99);
        });
        // Blocks until drive, the dialog itself or the deadline ends it; both timers are parented
        // to the dialog, so they cannot fire after it is gone.
        result = dialog.exec();
        return result;
    }

private Q_SLOTS:
    // Runs once before all tests: database, session folder, termination counter, data module, the
    // six users and the HTTP server.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        TestDb::recreate();
        m_db = TestDb::open();
        // Settings files and download caches of the session are kept inside the temporary
        // directory.
        session().setProgramKlasoru(m_dir.path());
        // A termination request only bumps m_terminations here, so a wrong password does not end
        // the test run.
        SingleInstance::setTerminationHandler([this] { ++m_terminations; });
        m_dm = new TDataModule1(this);
        m_dm->setMessageSink(&m_sink);
        m_dm->setSession(&session());
        m_boxes = new MessageBoxWatcher(this);
        // Defaults: no auto login, so the login tests start from an empty dialog.
        writeConnection();
        // The login brings the tables up, so the users can be added after a first connect.
        QString error;
        ConnectionParams p;
        const TestDb::Params t = TestDb::params();
        p.host = t.host;
        p.port = t.port;
        p.user = t.user;
        p.password = t.password;
        p.database = t.database;
        QVERIFY(m_dm->connectDatabase(p, &error));
        // Creates the tables on the connection just opened; the users below need opduser to exist.
        QVERIFY2(m_dm->prepareSchema(&error), qPrintable(error));
        // Users by role: mudur administrator with all areas; katip restricted; eski with a plain
        // stored password and an empty right; firma with offers only; hicbiri with no area; bos
        // with an empty stored password.
        addUser(u"mudur"_s, u"Gizli-123"_s, u"Yönetici"_s);
        addUser(u"katip"_s, u"katip1"_s, u"Kısıtlı"_s);
        addUser(u"eski"_s, u"EskiSifre"_s, QString(), false);
        addUser(u"firma"_s, u"firma1"_s, u"Yönetici"_s, true, u"Hayır"_s, u"Hayır"_s, u"Evet"_s);
        addUser(u"hicbiri"_s, u"h1"_s, u"Yönetici"_s, true, u"Hayır"_s, u"Hayır"_s, u"Hayır"_s);
        addUser(u"bos"_s, QString(), u"Yönetici"_s, false);

        // Any free port on the loopback address; tests read it back with serverPort() when
        // building the update URL.
        QVERIFY(m_http.listen(QHostAddress::LocalHost));
        connect(&m_http, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *s = m_http.nextPendingConnection();
            // Each chunk of request data is read and discarded, so whatever path is asked for, the
            // same body is sent with Connection: close and the socket is then closed.
            connect(s, &QTcpSocket::readyRead, s, [this, s] {
                s->readAll();
                s->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " +
                         QByteArray::number(m_httpBody.size()) + "\r\n\r\n" + m_httpBody);
                s->disconnectFromHost();
            });
        });
    }

    // Runs before each test and resets what a test inspects afterwards.
    void init()
    {
        m_boxes->clear();
        m_boxes->answers.clear();
        m_terminations = 0;
        // Set to 1 before each test so an accepted login is seen by it having become 0.
        session().GirisIptal = 1;
    }

    // result is the dialog's exit code (99 means still open at the deadline); terminations is how
    // often the program was told to end.
    void login_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("terminations");
        QTest::newRow("good") << u"mudur"_s << u"Gizli-123"_s << int(QDialog::Accepted) << QString() << 0;
        QTest::newRow("unknown user stays open") << u"yok"_s << u"x"_s << 99 << u"Böyle bir Kullanıcı yok!"_s << 0;
        QTest::newRow("empty name stays open") << QString() << QString() << 99 << u"Böyle bir Kullanıcı yok!"_s << 0;
        // "MUDUR" is refused although it differs from "mudur" only in case.
        QTest::newRow("names compare exactly") << u"MUDUR"_s << u"Gizli-123"_s << 99 << u"Böyle bir Kullanıcı yok!"_s
                                               << 0;
        QTest::newRow("wrong password ends") << u"mudur"_s << u"gizli-123"_s << int(QDialog::Rejected)
                                             << u"Yanlış şifre girdiniz, kapatılacak!!!"_s << 1;
        // An empty password typed for a user whose stored password is empty is still a wrong
        // password and ends the program.
        QTest::newRow("empty stored password never opens") << u"bos"_s << QString() << int(QDialog::Rejected)
                                                           << u"Yanlış şifre girdiniz, kapatılacak!!!"_s << 1;
    }
    void login()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(int, result);
        QFETCH(QString, message);
        QFETCH(int, terminations);
        // Edit3 takes the login name, cxMaskEdit1 the password, and cxButton3 submits.
        const int r = runLogin([&](TKullaniciGirisiFormu &d) {
            d.Edit3->setText(user);
            d.cxMaskEdit1->setText(password);
            QTest::mouseClick(d.cxButton3, Qt::LeftButton);
        });
        QCOMPARE(r, result);
        // Either no box at all or exactly the one expected message.
        QCOMPARE(m_boxes->texts, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(m_terminations, terminations);
        if (result == QDialog::Accepted) {
            QCOMPARE(session().GirisIptal, 0);
            QCOMPARE(session().AdiSoyadi, u"Ad mudur"_s);
            QCOMPARE(session().YazmaIzni, u"Yönetici"_s);
            // The login leaves ZQuery_Users on the user's row, which the main window later reads
            // the rights from.
            QCOMPARE(m_dm->ZQuery_Users->text(u"loginname"_s), u"mudur"_s);
        }
    }

    // The first round logs in against the plain stored password, which is then rewritten as an
    // argon2id hash; the second round proves the hashed form still accepts the same typed
    // password.
    void plainPasswordUpgradedOnLogin()
    {
        for (int round = 0; round < 2; ++round) {
            const int r = runLogin([](TKullaniciGirisiFormu &d) {
                d.Edit3->setText(u"eski"_s);
                d.cxMaskEdit1->setText(u"EskiSifre"_s);
                QTest::mouseClick(d.cxButton3, Qt::LeftButton);
            });
            QCOMPARE(r, int(QDialog::Accepted));
            QSqlQuery q(m_db);
            QVERIFY(q.exec(u"SELECT password FROM opduser WHERE loginname = 'eski'"_s) && q.next());
            QVERIFY(q.value(0).toString().startsWith(u"$argon2id$"_s));
        }
        // Rights fail closed: a right level written empty after the schema made the
        // stored ones explicit counts as restricted, empty areas as hidden.
        QCOMPARE(session().YazmaIzni, QString());
        // Right level empty and all three area permissions empty, as the stored row gives for
        // "eski".
        const AccessRights empty{session().YazmaIzni, {}, {}, {}};
        QVERIFY(empty.restricted());
        QVERIFY(empty.traineeHidden() && empty.accountingHidden() && empty.offersHidden());
    }

    // Return in the password box only moves focus to cxButton3; it does not submit.
    void enterInPasswordMovesToOk()
    {
        runLogin(
            [](TKullaniciGirisiFormu &d) {
                // focus lives in the active window; earlier dialogs of this run may have left none
                QApplication::setActiveWindow(&d);
                d.cxMaskEdit1->setFocus();
                QTest::keyClick(d.cxMaskEdit1, Qt::Key_Return);
                QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(d.cxButton3));
                // Ends the dialog with 98 so it is not mistaken for the 99 of the deadline.
                d.done(98);
            },
            2000);
        // No box means no login was attempted, since an empty name would have raised the
        // unknown-user message.
        QVERIFY(m_boxes->texts.isEmpty());
    }

    // otomatik switches the update check on or off; info is the reply from the local server;
    // status is the text expected in Label10 afterwards. Both version rows keep the current
    // version "8,2" from being reported as older.
    void automaticLogin_data()
    {
        QTest::addColumn<QString>("otomatik");
        QTest::addColumn<QByteArray>("info");
        QTest::addColumn<QString>("status");
        QTest::newRow("no update check") << u"Hayır"_s << QByteArray() << QString();
        QTest::newRow("same version written differently")
            << u"Evet"_s << QByteArray("[Guncelle]\r\nGuncel Versiyon=8.2\r\n") << u"Yeni Versiyon Bulunamadı"_s;
        QTest::newRow("older latest after rounding")
            << u"Evet"_s << QByteArray("[Guncelle]\r\nGuncel Versiyon=8,19999\r\n") << u"Yeni Versiyon Bulunamadı"_s;
    }
    void automaticLogin()
    {
        QFETCH(QString, otomatik);
        QFETCH(QByteArray, info);
        QFETCH(QString, status);
        // Auto login with mudur, so the dialog accepts without any input.
        writeConnection(u"Y"_s, u"mudur"_s, u"Gizli-123"_s);
        m_httpBody = info;
        m_dm->setSysVar(u"TANIM_GUNCELLEME_OTOMATIK_YAPILSIN_MI"_s, otomatik);
        m_dm->setSysVar(u"TANIM_DEFAULT_UPDATE_URL"_s, u"http://127.0.0.1:%1/dosyalar/"_s.arg(m_http.serverPort()));
        // The file name carries a relative prefix; the check below expects the download in the
        // cache folder under its plain name.
        m_dm->setSysVar(u"TANIM_GUNCELLEME_DOSYASI"_s, u"../../guncel.ini"_s);
        m_dm->setSysVar(u"TANIM_VERSION_INTEGER"_s, u"8,2"_s);
        QString seenStatus;
        TKullaniciGirisiFormu dialog(*m_dm, session(), false);
        connect(dialog.Timer1, &QTimer::timeout, this, [&] { seenStatus = dialog.Label10->text(); });
        // Fallback so a failed auto login fails the compare instead of hanging the run.
        QTimer::singleShot(6000, &dialog, [&] { dialog.done(99); });
        const int r = dialog.exec();
        // Restored before the compares: a failing QCOMPARE returns at once and would otherwise
        // leave auto login on for the next tests.
        writeConnection();
        QCOMPARE(r, int(QDialog::Accepted));
        QCOMPARE(dialog.Edit3->text(), u"mudur"_s);
        QCOMPARE(session().GirisIptal, 0);
        if (!status.isEmpty())
            QCOMPARE(dialog.Label10->text(), status);
        // The download landed in the cache folder under a plain name, whatever the address said.
        if (!info.isEmpty())
            QVERIFY(QFile::exists(QDir(TKullaniciGirisiFormu::downloadFolder()).filePath(u"guncel.ini"_s)));
        // Skipped only after the checks above, so a machine without a network still tests the
        // login part.
        if (otomatik == u"Evet"_s && session().InternetVar != u"Evet"_s)
            QSKIP("no network interface reported: the update check is skipped as designed");
    }

    // A newer version and Yes open the update screen in automatic mode; closed, it
    // leaves the login dialog for a manual login.
    void newerVersionOpensUpdateScreen()
    {
        writeConnection(u"Y"_s, u"mudur"_s, u"Gizli-123"_s);
        // 8,3 is newer than the "8,2" set below, so the question to update is asked.
        m_httpBody = "[Guncelle]\r\nGuncel Versiyon=8,3\r\n";
        m_dm->setSysVar(u"TANIM_GUNCELLEME_OTOMATIK_YAPILSIN_MI"_s, u"Evet"_s);
        m_dm->setSysVar(u"TANIM_DEFAULT_UPDATE_URL"_s, u"http://127.0.0.1:%1/dosyalar/"_s.arg(m_http.serverPort()));
        m_dm->setSysVar(u"TANIM_GUNCELLEME_DOSYASI"_s, u"guncel.ini"_s);
        m_dm->setSysVar(u"TANIM_VERSION_INTEGER"_s, u"8,2"_s);
        m_boxes->clear();
        // Yes to the question about the new program.
        m_boxes->answers = {true};
        // Reports a network as present, so the update check runs on any machine.
        InternetCheck::setOverride([] { return true; });
        QString modeSeen;
        bool loginWaiting = false;
        TKullaniciGirisiFormu dialog(*m_dm, session(), false);
        QTimer poll;
        // First pass that finds the update form as the active modal widget records the mode the
        // session holds and closes it; a later pass that finds the login dialog active again
        // records that it is visible and ends it with 99.
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *update = qobject_cast<TGuncelleFormu *>(QApplication::activeModalWidget());
            if (update && modeSeen.isEmpty()) {
                modeSeen = session().GuncellemeIstendi;
                update->close();
            } else if (!modeSeen.isEmpty() && QApplication::activeModalWidget() == &dialog) {
                loginWaiting = dialog.isVisible();
                dialog.done(99);
            }
        });
        poll.start(50);
        // 98 marks the fallback, distinct from the 99 the poll uses.
        QTimer::singleShot(8000, &dialog, [&] { dialog.done(98); });
        const int r = dialog.exec();
        // Auto login and the network override are undone before the compares, for the same reason
        // as in automaticLogin.
        writeConnection();
        InternetCheck::setOverride({});
        QCOMPARE(m_boxes->texts.value(0), u"Yeni program bulundu yüklemek istermisiniz?"_s);
        QCOMPARE(modeSeen, u"Evet"_s);
        QVERIFY(loginWaiting);
        QCOMPARE(r, 99);
        // Closing the update screen turns the request flag back to "Hayır".
        QCOMPARE(session().GuncellemeIstendi, u"Hayır"_s);
    }

    // A user and password are saved, but auto login is "N".
    void passwordBoxEmptyWithoutAutoLogin()
    {
        writeConnection(u"N"_s, u"mudur"_s, u"Gizli-123"_s);
        runLogin([](TKullaniciGirisiFormu &d) { d.done(98); }, 2000);
        TKullaniciGirisiFormu dialog(*m_dm, session(), false);
        // The second dialog is checked after it closes: the name is filled from the settings and
        // the password box stays empty.
        QTimer::singleShot(100, &dialog, [&] { dialog.done(98); });
        dialog.exec();
        QCOMPARE(dialog.Edit3->text(), u"mudur"_s);
        QVERIFY(dialog.cxMaskEdit1->text().isEmpty());
        writeConnection();
    }

    // katip has the restricted right level, so the cash area is refused both from the navigation
    // bar and from its menu command.
    void restrictedUserRefusedAtCash()
    {
        const int r = runLogin([](TKullaniciGirisiFormu &d) {
            d.Edit3->setText(u"katip"_s);
            d.cxMaskEdit1->setText(u"katip1"_s);
            QTest::mouseClick(d.cxButton3, Qt::LeftButton);
        });
        QCOMPARE(r, int(QDialog::Accepted));
        TfrmAnaForm main(*m_dm, session());
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        m_boxes->clear();
        auto *pages = main.findChild<QStackedWidget *>();
        QWidget *before = pages->currentWidget();
        main.navigationBar()->groupButton(TfrmAnaForm::Kasa)->click();
        // QTRY_COMPARE waits, as the box may come from a queued event.
        QTRY_COMPARE(m_boxes->texts, QStringList{u"Yetkisiz erişim!"_s});
        QCOMPARE(m_boxes->captions, QStringList{u"Velunat Nefta 7 Programı V "_s});
        // The refused click leaves the stacked widget on the page it showed before.
        QCOMPARE(pages->currentWidget(), before);
        m_boxes->clear();
        // The command is enabled by hand and its handler replaced with a QFAIL, so triggering it
        // proves the rights check runs on the command itself, not only through its disabled state.
        main.command(Cmd::KasaHareketListesi)->setEnabled(true);
        main.setCommandHandler(Cmd::KasaHareketListesi, [] { QFAIL("the guard let a restricted user through"); });
        main.command(Cmd::KasaHareketListesi)->trigger();
        QTRY_COMPARE(m_boxes->texts, QStringList{u"Yetkisiz erişim!"_s});
    }

    // Groups are navigation bar indices; activeGroup is the one open after the window shows, here
    // the first visible one. The test treats group 0 as the trainee area and group 1 as the one
    // that also governs FaturaIcerigi and the ToplamKursUcreti column.
    void areaRightsHide_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QList<int>>("visibleGroups");
        QTest::addColumn<int>("activeGroup");
        QTest::newRow("all areas") << u"mudur"_s << u"Gizli-123"_s << QList<int>{0, 1, 2, 3, 4, 5, 6, 7} << 0;
        QTest::newRow("offers only") << u"firma"_s << u"firma1"_s << QList<int>{5, 6, 7} << 5;
        QTest::newRow("no area") << u"hicbiri"_s << u"h1"_s << QList<int>{7} << 7;
    }
    void areaRightsHide()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QList<int>, visibleGroups);
        QFETCH(int, activeGroup);
        QCOMPARE(runLogin([&](TKullaniciGirisiFormu &d) {
                     d.Edit3->setText(user);
                     d.cxMaskEdit1->setText(password);
                     QTest::mouseClick(d.cxButton3, Qt::LeftButton);
                 }),
                 int(QDialog::Accepted));
        TfrmAnaForm main(*m_dm, session());
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QList<int> visible;
        // Collects the indices of the visible groups in order, e.g. {5, 6, 7} for firma.
        for (int i = 0; i < main.navigationBar()->count(); ++i)
            if (main.navigationBar()->isGroupVisible(i))
                visible << i;
        QCOMPARE(visible, visibleGroups);
        QCOMPARE(main.navigationBar()->activeGroup(), activeGroup);
        const bool trainee = visibleGroups.contains(0);
        QCOMPARE(main.command(Cmd::NavKursiyer)->isVisible(), trainee);
        QCOMPARE(main.command(Cmd::KutukDefteri)->isVisible(), trainee);
        QCOMPARE(main.command(Cmd::FaturaIcerigi)->isVisible(), visibleGroups.contains(1));
        QCOMPARE(main.grid(u"cxGridDBTableView2"_s)->isColumnHidden(u"ToplamKursUcreti"_s), !visibleGroups.contains(1));
        QCOMPARE(main.toolbar(u"Adres Defteri"_s)->isVisible(), trainee);
    }

    // A grid column moved in one window is in the same place in the next window built from the
    // same session.
    void movedColumnSurvivesRestart()
    {
        QCOMPARE(runLogin([](TKullaniciGirisiFormu &d) {
                     d.Edit3->setText(u"mudur"_s);
                     d.cxMaskEdit1->setText(u"Gizli-123"_s);
                     QTest::mouseClick(d.cxButton3, Qt::LeftButton);
                 }),
                 int(QDialog::Accepted));
        {
            // Scoped so the first window is destroyed before the second is built.
            TfrmAnaForm main(*m_dm, session());
            main.show();
            QVERIFY(QTest::qWaitForWindowExposed(&main));
            DataGrid *g = main.grid(u"cxGridDBTableView2"_s);
            g->moveColumn(u"CuzdanAdiSoyadi"_s, 0);
            QCOMPARE(g->visibleFieldsInOrder().value(0), u"CuzdanAdiSoyadi"_s);
            // Cikis asks the program to end exactly once; the layout file is in the settings
            // folder by the time the window is gone.
            main.command(Cmd::Cikis)->trigger();
            QCOMPARE(m_terminations, 1);
        }
        QVERIFY(QFile::exists(QDir(ayar()).filePath(u"KursiyerlerGr.ini"_s)));
        TfrmAnaForm again(*m_dm, session());
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        QCOMPARE(again.grid(u"cxGridDBTableView2"_s)->visibleFieldsInOrder().value(0), u"CuzdanAdiSoyadi"_s);
    }

    // The dialog reads the connection file that initTestCase wrote; its second argument true shows
    // fixButton whatever the host is, as the last check proves.
    void connectionDialog()
    {
        TVeriBaglantiFormu dialog(ayar(), false);
        const TestDb::Params p = TestDb::params();
        QCOMPARE(dialog.Edit2->text(), u"%1:%2"_s.arg(p.host).arg(p.port));
        QVERIFY(dialog.fixButton->isHidden()); // host is neither localhost nor 127.0.0.1, no switch
        // A clean database checks clean and the repaired list stays empty.
        m_boxes->answers = {true};
        QTest::mouseClick(dialog.fixButton, Qt::LeftButton);
        QCOMPARE(m_boxes->texts, (QStringList{u"Veritabanı kontrol edilsin mi ?"_s, u"Kontrol Başarılı."_s}));
        QVERIFY(dialog.Edit5->text().isEmpty());
        m_boxes->clear();
        // cxButton1 tests the connection with the values in the boxes.
        QTest::mouseClick(dialog.cxButton1, Qt::LeftButton);
        QCOMPARE(m_boxes->texts, QStringList{u"Bağlantı Başarılı"_s});
        m_boxes->clear();
        // Edit4 holds the database password; a wrong one gives one box whose text starts with the
        // connection error line.
        dialog.Edit4->setText(u"yanlış"_s);
        QTest::mouseClick(dialog.cxButton1, Qt::LeftButton);
        QCOMPARE(m_boxes->texts.size(), 1);
        QVERIFY(m_boxes->texts[0].startsWith(u"Bağlantı Hatası !!!\n"_s));
        // "&Tamam" stores the boxes; the password only in its protected form.
        dialog.Edit4->setText(p.password);
        dialog.autologincheck->setChecked(true);
        QTest::mouseClick(dialog.cxButton3, Qt::LeftButton);
        IniFile ini(AyarDosyalari::kpxDosyasi(ayar()));
        QCOMPARE(ini.read(u"SECURITY"_s, u"AUTO_LOGIN"_s), u"Y"_s);
        QVERIFY(ini.read(u"SECURITY"_s, u"PASSWORD"_s).startsWith(u"VN7ENC1:"_s));
        QFile raw(AyarDosyalari::kpxDosyasi(ayar()));
        QVERIFY(raw.open(QIODevice::ReadOnly));
        // The raw file bytes do not contain the password in plain text anywhere.
        QVERIFY(!raw.readAll().contains(p.password.toUtf8()));
        // Writes the default settings back before the second dialog reads them.
        writeConnection();
        TVeriBaglantiFormu withSwitch(ayar(), true);
        QVERIFY(!withSwitch.fixButton->isHidden());
    }

    // The main window fits a 1366x768 screen under its title bar, whichever
    // navigation group is open: nothing in it demands more room.
    void mainWindowFitsOfficeScreen()
    {
        TfrmAnaForm main(*m_dm, session());
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        auto *nav = main.findChild<NavigationBar *>();
        QVERIFY(nav);
        for (int g = 0; g < nav->count(); ++g) {
            if (!nav->isGroupVisible(g))
                continue;
            nav->setActiveGroup(g);
            // Lets the layout settle after the group change before its size is read.
            QCoreApplication::processEvents();
            // The larger of the layout's minimum hint and any fixed minimum, width and height
            // taken separately.
            const QSize need = main.minimumSizeHint().expandedTo(main.minimumSize());
            // 40 pixels of the 768 are left for the title bar.
            QVERIFY2(need.width() <= 1366 && need.height() <= 768 - 40,
                     qPrintable(u"%1: %2x%3"_s.arg(nav->groupCaption(g)).arg(need.width()).arg(need.height())));
        }
    }

    // Choosing the black colour scheme changes the window at once and is written to the settings
    // file under RENK/ANA_RENK.
    void colourSchemeRemembered()
    {
        TfrmAnaForm main(*m_dm, session());
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.command(Cmd::RenkSiyah)->trigger();
        QCOMPARE(main.colorScheme(), u"Black"_s);
        QCOMPARE(IniFile(AyarDosyalari::kpxDosyasi(ayar())).read(u"RENK"_s, u"ANA_RENK"_s), u"Siyah"_s);
    }

    // Last: it empties the user table. The first administrator is asked in a window
    // of its own in the middle of the screen, with the splash out of the way.
    void firstAdministratorAskedInItsOwnWindow()
    {
        // With no users left, the login start asks for a first administrator.
        QVERIFY(QSqlQuery(m_db).exec(u"DELETE FROM opduser"_s));
        TAcilisFormu splash(m_dir.path());
        splash.show();
        QVERIFY(QTest::qWaitForWindowExposed(&splash));
        bool seen = false, splashHidden = false, ownWindow = false, centred = false;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            // Looks at top-level widgets rather than the active modal one, since the question has
            // no parent window.
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *d = qobject_cast<IlkYoneticiFormu *>(w);
                if (!d || !d->isVisible())
                    continue;
                poll.stop();
                seen = true;
                splashHidden = !splash.isVisible();
                ownWindow = d->parentWidget() == nullptr;
                // Centred means the frame's centre is within 40 pixels, counted as manhattan
                // length, of the centre of the screen's available area.
                const QPoint off = d->frameGeometry().center() - d->screen()->availableGeometry().center();
                centred = off.manhattanLength() < 40;
                // Rejecting the question lets the login dialog carry on, so runLogin returns at
                // its own deadline.
                d->reject();
            }
        });
        poll.start(50);
        // No input: the dialog raises the question itself on start.
        runLogin([](TKullaniciGirisiFormu &) {}, 2000);
        QVERIFY(seen);
        QVERIFY(splashHidden);
        QVERIFY(ownWindow);
        QVERIFY(centred);
        QVERIFY(splash.isVisible()); // back once the question is answered
    }
};

// Creates the application and runs the private slots in declaration order; the moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
