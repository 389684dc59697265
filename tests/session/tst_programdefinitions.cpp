/*
 * Drives the program definitions screen, TForm1, end to end on a recreated test database, a
 * temporary program folder and a real main window. initTestCase signs in an administrator, builds
 * TfrmAnaForm and checks that a screen opened before the first show is closed by that show.
 * cleanup closes every TForm1 still open and restores the write permission, so tests may change
 * either. The grid helpers open a definition's value cell through the view, type into its editor
 * and then press Return or Kaydet, while MessageBoxWatcher collects message box texts instead of
 * letting them block. Tests of the options tab write CallerIdAyar.INI before building the screen
 * and read the file back after saving.
 */
#include "data/DataModule.h"
#include "data/RunningNumbers.h"
#include "data/Schema.h"
#include "mainwindow/CommandMap.h"
#include "mainwindow/screens/TfrmAnaForm.h"
#include "messaging/GsmModem.h"
#include "messaging/SmsHttp.h"
#include "messaging/SmsSender.h"
#include "messaging/SmsSettings.h"
#include "session/AyarDosyalari.h"
#include "session/Oturum.h"
#include "session/PasswordHash.h"
#include "session/ProgramDefinitions.h"
#include "session/SettingsText.h"
#include "session/SingleInstance.h"
#include "session/screens/TForm1.h"
#include "support/MessageBoxWatcher.h"
#include "support/OfficeScreen.h"
#include "support/Shots.h"
#include "support/StandInSmsGateway.h"
#include "support/TestDb.h"
#include "ui/DataGrid.h"
#include "ui/DbLineEdit.h"
#include "ui/MessageBoxSink.h"
#include "ui/TypeText.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// The definitions screen on the real database and real options files: definitions
// typed into the grid reach `sys_var` checked, secrets only in their stored form, the
// options tab's couplings and save, and the course's row saved a field at a time.
class TestProgramDefinitions : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Connection used to check sys_var and other tables directly, apart from what the screen
    // writes through m_dm.
    QSqlDatabase m_db;
    // Data module the screens use; initTestCase builds it with m_sink for its messages and with
    // the shared session.
    TDataModule1 *m_dm = nullptr;
    MessageBoxSink m_sink;
    // Records message box texts and can hold scripted answers; init clears both before each test.
    MessageBoxWatcher *m_boxes = nullptr;
    TfrmAnaForm *m_main = nullptr;
    // Set at the end of initTestCase and checked in setUpMakesDefinitionRows, so the first-show
    // close is also reported inside a test.
    bool m_closedAtFirstShow = false;

    QString sysVar(const QString &name)
    {
        // COALESCE makes a missing row and a NULL value both read as an empty string.
        return TestDb::scalar(
                   m_db, u"SELECT COALESCE((SELECT sys_value FROM sys_var WHERE sys_name = ?), '')"_s, {name})
            .toString();
    }

    // Options file in the session's settings folder, which initTestCase places under the temporary
    // dir.
    QString optionsFile() const { return QDir(oturum().ayarKlasoru()).filePath(u"CallerIdAyar.INI"_s); }

    void writeOptions(const QByteArray &content)
    {
        QFile f(optionsFile());
        // Truncates so each test starts from exactly the given bytes.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }

    TForm1 *openFromRibbon()
    {
        // Triggers the ribbon command and returns the screen only once it is exposed; gives null
        // when no screen was created.
        m_main->command(Cmd::KurumBilgileri)->trigger();
        auto *s = m_main->findChild<TForm1 *>();
        return s && QTest::qWaitForWindowExposed(s) ? s : nullptr;
    }

    // Opens the value cell of a definition and returns its editor.
    static QWidget *openValueEditor(TForm1 *s, const QString &name)
    {
        DataGrid *g = s->cxGrid1;
        const int row = s->definitions()->findRow(u"sys_name"_s, name);
        // No row has that name.
        if (row < 0)
            return nullptr;
        // Maps the model row to the view's index and moves to the sys_value column.
        const QModelIndex idx =
            g->viewIndexOf(row).siblingAtColumn(s->definitions()->fieldIndex(u"sys_value"_s));
        // Focus, current index and edit() together open the delegate's editor the way a click
        // would.
        g->view()->setFocus();
        g->view()->setCurrentIndex(idx);
        g->view()->edit(idx);
        return visibleEditor(g);
    }

    // The open cell editor; a closed one lingers hidden until deleted.
    static QWidget *visibleEditor(DataGrid *g)
    {
        // Editors are direct children of the viewport; a hidden one is a closed editor waiting for
        // deletion, and text typed into it would go nowhere.
        for (QWidget *w : g->view()->viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (w->isVisible() && (qobject_cast<QComboBox *>(w) || qobject_cast<QLineEdit *>(w)))
                return w;
        return nullptr;
    }

    static void typeInto(QWidget *editor, const QString &text)
    {
        if (auto *box = qobject_cast<QComboBox *>(editor)) {
            // Selecting everything first makes the typed text replace the old value, for a combo
            // box through its line edit.
            box->lineEdit()->selectAll();
            typeText(box->lineEdit(), text);
        } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            line->selectAll();
            typeText(line, text);
        }
    }
    static void typeAndEnter(QWidget *editor, const QString &text)
    {
        typeInto(editor, text);
        // Return commits the editor's text to the row without saving it.
        QTest::keyClick(editor, Qt::Key_Return);
    }
    // Typed, then "Kaydet" pressed with the cell still open.
    static void typeAndSave(TForm1 *s, QWidget *editor, const QString &text)
    {
        typeInto(editor, text);
        // The click comes while the editor is still open, so the save path has to take the text
        // that is not yet committed.
        QTest::mouseClick(s->B_Kaydet, Qt::LeftButton);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Fresh schema for the run; later tests rely on the definition rows it makes.
        TestDb::recreate();
        m_db = TestDb::open();
        QDir().mkpath(QDir(m_dir.path()).filePath(u"Ayarlar"_s));
        // The program folder is the temporary dir, so settings files go to the Ayarlar subfolder
        // made just above.
        oturum().setProgramKlasoru(m_dir.path());
        // An empty handler replaces what the single-instance guard would run on termination.
        SingleInstance::setTerminationHandler([] {});
        oturum().YazmaIzni = u"Yönetici"_s;
        oturum().GirisAdi = u"mudur"_s;
        // This database password is later passed to SmsSettings::load to read back the protected
        // SMS password.
        oturum().VtSifre = u"hesap-sifresi"_s;
        m_dm = TestDb::dataModule(this, m_db, &m_sink, &oturum());
        TestDb::signInAdministrator(m_dm);
        m_boxes = new MessageBoxWatcher(this);
        m_main = new TfrmAnaForm(*m_dm, oturum());
        // Opened before the window first shows: that showing closes it.
        m_main->command(Cmd::KurumBilgileri)->trigger();
        // QPointer turns null once the screen is deleted, which QTRY_VERIFY waits for after the
        // first show.
        QPointer<TForm1> early = m_main->findChild<TForm1 *>();
        QVERIFY(early);
        m_main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_main));
        QTRY_VERIFY(!early);
        m_closedAtFirstShow = true;
    }
    void cleanupTestCase() { delete m_main; }

    void init()
    {
        m_boxes->clear();
        // Scripted answers are dropped too, not only the recorded texts.
        m_boxes->answers.clear();
    }
    void cleanup()
    {
        for (TForm1 *s : m_main->findChildren<TForm1 *>())
            s->close();
        // Waits until the closed screens are gone, so the next test's findChild finds only its own
        // screen.
        QTRY_VERIFY(m_main->findChildren<TForm1 *>().isEmpty());
        // restrictedUserIsRefused lowers the permission; putting it back here keeps later tests
        // running as administrator.
        oturum().YazmaIzni = u"Yönetici"_s;
    }

    // Set-up makes every definition the program reads, empty but for two; a value
    // already there stays.
    void setUpMakesDefinitionRows()
    {
        const auto rows = Schema::definitionRows();
        QVERIFY(rows.size() >= 30);
        // Each expected definition must appear exactly once.
        for (const auto &[name, value] : rows)
            QCOMPARE(
                TestDb::scalar(m_db, u"SELECT COUNT(*) FROM sys_var WHERE sys_name = ?"_s, {name}).toInt(),
                1);
        // TANIM_sms_adet and TANIM_VERSION_INTEGER are the two rows with preset values, and no row
        // may hold NULL.
        QCOMPARE(sysVar(u"TANIM_sms_adet"_s), u"0"_s);
        QCOMPARE(sysVar(u"TANIM_VERSION_INTEGER"_s), u"8.2"_s);
        QCOMPARE(TestDb::scalar(m_db, u"SELECT COUNT(*) FROM sys_var WHERE sys_value IS NULL"_s).toInt(), 0);
        for (const QString &name :
             {u"TANIM_BAKIM_SIFRESI"_s, u"TANIM_LINK_ANASAYFA"_s, u"TANIM_KDV_1"_s,
              u"TANIM_sms_kaynaksms_sorgu_adresi"_s, u"TANIM_sms_toplusms_sorgu_adresi"_s})
            QCOMPARE(sysVar(name), QString());
        // A value changed before prepareSchema runs again must survive that run.
        TestDb::exec(m_db, u"UPDATE sys_var SET sys_value = '37' WHERE sys_name = 'TANIM_sms_adet'"_s);
        QVERIFY(m_dm->prepareSchema());
        QCOMPARE(sysVar(u"TANIM_sms_adet"_s), u"37"_s);
        QVERIFY(m_closedAtFirstShow);
    }

    void valueChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("taken");
        // VAT takes whole numbers or a comma decimal from 0 to 100, and empty is allowed.
        QTest::newRow("vat whole") << u"TANIM_KDV_1"_s << u"18"_s << true;
        QTest::newRow("vat comma") << u"TANIM_KDV_2"_s << u"8,5"_s << true;
        QTest::newRow("vat empty") << u"TANIM_KDV_1"_s << QString() << true;
        QTest::newRow("vat above 100") << u"TANIM_KDV_1"_s << u"101"_s << false;
        QTest::newRow("vat negative") << u"TANIM_KDV_1"_s << u"-1"_s << false;
        QTest::newRow("vat text") << u"TANIM_KDV_2"_s << u"onsekiz"_s << false;
        // The version accepts a comma as its decimal sign.
        QTest::newRow("version comma") << u"TANIM_VERSION_INTEGER"_s << u"8,21"_s << true;
        QTest::newRow("version unreadable") << u"TANIM_VERSION_INTEGER"_s << u"v8"_s << false;
        QTest::newRow("link https") << u"TANIM_LINK_ANASAYFA"_s << u"https://kurs.example/"_s << true;
        QTest::newRow("link ftp") << u"TANIM_LINK_INDIRME"_s << u"ftp://kurs.example/"_s << false;
        QTest::newRow("link no scheme") << u"TANIM_LINK_ILETISIM"_s << u"www.kurs.example"_s << false;
        QTest::newRow("query address") << u"TANIM_sms_toplusms_sorgu_adresi"_s << u"javascript:x"_s << false;
        // The update base is accepted only with a trailing slash.
        QTest::newRow("update base with slash")
            << u"TANIM_DEFAULT_UPDATE_URL"_s << u"http://h.example/g/"_s << true;
        QTest::newRow("update base without slash")
            << u"TANIM_DEFAULT_UPDATE_URL"_s << u"http://h.example/g"_s << false;
        // Yes/no and delivery-state rows accept only their listed words.
        QTest::newRow("yes/no listed") << u"TANIM_MSN_ACILISTA_OTOMATIK_ACILSIN"_s << u"Hayır"_s << true;
        QTest::newRow("yes/no other") << u"TANIM_MSN_ACILISTA_OTOMATIK_ACILSIN"_s << u"Belki"_s << false;
        QTest::newRow("delivery state") << u"TANIM_VARSAYILAN_TESLIM_DURUMU"_s << u"Tamamlandı"_s << true;
        QTest::newRow("delivery state other") << u"TANIM_VARSAYILAN_TESLIM_DURUMU"_s << u"Bitti"_s << false;
        // Store names are checked against the list passed as the third argument, Merkez and Depo
        // 2, so Şube is refused.
        QTest::newRow("store listed") << u"TANIM_VARSAYILAN_DEPO"_s << u"Merkez"_s << true;
        QTest::newRow("store other") << u"TANIM_MERKEZ_DEPO_ADI"_s << u"Şube"_s << false;
        // Free text takes 250 characters and refuses 251.
        QTest::newRow("free text at the limit") << u"TANIM_sms_msg"_s << QString(250, u'ş') << true;
        QTest::newRow("free text over the limit") << u"TANIM_sms_msg"_s << QString(251, u'ş') << false;
        // A name with no rule accepts any text.
        QTest::newRow("unknown row free") << u"TANIM_YENI_BIR_SEY"_s << u"ne olursa"_s << true;
    }
    void valueChecks()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(bool, taken);
        // An empty error string means the value is taken.
        const QString error = ProgramDefinitions::checkValue(name, value, {u"Merkez"_s, u"Depo 2"_s});
        QVERIFY2(error.isEmpty() == taken, qPrintable(error));
    }

    // The ribbon opens the screen for an administrator; typed definitions reach the
    // table, a value off a list row's list is refused.
    void administratorSetsDefinitions()
    {
        TForm1 *s = openFromRibbon();
        QVERIFY(s);
        QCOMPARE(s->windowTitle(), u"Program Tanımları"_s);
        QVERIFY(!s->isModal());
        QCOMPARE(s->cxPageControl1->tabText(0), u"Program Tanımları"_s);
        QCOMPARE(s->cxPageControl1->tabText(1), u"Seçenekler"_s);
        QCOMPARE(s->cxPageControl1->tabText(2), u"Kurum Bilgileri"_s);
        QCOMPARE(s->cxGrid1->columnCaption(u"sys_name"_s), u"Tanım Adı"_s);
        QCOMPARE(s->cxGrid1->columnCaption(u"sys_value"_s), u"Tanım Değeri"_s);
        // Only values can be edited; names are read-only.
        QVERIFY(!s->cxGrid1->isColumnEditable(u"sys_name"_s));
        // The salt of the SMS password is not a definition to edit.
        QCOMPARE(s->definitions()->findRow(u"sys_name"_s, QString::fromLatin1(SmsSettings::SaltName)), -1);
        // A second command reuses the open screen.
        QCOMPARE(openFromRibbon(), s);

        QWidget *kdv = openValueEditor(s, u"TANIM_KDV_1"_s);
        // VAT gets a plain line editor.
        QVERIFY(qobject_cast<QLineEdit *>(kdv));
        typeAndSave(s, kdv, u"18"_s);
        QCOMPARE(sysVar(u"TANIM_KDV_1"_s), u"18"_s);

        const QString yesNo = u"TANIM_GUNCELLEME_OTOMATIK_YAPILSIN_MI"_s;
        auto *box = qobject_cast<QComboBox *>(openValueEditor(s, yesNo));
        QVERIFY(box);
        // A yes/no row gets a combo box with Evet first and Hayır second.
        QCOMPARE(QStringList({box->itemText(0), box->itemText(1)}), QStringList({u"Evet"_s, u"Hayır"_s}));
        // Text outside the list is refused with a box that names it, and the value stays empty.
        typeAndEnter(box, u"Belki"_s);
        QTRY_COMPARE(m_boxes->texts.size(), 1);
        QVERIFY(m_boxes->texts.first().contains(u"Belki"_s));
        // Waits for the watcher to close the box before going on.
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(s->definitions()->text(u"sys_value"_s), QString());

        box = qobject_cast<QComboBox *>(openValueEditor(s, yesNo));
        QVERIFY(box);
        // Picking a listed item is accepted.
        box->setCurrentIndex(0);
        QTest::keyClick(box, Qt::Key_Return);
        // Leaving the edited row posts it.
        QVERIFY(s->definitions()->setCurrentRow(s->definitions()->findRow(u"sys_name"_s, u"TANIM_KDV_2"_s)));
        QCOMPARE(sysVar(yesNo), u"Evet"_s);

        // A bad value is told and the row stays in edit mode.
        m_boxes->clear();
        typeAndSave(s, openValueEditor(s, u"TANIM_KDV_2"_s), u"150"_s);
        QTRY_COMPARE(m_boxes->texts.size(), 1);
        QVERIFY(m_boxes->texts.first().contains(u"KDV"_s));
        // The refusal keeps the row in edit mode.
        QVERIFY(s->definitions()->isEditing());
        // Cancel drops the bad edit, so the stored value stays empty.
        QTest::mouseClick(s->B_Iptal, Qt::LeftButton);
        QCOMPARE(sysVar(u"TANIM_KDV_2"_s), QString());

        s->resize(1366, 700);
        // Screenshot taken at a fixed size.
        QVERIFY(Shots::save(s, u"tanimlar-1.png"_s));
    }

    void restrictedUserIsRefused()
    {
        // With restricted rights the command shows only the unauthorized message and creates no
        // screen; cleanup restores the rights.
        oturum().YazmaIzni = u"Kısıtlı"_s;
        m_main->command(Cmd::KurumBilgileri)->trigger();
        QCOMPARE(m_boxes->texts, QStringList{u"Yetkisiz erişim!"_s});
        QVERIFY(m_main->findChildren<TForm1 *>().isEmpty());
    }

    // Typed through a password box: shown only as the mask, kept protected, and what
    // the next SMS request carries.
    void smsPasswordIsKeptProtected()
    {
        // A local gateway whose address becomes the toplusms base definition, so the credit query
        // below goes to it.
        StandInSmsGateway gw;
        QVERIFY(gw.listen());
        m_dm->setSysVar(u"TANIM_sms_usercode"_s, u"kurs01"_s);
        m_dm->setSysVar(QString::fromLatin1(SmsSettings::ToplusmsBaseName), gw.baseUrl());
        TForm1 *s = openFromRibbon();
        QVERIFY(s);
        const QString name = QString::fromLatin1(ProgramDefinitions::SmsPasswordName);
        auto *box = qobject_cast<QLineEdit *>(openValueEditor(s, name));
        QVERIFY(box);
        // The editor hides the typed characters.
        QCOMPARE(box->echoMode(), QLineEdit::Password);
        typeAndEnter(box, u"Yeni&Şifre"_s);
        QTest::mouseClick(s->B_Kaydet, Qt::LeftButton);
        const QString stored = sysVar(name);
        // The stored form starts with the protected prefix and holds no part of the plain text.
        QVERIFY(stored.startsWith(SmsSettings::protectedPrefix()));
        QVERIFY(!stored.contains(u"Yeni"_s));
        const int row = s->definitions()->findRow(u"sys_name"_s, name);
        // The grid shows the mask instead of the stored form.
        QCOMPARE(s->cxGrid1->cellDisplayText(row, u"sys_value"_s), DataGrid::maskText());

        // An empty box keeps what is stored.
        typeAndEnter(openValueEditor(s, name), QString());
        QTest::mouseClick(s->B_Kaydet, Qt::LeftButton);
        QCOMPARE(sysVar(name), stored);

        // The options tab also shows the password as the mask, with the user code in plain text.
        s->cxPageControl1->setCurrentIndex(1);
        QCOMPARE(s->cxTextEdit4->text(), DataGrid::maskText());
        QCOMPARE(s->cxTextEdit3->text(), u"kurs01"_s);
        QVERIFY(Shots::save(s, u"tanimlar-2.png"_s));

        SmsHttp http(2000);
        GsmModem modem;
        SmsSender sender(*m_dm, http, modem);
        sender.setChannels(SmsChannels::fromOptions(u"Hayır"_s, u"Evet"_s, u"toplusms"_s));
        // Definitions are loaded with the database password, so the protected value turns back
        // into the typed password.
        sender.setDefinitions(SmsSettings::load(*m_dm, oturum().VtSifre));
        gw.setAnswer("55");
        sender.queryCredit();
        QCOMPARE(gw.requests.size(), 1);
        // The typed password goes out percent-encoded as UTF-8, with & as %26 and Ş as its two
        // UTF-8 bytes.
        QCOMPARE(gw.requests.first().query, QByteArray("UserName=kurs01&PassWord=Yeni%26%C5%9Eifre"));
    }

    // The maintenance password goes in as an Argon2id hash; a secret too long to keep
    // readable is refused, the row left in edit mode.
    void maintenancePasswordAndOverlongSecret()
    {
        TForm1 *s = openFromRibbon();
        QVERIFY(s);
        const QString bakim = QString::fromLatin1(ProgramDefinitions::MaintenancePasswordName);
        typeAndEnter(openValueEditor(s, bakim), u"bakim-123"_s);
        QTest::mouseClick(s->B_Kaydet, Qt::LeftButton);
        // Stored as a hash that matches the typed text.
        QVERIFY(PasswordHash::isHashed(sysVar(bakim)));
        QVERIFY(PasswordHash::check(sysVar(bakim), u"bakim-123"_s).match);

        const QString sms = QString::fromLatin1(ProgramDefinitions::SmsPasswordName);
        const QString before = sysVar(sms);
        m_boxes->clear();
        // 200 characters are more than the protected form can keep readable, so the save is
        // refused with a message.
        typeAndSave(s, openValueEditor(s, sms), QString(200, u'x'));
        QTRY_COMPARE(m_boxes->texts.size(), 1);
        QVERIFY(m_boxes->texts.first().contains(u"çok uzun"_s));
        QVERIFY(s->definitions()->isEditing());
        QTest::mouseClick(s->B_Iptal, Qt::LeftButton);
        // Cancel keeps the password that was stored before.
        QCOMPARE(sysVar(sms), before);
    }

    void couplings_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("click");
        // cxCheckBox5, cxCheckBox7, cxCheckBox8, duration enabled, port enabled, gateway boxes enabled
        QTest::addColumn<QList<bool>>("after");
        // Lines that switch on the web gateway or the modem, appended under the section header of
        // each row.
        const QByteArray webOn = "WEBDENSMSSIFREMIKULLAN=Evet\r\n",
                         modemOn = "CEPTELEFONUGPRSMODEMKULLAN=Evet\r\n";
        // Each row starts from its file, clicks one box and gives the expected state of the six
        // controls named in the column comment.
        QTest::newRow("balloon on drops the call screen")
            << QByteArray("[SECENEKLER]\r\nEKRANDAGOSTERILSINMI=Evet\r\n") + modemOn << u"cxCheckBox3"_s
            << QList<bool>{false, true, false, true, true, false};
        QTest::newRow("balloon off disables its duration")
            << QByteArray("[SECENEKLER]\r\nBALONMESAJGOSTER=Evet\r\n") + modemOn << u"cxCheckBox3"_s
            << QList<bool>{false, true, false, false, true, false};
        QTest::newRow("modem on drops the web gateway")
            << QByteArray("[SECENEKLER]\r\n") + webOn << u"cxCheckBox7"_s
            << QList<bool>{false, true, false, false, true, false};
        // Turning the web on unchecks the modem, enables the gateway boxes and disables the port.
        QTest::newRow("web on drops the modem")
            << QByteArray("[SECENEKLER]\r\n") + modemOn << u"cxCheckBox8"_s
            << QList<bool>{false, false, true, false, false, true};
        QTest::newRow("web off takes the modem") << QByteArray("[SECENEKLER]\r\n") + webOn << u"cxCheckBox8"_s
                                                 << QList<bool>{false, true, false, false, true, false};
        QTest::newRow("balance toggle with web off takes the modem")
            << QByteArray("[SECENEKLER]\r\n") << u"cxCheckBoxOtomatikBakiyeHesaplama"_s
            << QList<bool>{false, true, false, false, true, false};
        QTest::newRow("balance toggle with web on keeps the web")
            << QByteArray("[SECENEKLER]\r\n") + webOn << u"cxCheckBoxOtomatikBakiyeHesaplama"_s
            << QList<bool>{false, false, true, false, false, true};
    }
    void couplings()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, click);
        QFETCH(QList<bool>, after);
        // Written before the screen is built, because the screen reads the options when it is
        // constructed.
        writeOptions(file);
        // A screen on the stack, separate from the ribbon's, destroyed when the test ends.
        TForm1 s(*m_dm, oturum());
        s.cxPageControl1->setCurrentIndex(1);
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        auto *box = s.findChild<QCheckBox *>(click);
        QVERIFY(box);
        box->click();
        const QList<bool> got{s.cxCheckBox5->isChecked(), s.cxCheckBox7->isChecked(),
                              s.cxCheckBox8->isChecked(), s.cxSpinEdit3->isEnabled(),
                              s.cxSpinEdit4->isEnabled(), s.cxComboBox2->isEnabled()};
        QCOMPARE(got, after);
        // The gateway's two text boxes share the enabled state of its combo box.
        QCOMPARE(s.cxTextEdit3->isEnabled(), after[5]);
        QCOMPARE(s.cxTextEdit4->isEnabled(), after[5]);
    }

    // "Kaydet" writes the keys in their order, then the session follows the file.
    void saveWritesInOrderAndReloads()
    {
        // Only a MODEM section is present; its key must survive the save, as checked at the end.
        writeOptions("[MODEM]\r\nMODEM1ADI=Arayan\r\n");
        TForm1 s(*m_dm, oturum());
        // With no SECENEKLER section the duration shows 3000.
        QCOMPARE(s.cxSpinEdit3->value(), 3000);
        s.cxCheckBox8->click();
        s.cxComboBox2->setCurrentText(u"kaynaksms"_s);
        s.cxCheckBox3->click();
        s.cxSpinEdit3->setValue(5000);
        s.cxCheckBox3->click(); // off: the duration keeps its last value
        s.cxCheckBoxOtomatikBakiyeHesaplama->click();
        s.cxTextEdit5->setText(u"/srv/resimler"_s);
        // cxButton1 saves the options and shows the success box.
        QTest::mouseClick(s.cxButton1, Qt::LeftButton);
        QCOMPARE(m_boxes->texts, QStringList{u"Başarıyla Kaydedildi."_s});

        QFile f(optionsFile());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QStringList keys, values;
        bool inOptions = false;
        // Decoded with SettingsText; only key lines inside SECENEKLER are collected, in file
        // order.
        for (const QString &line : SettingsText::decode(f.readAll()).split(u'\n')) {
            const QString l = line.trimmed();
            if (l.startsWith(u'['))
                inOptions = l == u"[SECENEKLER]"_s;
            else if (inOptions && l.contains(u'=')) {
                keys << l.section(u'=', 0, 0);
                values << l.section(u'=', 1);
            }
        }
        QCOMPARE(keys, (QStringList{u"BALONMESAJGOSTER"_s, u"BALONMESAJGOSTERMESURESI"_s,
                                    u"ENONEGETIRILSINMI"_s, u"EKRANDAGOSTERILSINMI"_s,
                                    u"ACILISTAHATIRLATMAGOSTER"_s, u"CEPTELEFONUGPRSMODEMKULLAN"_s,
                                    u"OTOMATIKBAKIYEHESAPLAMAKULLAN"_s, u"WEBDENSMSSIFREMIKULLAN"_s,
                                    u"GPRSMODEMPORTU"_s, u"RESIM_YOLU"_s, u"SMS_FIRMASI"_s}));
        // The port is written as 0, and the duration keeps 5000 even though the balloon is off
        // again.
        QCOMPARE(values, (QStringList{u"Hayır"_s, u"5000"_s, u"Hayır"_s, u"Hayır"_s, u"Hayır"_s, u"Hayır"_s,
                                      u"Evet"_s, u"Evet"_s, u"0"_s, u"/srv/resimler"_s, u"kaynaksms"_s}));
        // The MODEM key is kept, and the session now holds the saved values.
        QCOMPARE(AyarDosyalari::readOptions(oturum().ayarKlasoru()).modem1Adi, u"Arayan"_s);
        QCOMPARE(oturum().WEBDENSMSSIFREMIKULLAN, u"Evet"_s);
        QCOMPARE(oturum().CEPTELEFONUGPRSMODEMKULLAN, u"Hayır"_s);
        QCOMPARE(oturum().SMS_FIRMASI, u"kaynaksms"_s);
        QVERIFY(oturum().otomatikBakiye());
        QCOMPARE(oturum().RESIM_YOLU, u"/srv/resimler"_s);
    }

    // A port that is not a number is told once and shows 0, but the boxes after it are
    // filled, so a save keeps the gateway; a garbled file reads as defaults.
    void badPortKeepsTheRest()
    {
        // COM3 is not a number, so the port cannot be read.
        writeOptions("[SECENEKLER]\r\nGPRSMODEMPORTU=COM3\r\nWEBDENSMSSIFREMIKULLAN=Evet\r\n"
                     "SMS_FIRMASI=toplusms\r\nRESIM_YOLU=/foto\r\n");
        // Reloads the session from the file so the screen starts from it.
        loadOptions(oturum());
        TForm1 s(*m_dm, oturum());
        // Exactly one box, naming the bad value, appears while the screen is built.
        QCOMPARE(m_boxes->texts.size(), 1);
        QVERIFY(m_boxes->texts.first().contains(u"COM3"_s));
        QCOMPARE(s.cxSpinEdit4->value(), 0);
        QCOMPARE(s.cxComboBox2->currentText(), u"toplusms"_s);
        QCOMPARE(s.cxTextEdit5->text(), u"/foto"_s);
        m_boxes->clear();
        QTest::mouseClick(s.cxButton1, Qt::LeftButton);
        // Saving writes the firm the box showed, so the bad port did not cost the gateway.
        QCOMPARE(AyarDosyalari::readOptions(oturum().ayarKlasoru()).smsFirmasi, u"toplusms"_s);

        // The explicit length keeps the leading NUL byte, which the C-string constructor would
        // stop at.
        writeOptions(QByteArray("\x00\xff[[SECENEKLER\r\n=Evet\r\nGPRSMODEMPORTU\r\n", 34));
        m_boxes->clear();
        TForm1 g(*m_dm, oturum());
        // No box appears, and every control shows its default.
        QVERIFY(m_boxes->texts.isEmpty());
        QCOMPARE(g.cxSpinEdit3->value(), 3000);
        QCOMPARE(g.cxSpinEdit4->value(), 0);
        QVERIFY(!g.cxCheckBox7->isChecked() && !g.cxCheckBox8->isChecked());
    }

    // Saved from the screen the ribbon opened, the balance switch shows there at once.
    void balanceSwitchFollowsOnTheRibbon()
    {
        writeOptions("[SECENEKLER]\r\nOTOMATIKBAKIYEHESAPLAMAKULLAN=Hayır\r\n");
        TForm1 *s = openFromRibbon();
        QVERIFY(s);
        QAction *ribbon = m_main->command(Cmd::OtomatikHesaplama);
        // Unchecked first, so the test sees the save switch it on.
        ribbon->setChecked(false);
        s->cxPageControl1->setCurrentIndex(1);
        s->cxCheckBoxOtomatikBakiyeHesaplama->click();
        QTest::mouseClick(s->cxButton1, Qt::LeftButton);
        QVERIFY(oturum().otomatikBakiye());
        QVERIFY(ribbon->isChecked());
    }

    void unitExamNamesAreAppended()
    {
        TForm1 *s = openFromRibbon();
        QVERIFY(s);
        s->cxPageControl1->setCurrentIndex(1);
        // Adding an exam name puts the focus in a new line edit.
        QTest::mouseClick(s->B_SinavEkle, Qt::LeftButton);
        auto *line = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(line);
        typeText(line, u"Ünite 1 Sınavı"_s);
        QTest::mouseClick(s->B_SinavKaydet, Qt::LeftButton);
        // Saving stores the name exactly once in unite_sinav_adlari.
        QCOMPARE(TestDb::scalar(m_db, u"SELECT COUNT(*) FROM unite_sinav_adlari WHERE unite_sinav_adi = ?"_s,
                                {u"Ünite 1 Sınavı"_s})
                     .toInt(),
                 1);
    }

    // The course's row: one editor per column, captioned from the schema; a saved
    // field writes that column alone, so a number drawn meanwhile elsewhere stays.
    void courseRowKeepsNumbersDrawnElsewhere()
    {
        TForm1 *s = openFromRibbon();
        QVERIFY(s);
        s->cxPageControl1->setCurrentIndex(2);
        const QStringList fields = ProgramDefinitions::courseFields();
        // 48 course fields ending with SMS_Kurum_Bilgisi, each with one form row.
        QCOMPARE(fields.size(), 48);
        QCOMPARE(fields.last(), u"SMS_Kurum_Bilgisi"_s);
        auto *form = qobject_cast<QFormLayout *>(s->cxDBVerticalGrid1->layout());
        QVERIFY(form);
        QCOMPARE(form->rowCount(), fields.size());
        for (int i = 0; i < fields.size(); ++i) {
            auto *label = qobject_cast<QLabel *>(form->itemAt(i, QFormLayout::LabelRole)->widget());
            // Each label is the schema's caption for the kurum column, and each editor is named
            // after its column.
            QCOMPARE(label->text(), Schema::label(u"kurum", fields[i]));
            QCOMPARE(form->itemAt(i, QFormLayout::FieldRole)->widget()->objectName(), fields[i]);
        }
        QVERIFY(Shots::save(s, u"tanimlar-3.png"_s));

        // The invoice counter before editing, which must exist.
        const auto before = RunningNumbers::current(m_db, RunningNumbers::Counter::FaturaNo);
        QVERIFY(before);
        // Puts the course row into edit mode.
        QTest::mouseClick(s->B_KurumDuzenle, Qt::LeftButton);
        auto *phone = qobject_cast<DbLineEdit *>(s->courseEditor(u"KKurumTelefonu1"_s));
        QVERIFY(phone);
        phone->selectAll();
        typeText(phone, u"02125550101"_s);
        // Another PC draws an invoice number while the row is being edited.
        QSqlDatabase other = TestDb::open(u"baska_pc"_s);
        // The second named connection stands for the other PC; its draw raises the counter by one.
        QCOMPARE(RunningNumbers::next(other, RunningNumbers::Counter::FaturaNo), *before + 1);
        QTest::mouseClick(s->B_KurumKaydet, Qt::LeftButton);
        // The save writes the new phone number.
        QCOMPARE(TestDb::scalar(m_db, u"SELECT KKurumTelefonu1 FROM kurum"_s).toString(), u"02125550101"_s);
        // The counter still holds the other PC's draw, so saving the phone field did not write the
        // row's older number back.
        QCOMPARE(RunningNumbers::current(m_db, RunningNumbers::Counter::FaturaNo), *before + 1);
    }
};

VN7_OFFICE_SCREEN_MAIN(TestProgramDefinitions)
#include "tst_programdefinitions.moc"
