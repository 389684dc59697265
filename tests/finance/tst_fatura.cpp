/*
 * Exercises Fatura against a freshly recreated database. init wipes the tables before each test
 * and seeds one kurum row (series A, counter 100), three products and customer 7, so every test
 * starts from the same counter and catalogue. Fatura::kaydet writes a header row in
 * kpx_fatura_hareket and its lines in kpx_fatura_hareket_detay. Sales headers draw the next number
 * from kurum.KFaturaNo, while purchases keep the number they are given. The tests check numbering,
 * the stored totals, all-or-nothing failure, invoicing from odeme rows with taksittenKes, deletion
 * with sil, the cari lookup, and distinct numbers under two concurrent connections.
 */
#include "data/DataModule.h"
#include "finance/Fatura.h"
#include "support/RecordingSink.h"
#include "support/TestDb.h"

#include <QtConcurrent/QtConcurrent>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

namespace {
// Dereferences Money::parse's result without a check, so every literal passed here must parse.
Money m(const char *text)
{
    return *Money::parse(QString::fromLatin1(text));
}
} // namespace

// Writing invoices on the real schema: numbers, lines, totals, all or nothing.
class TestFatura : public QObject
{
    Q_OBJECT
    QSqlDatabase m_db;
    // Handed to the data module in initTestCase; the tests below never read it themselves.
    RecordingSink m_sink;
    // Built once in initTestCase over m_db and m_sink, and kept for the whole run.
    TDataModule1 *m_dm = nullptr;

    void exec(const QString &sql) { TestDb::exec(m_db, sql); }
    QVariant scalar(const QString &sql) { return TestDb::scalar(m_db, sql); }
    // Formats a stored amount with two decimals, so the comparisons against strings such as
    // "737.70" do not depend on the column's scale.
    QString money(const QString &sql) { return Money::fromVariant(scalar(sql)).toPlain(2); }
    // Inserts one odeme row for customer kursiyer with instalment number no, using the same amount
    // as both payment and invoice amount. It returns the generated key, which later queries match
    // against OKNo. An insert failure calls qFatal and ends the whole run.
    qint64 taksit(qint64 kursiyer, int no, const char *tutar)
    {
        QSqlQuery q(m_db);
        q.prepare(u"INSERT INTO odeme (OHKNo, OTaksitNo, OOdemeTarihi, OOdemeMiktari, OFaturaMiktari, "
                  u"OFaturaTarihi) "
                  u"VALUES (:k, :n, '2026-01-15', :t, :t, '2026-01-15')"_s);
        q.bindValue(u":k"_s, kursiyer);
        q.bindValue(u":n"_s, no);
        q.bindValue(u":t"_s, m(tutar).toVariant());
        if (!q.exec())
            qFatal("%s", qPrintable(q.lastError().text()));
        return q.lastInsertId().toLongLong();
    }
    // Builds one invoice line from literals. stokAdi is left as constructed, so the name comes
    // from whatever kaydet does with an empty name.
    static FaturaSatiri satir(const char *kod, const char *miktar, const char *fiyat, const char *kdv)
    {
        FaturaSatiri s;
        s.stokKodu = QString::fromUtf8(kod);
        s.miktar = m(miktar);
        s.birimFiyati = m(fiyat);
        s.kdv = m(kdv);
        return s;
    }

private Q_SLOTS:
    // Recreates the schema once for the whole class. Every test then shares this one connection.
    void initTestCase()
    {
        TestDb::recreate();
        m_db = TestDb::open();
        m_dm = TestDb::dataModule(this, m_db, &m_sink);
    }
    // Runs before each test, so counts and numbers never leak between tests. Resetting KFaturaNo
    // to 100 makes the first sales number 101. KU01 carries the name 'KURS ÜCRETİ', which
    // missingCourseFeeProduct deletes by name. firmalar is not cleared here.
    void init()
    {
        for (const char *t :
             {"kurum", "kursiyerler", "odeme", "urunler", "kpx_fatura_hareket", "kpx_fatura_hareket_detay"})
            exec(u"DELETE FROM %1"_s.arg(QString::fromLatin1(t)));
        exec(u"INSERT INTO kurum (id, KSeri, KFaturaNo) VALUES (1, 'A', 100)"_s);
        exec(u"INSERT INTO urunler (stok_kodu, stok_adi, birimi, kdv, satis_fiyati) VALUES "
             u"('KU01', 'KURS ÜCRETİ', 'Adet', 18, 118), ('KT01', 'Word Kitabı', 'Adet', 18, 39.90), "
             u"('KT02', 'Sözlük', 'Adet', 8, 250)"_s);
        exec(u"INSERT INTO kursiyerler (id, CuzdanAdiSoyadi, FaturaUnvani, FaturaAdresi, FaturaVergiDairesi, "
             u"FaturaVergiNo, CepTel1) VALUES (7, 'Ayşe Yılmaz', 'Ayşe Yılmaz', 'Atatürk Cad. 5 Çankaya', "
             u"'Kavaklıdere', "
             u"'12345678901', '05321234567')"_s);
    }

