/*
 * Each routine that writes several rows runs under a statement hook on Transaction, and the data
 * module's own connection is killed from a second connection at a chosen statement. The test then
 * checks that the routine failed and that the checksums of the tables it may touch have not
 * changed. It then runs the routine again and checks that it succeeds on a new connection that has
 * the expected character set, collation and strict mode. init reseeds the same rows before every
 * case. prepare sets up the starting state and returns the routine as a closure, which must run
 * while the module it captured still exists.
 */
#include "courses/GroupSave.h"
#include "courses/TraineeGroupMove.h"
#include "data/DataModule.h"
#include "data/Money.h"
#include "data/Transaction.h"
#include "finance/Fatura.h"
#include "mainwindow/TraineeClipboard.h"
#include "mainwindow/TraineeImport.h"
#include "mainwindow/TraineeLists.h"
#include "registration/Tahsilat.h"
#include "registration/TaksitPlani.h"
#include "support/RecordingSink.h"
#include "support/TestDb.h"
#include "workbook/SheetCell.h"

#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// The program's connection broken by the server between two statements of a routine
// that writes several rows: the routine fails, nothing of it stays, and the next
// operation runs on a connection opened again with the session settings.
class TestReconnect : public QObject
{
    Q_OBJECT
public:
    // Q_ENUM lets the data function turn each value into a row name through QMetaEnum.
    enum class Routine { Plan, Payment, Receipt, Invoice, GroupDelete, GroupCutPaste, GroupPick, GroupSave, Import };
    Q_ENUM(Routine)

private:
    RecordingSink m_sink;
    TDataModule1 *m = nullptr;
    QSqlDatabase m_check; // a second connection: kills the first, reads what is stored
    // Kept as a member so that the paste closure, which captures this, still holds the rows cut in
    // prepare after prepare has returned.
    TraineeClipboard m_clipboard;

    QSqlDatabase db() const { return m->database(); }
    void exec(const QString &sql) { TestDb::exec(m_check, sql); }
    QVariant scalar(const QString &sql) { return TestDb::scalar(m_check, sql); }
    // Unlike scalar, which goes through the check connection, this runs on the module's own
    // connection, so it reads that connection's id and session variables.
    QVariant own(const QString &sql) { return TestDb::scalar(db(), sql); }

    // Everything a routine may write, as the server holds it.
    QString stored()
    {
        // CHECKSUM TABLE gives one row per table with its name and checksum. A failed query stops
        // the run here, because an empty string returned from both snapshots would compare equal.
        QSqlQuery q(m_check);
        if (!q.exec(u"CHECKSUM TABLE kurum, kursiyerler, odeme, kasa, grub, kpx_fatura_hareket, "
                    u"kpx_fatura_hareket_detay"_s))
            qFatal("%s", qPrintable(q.lastError().text()));
        QStringList sums;
        while (q.next())
            sums << q.value(0).toString() + u'=' + q.value(1).toString();
        return sums.join(u' ');
    }

    // Closing and clearing parameters first stops SQL or bindings from an earlier case from
    // carrying over. The located row becomes the current row that the routine acts on.
    void openDataset(Dataset &d, const QString &sql, const QString &field, const QVariant &key)
    {
        d.close();
        d.clearParams();
        d.setSql(sql);
        QVERIFY2(d.open(), qPrintable(d.lastError()));
        QVERIFY(d.locate(field, key));
    }

