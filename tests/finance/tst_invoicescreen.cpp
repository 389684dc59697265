/*
 * Drives the invoice, product and payment-type screens directly, without the main window, on a
 * freshly recreated test database with a session object of its own. initTestCase seeds an
 * institution counter at 100, three products, one trainee, one supplier and two VAT rates.
 * newInvoice reproduces what the add command does before a screen opens, and the helpers click and
 * type as a user would. The cases run in declaration order and share the database. init clears the
 * message sink, and cleanup cancels editing datasets and drops the test trigger so a failed case
 * cannot spill into the next.
 */
#include "../report/PdfTools.h"
#include "data/DataModule.h"
#include "finance/FaturaKayit.h"
#include "finance/UrunKontrol.h"
#include "finance/screens/TForm_Faturalar.h"
#include "finance/screens/TForm_Urunler.h"
#include "finance/screens/TForm_odemeturu.h"
#include "report/ReportComponent.h"
#include "report/ReportWrappers.h"
#include "support/MessageBoxWatcher.h"
#include "support/RecordingSink.h"
#include "support/Shots.h"
#include "support/TestDb.h"
#include "ui/DbComboBox.h"
#include "ui/DbLineEdit.h"
#include "ui/DbLookupComboBox.h"
#include "ui/DbMoneyEdit.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// The invoice and product screens driven like a user would, on the real database.
class TestInvoiceScreen : public QObject
{
    Q_OBJECT
    QSqlDatabase m_db;
    // Records each message the data module would show, with text and caption, so cases check those
    // instead of message boxes.
    RecordingSink m_sink;
    // The session the data module reads; its FaturaYonu is the invoice direction, 1 giving the
    // sales title and -1 the purchase title.
    SessionValues m_session;
    TDataModule1 *m_dm = nullptr;

    void exec(const QString &sql) { TestDb::exec(m_db, sql); }
    QVariant scalar(const QString &sql) { return TestDb::scalar(m_db, sql); }
    QVariant scalar(const QString &sql, const QVariant &v) { return TestDb::scalar(m_db, sql, {v}); }
    // Reads one value as money and prints it with a point and four decimals, e.g. 237.7 as
    // "237.7000", unlike the screen's comma format.
    QString money(const QString &sql) { return Money::fromVariant(scalar(sql)).toPlain(4); }