    // Three lines with VAT inside the price. The total is 118 + 3 × 39.90 = 119.70 + 2 × 250 =
    // 500, giving 737.70. The nets are 100 + 101.4407 + 462.9630 = 664.4037, which rounds to
    // 664.40. VAT is 737.70 − 664.40 = 73.30. The header gc was never set, yet it is stored as 1
    // and a number is drawn.
    void salesInvoiceWithLines()
    {
        FaturaBaslik b;
        b.cariKodu = u"7"_s;
        b.cariAdi = u"Ayşe Yılmaz"_s;
        b.faturaTarihi = QDateTime(QDate(2026, 3, 2), QTime());
        auto kitap = satir("KT01", "3", "39.90", "18");
        // Empty name on purpose, so the stored stok_adi must be looked up from urunler.
        kitap.stokAdi.clear();
        const auto r =
            Fatura::kaydet(m_db, b, {satir("KU01", "1", "118", "18"), kitap, satir("KT02", "2", "250", "8")});
        QVERIFY2(r.ok, qPrintable(r.hata));
        // The counter was 100, so the drawn number is 101, and the counter itself is left at 101.
        QCOMPARE(r.belgeNo, u"101"_s);
        QCOMPARE(scalar(u"SELECT KFaturaNo FROM kurum"_s).toInt(), 101);
        QCOMPARE(
            scalar(u"SELECT COUNT(*) FROM kpx_fatura_hareket_detay WHERE fatura_belge_no = '101'"_s).toInt(),
            3);
        // totals as worked out by hand in the arithmetic test
        const QString h = u"SELECT %1 FROM kpx_fatura_hareket WHERE fatura_belge_no = '101'"_s;
        QCOMPARE(money(h.arg(u"genel_toplam"_s)), u"737.70"_s);
        QCOMPARE(money(h.arg(u"brut_toplam"_s)), u"664.40"_s);
        QCOMPARE(money(h.arg(u"kdv_toplami"_s)), u"73.30"_s);
        // All the VAT lands in the first bucket, matching kdvToplami1 in the arithmetic test, so
        // both columns hold the full 73.30.
        QCOMPARE(money(h.arg(u"kdv_toplami_1"_s)), u"73.30"_s);
        QCOMPARE(Money::fromVariant(scalar(h.arg(u"gc"_s))), Money::fromLira(1));
        QCOMPARE(scalar(h.arg(u"yaziyla"_s)).toString(), u"YEDİYÜZOTUZYEDİ TL YETMİŞ Krş"_s);
        // the line's name comes from the product when left empty
        QCOMPARE(
            scalar(u"SELECT stok_adi FROM kpx_fatura_hareket_detay WHERE stok_kodu = 'KT01'"_s).toString(),
            u"Word Kitabı"_s);
        // 119.70 − 119.70 / 1.18 = 119.70 − 101.4407 = 18.2593, which is stored and read back as
        // 18.26.
        QCOMPARE(money(u"SELECT kdv_tutari FROM kpx_fatura_hareket_detay WHERE stok_kodu = 'KT01'"_s),
                 u"18.26"_s);
    }