    // Makes the screens' state the routine starts from, then returns the routine.
    std::function<bool(QString *)> prepare(TDataModule1 &dm, Routine r)
    {
        // Read again on every call because init deletes and re-inserts the odeme rows. The lowest
        // OKNo of trainee 3 belongs to the first instalment of the plan that init writes, and both
        // Payment and Receipt act on it.
        const int firstInstalment = scalar(u"SELECT MIN(OKNo) FROM odeme WHERE OHKNo = 3"_s).toInt();
        switch (r) {
        case Routine::Plan:
            return [&dm](QString *error) {
                TaksitPlaniGirdisi g;
                g.toplamKursUcreti = Money::fromLira(900);
                g.taksitSayisi = 3;
                g.ilkTaksitTarihi = QDate(2026, 1, 10);
                g.taksitTuru = u"Nakit"_s;
                return TaksitPlani::taksitleriKaydet(dm.database(), 1, g, error);
            };
        case Routine::Payment:
            return [&dm, firstInstalment](QString *error) {
                TahsilatGirdisi g;
                g.okNo = firstInstalment;
                g.getirdigiMiktar = Money::fromLira(300);
                g.getirdigiTarih = QDate(2026, 1, 12);
                g.tahsilatTuru = u"Nakit"_s;
                const TahsilatSonucu s = Tahsilat::kaydet(dm.database(), g, u"mudur"_s);
                *error = s.hata;
                // A payment only counts as done when its cash row was also added, so a result that
                // stored the payment without the cash entry is a failure.
                return s.ok && s.kasa == TahsilatSonucu::Kasa::Eklendi;
            };
        case Routine::Receipt:
            return [&dm, firstInstalment](QString *error) {
                const auto no = Tahsilat::makbuzNumarala(dm.database(), firstInstalment, error);
                return no && no->no.toLongLong() > 0;
            };
        case Routine::Invoice:
            return [&dm](QString *error) {
                FaturaBaslik b;
                b.cariKodu = u"3"_s;
                b.cariAdi = u"Ayşe Yılmaz"_s;
                b.faturaTarihi = QDateTime(QDate(2026, 3, 2), QTime());
                FaturaSatiri s;
                s.stokKodu = u"KU01"_s;
                s.birimFiyati = Money::fromLira(118);
                s.kdv = Money::fromLira(18);
                FaturaSatiri free;
                free.stokAdi = u"Çalışma kitabı"_s;
                free.birimFiyati = Money::fromLira(40);
                free.kdv = Money::fromLira(18);
                // The stock line appears twice, with a free line between them that has a name but
                // no stock code, so the invoice writes three detail rows.
                const auto res = Fatura::kaydet(dm.database(), b, {s, free, s});
                *error = res.hata;
                return res.ok;
            };
        case Routine::GroupDelete:
            return [&dm](QString *error) { return TraineeLists::deleteGroup(dm.database(), 1, error); };
        case Routine::GroupCutPaste:
            // Trainee 1 of group 1 is cut here, before the hook is installed, and group 2 is
            // current in the group list, so the closure pastes into group 2 and only the paste's
            // statements are counted.
            openDataset(*dm.ZQuery_Kursiyerler,
                        u"SELECT * FROM kursiyerler WHERE GrupKayitNo = 1 ORDER BY SiraNo"_s, u"id"_s, 1);
            openDataset(*dm.ZQuery_GrupSec, u"select * from grub"_s, u"GKNo"_s, 2);
            m_clipboard = TraineeClipboard();
            if (!m_clipboard.cut(*dm.ZQuery_Kursiyerler))
                qFatal("nothing to cut");
            return [this, &dm](QString *error) {
                return m_clipboard.paste(*dm.ZQuery_Kursiyerler, *dm.ZQuery_GrupSec, error);
            };
        case Routine::GroupPick:
            openDataset(*dm.ZQuery_Kursiyerler, u"SELECT * FROM kursiyerler ORDER BY id"_s, u"id"_s, 1);
            openDataset(*dm.ZQuery_GrupSec, u"select * from grub"_s, u"GKNo"_s, 2);
            return [&dm](QString *error) {
                return TraineeGroupMove::move(*dm.ZQuery_Kursiyerler, *dm.ZQuery_GrupSec, error);
            };
        case Routine::GroupSave:
            // Group 1 is made current. The closure enters edit only if the dataset is not already
            // editing, changes two fields, and counts only Result::Saved as success.
            openDataset(*dm.ZQuery_Grublar, u"select * from grub"_s, u"GKNo"_s, 1);
            return [&dm](QString *error) {
                Dataset &g = *dm.ZQuery_Grublar;
                if (!g.isEditing())
                    g.edit();
                g.setValue(u"GKursDurumu"_s, u"Devam Ediyor"_s);
                g.setValue(u"Devresi"_s, 9);
                return GroupSave::save(dm, error) == GroupSave::Result::Saved;
            };
        case Routine::Import:
            openDataset(*dm.ZQuery_Kursiyerler, u"select * from kursiyerler"_s, u"id"_s, 1);
            return [&dm](QString *error) {
                // Three workbook rows of group 2, written in one go.
                SheetData sheet;
                sheet.rows.append({SheetCell::ofText(u"başlık"_s)});
                for (const char *name : {"Deniz Ak", "Ece Tan", "Onur Er"}) {
                    QList<SheetCell> row(5);
                    row[0] = SheetCell::ofNumber(2);
                    row[4] = SheetCell::ofText(QString::fromUtf8(name));
                    sheet.rows.append(row);
                }
                QList<TraineeImport::Row> rows;
                return TraineeImport::checkRows(sheet, dm.database(), &rows, error)
                       && TraineeImport::writeRows(dm, rows, {}, error);
            };
        }
        // The switch returns for every enumerator, so this empty function is reached only for a
        // value outside the enum.
        return {};
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The module connects with the test parameters through its own connectDatabase, which
        // applies the session settings that the reconnect checks later read back.
        TestDb::recreate();
        const TestDb::Params p = TestDb::params();
        m = new TDataModule1(this);
        m->setMessageSink(&m_sink);
        ConnectionParams cp;
        cp.host = p.host;
        cp.port = p.port;
        cp.database = p.database;
        cp.user = p.user;
        cp.password = p.password;
        QString error;
        QVERIFY2(m->connectDatabase(cp, &error), qPrintable(error));
        QVERIFY2(m->prepareSchema(&error), qPrintable(error));
        m_check = TestDb::open(u"vn7test_check"_s);
    }
    void init()
    {
        // Any hook left behind is removed and the datasets are closed before the tables are
        // emptied, so no dataset holds rows that no longer exist.
        Transaction::setStatementHook({});
        for (Dataset *d : m->datasets())
            d->close();
        for (const char *t : {"kurum", "kursiyerler", "odeme", "kasa", "grub", "ogretmen", "urunler",
                              "kpx_fatura_hareket", "kpx_fatura_hareket_detay"})
            exec(u"DELETE FROM %1"_s.arg(QString::fromLatin1(t)));
        exec(u"INSERT INTO kurum (id, KSeri, KFaturaNo, KurumKMakbuzNo) VALUES (1, 'A', 100, 500)"_s);
        exec(u"INSERT INTO urunler (stok_kodu, stok_adi, birimi, kdv, satis_fiyati) VALUES "
             u"('KU01', 'KURS ÜCRETİ', 'Adet', 18, 118)"_s);
        exec(u"INSERT INTO ogretmen (id, OAd, OCalismaDurumu) VALUES (1, 'Hasan Çelik', 'Kadrolu')"_s);
        exec(u"INSERT INTO grub (GKNo, GResmiOgretmen, GDerseGirenOgretmen, Devresi, GProgrami, GKursTuru) "
             u"VALUES (1, 1, 1, 5, 6, 'Özel'), (2, 1, 1, 7, 8, 'Özel')"_s);
        exec(u"INSERT INTO kursiyerler (id, GrupKayitNo, SiraNo, CuzdanAdiSoyadi, CuzdanTCKimlikNo) VALUES "
             u"(1, 1, 1, 'Ali Şahin', '10000000146'), (2, 1, 2, 'Gül Öztürk', '10000000078'), "
             u"(3, 1, 3, 'Ayşe Yılmaz', '10000000292'), (4, 2, 1, 'Can Işık', '10000000350')"_s);
        TaksitPlaniGirdisi g;
        g.toplamKursUcreti = Money::fromLira(600);
        g.taksitSayisi = 2;
        g.ilkTaksitTarihi = QDate(2026, 1, 10);
        g.taksitTuru = u"Nakit"_s;
        QString error;
        // The 600 lira, two-instalment plan of trainee 3 is written with the module's own routine,
        // which makes the rows that Payment and Receipt start from.
        QVERIFY2(TaksitPlani::taksitleriKaydet(db(), 3, g, &error), qPrintable(error));
        m_sink.clear();
    }
    // The hook captures locals of the test by reference, so it is removed here too in case a check
    // returned early.
    void cleanup() { Transaction::setStatementHook({}); }

