/*
 * Tests the webcam photo path. A fake camera source serves a fixed four-colour picture, and the
 * test drives opening rules, the default video format, the capture dialog opened from the
 * registration form, storing the photo row and its JPEG file, bad identity numbers and folders, a
 * camera that stops, the format menu, JPEG encoding, and the system camera on a machine without
 * one. The form is built lazily with a factory, and each camera dialog gets a new SabitKaynak that
 * m_kaynakAyari may adjust first. The source writes what happens to it into a shared log that
 * stays readable after the dialog frees it. Each test resets the photo folder and the photo table,
 * and cleanup closes any dialog and the form.
 */
#include "data/DataModule.h"
#include "registration/KameraKaynagi.h"
#include "registration/WebcamFoto.h"
#include "registration/screens/KayitGenelSayfasi.h"
#include "registration/screens/TWebCamFormu.h"
#include "registration/screens/Tkpx_Kayit_Formu.h"
#include "session/Oturum.h"
#include "support/MessageBoxWatcher.h"
#include "support/OfficeScreen.h"
#include "support/Shots.h"
#include "support/TestDb.h"
#include "ui/DbImage.h"
#include "ui/MessageBoxSink.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest/QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Four coloured quadrants, so a picture is recognised after JPEG has blurred it.
struct Dortlu
{
    // Top-left, top-right, bottom-left and bottom-right colours.
    QColor tl, tr, bl, br;
};

const Dortlu IlkResim{Qt::red, Qt::green, Qt::blue, Qt::yellow};
const Dortlu IkinciResim{Qt::magenta, Qt::cyan, Qt::white, Qt::black};

QImage dortluResim(const Dortlu &d)
{
    // 160x120 gives four 80x60 quadrants.
    QImage img(160, 120, QImage::Format_RGB32);
    const int w = img.width() / 2, h = img.height() / 2;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixelColor(x, y, y < h ? (x < w ? d.tl : d.tr) : (x < w ? d.bl : d.br));
    return img;
}

bool yakin(QColor a, QColor b)
{
    // Each channel may differ by at most 39, which is enough for JPEG blur while the eight test
    // colours stay apart.
    return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40;
}

// True when the picture, at any size, shows the four quadrants of `d`.
bool dortluMu(const QImage &img, const Dortlu &d)
{
    if (img.isNull())
        return false;
    // Fractions of the size are used instead of pixel positions, so a resized picture is checked
    // the same way. For 160x120 the samples are (40,30), (120,30), (40,90) and (120,90), the
    // centres of the quadrants.
    auto at = [&](double fx, double fy) { return img.pixelColor(int(img.width() * fx), int(img.height() * fy)); };
    return yakin(at(0.25, 0.25), d.tl) && yakin(at(0.75, 0.25), d.tr) && yakin(at(0.25, 0.75), d.bl) &&
           yakin(at(0.75, 0.75), d.br);
}

} // namespace

// What a test source went through; it outlives the source, which the dialog frees.
struct KaynakGunlugu
{
    // Calls to start a camera.
    int starts = 0;
    // Calls to stop a camera.
    int stops = 0;
    // True between a successful start and the next stop.
    bool running = false;
    // The index of each camera asked to start, in order, including those that failed.
    QList<int> startedCameras;
};

// A camera that yields a fixed picture; chosen cameras fail to start.
class SabitKaynak : public KameraKaynagi
{
public:
    // One camera by default. Tests may clear the list or add to it before opening.
    QStringList names{u"Test Kamerası"_s};
    // Indexes of cameras that report failure instead of starting.
    QSet<int> failing;
    // When false no timer frames arrive, and frames come only from sendFrame.
    bool autoFrames = true;
    QImage frame = dortluResim(IlkResim);
    // The log is shared so a test can keep it after the dialog deletes this source.
    std::shared_ptr<KaynakGunlugu> log = std::make_shared<KaynakGunlugu>();

    SabitKaynak()
    {
        // Frames arrive every 20 ms while the timer runs, about 50 a second.
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { deliverFrame(frame); });
    }
    QStringList cameras() const override { return names; }
    QList<KameraBicimi> formats(int) const override
    {
        // Format 0 is 1920x1080 MJPEG with both rate numbers 30. Format 1 is 640x480 YUYV with
        // rates 5 to 30, which is the one the opening test expects as default.
        return {{QSize(1920, 1080), 30, 30, u"MJPEG"_s}, {QSize(640, 480), 5, 30, u"YUYV"_s}};
    }
    void sendFrame() { deliverFrame(frame); }
    void breakDown() { reportFailed(u"kablo çıktı"_s); }