    // With gc −1 the supplied number is trimmed of its spaces and kept. The kurum counter stays at
    // 100, and the detail rows carry gc −1.
    void purchaseKeepsSupplierNumber()
    {
        FaturaBaslik b;
        b.gc = -1;
        b.faturaBelgeNo = u" TD-4711 "_s;
        const auto r = Fatura::kaydet(m_db, b, {satir("KT01", "10", "30", "18")});
        QVERIFY2(r.ok, qPrintable(r.hata));
        QCOMPARE(r.belgeNo, u"TD-4711"_s);
        QCOMPARE(scalar(u"SELECT KFaturaNo FROM kurum"_s).toInt(), 100);
        QCOMPARE(Money::fromVariant(
                     scalar(u"SELECT gc FROM kpx_fatura_hareket_detay WHERE fatura_belge_no = 'TD-4711'"_s)),
                 Money::fromLira(-1));
    }

    void badInputWritesNothing_data()
    {
        QTest::addColumn<int>("gc");
        QTest::addColumn<QString>("kod");
        QTest::addColumn<QString>("miktar");
        QTest::addColumn<QString>("kdv");
        QTest::addColumn<QString>("mesaj");
        QTest::newRow("unknown product code")
            << 1 << u"YOK9"_s << u"1"_s << u"18"_s << u"\"YOK9\" stok kodlu ürün bulunamadı!"_s;
        QTest::newRow("VAT above 100") << 1 << u"KT01"_s << u"1"_s << u"101"_s
                                       << u"2. satırın KDV oranı 0 ile 100 arasında olmalıdır!"_s;
        QTest::newRow("negative VAT")
            << 1 << u"KT01"_s << u"1"_s << u"-1"_s << u"2. satırın KDV oranı 0 ile 100 arasında olmalıdır!"_s;
        QTest::newRow("zero quantity")
            << 1 << u"KT01"_s << u"0"_s << u"18"_s << u"2. satırın miktarı sıfırdan büyük olmalıdır!"_s;
        QTest::newRow("purchase without number")
            << -1 << u"KT01"_s << u"1"_s << u"18"_s << u"Alış Faturası belge numarası girmeniz gerekiyor!"_s;
    }
    // After any rejection, no header, no line and no counter change may remain.
    void badInputWritesNothing()
    {
        QFETCH(int, gc);
        QFETCH(QString, kod);
        QFETCH(QString, miktar);
        QFETCH(QString, kdv);
        FaturaBaslik b;
        b.gc = gc;
        FaturaSatiri ikinci;
        ikinci.stokKodu = kod;
        // Parse results are dereferenced unchecked, so every data row must hold parseable amounts
        // such as "0" and "-1".
        ikinci.miktar = *Money::parse(miktar);
        ikinci.birimFiyati = m("10");
        ikinci.kdv = *Money::parse(kdv);
        const auto r = Fatura::kaydet(m_db, b, {satir("KT02", "1", "250", "8"), ikinci});
        QVERIFY(!r.ok);
        QTEST(r.hata, "mesaj");
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM kpx_fatura_hareket"_s).toInt(), 0);
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM kpx_fatura_hareket_detay"_s).toInt(), 0);
        QCOMPARE(scalar(u"SELECT KFaturaNo FROM kurum"_s).toInt(), 100);
    }