    void killedBetweenStatementsStoresNothing_data()
    {
        QTest::addColumn<Routine>("routine");
        QTest::addColumn<int>("killAfter");
        // Each position must fall within the number of statements the routine issues, otherwise
        // killed stays false and the case fails; for example, Invoice is broken after its third,
        // fifth and seventh statement.
        const QList<std::pair<Routine, QList<int>>> cases{
            {Routine::Plan, {1, 3, 6}},        {Routine::Payment, {1, 2, 4}},
            {Routine::Receipt, {1, 2, 3}},     {Routine::Invoice, {3, 5, 7}},
            {Routine::GroupDelete, {1, 3, 5}}, {Routine::GroupCutPaste, {1, 2, 4}},
            {Routine::GroupSave, {1, 2, 3}},   {Routine::Import, {1, 2, 3}},
        };
        const QMetaEnum names = QMetaEnum::fromType<Routine>();
        for (const auto &[routine, positions] : cases)
            for (int n : positions)
                QTest::addRow("%s after statement %d", names.valueToKey(int(routine)), n) << routine << n;
    }
    void killedBetweenStatementsStoresNothing()
    {
        QFETCH(Routine, routine);
        QFETCH(int, killAfter);
        // prepare runs before the snapshot and the hook, so its setup statements are neither
        // counted nor part of before.
        const std::function<bool(QString *)> run = prepare(*m, routine);
        const QString before = stored();
        const qint64 victim = own(u"SELECT CONNECTION_ID()"_s).toLongLong();
        QVERIFY(victim > 0);

        int statements = 0;
        bool killed = false;
        // The hook counts every statement. When the count reaches killAfter, the KILL goes out
        // from the check connection, and the routine's next statement finds its connection gone.
        Transaction::setStatementHook([&] {
            if (++statements == killAfter) {
                exec(u"KILL %1"_s.arg(victim));
                killed = true;
            }
        });
        QString error;
        const bool ok = run(&error);
        // Removed before the checks so that the rerun below is not counted and cannot reach the
        // test's locals.
        Transaction::setStatementHook({});
        QVERIFY2(killed, "the routine ended before the connection was broken");
        QVERIFY2(!ok, "a routine whose connection was broken reported success");
        QVERIFY2(error.contains(u"bağlantı koptu"_s), qPrintable(error));
        QCOMPARE(stored(), before);

        // The next operation opens the connection again and succeeds.
        for (Dataset *d : m->datasets())
            d->close();
        QString again;
        QVERIFY2(prepare(*m, routine)(&again), qPrintable(again));
        // The rerun wrote rows, so the checksums must now differ; the connection id differs from
        // the killed one.
        QVERIFY(stored() != before);
        QVERIFY(own(u"SELECT CONNECTION_ID()"_s).toLongLong() != victim);
        QCOMPARE(own(u"SELECT @@character_set_connection"_s).toString(), u"utf8mb4"_s);
        QCOMPARE(own(u"SELECT @@collation_connection"_s).toString(), u"utf8mb4_turkish_ci"_s);
        QVERIFY(own(u"SELECT @@sql_mode"_s).toString().contains(u"STRICT_TRANS_TABLES"_s));
    }