protected:
    void startCamera(int camera, int) override
    {
        ++log->starts;
        log->startedCameras << camera;
        if (failing.contains(camera)) {
            // Failure is reported through a zero-time timer, so it arrives from the event loop
            // after startCamera returns and not during the call.
            QTimer::singleShot(0, this, [this] { reportFailed(u"aygıt meşgul"_s); });
            return;
        }
        log->running = true;
        // Start is also reported later from the event loop, and frames follow only when autoFrames
        // is set.
        QTimer::singleShot(0, this, [this] { reportStarted(); });
        if (autoFrames)
            m_timer.start();
    }
    void stopCamera() override
    {
        // Stopping also halts the frame timer, so no frame arrives after a stop.
        ++log->stops;
        log->running = false;
        m_timer.stop();
    }

private:
    QTimer m_timer;
};

// The camera photo: the frame source's opening rules, the dialog driven from the
// registration form on the real server, and the system's camera on a machine with none.
class TestWebcam : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // The program folder is set to m_dir in initTestCase.
    QSqlDatabase m_db;
    TDataModule1 *m_dm = nullptr;
    MessageBoxSink m_sink;
    // Watches message boxes, records their texts and answers them from its answers list.
    MessageBoxWatcher *m_boxes = nullptr;
    // The group every trainee added by addTrainee belongs to.
    QVariant m_group;
    // The pointer becomes null once the form is deleted, and form() then builds a new one.
    QPointer<Tkpx_Kayit_Formu> m_form;
    // The source the form's next camera dialog gets, and the one it got last.
    std::function<void(SabitKaynak &)> m_kaynakAyari;
    // The pointer becomes null when the dialog frees the source.
    QPointer<SabitKaynak> m_kaynak;

    Tkpx_Kayit_Formu *form()
    {
        if (!m_form) {
            Tkpx_Kayit_Formu::Parcalar p;
            // The form calls this factory for each camera dialog. The optional set-up runs before
            // the dialog sees the source.
            p.kameraKaynagi = [this] {
                auto s = std::make_unique<SabitKaynak>();
                if (m_kaynakAyari)
                    m_kaynakAyari(*s);
                m_kaynak = s.get();
                return std::unique_ptr<KameraKaynagi>(std::move(s));
            };
            m_form = new Tkpx_Kayit_Formu(*m_dm, p);
        }
        return m_form;
    }
    QVariant addTrainee(const QString &name, const QString &tc)
    {
        QSqlQuery q(m_db);
        q.prepare(u"INSERT INTO kursiyerler (GrupKayitNo, CuzdanAdiSoyadi, CuzdanTCKimlikNo) VALUES (?, ?, ?)"_s);
        q.addBindValue(m_group);
        q.addBindValue(name);
        // An empty number is stored as NULL, not as an empty string.
        q.addBindValue(tc.isEmpty() ? QVariant() : QVariant(tc));
        if (!q.exec())
            qFatal("%s", qPrintable(q.lastError().text()));
        return q.lastInsertId();
    }
    // Opens the trainee in the form, as "Kayıt &Düzenle" does.
    void openTrainee(const QVariant &id)
    {
        Dataset *k = m_dm->ZQuery_Kursiyerler;
        // The dataset is refreshed so the row just inserted can be found by locate.
        QVERIFY(k->refresh());
        QVERIFY(k->locate(u"id"_s, id));
        form()->kayitDuzenle();
    }
    TWebCamFormu *clickResimCek()
    {
        QPushButton *b = form()->genel()->resimCek();
        // A disabled button yields null instead of a click, so tests can check that the form
        // refused.
        if (!b->isEnabled())
            return nullptr;
        QTest::mouseClick(b, Qt::LeftButton);
        // The dialog is found as a child of the form.
        return form()->findChild<TWebCamFormu *>();
    }
    // Waits for a frame, takes the photo and transfers it; true when the dialog closed.
    bool captureAndTransfer(TWebCamFormu *dlg)
    {
        QPointer<TWebCamFormu> guard(dlg);
        // Taking a photo is enabled only once a frame has arrived. The wait gives up after 3 s.
        if (!QTest::qWaitFor([&] { return dlg->fotografCekButonu()->isEnabled(); }, 3000))
            return false;
        QTest::mouseClick(dlg->fotografCekButonu(), Qt::LeftButton);
        if (!dlg->aktarButonu()->isEnabled())
            return false;
        QTest::mouseClick(dlg->aktarButonu(), Qt::LeftButton);
        // Posted deferred deletes run now, so a dialog that closed itself with deleteLater is
        // really gone when the guard is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return guard.isNull();
    }
    QList<QPair<QString, QByteArray>> photoRows()
    {
        QList<QPair<QString, QByteArray>> rows;
        QSqlQuery q(m_db);
        if (!q.exec(u"SELECT sbTCKimlikNo, Resim1 FROM kursiyerler_resimler ORDER BY id"_s))
            qFatal("%s", qPrintable(q.lastError().text()));
        while (q.next())
            rows.append({q.value(0).toString(), q.value(1).toByteArray()});
        return rows;
    }
    static QByteArray fileBytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        TestDb::recreate();
        m_db = TestDb::open();
        // The program folder is the temporary folder, so files written beside the program stay
        // inside it.
        oturum().setProgramKlasoru(m_dir.path());
        oturum().GirisAdi = u"mudur"_s;
        m_dm = TestDb::dataModule(this, m_db, &m_sink, &oturum());
        m_boxes = new MessageBoxWatcher(this);
        // The logged-in user is inserted with accounting permission set to Evet.
        TestDb::exec(m_db, u"INSERT INTO opduser (loginname, name, MuhasebeIzni) VALUES ('mudur', 'Müdür', 'Evet')"_s);
        TestDb::exec(m_db, u"INSERT INTO grpprog (GrupProgrami) VALUES ('Bilgisayar İşletmenliği')"_s);
        // A running group is inserted so trainees have a GrupKayitNo the form can show.
        TestDb::exec(m_db, u"INSERT INTO grub (GProgrami, GKursDurumu) VALUES (1, 'Devam Ediyor')"_s);
        QVERIFY(m_dm->ZQuery_Grublar->open());
        QVERIFY(m_dm->ZQuery_Grublar->first());
        m_group = m_dm->ZQuery_Grublar->value(u"GKNo"_s);
        QVERIFY(m_dm->ZQuery_Kursiyerler->open());
    }

    void init()
    {
        // The photo folder is set again each time because transferBadInput changes it.
        oturum().RESIM_YOLU = QDir(m_dir.path()).filePath(u"Resimler"_s);
        TestDb::exec(m_db, u"DELETE FROM kursiyerler_resimler"_s);
        m_kaynakAyari = nullptr;
        m_boxes->clear();
    }

    void cleanup()
    {
        // An open dialog is closed before the form so that its camera is let go.
        if (TWebCamFormu *d = m_form ? m_form->findChild<TWebCamFormu *>() : nullptr)
            d->close();
        if (m_form) {
            // The form may raise a box on close, and the watcher answers it with false.
            m_boxes->answers = {false};
            m_form->close();
        }
        // Deferred deletes run before the next test, so m_form and the dialog are null by then.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_boxes->answers.clear();
    }

    // Opening goes through the cameras in order until one starts; a camera that
    // stops later says so, and no stale frame can be taken.
    void openingTriesCamerasInOrder_data()
    {
        QTest::addColumn<int>("cameraCount");
        QTest::addColumn<QList<int>>("failing");
        QTest::addColumn<QList<int>>("tried");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("status");
        QTest::newRow("first works") << 2 << QList<int>{} << QList<int>{0} << true << u"Kamera açık: Kamera 0"_s;
        // Camera 0 fails, so camera 1 is tried and opens. Camera 2 is never started.
        QTest::newRow("first busy") << 3 << QList<int>{0} << QList<int>{0, 1} << true << u"Kamera açık: Kamera 1"_s;
        // When every camera fails, the status names the last one tried and its error.
        QTest::newRow("all busy") << 2 << QList<int>{0, 1} << QList<int>{0, 1} << false
                                  << u"Kamera açılamadı: Kamera 1 (aygıt meşgul)"_s;
        QTest::newRow("no camera") << 0 << QList<int>{} << QList<int>{} << false << u"Kamera bulunamadı!"_s;
    }
    void openingTriesCamerasInOrder()
    {
        QFETCH(int, cameraCount);
        QFETCH(QList<int>, failing);
        QFETCH(QList<int>, tried);
        QFETCH(bool, opens);
        QFETCH(QString, status);
        SabitKaynak s;
        s.names.clear();
        for (int i = 0; i < cameraCount; ++i)
            s.names << u"Kamera %1"_s.arg(i);
        s.failing = QSet<int>(failing.begin(), failing.end());
        s.openFirst();
        // Start and failure reports arrive from the event loop, so the test waits before checking.
        QTest::qWait(100);
        QCOMPARE(s.log->startedCameras, tried);
        QCOMPARE(s.state() == KameraKaynagi::Durum::Acik, opens);
        QVERIFY2(s.statusText().startsWith(status), qPrintable(s.statusText()));
        QCOMPARE(s.hasFrame(), opens);
        if (!opens)
            return;
        // The format asked for gives 15 frames a second, not the biggest picture.
        QCOMPARE(s.format(), 1);
        // breakDown simulates a camera failing while it runs.
        s.breakDown();
        QCOMPARE(s.state(), KameraKaynagi::Durum::Kapali);
        QVERIFY2(s.statusText().startsWith(u"Kamera durdu:"_s), qPrintable(s.statusText()));
        QVERIFY(!s.hasFrame());
        QVERIFY(!s.log->running);
        // A camera that stopped while running is not swapped for another behind the user's back.
        QTest::qWait(50);
        QCOMPARE(s.log->startedCameras, tried);
    }

    void defaultFormat_data()
    {
        QTest::addColumn<QList<KameraBicimi>>("formats");
        QTest::addColumn<int>("chosen");
        const KameraBicimi hd{QSize(1920, 1080), 15, 30, {}};
        const KameraBicimi vga15{QSize(640, 480), 15, 15, {}};
        const KameraBicimi vga30{QSize(640, 480), 30, 30, {}};
        const KameraBicimi hd720{QSize(1280, 720), 10, 30, {}};
        QTest::newRow("none") << QList<KameraBicimi>{} << -1;
        // Expected choices: with equal sizes vga15 wins over vga30. 1280x720 wins over 1920x1080
        // even though the latter also allows 15. A lone 1920x1080 or a lone vga30 still gives
        // index 0. An empty list gives -1.
        QTest::newRow("rate before size") << QList<KameraBicimi>{vga30, vga15} << 1;
        QTest::newRow("largest that fits") << QList<KameraBicimi>{vga15, hd, hd720} << 2;
        QTest::newRow("only too big") << QList<KameraBicimi>{hd} << 0;
        QTest::newRow("no 15 offered") << QList<KameraBicimi>{vga30} << 0;
    }
    void defaultFormat()
    {
        QFETCH(QList<KameraBicimi>, formats);
        QFETCH(int, chosen);
        QCOMPARE(KameraKaynagi::defaultFormat(formats), chosen);
    }

    // The road of a user: a saved trainee, "Resim &Çek", "Fotoğraf Çek", "Aktar".
    void captureStoresPhotoRowAndFile()
    {
        const QString tc = u"12345678950"_s;
        openTrainee(addTrainee(u"Kamera Deneme"_s, tc));
        QVERIFY(form()->genel()->resimCek()->isEnabled());
        QPointer<TWebCamFormu> dlg = clickResimCek();
        QVERIFY(dlg);
        QCOMPARE(dlg->windowTitle(), u"Velunat WebCamm v1.0"_s);
        QVERIFY(dlg->isModal());
        QVERIFY(!dlg->aktarButonu()->isEnabled());
        // One capture session: a second click brings the same dialog.
        QCOMPARE(form()->resimCek(), dlg.data());
        QVERIFY(QTest::qWaitFor([&] { return dlg->fotografCekButonu()->isEnabled(); }, 3000));
        // Several 20 ms frames pass before the photo is taken.
        QTest::qWait(100); // a few preview rounds
        QVERIFY(dlg->bilgi()->text().startsWith(u"Bilgi : Kamera açık: Test Kamerası"_s));
        QTest::mouseClick(dlg->fotografCekButonu(), Qt::LeftButton);
        QVERIFY(dortluMu(QImage::fromData(dlg->fotograf()), IlkResim));
        Shots::save(dlg, u"webcam.png"_s);
        // The log is kept now because Aktar frees the dialog and its source, after which m_kaynak
        // is null.
        std::shared_ptr<KaynakGunlugu> log = m_kaynak->log;
        QTest::mouseClick(dlg->aktarButonu(), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(dlg.isNull());
        QVERIFY2(m_boxes->texts.isEmpty(), qPrintable(m_boxes->texts.join(u'|')));
        // The camera was let go with the dialog.
        QVERIFY(!log->running);
        QVERIFY(log->stops >= 1);

        QList<QPair<QString, QByteArray>> rows = photoRows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].first, tc);
        QVERIFY(dortluMu(QImage::fromData(rows[0].second), IlkResim));
        // The file is named after the identity number, and its bytes must equal the stored row.
        const QString file = QDir(oturum().RESIM_YOLU).filePath(tc + u".jpg"_s);
        QCOMPARE(fileBytes(file), rows[0].second);
        QVERIFY(dortluMu(form()->genel()->resim()->image(), IlkResim));

        // A second photo replaces the first: still one row, file and box follow.
        m_kaynakAyari = [](SabitKaynak &s) { s.frame = dortluResim(IkinciResim); };
        TWebCamFormu *again = clickResimCek();
        QVERIFY(again);
        QVERIFY(captureAndTransfer(again));
        rows = photoRows();
        QCOMPARE(rows.size(), 1);
        QVERIFY(dortluMu(QImage::fromData(rows[0].second), IkinciResim));
        QCOMPARE(fileBytes(file), rows[0].second);
        QVERIFY(dortluMu(form()->genel()->resim()->image(), IkinciResim));
    }

    // What "Aktar" does with each kind of identity number and photo folder. The row
    // never depends on the file; a file is written only inside the folder.
    void transferBadInput_data()
    {
        QTest::addColumn<QString>("tc");
        // Row columns: the identity number, the folder under a temporary directory, whether a row
        // must be stored, the only .jpg file expected relative to that directory, and the prefix
        // of the single message box, where an empty value means no box.
        QTest::addColumn<QString>("folder"); // "-": a regular file in the folder's place
        QTest::addColumn<bool>("rowStored");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty number") << QString() << u"Resimler"_s << false << QString()
                                      << u"TC Kimlik Numarası yazmadan resim ekleyemezsiniz!"_s;
        // Numbers that are not exactly 11 digits still store the row but write no file.
        QTest::newRow("10 digits") << u"1234567895"_s << u"Resimler"_s << true << QString()
                                   << u"Fotoğraf kaydedildi. TC Kimlik No 11 haneli olmadığından"_s;
        QTest::newRow("separators") << u"1234-567895"_s << u"Resimler"_s << true << QString()
                                    << u"Fotoğraf kaydedildi. TC Kimlik No 11 haneli olmadığından"_s;
        QTest::newRow("no folder") << u"12345678950"_s << QString() << true << QString()
                                   << u"Fotoğraf kaydedildi. Resim klasörü ayarlı olmadığından"_s;
        QTest::newRow("unwritable folder") << u"12345678950"_s << u"-"_s << true << QString()
                                           << u"Fotoğraf kaydedildi, ancak resim klasörüne kopyalanamadı"_s;
        QTest::newRow("all well") << u"10000000146"_s << u"Resimler"_s << true
                                  << u"Resimler/10000000146.jpg"_s << QString();
    }
    void transferBadInput()
    {
        QFETCH(QString, tc);
        QFETCH(QString, folder);
        QFETCH(bool, rowStored);
        QFETCH(QString, file);
        QFETCH(QString, message);
        QTemporaryDir dir;
        if (folder == u"-"_s) {
            // A file where the folder should be: no user can write there, not even root.
            const QString blocker = dir.filePath(u"dosya"_s);
            QFile f(blocker);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Creating a folder under a regular file fails whatever the permissions, so copying
            // the file must fail.
            oturum().RESIM_YOLU = blocker + u"/Resimler"_s;
        } else {
            oturum().RESIM_YOLU = folder.isEmpty() ? QString() : dir.filePath(folder);
        }
        // The trainee's earlier photo: only a stored new one may replace it.
        const QByteArray earlier = WebcamFoto::toJpeg(dortluResim(IkinciResim));
        // A number gets an earlier row with the second picture, so the test can check which
        // picture ends in the table.
        if (!tc.isEmpty()) {
            QSqlQuery q(m_db);
            q.prepare(u"INSERT INTO kursiyerler_resimler (sbTCKimlikNo, Resim1) VALUES (?, ?)"_s);
            q.addBindValue(tc);
            q.addBindValue(earlier);
            QVERIFY(q.exec());
        }
        openTrainee(addTrainee(u"Hatalı Giriş"_s, tc));
        if (tc.isEmpty()) {
            // The form refuses the camera without a number; typed and removed again
            // after the dialog opened, the dialog refuses to store.
            m_boxes->clear();
            QVERIFY(!clickResimCek());
            QTRY_COMPARE(m_boxes->texts, QStringList{u"Kimlik No olmadan resim ekleyemezsiniz!"_s});
            // A number is typed into the dataset only so the dialog can open.
            m_dm->ZQuery_Kursiyerler->setValue(u"CuzdanTCKimlikNo"_s, u"11111111110"_s);
        }
        QPointer<TWebCamFormu> dlg = clickResimCek();
        QVERIFY(dlg);
        // No photo taken: nothing to transfer.
        QVERIFY(QTest::qWaitFor([&] { return dlg->fotografCekButonu()->isEnabled(); }, 3000));
        QVERIFY(!dlg->aktarButonu()->isEnabled());
        // aktar with no photo taken must do nothing. The dialog stays open, and the row count
        // stays at the earlier row, or zero without a number.
        dlg->aktar();
        QVERIFY(dlg);
        QCOMPARE(photoRows().size(), tc.isEmpty() ? 0 : 1);

        if (tc.isEmpty())
            m_dm->ZQuery_Kursiyerler->setValue(u"CuzdanTCKimlikNo"_s, QVariant());
        // The box shows the second picture before the transfer, so the checks below reveal whether
        // the transfer changed it.
        form()->genel()->resim()->showImage(dortluResim(IkinciResim));
        m_boxes->clear();
        QVERIFY(captureAndTransfer(dlg));
        if (message.isEmpty())
            QVERIFY2(m_boxes->texts.isEmpty(), qPrintable(m_boxes->texts.join(u'|')));
        else
            QVERIFY2(m_boxes->texts.size() == 1 && m_boxes->texts[0].startsWith(message),
                     qPrintable(m_boxes->texts.join(u'|')));

        const QList<QPair<QString, QByteArray>> rows = photoRows();
        if (!rowStored) {
            QVERIFY(rows.isEmpty());
            // After a refused transfer the box is expected to be empty, even though a picture was
            // shown before.
            QVERIFY(!form()->genel()->resim()->hasImage());
        } else {
            QCOMPARE(rows.size(), 1);
            QCOMPARE(rows[0].first, tc);
            QVERIFY(dortluMu(QImage::fromData(rows[0].second), IlkResim));
            QVERIFY(dortluMu(form()->genel()->resim()->image(), IlkResim));
        }
        QStringList written;
        // Every .jpg under the temporary directory is listed, so a file written in the wrong place
        // also fails the check.
        QDirIterator it(dir.path(), {u"*.jpg"_s}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            written << QDir(dir.path()).relativeFilePath(it.next());
        QCOMPARE(written, file.isEmpty() ? QStringList() : QStringList{file});
        if (!file.isEmpty())
            QCOMPARE(fileBytes(dir.filePath(file)), rows[0].second);
        // No work files in the working folder or beside the program.
        QVERIFY(!QFileInfo::exists(u"Image1.bmp"_s));
        // Checks that the work files Image1.bmp and Ayarlar/cam_resim.jpg were not written.
        QVERIFY(!QFileInfo::exists(QDir(m_dir.path()).filePath(u"Ayarlar/cam_resim.jpg"_s)));
    }

    // A camera that stops during the preview: taking is refused, the photo already
    // taken stays and can still be stored.
    void cameraStopsDuringPreview()
    {
        openTrainee(addTrainee(u"Kablo Çıkan"_s, u"10000000146"_s));
        m_kaynakAyari = [](SabitKaynak &s) { s.autoFrames = false; };
        QPointer<TWebCamFormu> dlg = clickResimCek();
        QVERIFY(dlg);
        // The start report has arrived by now, but no frame has.
        QTest::qWait(50);
        // Started, but no frame yet: nothing to take.
        QCOMPARE(m_kaynak->state(), KameraKaynagi::Durum::Acik);
        QVERIFY(!dlg->fotografCekButonu()->isEnabled());
        m_kaynak->sendFrame();
        // sendFrame delivers the frame at once, so the button is enabled without waiting.
        QVERIFY(dlg->fotografCekButonu()->isEnabled());
        QTest::mouseClick(dlg->fotografCekButonu(), Qt::LeftButton);
        // The photo is taken before the camera stops. Transfer stays enabled because the photo is
        // kept.
        m_kaynak->breakDown();
        QVERIFY(!dlg->fotografCekButonu()->isEnabled());
        QVERIFY2(dlg->bilgi()->text().startsWith(u"Bilgi : Kamera durdu: Test Kamerası (kablo çıktı)"_s),
                 qPrintable(dlg->bilgi()->text()));
        QVERIFY(dlg->aktarButonu()->isEnabled());
        // "Kaynak" opens the camera again.
        QCOMPARE(dlg->kaynakMenusu()->actions().size(), 1);
        dlg->kaynakMenusu()->actions().first()->trigger();
        QTRY_COMPARE(m_kaynak->state(), KameraKaynagi::Durum::Acik);
        QTest::mouseClick(dlg->aktarButonu(), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(dlg.isNull());
        QCOMPARE(photoRows().size(), 1);
        QVERIFY(dortluMu(QImage::fromData(photoRows()[0].second), IlkResim));
    }

    // "Video Formatı" lists the camera's formats and opens the one picked.
    void formatMenuPicksFormat()
    {
        openTrainee(addTrainee(u"Format Seçen"_s, u"10000000146"_s));
        QPointer<TWebCamFormu> dlg = clickResimCek();
        QVERIFY(dlg);
        QTRY_COMPARE(m_kaynak->state(), KameraKaynagi::Durum::Acik);
        const QList<QAction *> acts = dlg->formatMenusu()->actions();
        QCOMPARE(acts.size(), 2);
        QCOMPARE(acts[0]->text(), u"1920x1080, 30 fps (MJPEG)"_s);
        // Format 1 is the default, as in the opening test.
        QVERIFY(acts[1]->isChecked());
        acts[0]->trigger();
        // Picking a format reopens the camera, so the new index and the open state are awaited.
        QTRY_COMPARE(m_kaynak->format(), 0);
        QTRY_COMPARE(m_kaynak->state(), KameraKaynagi::Durum::Acik);
        QVERIFY(dlg->formatMenusu()->actions()[0]->isChecked());
        QVERIFY(dlg->bilgi()->text().contains(u"1920x1080"_s));
    }

    void unencodableFrame()
    {
        QVERIFY(WebcamFoto::toJpeg(QImage()).isEmpty());
        const QByteArray jpeg = WebcamFoto::toJpeg(dortluResim(IlkResim).convertToFormat(QImage::Format_ARGB32));
        // Every JPEG stream begins with the bytes FF D8. An ARGB32 picture with alpha is still
        // encoded.
        QVERIFY(jpeg.startsWith("\xFF\xD8"));
    }

    // The system's camera on this machine: with none attached the dialog says so,
    // stays usable and closes cleanly.
    void realCameraWithoutDevice()
    {
        auto real = std::make_unique<QtKameraKaynagi>();
        // The test only makes sense without a camera, so it is skipped when one is present.
        if (!real->cameras().isEmpty())
            QSKIP("this machine has a camera");
        QPointer<TWebCamFormu> dlg = new TWebCamFormu(*m_dm, std::move(real));
        dlg->show();
        QTRY_VERIFY(dlg->bilgi()->text().startsWith(u"Bilgi : Kamera bulunamadı!"_s));
        QCOMPARE(dlg->kaynak()->state(), KameraKaynagi::Durum::Kapali);
        QVERIFY(!dlg->fotografCekButonu()->isEnabled());
        QVERIFY(!dlg->aktarButonu()->isEnabled());
        QVERIFY(dlg->kaynakMenusu()->actions().isEmpty());
        // Taking a photo without a camera is refused and leaves the photo empty.
        dlg->fotografCek(); // refused, not a crash
        QVERIFY(dlg->fotograf().isEmpty());
        dlg->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(dlg.isNull());
    }
};

VN7_OFFICE_SCREEN_MAIN(TestWebcam)
#include "tst_webcam.moc"
