/*
 * Drives the registration form end to end on a recreated database with a temporary program folder.
 * It covers adding and editing trainees through key events, identity-number lamps, length and date
 * limits, the group-state flag, instalment totals, invoice fields, the closing question,
 * accounting rights, document rows, photos, extension hooks and layout checks with screenshots.
 * initTestCase seeds users, a program, two groups and the institution row, and opens the groups
 * and trainees datasets. Helpers build the one form lazily, type into editors and read stored
 * columns directly. cleanup closes the form answering No and returns to the first group.
 */
#include "data/DataModule.h"
#include "data/Money.h"
#include "registration/screens/KayitDetaySayfasi.h"
#include "registration/screens/KayitDigerSayfasi.h"
#include "registration/screens/KayitGenelSayfasi.h"
#include "registration/screens/KayitKimlikSayfasi.h"
#include "registration/screens/Tkpx_Kayit_Formu.h"
#include "session/Oturum.h"
#include "support/MessageBoxWatcher.h"
#include "support/Shots.h"
#include "support/OfficeScreen.h"
#include "support/TestDb.h"
#include "ui/DbDateEdit.h"
#include "ui/DbImage.h"
#include "ui/DbLineEdit.h"
#include "ui/MessageBoxSink.h"

#include <QAbstractButton>
#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSqlError>
#include <QSqlQuery>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// The registration form driven on the real server: add, save, edit, the identity
// lamp, bad input, the closing question, rights, documents and photos.
class TestForm : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // The temporary folder holds the program folder, the photo folder and the test images, and is
    // removed when the test object goes.
    QSqlDatabase m_db;
    TDataModule1 *m_dm = nullptr;
    MessageBoxSink m_sink;
    MessageBoxWatcher *m_boxes = nullptr;
    // GKNo of the first group row, the one that has not started, which new trainees join by
    // default.
    QVariant m_group;
    // The one form of the test, made on first use as its owner in the program does.
    QPointer<Tkpx_Kayit_Formu> m_form;

    Tkpx_Kayit_Formu *form()
    {
        // Rebuilt after every close, since closing deletes the form and clears the QPointer.
        if (!m_form)
            m_form = new Tkpx_Kayit_Formu(*m_dm);
        return m_form;
    }
    template <class T> T *editor(const QString &name)
    {
        T *e = form()->findChild<T *>(name);
        // A missing editor aborts the whole run, because every later step would act on a null
        // pointer.
        if (!e)
            qFatal("editor %s missing", qPrintable(name));
        return e;
    }
    void type(const QString &name, const QString &text)
    {
        DbLineEdit *e = editor<DbLineEdit>(name);
        // Selecting all and deleting clears the old content, so the typed text replaces it; with
        // empty text the editor ends empty.
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        // keyClicks takes ASCII only; Turkish letters go in as typed text.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    QVariant dbValue(const QString &column, const QVariant &id)
    {
        QSqlQuery q(m_db);
        // Column names come from the test's own literals only.
        q.prepare(u"SELECT `%1` FROM kursiyerler WHERE id = ?"_s.arg(column));
        q.addBindValue(id);
        // A missing row gives a marker string, so a comparison fails visibly rather than matching
        // a null value.
        if (!q.exec() || !q.next())
            return QVariant(u"<no row>"_s);
        return q.value(0);
    }
    void closeForm(const QList<bool> &answers = {})
    {
        if (Tkpx_Kayit_Formu *f = m_form) {
            // The answers are queued before close(), because closing with changes asks whether to
            // save.
            m_boxes->answers = answers;
            f->close();
            // Runs the pending deleteLater, so m_form reads null afterwards.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    QVariant addTrainee(const QString &first, const QString &last, const QString &tc)
    {
        // Opens a new record in the current group and types the three fields every saved trainee
        // here needs.
        form()->kayitEkle();
        type(u"E_IsimSoy"_s, first);
        type(u"CuzdanSoyadi"_s, last);
        type(u"cxDBMaskEdit_Kursiyer_TC"_s, tc);
        // An invalid QVariant tells the caller the save failed; the callers check it with isNull
        // or isValid.
        if (!form()->kaydet())
            return QVariant();
        return m_dm->ZQuery_Kursiyerler->value(u"id"_s);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        TestDb::recreate();
        m_db = TestDb::open();
        // Session settings are set before the data module is built; photos are written under the
        // temporary folder.
        oturum().setProgramKlasoru(m_dir.path());
        oturum().GirisAdi = u"mudur"_s;
        oturum().OTOMATIKBAKIYEHESAPLAMAKULLAN = u"Evet"_s;
        oturum().RESIM_YOLU = QDir(m_dir.path()).filePath(u"Resimler"_s);
        m_dm = TestDb::dataModule(this, m_db, &m_sink, &oturum());
        m_boxes = new MessageBoxWatcher(this);
        // mudur has the accounting right and katip does not; accountingRightHidesMoney logs in as
        // each.
        TestDb::exec(m_db,
                     u"INSERT INTO opduser (loginname, name, MuhasebeIzni) VALUES ('mudur', 'Müdür', 'Evet'),"
                     u" ('katip', 'Katip', 'Hayır')"_s);
        TestDb::exec(m_db, u"INSERT INTO grpprog (GrupProgrami) VALUES ('Bilgisayar İşletmenliği')"_s);
        // Group row 0 has not started and row 1 is running; groupStateDecidesLists selects them by
        // row index.
        TestDb::exec(m_db, u"INSERT INTO grub (GProgrami, GKursDurumu, GKursTuru, GKursBaslamaTarihi, "
                           u"GKursBitisTarihi) VALUES (1, 'Başlamadı', 'Özel', '2026-01-05', '2026-03-30'), "
                           u"(1, 'Devam Ediyor', 'Özel', '2025-10-01', '2025-12-30')"_s);
        // The table is emptied first, so exactly one institution row exists, naming three
        // documents and one extra definition.
        TestDb::exec(m_db, u"DELETE FROM kurum"_s);
        TestDb::exec(m_db, u"INSERT INTO kurum (id, EvrakAdi1, EvrakAdi2, EvrakAdi3, EkTanim1) VALUES "
                           u"(1, 'Nüfus Cüzdanı Fotokopisi', 'Diploma', 'Sağlık Raporu', 'Meslek')"_s);
        QVERIFY(m_dm->ZQuery_Grublar->open());
        // Makes the first group current, so new trainees take its values.
        QVERIFY(m_dm->ZQuery_Grublar->first());
        m_group = m_dm->ZQuery_Grublar->value(u"GKNo"_s);
        QVERIFY(m_dm->ZQuery_Kursiyerler->open());
    }

    void cleanup()
    {
        // Answers No to any save question, so an edit a test leaves open is not stored.
        closeForm({false});
        m_boxes->clear();
        m_boxes->answers.clear();
        // groupStateDecidesLists moves to the running group; later tests expect the first one
        // again.
        m_dm->ZQuery_Grublar->first();
    }

    void addSaveAndEdit()
    {
        Tkpx_Kayit_Formu *f = form();
        f->kayitEkle();
        QVERIFY(f->isVisible());
        // A new record puts the trainees dataset in insert state, disables Add and sets the insert
        // title and flag.
        QCOMPARE(m_dm->ZQuery_Kursiyerler->state(), Dataset::State::Insert);
        QVERIFY(!f->ekleAction()->isEnabled());
        QCOMPARE(f->windowTitle(), u"Yeni Kayıt Girişi Yapılıyor"_s);
        QCOMPARE(Tkpx_Kayit_Formu::eklemeBayragi(), u"Evet"_s);
        type(u"E_IsimSoy"_s, u"Ayşe Nur"_s);
        type(u"CuzdanSoyadi"_s, u"Yılmaz"_s);
        type(u"cxDBMaskEdit_Kursiyer_TC"_s, u"10000000146"_s);
        type(u"CuzdanBabaAdi"_s, u"Mehmet"_s);
        // The lamp is green for this number, the same value identityLamp treats as valid.
        QVERIFY(f->kimlikGecerli());
        QVERIFY(f->kaydetAction()->isEnabled());
        QVERIFY(f->kaydet());
        // After saving, Save is disabled and Add is enabled again.
        QVERIFY(!f->kaydetAction()->isEnabled());
        QVERIFY(f->ekleAction()->isEnabled());
        const QVariant id = m_dm->ZQuery_Kursiyerler->value(u"id"_s);
        QVERIFY(!id.isNull());
        // The full name is the first name and the surname joined with a space.
        QCOMPARE(dbValue(u"CuzdanAdiSoyadi"_s, id).toString(), u"Ayşe Nur Yılmaz"_s);
        QCOMPARE(dbValue(u"CuzdanTCKimlikNo"_s, id).toString(), u"10000000146"_s);
        QCOMPARE(dbValue(u"CuzdanBabaAdi"_s, id).toString(), u"Mehmet"_s);
        // The group number, course state, course type and start date are copied from the current
        // group row.
        QCOMPARE(dbValue(u"GrupKayitNo"_s, id), m_group);
        QCOMPARE(dbValue(u"KursDurumu"_s, id).toString(), u"Başlamadı"_s);
        QCOMPARE(dbValue(u"KKayitDurumu"_s, id).toString(), u"Özel"_s);
        QCOMPARE(dbValue(u"Kurs_Baslama_Tarihi"_s, id).toDate(), QDate(2026, 1, 5));
        QCOMPARE(dbValue(u"Ekleyen_Kullanici"_s, id).toString(), u"mudur"_s);
        // The group has not started: the trainee stays out of the lists.
        QCOMPARE(dbValue(u"SertifikaAlabilir"_s, id).toString(), u"Hayır"_s);
        // Empty invoice fields come from the trainee.
        QCOMPARE(dbValue(u"FaturaUnvani"_s, id).toString(), u"Ayşe Nur Yılmaz"_s);
        QCOMPARE(dbValue(u"FaturaVergiNo"_s, id).toString(), u"10000000146"_s);
        QCOMPARE(Money::fromVariant(dbValue(u"ToplamKursUcreti"_s, id)), Money());
        QCOMPARE(Money::fromVariant(dbValue(u"KalanBakiye"_s, id)), Money());
        QVERIFY(f->windowTitle().startsWith(u"Kursiyer Kayıt Formu [ Ayşe Nur Yılmaz ]"_s));

        f->kayitDuzenle();
        QCOMPARE(m_dm->ZQuery_Kursiyerler->state(), Dataset::State::Edit);
        QVERIFY(f->kaydetAction()->isEnabled());
        type(u"CuzdanSoyadi"_s, u"Kaya"_s);
        type(u"FaturaUnvani"_s, u"Kaya Ltd."_s);
        QVERIFY(f->kaydet());
        // Editing the surname rebuilds the full name on save.
        QCOMPARE(dbValue(u"CuzdanAdiSoyadi"_s, id).toString(), u"Ayşe Nur Kaya"_s);
        // A filled invoice title is kept.
        QCOMPARE(dbValue(u"FaturaUnvani"_s, id).toString(), u"Kaya Ltd."_s);
    }

    // The editor takes digits only, up to eleven; "shown" is what remains after typing. Twelve
    // digits lose the last one and become the valid number. "12ab345" keeps "12345", which is too
    // short to be valid.
    void identityLamp_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("green");
        QTest::newRow("valid") << u"10000000146"_s << u"10000000146"_s << true;
        QTest::newRow("last digit changed") << u"10000000147"_s << u"10000000147"_s << false;
        QTest::newRow("ten digits") << u"1000000014"_s << u"1000000014"_s << false;
        QTest::newRow("twelve digits cut to eleven") << u"100000001460"_s << u"10000000146"_s << true;
        QTest::newRow("letters refused") << u"12ab345"_s << u"12345"_s << false;
        QTest::newRow("empty") << QString() << QString() << false;
    }
    void identityLamp()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, green);
        form()->kayitEkle();
        type(u"cxDBMaskEdit_Kursiyer_TC"_s, typed);
        QCOMPARE(editor<DbLineEdit>(u"cxDBMaskEdit_Kursiyer_TC"_s)->text(), shown);
        // The dataset field holds exactly what the editor shows.
        QCOMPARE(m_dm->ZQuery_Kursiyerler->text(u"CuzdanTCKimlikNo"_s), shown);
        QCOMPARE(form()->kimlikGecerli(), green);
        // The lamp only informs: a bad number is saved all the same.
        type(u"E_IsimSoy"_s, u"Lamba"_s);
        // Also for an empty number, the record is saved.
        QVERIFY(form()->kaydet());
        QCOMPARE(dbValue(u"CuzdanTCKimlikNo"_s, m_dm->ZQuery_Kursiyerler->value(u"id"_s)).toString(), shown);
        // The guardian's number has its own lamp.
        form()->kayitDuzenle();
        // The guardian's number goes through the same editor rules, and its lamp turns green on
        // the same inputs.
        type(u"Veli_CuzdanTCKimlikNo"_s, typed);
        QCOMPARE(form()->veliKimlikGecerli(), green);
    }

    void badInput()
    {
        Tkpx_Kayit_Formu *f = form();
        f->kayitEkle();
        // Over-long text stops at the column's size.
        type(u"E_IsimSoy"_s, QString(60, u'Ş'));
        QCOMPARE(m_dm->ZQuery_Kursiyerler->text(u"CuzdanAdi"_s), QString(50, u'Ş'));
        DbDateEdit *birth = editor<DbDateEdit>(u"CuzdanDogumTarihi"_s);
        birth->lineEdit()->selectAll();
        // Dates are typed day.month.year, and Return commits them.
        QTest::keyClicks(birth->lineEdit(), u"12.03.1990"_s);
        QTest::keyClick(birth->lineEdit(), Qt::Key_Return);
        QCOMPARE(m_dm->ZQuery_Kursiyerler->value(u"CuzdanDogumTarihi"_s).toDate(), QDate(1990, 3, 12));
        // A date out of range is refused with a message and the old date stays.
        m_boxes->clear();
        birth->lineEdit()->selectAll();
        QTest::keyClicks(birth->lineEdit(), u"12.03.1850"_s);
        QTest::keyClick(birth->lineEdit(), Qt::Key_Return);
        // Waits, because the refusal message may be shown from a later event.
        QTRY_VERIFY(!m_boxes->texts.isEmpty());
        QCOMPARE(m_dm->ZQuery_Kursiyerler->value(u"CuzdanDogumTarihi"_s).toDate(), QDate(1990, 3, 12));
        // Text set past the size (a pasted or imported value) is cut when stored.
        m_dm->ZQuery_Kursiyerler->setValue(u"CuzdanBabaAdi"_s, QString(30, u'x'));
        QVERIFY(f->kaydet());
        const QVariant id = m_dm->ZQuery_Kursiyerler->value(u"id"_s);
        QCOMPARE(dbValue(u"CuzdanAdi"_s, id).toString(), QString(50, u'Ş'));
        QCOMPARE(dbValue(u"CuzdanBabaAdi"_s, id).toString(), QString(20, u'x'));
        QCOMPARE(dbValue(u"CuzdanDogumTarihi"_s, id).toDate(), QDate(1990, 3, 12));
    }

    void groupStateDecidesLists_data()
    {
        QTest::addColumn<int>("groupRow");
        QTest::addColumn<QString>("expected");
        // A trainee in a group that has not started gets "Hayır"; one in a running group gets
        // "Evet".
        QTest::newRow("not started") << 0 << u"Hayır"_s;
        QTest::newRow("running") << 1 << u"Evet"_s;
    }
    void groupStateDecidesLists()
    {
        QFETCH(int, groupRow);
        QFETCH(QString, expected);
        // The group is chosen before the trainee is added, since a new record takes the current
        // group.
        QVERIFY(m_dm->ZQuery_Grublar->setCurrentRow(groupRow));
        const QVariant id = addTrainee(u"Liste"_s, u"Deneme"_s, u"10000000146"_s);
        QVERIFY(!id.isNull());
        QCOMPARE(dbValue(u"SertifikaAlabilir"_s, id).toString(), expected);
    }

    void totalsFromInstalments()
    {
        const QVariant id = addTrainee(u"Taksit"_s, u"Sahibi"_s, u"10000000146"_s);
        QVERIFY(!id.isNull());
        // Two instalments fall due today and one a month later; only the ones due count as urgent.
        const QString today = QDate::currentDate().toString(u"yyyy-MM-dd"_s);
        const QString later = QDate::currentDate().addMonths(1).toString(u"yyyy-MM-dd"_s);
        QSqlQuery q(m_db);
        q.prepare(u"INSERT INTO odeme (OHKNo, OOdemeTarihi, OOdemeMiktari, OGetirdigiMiktar) VALUES "
                  u"(?, ?, 1000.5, 1000.5), (?, ?, 750.25, 100), (?, ?, 750.25, NULL)"_s);
        // Positional binds go in row order, id then date, for each of the three rows.
        for (const QString &d : {today, today, later}) {
            q.addBindValue(id);
            q.addBindValue(d);
        }
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        form()->kayitDuzenle();
        // bakiyeleriYenile recomputes the calc2 totals from the instalment rows.
        form()->bakiyeleriYenile();
        Dataset *k = m_dm->ZQuery_Kursiyerler;
        // Money units are ten-thousandths. The total is 1000.5 + 750.25 + 750.25 = 2501.00. The
        // amount paid is 1000.5 + 100 + NULL = 1100.50, so 1400.50 remains. What is due today and
        // unpaid is 0 + 650.25 = 650.25.
        QCOMPARE(Money::fromVariant(k->value(u"calc2ToplamUcret"_s)), Money::fromUnits(25010000));
        QCOMPARE(Money::fromVariant(k->value(u"calc2ToplamOdenen"_s)), Money::fromUnits(11005000));
        QCOMPARE(Money::fromVariant(k->value(u"calc2ToplamKalan"_s)), Money::fromUnits(14005000));
        QCOMPARE(Money::fromVariant(k->value(u"calc2AcilOdenmesiGereken"_s)), Money::fromUnits(6502500));
        // Saving writes the same three totals into the trainee's row.
        QVERIFY(form()->kaydet());
        QCOMPARE(Money::fromVariant(dbValue(u"ToplamKursUcreti"_s, id)), Money::fromUnits(25010000));
        QCOMPARE(Money::fromVariant(dbValue(u"OdenenKursUcreti"_s, id)), Money::fromUnits(11005000));
        QCOMPARE(Money::fromVariant(dbValue(u"KalanBakiye"_s, id)), Money::fromUnits(14005000));
    }

    void invoiceFieldsFromGuardian()
    {
        // The trainee's own invoice fields were filled at this save; the guardian's values then
        // replace them.
        addTrainee(u"Fatura"_s, u"Kişisi"_s, u"10000000146"_s);
        form()->kayitDuzenle();
        type(u"VeliAdiSoyadi"_s, u"Hasan Kişisi"_s);
        type(u"Veli_CuzdanTCKimlikNo"_s, u"12345678950"_s);
        m_boxes->clear();
        // Each field it takes from the guardian is announced in its own message, in this order.
        form()->faturaBilgileriniDoldur();
        QCOMPARE(m_boxes->texts, (QStringList{u"Fatura Ünvanı veliden alınacak!"_s,
                                              u"Fatura Vergi No veli kimlik nodan alınacak!"_s}));
        QCOMPARE(m_dm->ZQuery_Kursiyerler->text(u"FaturaUnvani"_s), u"Hasan Kişisi"_s);
        QCOMPARE(m_dm->ZQuery_Kursiyerler->text(u"FaturaVergiNo"_s), u"12345678950"_s);
    }

    void closingQuestion_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("stored");
        QTest::newRow("yes stores") << true << u"Sonra"_s;
        QTest::newRow("no drops") << false << u"Önce"_s;
    }
    void closingQuestion()
    {
        QFETCH(bool, answer);
        QFETCH(QString, stored);
        const QVariant id = addTrainee(u"Kapanış"_s, u"Önce"_s, u"10000000146"_s);
        form()->kayitDuzenle();
        type(u"CuzdanSoyadi"_s, u"Sonra"_s);
        m_boxes->clear();
        // Closing asks exactly once: Yes saves the new surname "Sonra", No keeps the stored
        // "Önce".
        closeForm({answer});
        QCOMPARE(m_boxes->texts,
                 QStringList{u"Kursiyer Tablosunda değişiklikler yapıldı, Çıkmadan önce kaydedilsin mi?"_s});
        QCOMPARE(m_boxes->captions, QStringList{u"ÇIKIŞ"_s});
        // Either answer closes and deletes the form, and the dataset leaves edit state.
        QVERIFY(!m_form);
        QCOMPARE(dbValue(u"CuzdanSoyadi"_s, id).toString(), stored);
        QVERIFY(!m_dm->ZQuery_Kursiyerler->isEditing());
    }

    void accountingRightHidesMoney_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("with right") << u"mudur"_s << false;
        QTest::newRow("without right") << u"katip"_s << true;
    }
    void accountingRightHidesMoney()
    {
        QFETCH(QString, user);
        QFETCH(bool, hidden);
        // The login is switched before the form opens, since the rights are applied when the
        // record is opened.
        oturum().GirisAdi = user;
        form()->kayitEkle();
        QCOMPARE(form()->genel()->bakiyeGrubu()->isHidden(), hidden);
        QCOMPARE(form()->diger()->ucretPaneli()->isHidden(), hidden);
        QCOMPARE(editor<QWidget>(u"SinavUcreti3"_s)->isHidden(), hidden);
        QCOMPARE(editor<QWidget>(u"AlinanSertifikaUcreti"_s)->isHidden(), hidden);
        // The fourth tab's caption names payment only for a user with the right.
        QCOMPARE(form()->sayfalar()->tabText(Tkpx_Kayit_Formu::DigerSayfa),
                 hidden ? u"Diğer Bilgiler"_s : u"Diğer Bilgiler / Ödeme/Fatura"_s);
        // Later tests run as mudur again.
        oturum().GirisAdi = u"mudur"_s;
    }

    void documentRowsFollowInstitution()
    {
        form()->kayitEkle();
        KayitKimlikSayfasi *k = form()->kimlik();
        // Ten document rows exist; only the three the institution names are visible.
        for (int n = 1; n <= 10; ++n)
            QCOMPARE(k->evrakSatiriGorunur(n), n <= 3);
        QCOMPARE(k->evrakBasligi(2), u"Diploma"_s);
        QCOMPARE(k->ekTanimBasligi(1), u"Meslek"_s);
    }

    void photoFromFile()
    {
        const QString jpg = QDir(m_dir.path()).filePath(u"foto.jpg"_s);
        // A real JPEG, and next to it a text file with a .jpg name, so the check has to look at
        // the content.
        QImage img(40, 50, QImage::Format_RGB32);
        img.fill(Qt::darkCyan);
        QVERIFY(img.save(jpg, "JPG"));
        const QString text = QDir(m_dir.path()).filePath(u"not-a-picture.jpg"_s);
        {
            QFile t(text);
            QVERIFY(t.open(QIODevice::WriteOnly));
            t.write("hello");
        }
        const QString tc = u"12345678950"_s;
        TestDb::exec(m_db, u"DELETE FROM kursiyerler_resimler"_s);

        // Without an identity number nothing is written.
        form()->kayitEkle();
        m_boxes->clear();
        // A new record without an identity number is refused with a message.
        QVERIFY(!form()->resimEkleDosyadan(jpg));
        QCOMPARE(m_boxes->texts, QStringList{u"TC Kimlik Numarası yazmadan resim ekleyemezsiniz!"_s});

        addTrainee(u"Resim"_s, u"Sahibi"_s, tc);
        m_boxes->clear();
        QVERIFY(!form()->resimEkleDosyadan(text));
        QCOMPARE(m_boxes->texts, QStringList{u"Seçilen dosya bir resim değil!"_s});
        QVERIFY(form()->resimEkleDosyadan(jpg));
        // A second add for the same number replaces the row, so the table holds one row.
        QVERIFY(form()->resimEkleDosyadan(jpg)); // replaces, one row per number
        QSqlQuery q(m_db);
        QVERIFY(q.exec(u"SELECT sbTCKimlikNo, Resim1 FROM kursiyerler_resimler"_s));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), tc);
        QVERIFY(!QImage::fromData(q.value(1).toByteArray()).isNull());
        QVERIFY(!q.next());
        // resimAra finds the one stored picture.
        QCOMPARE(form()->resimAra(), 1);

        // The picture is written as <number>.jpg into the photo folder, and the full path is
        // returned.
        const QString shown = form()->resmiBoyutundaYaz();
        QCOMPARE(shown, QDir(oturum().RESIM_YOLU).filePath(tc + u".jpg"_s));
        QVERIFY(QFileInfo::exists(shown));

        // After removal none is found, and a second removal reports that there is nothing to
        // delete.
        form()->resmiKaldir();
        QCOMPARE(form()->resimAra(), 0);
        m_boxes->clear();
        form()->resmiKaldir();
        QCOMPARE(m_boxes->texts, QStringList{u"Hata: Silinecek resim bulunamadı!"_s});
    }

    // A number that is not eleven digits never makes a file outside the photo folder.
    void photoPathRefusedForBadNumber()
    {
        addTrainee(u"Yol"_s, u"Deneme"_s, u"10000000146"_s);
        form()->kayitDuzenle();
        // The value is set on the dataset directly, where no editor filters it.
        m_dm->ZQuery_Kursiyerler->setValue(u"CuzdanTCKimlikNo"_s, u"../x"_s);
        m_boxes->clear();
        // The path is refused with one message and an empty result.
        QVERIFY(form()->resmiBoyutundaYaz().isEmpty());
        QCOMPARE(m_boxes->texts.size(), 1);
        // Dropping the edit keeps the bad number from being saved when cleanup closes the form.
        m_dm->ZQuery_Kursiyerler->cancel();
    }

    void extensionPoints()
    {
        // The lazily built form must be gone so that this one can be built with the extension
        // parts.
        closeForm({false});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Tkpx_Kayit_Formu *seen = nullptr;
        Tkpx_Kayit_Formu::Parcalar parcalar;
        // The hook receives the form under construction and returns the widget placed as the
        // payment panel.
        parcalar.odemePaneli = [&seen](Tkpx_Kayit_Formu &f) {
            seen = &f;
            auto *panel = new QLabel(u"Taksitler"_s);
            panel->setObjectName(u"odemePaneli"_s);
            return panel;
        };
        // Stored in m_form, so form() returns it and cleanup closes it.
        m_form = new Tkpx_Kayit_Formu(*m_dm, parcalar);
        Tkpx_Kayit_Formu *f = form();
        // The hook ran during construction, with this very form.
        QCOMPARE(seen, f);
        auto *panel = f->findChild<QLabel *>(u"odemePaneli"_s);
        QVERIFY(panel);
        // It sits in the payment tab.
        QVERIFY(f->sayfalar()->widget(Tkpx_Kayit_Formu::DigerSayfa)->isAncestorOf(panel));

        // The print menu stays disabled until a command is added, then holds exactly that one
        // action.
        QVERIFY(!f->yazdirMenu()->isEnabled());
        int printed = 0;
        f->addDocumentCommand(u"Kayıt Formu"_s, [&printed] { ++printed; });
        QVERIFY(f->yazdirMenu()->isEnabled());
        const QList<QAction *> actions = f->yazdirMenu()->actions();
        QCOMPARE(actions.size(), 1);
        QCOMPARE(actions.first()->text(), u"Kayıt Formu"_s);
        actions.first()->trigger();
        QCOMPARE(printed, 1);
    }

    // A record opened, looked at on every tab and left closes without a question and
    // without a write; a real change still asks.
    void viewingAsksNothing()
    {
        const QVariant id = addTrainee(u"Bakılan"_s, u"Kayıt"_s, u"10000000078"_s);
        QVERIFY(id.isValid());
        closeForm();
        const auto checksum = [this] {
            QSqlQuery q(m_db);
            // CHECKSUM TABLE returns the table name and its checksum; column 1 changes if any row
            // of kursiyerler was written.
            return q.exec(u"CHECKSUM TABLE kursiyerler"_s) && q.next() ? q.value(1) : QVariant();
        };
        const QVariant before = checksum();
        QVERIFY(before.isValid());
        Dataset *k = m_dm->ZQuery_Kursiyerler;
        // Makes the stored trainee current before the form opens on it.
        QVERIFY(k->locate(u"id"_s, id));
        Tkpx_Kayit_Formu *f = form();
        f->kayitDuzenle();
        QTabWidget *tabs = f->sayfalar();
        // Each tab is shown, and every visible, enabled line edit takes focus, so their focus-out
        // handling runs with values unchanged.
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            QCoreApplication::processEvents();
            // Focus passing through the editors writes what they already show.
            for (QWidget *w : tabs->currentWidget()->findChildren<QLineEdit *>())
                if (w->isVisible() && w->isEnabled())
                    w->setFocus();
            QCoreApplication::processEvents();
        }
        // Editing is still open but nothing is modified.
        QVERIFY(k->isEditing());
        QVERIFY(!k->isModified());
        m_boxes->clear();
        // Yes is queued, so any question would save; the test requires that no question is asked
        // at all.
        m_boxes->answers = {true};
        f->close();
        QCoreApplication::processEvents();
        QVERIFY2(m_boxes->texts.isEmpty(), qPrintable(m_boxes->texts.join(u'|')));
        QVERIFY(!k->isEditing());
        // An unchanged checksum shows that closing wrote nothing.
        QCOMPARE(checksum(), before);

        // Changed, it asks; "Hayır" leaves the row as stored.
        QVERIFY(k->locate(u"id"_s, id));
        f = form();
        f->kayitDuzenle();
        type(u"CuzdanSoyadi"_s, u"Değişti"_s);
        QVERIFY(k->isModified());
        m_boxes->clear();
        m_boxes->answers = {false};
        f->close();
        // A real change asks once; answering No leaves the stored surname.
        QTRY_COMPARE(m_boxes->texts.size(), 1);
        QVERIFY(m_boxes->texts.first().contains(u"kaydedilsin mi?"_s));
        QCOMPARE(dbValue(u"CuzdanSoyadi"_s, id).toString(), u"Kayıt"_s);
    }

    void screenshotsOfEveryTab()
    {
        addTrainee(u"Görüntü"_s, u"Çalışkan"_s, u"10000000146"_s);
        Tkpx_Kayit_Formu *f = form();
        f->kayitDuzenle();
        QTabWidget *tabs = f->sayfalar();
        // All nine tabs are expected.
        QCOMPARE(tabs->count(), 9);
        QCoreApplication::processEvents();
        // All nine captions are in sight at the form's normal size.
        QVERIFY2(tabs->tabBar()->sizeHint().width() <= tabs->width(),
                 qPrintable(u"%1 > %2"_s.arg(tabs->tabBar()->sizeHint().width()).arg(tabs->width())));
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            QCoreApplication::processEvents();
            // Screenshot files are numbered from 1.
            QVERIFY(Shots::save(f, u"form-tab-%1.png"_s.arg(i + 1)));
            // The page fits: its scroll area needs no scrolling.
            if (auto *scroll = qobject_cast<QScrollArea *>(tabs->currentWidget()))
                QVERIFY2(!scroll->verticalScrollBar()->isVisible() &&
                             !scroll->horizontalScrollBar()->isVisible(),
                         qPrintable(u"tab %1 scrolls"_s.arg(i + 1)));
            // No caption, check box or button is squeezed below the room its text needs.
            for (QWidget *w : tabs->currentWidget()->findChildren<QWidget *>()) {
                // Only visible labels and buttons with text are checked; word-wrapped labels may
                // be narrower than their one-line hint.
                if (!w->isVisible() || !(qobject_cast<QLabel *>(w) || qobject_cast<QAbstractButton *>(w)))
                    continue;
                if (w->property("text").toString().isEmpty())
                    continue;
                if (auto *l = qobject_cast<QLabel *>(w); l && l->wordWrap())
                    continue;
                QVERIFY2(w->width() >= w->minimumSizeHint().width(),
                         qPrintable(u"tab %1: %2 \"%3\" clipped"_s.arg(i + 1).arg(
                             w->objectName(), w->property("text").toString())));
            }
        }
    }

    // Each caption of the third tab's "Genel Bilgiler" box sits beside its field's first
    // line, also for a new trainee, whose page has no instalment grid under the box.
    void generalBoxCaptionsBesideFields_data()
    {
        QTest::addColumn<bool>("yeni");
        QTest::newRow("new trainee, no instalment grid") << true;
        QTest::newRow("stored trainee") << false;
    }
    void generalBoxCaptionsBesideFields()
    {
        QFETCH(bool, yeni);
        // The stored case saves a trainee first; the new case starts an empty record.
        if (!yeni)
            QVERIFY(!addTrainee(u"Hizalı"_s, u"Satır"_s, u"10000000146"_s).isNull());
        Tkpx_Kayit_Formu *f = form();
        yeni ? f->kayitEkle() : f->kayitDuzenle();
        f->sayfalar()->setCurrentIndex(Tkpx_Kayit_Formu::DigerSayfa);
        // Waits for the window to be exposed, so layout geometry is final before it is measured.
        QVERIFY(QTest::qWaitForWindowExposed(f));
        QCoreApplication::processEvents();
        // The instalment area is shown only for a stored trainee.
        QCOMPARE(f->diger()->odemeAlani()->isVisible(), !yeni);
        QVERIFY(Shots::save(f, yeni ? u"form-diger-yeni.png"_s : u"form-diger-kayitli.png"_s));
        QFormLayout *rows = nullptr;
        // The box is found by its title; if more than one matched, the last would be used.
        for (QGroupBox *g : f->diger()->findChildren<QGroupBox *>())
            if (g->title() == u"Genel Bilgiler"_s)
                rows = qobject_cast<QFormLayout *>(g->layout());
        QVERIFY(rows);
        for (int r = 0; r < rows->rowCount(); ++r) {
            const QWidget *label = rows->itemAt(r, QFormLayout::LabelRole)->widget();
            const QWidget *field = rows->itemAt(r, QFormLayout::FieldRole)->widget();
            QVERIFY(label && field);
            const QString row = label->property("text").toString();
            // a field stretched past its height would put its editors below the caption
            const int needs = qMax(field->sizeHint().height(), label->height());
            QVERIFY2(field->height() <= needs + 4,
                     qPrintable(u"%1: %2 px high, needs %3"_s.arg(row).arg(field->height()).arg(needs)));
            // The label's vertical centre must fall inside the field's span, so the caption sits
            // beside the field's first line.
            const int middle = label->geometry().center().y();
            QVERIFY2(middle >= field->geometry().top() && middle <= field->geometry().bottom(),
                     qPrintable(row));
        }
    }

    // Moving from trainee to trainee, the photo box shows the file each one names in
    // "Resim Yolu"; a trainee whose file is missing does not keep the previous picture.
    void photoBoxFollowsPictureFile()
    {
        // Two pictures of different shapes, so a picture left over from the previous trainee would
        // show the wrong size.
        const QString wide = QDir(m_dir.path()).filePath(u"genis.jpg"_s);
        const QString tall = QDir(m_dir.path()).filePath(u"uzun.jpg"_s);
        QImage w(64, 32, QImage::Format_RGB32);
        w.fill(Qt::darkRed);
        QVERIFY(w.save(wide, "JPG"));
        QImage t(24, 48, QImage::Format_RGB32);
        t.fill(Qt::darkGreen);
        QVERIFY(t.save(tall, "JPG"));
        // Two rows name existing files, and the other two name a missing file or no path; both of
        // those must show an empty 0×0 image.
        const struct
        {
            const char *name;
            QString file;
            QSize shown;
        } rows[] = {{"Geniş Resimli", wide, QSize(64, 32)},
                    {"Dosyası Yok", QDir(m_dir.path()).filePath(u"yok.jpg"_s), QSize(0, 0)},
                    {"Uzun Resimli", tall, QSize(24, 48)},
                    {"Yolu Boş", QString(), QSize(0, 0)}};
        QList<QVariant> ids;
        for (const auto &r : rows) {
            QSqlQuery q(m_db);
            q.prepare(u"INSERT INTO kursiyerler (GrupKayitNo, CuzdanAdiSoyadi, ResimYolu) VALUES (?, ?, ?)"_s);
            q.addBindValue(m_group);
            q.addBindValue(QString::fromUtf8(r.name));
            // An empty path is stored as NULL, not as an empty string.
            q.addBindValue(r.file.isEmpty() ? QVariant() : QVariant(r.file));
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
            ids << q.lastInsertId();
        }
        Dataset *k = m_dm->ZQuery_Kursiyerler;
        // Refreshing makes the rows inserted by SQL visible to the dataset.
        QVERIFY(k->refresh());
        QVERIFY(k->locate(u"id"_s, ids.first()));
        form()->kayitDuzenle();
        DbImage *box = form()->genel()->resim();
        // Back and forth, so each picture follows one that differs.
        for (int i : {0, 1, 2, 3, 2, 0, 1}) {
            QVERIFY(k->locate(u"id"_s, ids.at(i)));
            QCOMPARE(box->image().size(), rows[i].shown);
        }
    }
};

// Runs the tests through the support library's main macro rather than QTEST_MAIN.
VN7_OFFICE_SCREEN_MAIN(TestForm)
#include "tst_form.moc"