    // The transaction cannot begin (the connection is gone and cannot be opened again):
    // the routine stops with that message instead of writing without a transaction.
    void noTransactionNoWrite_data()
    {
        QTest::addColumn<Routine>("routine");
        QTest::newRow("group delete") << Routine::GroupDelete;
        QTest::newRow("group cut and paste") << Routine::GroupCutPaste;
        QTest::newRow("group save") << Routine::GroupSave;
    }
    void noTransactionNoWrite()
    {
        QFETCH(Routine, routine);
        const QString name = u"vn7test_unreachable"_s;
        {
            // The module uses this named connection by name. After the KILL, the wrong password
            // set on the handle below is what any reopen of that connection must use, so reopening
            // fails.
            QSqlDatabase lost = TestDb::open(name);
            TDataModule1 other;
            other.useConnection(name);
            const std::function<bool(QString *)> run = prepare(other, routine);
            const QString before = stored();
            exec(u"KILL %1"_s.arg(TestDb::scalar(lost, u"SELECT CONNECTION_ID()"_s).toLongLong()));
            lost.setPassword(u"yanlış"_s);
            QString error;
            QVERIFY(!run(&error));
            QVERIFY2(error.startsWith(u"Veritabanı sunucusuna yeniden bağlanılamadı"_s), qPrintable(error));
            QCOMPARE(stored(), before);
        }
        // The inner block has already destroyed both handles, so the named connection is no longer
        // in use when it is removed.
        QSqlDatabase::removeDatabase(name);
    }
};

QTEST_MAIN(TestReconnect)
#include "tst_reconnect.moc"