    // Two instalments of customer 7 are invoiced one after the other and draw 101 and 102 in call
    // order. Each call writes the invoice number, the flag "Evet", kurum's series and a text form
    // of the amount back into its odeme row. The customer's Fatura_No ends up holding the latest
    // number, 102.
    void invoiceFromInstalments()
    {
        const qint64 first = taksit(7, 2, "118");
        const qint64 second = taksit(7, 3, "59");
        const auto a = Fatura::taksittenKes(m_db, first, u"ayse"_s);
        QVERIFY2(a.ok, qPrintable(a.hata));
        const auto b = Fatura::taksittenKes(m_db, second, u"ayse"_s);
        QVERIFY2(b.ok, qPrintable(b.hata));
        QCOMPARE(a.belgeNo, u"101"_s);
        QCOMPARE(b.belgeNo, u"102"_s);

        const QString o = u"SELECT %1 FROM odeme WHERE OKNo = %2"_s;
        QCOMPARE(scalar(o.arg(u"OFaturaNo"_s).arg(first)).toInt(), 101);
        QCOMPARE(scalar(o.arg(u"OFaturaNo"_s).arg(second)).toInt(), 102);
        QCOMPARE(scalar(o.arg(u"OFaturaYazdirildiMi"_s).arg(first)).toString(), u"Evet"_s);
        QCOMPARE(scalar(o.arg(u"OFaturaSeri"_s).arg(first)).toString(), u"A"_s);
        QCOMPARE(scalar(o.arg(u"OYaziyla"_s).arg(first)).toString(), u"YüzOnSekizTL"_s);
        QCOMPARE(scalar(u"SELECT Fatura_No FROM kursiyerler WHERE id = 7"_s).toString(), u"102"_s);

        // 118 with 18 % inside: net 100, VAT 18, total 118
        const QString h = u"SELECT %1 FROM kpx_fatura_hareket WHERE fatura_belge_no = '101'"_s;
        QCOMPARE(money(h.arg(u"brut_toplam"_s)), u"100.00"_s);
        QCOMPARE(money(h.arg(u"kdv_toplami"_s)), u"18.00"_s);
        QCOMPARE(money(h.arg(u"genel_toplam"_s)), u"118.00"_s);
        QCOMPARE(scalar(h.arg(u"yaziyla"_s)).toString(), u"YÜZONSEKİZ"_s);
        // The header name comes from FaturaUnvani and aciklama1 from CepTel1. The invoice date is
        // the odeme row's OFaturaTarihi.
        QCOMPARE(scalar(h.arg(u"cari_adi"_s)).toString(), u"Ayşe Yılmaz"_s);
        QCOMPARE(scalar(h.arg(u"aciklama1"_s)).toString(), u"05321234567"_s);
        QCOMPARE(scalar(h.arg(u"fatura_tarihi"_s)).toDate(), QDate(2026, 1, 15));
        const QString d = u"SELECT %1 FROM kpx_fatura_hareket_detay WHERE fatura_belge_no = '101'"_s;
        // The single line is the product named 'KURS ÜCRETİ' at its 18 % rate. So 118 splits into
        // a net unit price of 100 and a line total of 118.
        QCOMPARE(scalar(d.arg(u"stok_adi"_s)).toString(), u"KURS ÜCRETİ"_s);
        QCOMPARE(money(d.arg(u"kdvsiz_birim_fiyati"_s)), u"100.00"_s);
        QCOMPARE(money(d.arg(u"indirimli_tutari"_s)), u"100.00"_s);
        QCOMPARE(money(d.arg(u"satir_toplami"_s)), u"118.00"_s);

        // the same instalment again: its own invoice, nothing new drawn
        const auto again = Fatura::taksittenKes(m_db, first);
        QVERIFY(!again.ok);
        QVERIFY(again.dahaOnceKesilmis);
        QCOMPARE(again.belgeNo, u"101"_s);
        QCOMPARE(scalar(u"SELECT KFaturaNo FROM kurum"_s).toInt(), 102);
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM kpx_fatura_hareket"_s).toInt(), 2);
    }