    // Matches by caption or object name and presses with a real mouse click, so a disabled button
    // does not react.
    static void click(QWidget &screen, const QString &caption)
    {
        for (QPushButton *b : screen.findChildren<QPushButton *>())
            if (b->text() == caption || b->objectName() == caption) {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        QFAIL(qPrintable(u"no button "_s + caption));
    }
    // Replaces the text by selecting all and typing, then leaves with Tab; editingFinished is also
    // emitted by hand because an edit on a screen that is not shown has no focus to lose.
    static void type(QLineEdit *e, const QString &text)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Tab);
        Q_EMIT e->editingFinished();
    }
    static void shot(QWidget &w, const QString &name) { Shots::save(&w, name + u".png"_s); }
    // What "&Fatura Ekle" does before opening the screen.
    void newInvoice(int yon)
    {
        // The direction goes into the session before the screen is built and prepared, since the
        // title and the price taken for a product follow it.
        m_session.FaturaYonu = yon;
        Dataset *f = m_dm->ZQuery_Fatura;
        f->close();
        f->setSql(u"select * from kpx_fatura_hareket"_s);
        // Reopened over all invoices and appended to, leaving a blank header in insert state whose
        // number stays empty until first stored.
        QVERIFY(f->open());
        QVERIFY(f->append());
    }
    void pickProduct(TForm_Faturalar &s, const QString &name)
    {
        // Sets the name and emits textActivated as a pick from the list does; the screen then
        // fills code, unit, VAT and price from the product.
        s.C_StokAdi->setEditText(name);
        Q_EMIT s.C_StokAdi->textActivated(name);
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestDb::recreate();
        m_db = TestDb::open();
        m_dm = TestDb::dataModule(this, m_db, &m_sink, &m_session);
        exec(u"DELETE FROM kurum"_s);
        // Counter at 100, so the first sales invoice stored here draws 101.
        exec(u"INSERT INTO kurum (id, KSeri, KFaturaNo) VALUES (1, 'A', 100)"_s);
        // KU01 carries a 5 % item discount; KT02 sells at 118 and is bought at 59, both with 18 %
        // inside.
        exec(
            u"INSERT INTO urunler (stok_kodu, stok_adi, birimi, kdv, satis_fiyati, alis_fiyati, "
            u"indirim_yuzdesi) "
            u"VALUES ('KU01', 'KURS ÜCRETİ', 'Adet', 18, 1180, 0, 5), "
            u"('KT01', 'Word Kitabı', 'Adet', 18, 39.90, 20, 0), ('KT02', 'Sözlük', 'Adet', 18, 118, 59, 0)"_s);
        exec(
            u"INSERT INTO kursiyerler (id, CuzdanAdiSoyadi, FaturaAdresi, FaturaVergiDairesi, FaturaVergiNo, "
            u"EvTel1) VALUES (7, 'Ayşe Yılmaz', 'Atatürk Cad. 5 Çankaya', 'Kavaklıdere', '12345678901', "
            u"'03124445566')"_s);
        exec(u"INSERT INTO firmalar (id, firma_adi, adres, VergiDairesi, VergiNumarasi, telefon) VALUES "
             u"(4, 'Kırtasiye A.Ş.', 'Kızılay', 'Maltepe', '999', '0312')"_s);
        // The two VAT rates the invoice screen's label shows, 18 and 8.
        exec(
            u"REPLACE INTO sys_var (sys_name, sys_value) VALUES ('TANIM_KDV_1', '18'), ('TANIM_KDV_2', '8')"_s);
        // Opened here because the customer picker and the product list read their rows from these
        // datasets.
        QVERIFY(m_dm->ZQuery_Kursiyerler->open());
        QVERIFY(m_dm->ZQuery_Urunler->open());
    }
    void init() { m_sink.clear(); }
    // a failed case must not leave a half-typed row for the next one
    void cleanup()
    {
        // A trigger left by lineAndTotalsTogether would refuse every later header write.
        exec(u"DROP TRIGGER IF EXISTS vn7_baslik_yazilamaz"_s);
        m_dm->ZQuery_Fatura_Hareket->cancel();
        m_dm->ZQuery_Fatura->cancel();
        m_dm->ZQuery_Urunler->cancel();
    }

    void salesInvoiceWrittenThroughTheScreen()
    {
        newInvoice(1);
        TForm_Faturalar s(*m_dm);
        s.hazirla();
        s.show();
        QCOMPARE(s.windowTitle(), u"Satış Faturası"_s);
        // the number comes with the first save
        QVERIFY(s.E_FaturaNo->text().isEmpty());
        QCOMPARE(s.L_KdvOranlari->text(), u"% 18 - % 8 Top 1.ve 2.KDV :"_s);

        // the customer picker fills the invoice address from the trainee
        const int row = m_dm->ZQuery_Kursiyerler->findRow(u"id"_s, 7);
        QVERIFY(row >= 0);
        s.C_Cari->setCurrentIndex(row);
        Q_EMIT s.C_Cari->activated(row);
        QCOMPARE(s.E_CariAdi->text(), u"Ayşe Yılmaz"_s);
        QCOMPARE(s.E_Adres->text(), u"Atatürk Cad. 5 Çankaya"_s);
        QCOMPARE(s.E_Tel->text(), u"03124445566"_s);

        // three books chosen by name: sale price with VAT inside
        click(s, u"Yeni Satır"_s);
        QCOMPARE(s.E_FaturaNo->text(), u"101"_s);
        pickProduct(s, u"Word Kitabı"_s);
        QCOMPARE(s.E_StokKodu->text(), u"KT01"_s);
        type(s.E_Miktar, u"3"_s);
        click(s, u"Kaydet"_s);
        QVERIFY2(m_sink.messages.isEmpty(), qPrintable(m_sink.texts().join(u'\n')));

        // a typed code makes a course-fee line at 18 % and price 1; the user types 118
        click(s, u"Yeni Satır"_s);
        type(s.E_StokKodu, u"KU01"_s);
        QCOMPARE(s.C_StokAdi->currentText(), u"Kurs Ücreti"_s);
        // A typed KU01 brings price 1 instead of the product's sale price and the name in title
        // case; 118 typed over it gives net 100 and VAT 18.
        QCOMPARE(s.E_Fiyati->text(), u"1,00"_s);
        type(s.E_Fiyati, u"118"_s);
        shot(s, u"fatura-satis"_s);
        click(s, u"Kaydet"_s);
        QVERIFY2(m_sink.messages.isEmpty(), qPrintable(m_sink.texts().join(u'\n')));

        // 3 x 39.90 = 119.70 -> net 101.4407 + VAT 18.2593; 118 -> 100 + 18
        const QString h = u"SELECT %1 FROM kpx_fatura_hareket WHERE fatura_belge_no = '101'"_s;
        // Both lines went under one header, which took the trainee's code and tax number.
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM kpx_fatura_hareket"_s).toInt(), 1);
        QCOMPARE(scalar(h.arg(u"cari_kodu"_s)).toString(), u"7"_s);
        QCOMPARE(scalar(h.arg(u"vergi_numarasi"_s)).toString(), u"12345678901"_s);
        // Gross 101.4407 + 100 = 201.4407 and VAT 18.2593 + 18 = 36.2593, all at the first rate;
        // grand total 119.70 + 118 = 237.70, also stored in words.
        QCOMPARE(money(h.arg(u"brut_toplam"_s)), u"201.4407"_s);
        QCOMPARE(money(h.arg(u"kdv_toplami_1"_s)), u"36.2593"_s);
        QCOMPARE(money(h.arg(u"kdv_toplami"_s)), u"36.2593"_s);
        QCOMPARE(money(h.arg(u"genel_toplam"_s)), u"237.7000"_s);
        QCOMPARE(scalar(h.arg(u"yaziyla"_s)).toString(), u"İKİYÜZOTUZYEDİ TL YETMİŞ Krş"_s);
        const QString d =
            u"SELECT %1 FROM kpx_fatura_hareket_detay WHERE fatura_belge_no = '101' AND stok_kodu = '%2'"_s;
        QCOMPARE(money(d.arg(u"tutari"_s, u"KT01"_s)), u"119.7000"_s);
        QCOMPARE(money(d.arg(u"kdv_tutari"_s, u"KT01"_s)), u"18.2593"_s);
        QCOMPARE(money(d.arg(u"indirimli_tutari"_s, u"KT01"_s)), u"101.4407"_s);
        // Each line carries the direction 1 and its header's customer code.
        QCOMPARE(Money::fromVariant(scalar(d.arg(u"gc"_s, u"KT01"_s))), Money::fromLira(1));
        QCOMPARE(scalar(d.arg(u"cari_kodu"_s, u"KT01"_s)).toString(), u"7"_s);
        QCOMPARE(money(d.arg(u"kdvsiz_birim_fiyati"_s, u"KU01"_s)), u"100.0000"_s);
        // The product's 5 % discount is copied onto the line, yet its net stays 100 and the totals
        // above take 118 whole.
        QCOMPARE(money(d.arg(u"kalem_yuzde_indirimi"_s, u"KU01"_s)), u"5.0000"_s);
        QCOMPARE(scalar(d.arg(u"stok_adi"_s, u"KU01"_s)).toString(), u"Kurs Ücreti"_s);
        // The screen shows the same grand total in comma format.
        QCOMPARE(s.E_GenelToplam->text(), u"237,70"_s);

        // the invoice as it prints: customer, lines, totals and the total in words
        ReportComponent rapor;
        // Templates are read from the deploy folder of the source tree; the wrappers expose the
        // data module's datasets to the template.
        rapor.setProgramFolder(QStringLiteral(VN7_SOURCE_DIR "/deploy"));
        registerReportWrappers(rapor, *m_dm);
        QVERIFY(rapor.loadFromFile(u"Fatura.fr3"_s));
        rapor.prepare();
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"fatura.pdf"_s);
        QVERIFY(rapor.exportPdf(pdf));
        // Text pulled from the PDF with whitespace collapsed; if extraction fails the string is
        // empty and every check below fails.
        const QString metin = PdfTools::text(pdf).value_or(QString()).simplified();
        // Amounts print rounded to two decimals with a comma, and the customer's name prints in
        // capitals.
        for (const QString &b :
             {u"FATURA"_s, u"AYŞE YILMAZ"_s, u"Atatürk Cad. 5 Çankaya"_s, u"Word Kitabı"_s, u"Kurs Ücreti"_s,
              u"201,44"_s, u"36,26"_s, u"237,70"_s, u"İKİYÜZOTUZYEDİ TL YETMİŞ Krş"_s})
            QVERIFY2(metin.contains(b), qPrintable(u"lacks \"%1\" in: %2"_s.arg(b, metin)));

        // deleting a line brings the totals down with it
        QVERIFY(m_dm->ZQuery_Fatura_Hareket->locate(u"stok_kodu"_s, u"KU01"_s));
        // Deleting the located KU01 line takes its 118 off the stored grand total: 237.70 − 118 =
        // 119.70.
        click(s, u"Satır Sil"_s);
        QCOMPARE(money(h.arg(u"genel_toplam"_s)), u"119.7000"_s);
        s.close();
    }

    void productPriceByKind_data()
    {
        QTest::addColumn<int>("yon");
        QTest::addColumn<QString>("fiyat");
        QTest::addColumn<QString>("kdvsiz");
        // 118 with 18 % inside is 100 without
        QTest::newRow("sales take the sale price") << 1 << u"118,00"_s << u"100,00"_s;
        // Purchases take the purchase price 59, which is 50 without 18 %.
        QTest::newRow("purchases take the purchase price") << -1 << u"59,00"_s << u"50,00"_s;
    }
    void productPriceByKind()
    {
        QFETCH(int, yon);
        newInvoice(yon);
        // A purchase line needs a document number on the header, so one is set before the line is
        // opened.
        if (yon == -1)
            m_dm->ZQuery_Fatura->setValue(u"fatura_belge_no"_s, u"TD-1"_s);
        TForm_Faturalar s(*m_dm);
        s.hazirla();
        // The line is opened through yeniSatir directly; this screen is never shown.
        QVERIFY(s.yeniSatir());
        pickProduct(s, u"Sözlük"_s);
        QTEST(s.E_Fiyati->text(), "fiyat");
        QTEST(s.E_KdvsizFiyati->text(), "kdvsiz");
        QCOMPARE(s.E_Birimi->text(), u"Adet"_s);
        // The open line is given up so no row is left in editing.
        s.satirIptal();
        s.close();
    }

    // A product name typed and left with Tab stays on the line, also one that no
    // product has: nothing the user typed is dropped.
    void typedProductNameKeptOnTab()
    {
        newInvoice(1);
        TForm_Faturalar s(*m_dm);
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        s.hazirla();
        QVERIFY(s.yeniSatir());
        // One known and one unknown name, each typed key by key with its text because Turkish
        // letters cannot go through keyClicks; after Tab the line's stok_adi holds the name
        // exactly.
        for (const QString &name : {u"Sözlük"_s, u"Tanımsız Kitap"_s}) {
            QLineEdit *e = s.C_StokAdi->lineEdit();
            e->setFocus();
            e->selectAll();
            QTest::keyClick(e, Qt::Key_Delete);
            for (const QChar c : name)
                QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::keyClick(e, Qt::Key_Tab);
            QCOMPARE(m_dm->ZQuery_Fatura_Hareket->text(u"stok_adi"_s), name);
        }
        s.satirIptal();
        s.close();
    }

    void badLinesAreRefused_data()
    {
        QTest::addColumn<QString>("durum");
        QTest::addColumn<QString>("mesaj");
        QTest::newRow("zero quantity") << u"miktar"_s << FaturaKayit::sifirMiktarMesaji();
        QTest::newRow("VAT above 100") << u"kdv"_s << FaturaKayit::kdvAraligiMesaji();
        QTest::newRow("unknown stock code") << u"kod"_s << FaturaKayit::bilinmeyenStokKoduMesaji(u"YOK9"_s);
    }
    void badLinesAreRefused()
    {
        QFETCH(QString, durum);
        QFETCH(QString, mesaj);
        // Stored lines before the attempt; the count must not change.
        const int satirlar = scalar(u"SELECT COUNT(*) FROM kpx_fatura_hareket_detay"_s).toInt();
        newInvoice(1);
        TForm_Faturalar s(*m_dm);
        s.hazirla();
        s.show();
        click(s, u"Yeni Satır"_s);
        pickProduct(s, u"Word Kitabı"_s);
        // Each row spoils one field of an otherwise valid line: quantity 0, VAT 101, or a code no
        // product has.
        if (durum == u"miktar"_s)
            type(s.E_Miktar, u"0"_s);
        else if (durum == u"kdv"_s)
            type(s.E_Kdv, u"101"_s);
        else
            type(s.E_StokKodu, u"YOK9"_s);
        click(s, u"Kaydet"_s);
        // The save is refused with the expected message, the line stays in editing for correction,
        // and nothing reaches the table.
        QVERIFY2(m_sink.texts().contains(mesaj), qPrintable(m_sink.texts().join(u'\n')));
        QVERIFY(m_dm->ZQuery_Fatura_Hareket->isEditing());
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM kpx_fatura_hareket_detay"_s).toInt(), satirlar);
        s.satirIptal();
        s.close();
    }

    void purchaseWithoutNumberIsRefused()
    {
        // A purchase header, whose number the user must type.
        newInvoice(-1);
        const int once = scalar(u"SELECT COUNT(*) FROM kpx_fatura_hareket"_s).toInt();
        TForm_Faturalar s(*m_dm);
        s.hazirla();
        s.show();
        QCOMPARE(s.windowTitle(), u"Alış Faturası"_s);
        QVERIFY(s.E_FaturaNo->text().isEmpty());
        // the supplier list, and the company's data on picking one
        QCOMPARE(s.C_Cari->lookup(), m_dm->ZQuery_firmalar);
        click(s, u"Yeni Satır"_s);
        // Opening a line on a purchase with no number is refused with exactly one message.
        QCOMPARE(m_sink.texts(), QStringList{FaturaKayit::numarasizFaturaMesaji()});
        m_sink.clear();
        click(s, u"Fatura Kaydet"_s);
        // Saving the header alone is refused as well, under the record-error caption, and no
        // header is written.
        QCOMPARE(m_sink.texts(), QStringList{u"Alış Faturası belge numarası girmeniz gerekiyor!"_s});
        QCOMPARE(m_sink.messages.first().caption, u"Fatura Kayıt Hatası"_s);
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM kpx_fatura_hareket"_s).toInt(), once);
        shot(s, u"fatura-alis"_s);
        s.close();
        // Closing the screen ends the header's editing.
        QVERIFY(!m_dm->ZQuery_Fatura->isEditing());
    }

    // A sales number is drawn when the invoice is first stored, so one given up
    // leaves no gap; a number another invoice of the kind carries is refused.
    void invoiceNumbers()
    {
        // The counter is reset so the numbers below are known whatever earlier cases drew.
        exec(u"UPDATE kurum SET KFaturaNo = 200"_s);
        auto kurumNo = [this] { return scalar(u"SELECT KFaturaNo FROM kurum"_s).toInt(); };
        auto adet = [this](const QString &no) {
            return scalar(u"SELECT COUNT(*) FROM kpx_fatura_hareket WHERE fatura_belge_no = ?"_s, no).toInt();
        };
        newInvoice(1);
        // Appending a header draws no number, so cancelling it leaves the counter at 200.
        QVERIFY(m_dm->ZQuery_Fatura->text(u"fatura_belge_no"_s).isEmpty());
        m_dm->ZQuery_Fatura->cancel();
        QCOMPARE(kurumNo(), 200);
        {
            newInvoice(1);
            TForm_Faturalar s(*m_dm);
            s.hazirla();
            // Storing the blank header draws 201 and moves the counter to 201.
            click(s, u"Fatura Kaydet"_s);
            QVERIFY2(m_sink.messages.isEmpty(), qPrintable(m_sink.texts().join(u'\n')));
            QCOMPARE(s.E_FaturaNo->text(), u"201"_s);
            s.close();
        }
        QCOMPARE(kurumNo(), 201);

        struct Yazilan
        {
            int gc;
            QString cari;
            QString no;
            QString mesaj; // empty: stored
        };
        const QString satisMesaji =
            u"Bu fatura numarası başka bir satış faturasında kayıtlı! Lütfen başka bir numara giriniz."_s;
        const QString alisMesaji = u"Bu firmanın bu numaralı bir alış faturası zaten kayıtlı!"_s;
        // Each row sees what the rows before it stored: the sales 201 stored above refuses the
        // first row, and supplier 4's purchase 201 stored by the second row refuses the third.
        const QList<Yazilan> durumlar{
            {1, u"7"_s, u"201"_s, satisMesaji}, // typed over a drawn one
            {-1, u"4"_s, u"201"_s, QString()},  // a supplier's own numbering
            {-1, u"4"_s, u"201"_s, alisMesaji}, // the same supplier twice
            {-1, u"5"_s, u"201"_s, QString()},  // another supplier
            {1, u"7"_s, u"202"_s, QString()},   // a free number
        };
        for (const Yazilan &y : durumlar) {
            m_sink.clear();
            const int once = adet(y.no);
            newInvoice(y.gc);
            TForm_Faturalar s(*m_dm);
            s.hazirla();
            // The customer code goes onto the dataset directly instead of through the picker.
            m_dm->ZQuery_Fatura->setValue(u"cari_kodu"_s, y.cari);
            type(s.E_FaturaNo, y.no);
            click(s, u"Fatura Kaydet"_s);
            const QString durum = u"%1 %2 %3"_s.arg(y.gc).arg(y.cari, y.no);
            QVERIFY2(m_sink.texts() == (y.mesaj.isEmpty() ? QStringList() : QStringList{y.mesaj}),
                     qPrintable(durum + u": "_s + m_sink.texts().join(u'\n')));
            // A stored row adds one header with that number, a refused one adds none and shows its
            // message under the record-error caption.
            QCOMPARE(adet(y.no), once + (y.mesaj.isEmpty() ? 1 : 0));
            if (!y.mesaj.isEmpty())
                QCOMPARE(m_sink.messages.first().caption, u"Fatura Kayıt Hatası"_s);
            s.close();
        }
        // typing a number draws none
        QCOMPARE(kurumNo(), 201);
    }

    // Past the screen the server's keys hold: two invoices cannot share a number.
    void keysRefuseSharedNumbers_data()
    {
        QTest::addColumn<int>("gc");
        QTest::addColumn<QString>("cari");
        QTest::addColumn<QString>("no");
        QTest::addColumn<bool>("stored");
        QTest::newRow("sales number of another customer") << 1 << u"8"_s << u"K1"_s << false;
        QTest::newRow("purchase number of the same supplier") << -1 << u"4"_s << u"K1"_s << false;
        QTest::newRow("purchase number of another supplier") << -1 << u"5"_s << u"K1"_s << true;
        QTest::newRow("another sales number") << 1 << u"7"_s << u"K2"_s << true;
        QTest::newRow("an invoice of neither kind") << 0 << QString() << u"K1"_s << true;
    }
    void keysRefuseSharedNumbers()
    {
        QFETCH(int, gc);
        QFETCH(QString, cari);
        QFETCH(QString, no);
        QFETCH(bool, stored);
        exec(u"DELETE FROM kpx_fatura_hareket WHERE fatura_belge_no IN ('K1', 'K2')"_s);
        // Each row starts from a sales K1 of customer 7 and a purchase K1 of supplier 4, inserted
        // with plain SQL so no screen check runs.
        exec(u"INSERT INTO kpx_fatura_hareket (gc, cari_kodu, fatura_belge_no) VALUES (1, '7', 'K1'), "
             u"(-1, '4', 'K1')"_s);
        QSqlQuery q(m_db);
        q.prepare(u"INSERT INTO kpx_fatura_hareket (gc, cari_kodu, fatura_belge_no) VALUES (?, ?, ?)"_s);
        q.addBindValue(gc);
        q.addBindValue(cari);
        q.addBindValue(no);
        // Sales numbers are unique over all customers, purchase numbers only per supplier, and
        // direction 0 is bound by neither; a refusal must carry the server's duplicate-entry code
        // 1062, so any other error fails the row.
        QCOMPARE(q.exec(), stored);
        if (!stored)
            QVERIFY2(q.lastError().nativeErrorCode() == u"1062"_s, qPrintable(q.lastError().text()));
    }

    // A line and the header's totals are stored together or not at all.
    void lineAndTotalsTogether_data()
    {
        QTest::addColumn<bool>("silme");
        QTest::newRow("saving a line") << false;
        QTest::newRow("deleting a line") << true;
    }
    void lineAndTotalsTogether()
    {
        QFETCH(bool, silme);
        exec(u"DELETE FROM kpx_fatura_hareket_detay WHERE fatura_belge_no = '700'"_s);
        exec(u"DELETE FROM kpx_fatura_hareket WHERE fatura_belge_no = '700'"_s);
        // Header 700 with one KT02 line at 118, built by SQL so the screen loads an existing
        // invoice.
        exec(u"INSERT INTO kpx_fatura_hareket (gc, fatura_belge_no, genel_toplam) VALUES (1, '700', 118)"_s);
        exec(u"INSERT INTO kpx_fatura_hareket_detay (fatura_belge_no, stok_kodu, stok_adi, miktar, "
             u"birim_fiyati, "
             u"kdv, tutari, gc) VALUES ('700', 'KT02', 'Sözlük', 1, 118, 18, 118, 1)"_s);
        m_session.FaturaYonu = 1;
        Dataset *f = m_dm->ZQuery_Fatura;
        f->close();
        f->setSql(u"select * from kpx_fatura_hareket where fatura_belge_no = '700'"_s);
        QVERIFY(f->open());
        TForm_Faturalar s(*m_dm);
        s.hazirla();
        QCOMPARE(m_dm->ZQuery_Fatura_Hareket->recordCount(), 1);
        // the server refuses every write of the header
        exec(u"CREATE TRIGGER vn7_baslik_yazilamaz BEFORE UPDATE ON kpx_fatura_hareket FOR EACH ROW "
             u"SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'baslik yazilamadi'"_s);
        // Both a deletion and a save update the header's totals, so each runs into the trigger.
        if (silme) {
            QVERIFY(m_dm->ZQuery_Fatura_Hareket->locate(u"stok_kodu"_s, u"KT02"_s));
            click(s, u"Satır Sil"_s);
        } else {
            click(s, u"Yeni Satır"_s);
            pickProduct(s, u"Word Kitabı"_s);
            type(s.E_Miktar, u"2"_s);
            click(s, u"Kaydet"_s);
        }
        // One message carrying the server's text; the line table and header total are unchanged,
        // so the line change was undone together with the failed header write.
        QCOMPARE(m_sink.messages.size(), 1);
        QVERIFY2(m_sink.messages.first().text.contains(u"baslik yazilamadi"_s),
                 qPrintable(m_sink.texts().first()));
        QCOMPARE(
            scalar(u"SELECT COUNT(*) FROM kpx_fatura_hareket_detay WHERE fatura_belge_no = '700'"_s).toInt(),
            1);
        QCOMPARE(scalar(u"SELECT stok_kodu FROM kpx_fatura_hareket_detay WHERE fatura_belge_no = '700'"_s)
                     .toString(),
                 u"KT02"_s);
        QCOMPARE(money(u"SELECT genel_toplam FROM kpx_fatura_hareket WHERE fatura_belge_no = '700'"_s),
                 u"118.0000"_s);
        // the screen shows what the server holds
        QCOMPARE(m_dm->ZQuery_Fatura_Hareket->recordCount(), 1);
        QVERIFY(!m_dm->ZQuery_Fatura->isEditing());
        s.close();
    }

    void typedNumberShowsItsLines()
    {
        exec(u"INSERT INTO kpx_fatura_hareket (fatura_belge_no, gc) VALUES ('555', 1)"_s);
        // Two lines on 555 and one with an empty number, which must not show when the number field
        // is cleared.
        exec(u"INSERT INTO kpx_fatura_hareket_detay (fatura_belge_no, stok_adi, gc) VALUES ('555', 'A', 1), "
             u"('555', 'B', 1), ('', 'numarasız', 1)"_s);
        m_session.FaturaYonu = 1;
        Dataset *f = m_dm->ZQuery_Fatura;
        f->close();
        f->setSql(u"select * from kpx_fatura_hareket where fatura_belge_no = '555'"_s);
        QVERIFY(f->open());
        TForm_Faturalar s(*m_dm);
        s.hazirla();
        QCOMPARE(m_dm->ZQuery_Fatura_Hareket->recordCount(), 2);
        QVERIFY(f->edit());
        s.E_FaturaNo->setFocus();
        s.E_FaturaNo->selectAll();
        // Each keystroke reloads the lines for the number typed so far: empty and 55 show none,
        // 555 shows its two.
        QTest::keyClick(s.E_FaturaNo, Qt::Key_Backspace);
        QCOMPARE(m_dm->ZQuery_Fatura_Hareket->recordCount(), 0);
        QTest::keyClicks(s.E_FaturaNo, u"55"_s);
        QCOMPARE(m_dm->ZQuery_Fatura_Hareket->recordCount(), 0);
        QTest::keyClicks(s.E_FaturaNo, u"5"_s);
        QCOMPARE(m_dm->ZQuery_Fatura_Hareket->recordCount(), 2);
        s.close();
    }

    void productScreen()
    {
        TForm_Urunler s(*m_dm);
        s.show();
        QCOMPARE(s.C_Birim->items(), (QStringList{u"Adet"_s, u"Kutu"_s, u"Paket"_s, u"Kilo"_s, u"mt"_s,
                                                  u"m2"_s, u"cm"_s, u"lt"_s}));
        // A fixed unit list that cannot be typed into.
        QVERIFY(!s.C_Birim->isEditable());
        // digits only: no decimal point in VAT
        s.B_YeniKayit->trigger();
        QTest::keyClicks(s.E_Kdv, u"1.5"_s);
        QCOMPARE(s.E_Kdv->text(), u"15"_s);

        // Records the texts of the message boxes that kaydet shows.
        MessageBoxWatcher boxes;
        s.E_Kdv->clear();
        QTest::keyClicks(s.E_Kdv, u"150"_s);
        // typed text with Turkish letters: QTest types ASCII only
        s.E_UrunAdi->setText(u"Excel Kitabı"_s);
        Q_EMIT s.E_UrunAdi->textEdited(u"Excel Kitabı"_s);
        // Refused first for the missing stock code, then for VAT 150 outside 0 to 100, and stored
        // once VAT is 18.
        QVERIFY(!s.kaydet()); // no code
        QVERIFY(boxes.texts.last().contains(u"Stok Kodu"_s));
        QTest::keyClicks(s.E_StokKodu, u"KT09"_s);
        QVERIFY(!s.kaydet());
        QCOMPARE(boxes.texts.last(), u"KDV oranı 0 ile 100 arasında olmalıdır!"_s);
        s.E_Kdv->clear();
        QTest::keyClicks(s.E_Kdv, u"18"_s);
        QVERIFY(s.kaydet());
        shot(s, u"urunler"_s);
        QCOMPARE(scalar(u"SELECT stok_adi FROM urunler WHERE stok_kodu = 'KT09'"_s).toString(),
                 u"Excel Kitabı"_s);
        QCOMPARE(money(u"SELECT kdv FROM urunler WHERE stok_kodu = 'KT09'"_s), u"18.0000"_s);

        // the new product can be chosen by name on an invoice line
        newInvoice(1);
        TForm_Faturalar f(*m_dm);
        f.hazirla();
        // An invoice screen prepared after the save lists the new product in its name picker.
        QVERIFY(f.C_StokAdi->findText(u"Excel Kitabı"_s) >= 0);
        // Drops the header appended for this check.
        m_dm->ZQuery_Fatura->cancel();
    }

    void paymentTypeScreen()
    {
        Dataset *d = m_dm->ZQueryOdemeTurleri;
        // Seven rows before; saving number 8 makes eight, and number 1 is refused.
        QVERIFY(d->open());
        TForm_odemeturu s(*m_dm);
        s.show();
        MessageBoxWatcher boxes;
        s.B_Yeni->trigger();
        s.E_OdemeTuruDetay->setText(u"Banka Havalesi"_s);
        Q_EMIT s.E_OdemeTuruDetay->textEdited(u"Banka Havalesi"_s);
        QVERIFY(!s.kaydet()); // the number is typed by the user
        // The only message is the required-field text for the number.
        QCOMPARE(boxes.texts, QStringList{u"\"Sıra No\" alanına bir değer girilmelidir."_s});
        QTest::keyClicks(s.E_SiraNo, u"8"_s);
        QVERIFY(s.kaydet());
        QCOMPARE(scalar(u"SELECT Odeme_Turu_Aciklama FROM odeme_turu WHERE id = 8"_s).toString(),
                 u"Banka Havalesi"_s);
        // a number already used is refused by the database and the row stays open
        s.B_Yeni->trigger();
        // Number 1 is taken, so the database refuses the insert; the row stays in editing and type
        // 1 keeps its text.
        QTest::keyClicks(s.E_SiraNo, u"1"_s);
        QVERIFY(!s.kaydet());
        QVERIFY(d->isEditing());
        QCOMPARE(scalar(u"SELECT Odeme_Turu_Aciklama FROM odeme_turu WHERE id = 1"_s).toString(), u"Nakit"_s);
        // Cancelling drops the refused row, leaving the seven earlier types plus number 8.
        d->cancel();
        QCOMPARE(scalar(u"SELECT COUNT(*) FROM odeme_turu"_s).toInt(), 8);
    }
};

// Generates main, which creates the application object and runs the private slots as test cases.
QTEST_MAIN(TestInvoiceScreen)
#include "tst_invoicescreen.moc"