    // Without a product named 'KURS ÜCRETİ', taksittenKes fails with kursUcretiYokMesaji and is
    // not flagged as invoiced before. The odeme row, the counter, the headers and the customer's
    // Fatura_No are all left untouched.
    void missingCourseFeeProduct()
    {
        exec(u"DELETE FROM urunler WHERE stok_adi = 'KURS ÜCRETİ'"_s);
        const qint64 okno = taksit(7, 2, "118");
        const auto r = Fatura::taksittenKes(m_db, okno);
        QVERIFY(!r.ok);
        QVERIFY(!r.dahaOnceKesilmis);
        QCOMPARE(r.hata, Fatura::kursUcretiYokMesaji());
        QVERIFY(r.hata.contains(u"KURS ÜCRETİ"_s));
        // nothing written: the row stays open for a later invoice
        QCOMPARE(scalar(u"SELECT COALESCE(OFaturaNo, 0) FROM odeme WHERE OKNo = %1"_s.arg(okno)).toInt(), 0);
        QVERIFY(scalar(u"SELECT OFaturaYazdirildiMi FROM odeme WHERE OKNo = %1"_s.arg(okno)).isNull());
        QCOMPARE(scalar(u"SELECT KFaturaNo FROM kurum"_s).toInt(), 100);
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM kpx_fatura_hareket"_s).toInt(), 0);
        QVERIFY(scalar(u"SELECT Fatura_No FROM kursiyerler WHERE id = 7"_s).isNull());
    }

    // Sales 101 has two lines and 102 has one. Number S-1 is then used by supplier 4 and supplier
    // 5, one line each. A second S-1 for supplier 4 is rejected with numaraKullanimdaMesaji(−1).
    void deleteTakesItsLinesAlong()
    {
        FaturaBaslik b;
        const auto first =
            Fatura::kaydet(m_db, b, {satir("KT01", "1", "10", "18"), satir("KT02", "1", "20", "8")});
        const auto second = Fatura::kaydet(m_db, b, {satir("KT01", "2", "10", "18")});
        QVERIFY(first.ok && second.ok);
        // two suppliers may use the same number: only the last header takes the lines along
        FaturaBaslik alis;
        alis.gc = -1;
        alis.faturaBelgeNo = u"S-1"_s;
        alis.cariKodu = u"4"_s;
        QVERIFY(Fatura::kaydet(m_db, alis, {satir("KT01", "5", "10", "18")}).ok);
        // one supplier cannot
        const auto ayni = Fatura::kaydet(m_db, alis, {satir("KT02", "5", "10", "18")});
        QVERIFY(!ayni.ok);
        QCOMPARE(ayni.hata, Fatura::numaraKullanimdaMesaji(-1));
        alis.cariKodu = u"5"_s;
        QVERIFY(Fatura::kaydet(m_db, alis, {satir("KT02", "5", "10", "18")}).ok);

        // MIN(id) picks the earlier header when two share a number. After that header is deleted,
        // it picks the remaining one.
        const auto id = [this](const QString &no) {
            return scalar(u"SELECT MIN(id) FROM kpx_fatura_hareket WHERE fatura_belge_no = '%1'"_s.arg(no))
                .toLongLong();
        };
        // Deleting 101 removes its two lines, leaves 102's line, and leaves three headers: 102 and
        // the two S-1 rows.
        QVERIFY(Fatura::sil(m_db, id(first.belgeNo)).ok);
        QCOMPARE(
            scalar(u"SELECT COUNT(*) FROM kpx_fatura_hareket_detay WHERE fatura_belge_no = '101'"_s).toInt(),
            0);
        QCOMPARE(
            scalar(u"SELECT COUNT(*) FROM kpx_fatura_hareket_detay WHERE fatura_belge_no = '102'"_s).toInt(),
            1);
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM kpx_fatura_hareket"_s).toInt(), 3);

        // One S-1 header is still there, so both S-1 lines survive this delete. The next delete,
        // of the last S-1 header, removes them.
        QVERIFY(Fatura::sil(m_db, id(u"S-1"_s)).ok);
        QCOMPARE(
            scalar(u"SELECT COUNT(*) FROM kpx_fatura_hareket_detay WHERE fatura_belge_no = 'S-1'"_s).toInt(),
            2);
        QVERIFY(Fatura::sil(m_db, id(u"S-1"_s)).ok);
        QCOMPARE(
            scalar(u"SELECT COUNT(*) FROM kpx_fatura_hareket_detay WHERE fatura_belge_no = 'S-1'"_s).toInt(),
            0);
        // An id with no header fails with this message rather than succeeding quietly.
        QCOMPARE(Fatura::sil(m_db, 999999).hata, u"Fatura kaydı bulunamadı!"_s);
    }

    // With gc 1, cari reads kursiyerler: adres from FaturaAdresi and vergiDairesi from
    // FaturaVergiDairesi. With both phone columns filled, telefon comes back as EvTel1, not
    // CepTel1. With gc −1 it reads firmalar by id.
    void customerPicker()
    {
        // init leaves firmalar alone, so this test clears it itself.
        exec(u"DELETE FROM firmalar"_s);
        exec(u"INSERT INTO firmalar (id, firma_adi, adres, VergiDairesi, VergiNumarasi, telefon) VALUES "
             u"(4, 'Kırtasiye A.Ş.', 'Kızılay', 'Maltepe', '999', '0312')"_s);
        exec(u"UPDATE kursiyerler SET EvTel1 = '0312555' WHERE id = 7"_s);
        const auto k = Fatura::cari(m_db, 1, u"7"_s);
        QVERIFY(k);
        QCOMPARE(k->adres, u"Atatürk Cad. 5 Çankaya"_s);
        QCOMPARE(k->vergiDairesi, u"Kavaklıdere"_s);
        QCOMPARE(k->telefon, u"0312555"_s);
        const auto f = Fatura::cari(m_db, -1, u"4"_s);
        QVERIFY(f);
        QCOMPARE(f->vergiNo, u"999"_s);
        QCOMPARE(f->telefon, u"0312"_s);
        // an unknown code, or an invoice of neither kind, fills nothing
        QVERIFY(!Fatura::cari(m_db, 1, u"4711"_s));
        // Customer 7 exists, yet gc 0 still returns nothing, so the kind decides the table.
        QVERIFY(!Fatura::cari(m_db, 0, u"7"_s));
    }

    // Two workers each write 25 sales invoices at the same time, so the draw from kurum.KFaturaNo
    // is raced. All 50 must succeed with distinct numbers, and the counter must end at 100 + 50 =
    // 150.
    void twoConnectionsNeverShareANumber()
    {
        const TestDb::Params p = TestDb::params();
        auto write = [p](int worker) {
            const QString name = u"fatura%1"_s.arg(worker);
            QStringList got;
            {
                // A QSqlDatabase connection may only be used from the thread that created it. So
                // each worker opens its own connection, under its own name.
                QSqlDatabase db = QSqlDatabase::addDatabase(u"QMYSQL"_s, name);
                db.setHostName(p.host);
                db.setPort(p.port);
                db.setUserName(p.user);
                db.setPassword(p.password);
                db.setDatabaseName(p.database);
                // A failed open returns an empty list, which then fails the size check of 50.
                if (!db.open())
                    return got;
                for (int i = 0; i < 25; ++i) {
                    FaturaBaslik b;
                    b.cariKodu = QString::number(worker);
                    FaturaSatiri s;
                    s.stokKodu = u"KT01"_s;
                    s.birimFiyati = Money::fromLira(10);
                    s.kdv = Money::fromLira(18);
                    const auto r = Fatura::kaydet(db, b, {s});
                    if (r.ok)
                        got.append(r.belgeNo);
                }
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
            return got;
        };
        auto a = QtConcurrent::run(write, 1);
        auto b = QtConcurrent::run(write, 2);
        // result() blocks until each worker has returned.
        QStringList all = a.result() + b.result();
        QCOMPARE(all.size(), 50);
        all.removeDuplicates();
        QCOMPARE(all.size(), 50);
        QCOMPARE(scalar(u"SELECT KFaturaNo FROM kurum"_s).toInt(), 150);
        QCOMPARE(scalar(u"SELECT COUNT(DISTINCT fatura_belge_no) FROM kpx_fatura_hareket_detay"_s).toInt(),
                 50);
        // The numbers are stored as text. The cast makes the minimum numeric rather than lexical,
        // where '99' would sort after '101'.
        QCOMPARE(scalar(u"SELECT MIN(CAST(fatura_belge_no AS UNSIGNED)) FROM kpx_fatura_hareket"_s).toInt(),
                 101);
    }
};

QTEST_GUILESS_MAIN(TestFatura)
#include "tst_fatura.moc"
