/*
 * Table-driven checks of the template language. Each case builds a new ReportComponent over a
 * temporary program folder and loads a source string. It registers two fixture models: a three-row
 * payment table whose current row is the second, and a one-row person table with field names under
 * UserRole. After setting a text object and a money variable and preparing, the case compares the
 * body as QTextDocument turns it into plain text. Other cases cover the currency hint on amounts
 * in words, the warnings that malformed templates raise while the rest still prints, and that
 * loading a template forgets earlier texts and variables.
 */
#include "data/Money.h"
#include "report/ReportValueFormat.h"
#include "report/ReportComponent.h"

#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// What each placeholder of a template prints, checked on the filled page text.
class TestTemplateSyntax : public QObject
{
    Q_OBJECT
    QStandardItemModel m_payments;
    QStandardItemModel m_person;
    QTemporaryDir m_dir;

    // Stores under EditRole so the value keeps its type (QDate, Money, double) when the report
    // formats it.
    static QStandardItem *item(const QVariant &v)
    {
        auto *i = new QStandardItem;
        i->setData(v, Qt::EditRole);
        return i;
    }

    // Prepares `source` as a template with the fixture datasets.
    ReportComponent *prepare(const QString &source)
    {
        // Each report is parented to the test object, so the ones made by every data row stay
        // alive until the suite ends.
        auto *report = new ReportComponent(this);
        report->setProgramFolder(m_dir.path());
        // No Deneme.fr3 exists in the temporary folder, so this load fails and its result is
        // ignored; the text that is actually prepared comes from loadFromSource.
        report->loadFromFile(u"Deneme.fr3"_s);
        report->loadFromSource(source);
        // The second payment row is the current one, as a grid would leave it.
        report->registerDataset(u"frxDBDatasetZQuery_Odeme"_s, &m_payments, 1);
        report->registerDataset(u"kisi"_s, &m_person);
        // Texts and variables are set after loading, because loading a template starts without the
        // earlier ones (see loadingForgetsTexts).
        report->setText(u"Memo1"_s, u"Satır 1\nSatır 2 <i>&</i>"_s);
        report->setVariable(u"Tutar"_s, QVariant::fromValue(Money::fromLira(1500)));
        report->prepare();
        return report;
    }

    // Turns the prepared HTML into plain text, so escaped markup in values shows as literal
    // characters and any markup the template emitted disappears.
    static QString printed(const ReportComponent &report)
    {
        QTextDocument doc;
        doc.setHtml(report.prepared().bodyHtml());
        return doc.toPlainText().trimmed();
    }

private Q_SLOTS:
    // Amount in words on an invoice or receipt ends with the currency; words that
    // already carry it, or kuruş, are left alone.
    void currencyAfterWords_data()
    {
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("printed");
        QTest::newRow("whole lira") << u"BİNBEŞYÜZ"_s << u"BİNBEŞYÜZ TL"_s;
        QTest::newRow("lira and kuruş") << u"YÜZ TL ELLİ Krş"_s << u"YÜZ TL ELLİ Krş"_s;
        QTest::newRow("kuruş only") << u"ELLİ Krş"_s << u"ELLİ Krş"_s;
        QTest::newRow("already ends with TL") << u"ON TL"_s << u"ON TL"_s;
        // An empty string becomes a null QVariant, which must format to nothing.
        QTest::newRow("empty") << QString() << QString();
    }
    void currencyAfterWords()
    {
        QFETCH(QString, words);
        QFETCH(QString, printed);
        QVERIFY(ReportValueFormat::isKnownHint(u"tl"_s));
        QCOMPARE(ReportValueFormat::format(words.isEmpty() ? QVariant() : QVariant(words), u"tl"_s), printed);
    }

    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QStringList fields{u"OTaksitNo"_s, u"OOdemeTarihi"_s, u"OOdemeMiktari"_s,
                                 u"stok_adi"_s,  u"OAciklama"_s,    u"miktar"_s};
        m_payments.setColumnCount(int(fields.size()));
        for (int c = 0; c < fields.size(); ++c)
            m_payments.setHeaderData(c, Qt::Horizontal, fields[c]);
        // Amounts of 1.234,50 and 0,25 and a null in the third row: their sum, skipping the null,
        // is 1.234,75, and miktar adds up to 2.0 + 1.5 + 1.0 = 4.5.
        m_payments.appendRow({item(1), item(QDate(2024, 3, 5)),
                              item(QVariant::fromValue(*Money::parse(u"1234,5"_s))), item(u"KURS ÜCRETİ"_s),
                              item(u"peşinat"_s), item(2.0)});
        m_payments.appendRow({item(2), item(QDate(2024, 4, 5)),
                              item(QVariant::fromValue(*Money::parse(u"0,25"_s))), item(u"Kitap <b>x</b>&"_s),
                              item(QVariant()), item(1.5)});
        // The third row has a null date and amount and an empty description, for the null-printing
        // and band cases.
        m_payments.appendRow(
            {item(3), item(QVariant()), item(QVariant()), item(u"KURS ÜCRETİ"_s), item(u""_s), item(1.0)});

        // Field names under Qt::UserRole, captions under DisplayRole, as the
        // program's datasets give them.
        m_person.setColumnCount(2);
        // Column 0 is reached by its UserRole name "CuzdanAdiSoyadi"; column 1 has only a caption,
        // and the placeholders cases reach it as "Notlar".
        m_person.setHeaderData(0, Qt::Horizontal, u"Adı Soyadı"_s, Qt::DisplayRole);
        m_person.setHeaderData(0, Qt::Horizontal, u"CuzdanAdiSoyadi"_s, Qt::UserRole);
        m_person.setHeaderData(1, Qt::Horizontal, u"Notlar"_s, Qt::DisplayRole);
        // The notes hold placeholder syntax, so the never-expanded-again case can show that a
        // value is printed as it stands.
        m_person.appendRow(
            {item(u"Çağla Işıl"_s), item(u"{{Memo1}} [SatirNo] [kisi.\"CuzdanAdiSoyadi\"]"_s)});
    }

    void placeholders_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("text");
        const QString p = u"frxDBDatasetZQuery_Odeme"_s;
        // Builds a field placeholder on the payment dataset; for example, f("miktar", "sayi")
        // gives [frxDBDatasetZQuery_Odeme."miktar"|sayi].
        const auto f = [&p](const char *field, const char *hint = nullptr) {
            return u"[%1.\"%2\"%3]"_s.arg(p, QString::fromLatin1(field),
                                          hint ? u"|"_s + QString::fromUtf8(hint) : QString());
        };
        QTest::newRow("current row, escaped") << f("stok_adi") << u"Kitap <b>x</b>&"_s;
        QTest::newRow("field under its UserRole name") << u"[kisi.\"CuzdanAdiSoyadi\"]"_s << u"Çağla Işıl"_s;
        QTest::newRow("names without case")
            << u"[FRXDBDATASETZQUERY_ODEME.\"STOK_ADI\"]"_s << u"Kitap <b>x</b>&"_s;
        QTest::newRow("money by default") << f("OOdemeMiktari") << u"0,25"_s;
        QTest::newRow("money hint") << f("OOdemeMiktari", "para") << u"0,25"_s;
        QTest::newRow("date by default") << f("OOdemeTarihi") << u"05.04.2024"_s;
        QTest::newRow("date pattern, Turkish month")
            << f("OOdemeTarihi", "tarih:d MMMM yyyy") << u"5 Nisan 2024"_s;
        QTest::newRow("Turkish upper case") << u"[kisi.\"CuzdanAdiSoyadi\"|buyuk]"_s << u"ÇAĞLA IŞIL"_s;
        QTest::newRow("decimal number") << f("miktar") << u"1,5"_s;
        QTest::newRow("number hint") << f("miktar", "sayi") << u"1,5"_s;
        QTest::newRow("null prints nothing") << u"a"_s + f("OAciklama") + u"b"_s << u"ab"_s;
        // The band repeats once per payment row with its row number; the third row's null amount
        // prints nothing, giving "3:3:;".
        QTest::newRow("band with row numbers")
            << u"[BANT %1][SatirNo]:%2:%3;[/BANT]"_s.arg(p, f("OTaksitNo"), f("OOdemeMiktari", "para"))
            << u"1:1:1.234,50;2:2:0,25;3:3:;"_s;
        QTest::newRow("band row beside another dataset's current row")
            << u"[BANT %1]%2-[kisi.\"CuzdanAdiSoyadi\"] [/BANT]"_s.arg(p, f("OTaksitNo"))
            << u"1-Çağla Işıl 2-Çağla Işıl 3-Çağla Işıl"_s;
        // "SatırNo" with the dotless ı prints the row numbers 1, 2 and 3 run together, and
        // SATIRSAYISI gives the row count 3.
        QTest::newRow("keywords with Turkish letters")
            << u"[BANT %1][SatırNo][/BANT] [SATIRSAYISI(%1)]"_s.arg(p) << u"123 3"_s;
        QTest::newRow("sum skips nulls, count")
            << u"[TOPLAM(%1.\"OOdemeMiktari\")] [SATIRSAYISI(%1)]"_s.arg(p) << u"1.234,75 3"_s;
        QTest::newRow("sum as number") << u"[TOPLAM(%1.\"miktar\")|sayi]"_s.arg(p) << u"4,5"_s;
        QTest::newRow("text object, escaped, line breaks")
            << u"{{Memo1}}"_s << u"Satır 1\nSatır 2 <i>&</i>"_s;
        QTest::newRow("text object names without case") << u"{{memo1}}"_s << u"Satır 1\nSatır 2 <i>&</i>"_s;
        QTest::newRow("unset text object is empty") << u"a{{Memo2}}b"_s << u"ab"_s;
        QTest::newRow("variable with hint") << u"[Tutar|para]"_s << u"1.500,00"_s;
        // Brackets that match no keyword, dataset or variable are left in the text as written.
        QTest::newRow("ordinary brackets stay") << u"[Not: önemli] [x]"_s << u"[Not: önemli] [x]"_s;
        QTest::newRow("a value is never expanded again")
            << u"[kisi.\"Notlar\"]"_s << u"{{Memo1}} [SatirNo] [kisi.\"CuzdanAdiSoyadi\"]"_s;
        QTest::newRow("scripts are dropped") << u"<script>document.write('x')</script>tamam"_s << u"tamam"_s;
    }
    void placeholders()
    {
        QFETCH(QString, source);
        QFETCH(QString, text);
        const ReportComponent *report = prepare(source);
        QCOMPARE(printed(*report), text);
        // Every well-formed case must also prepare without any warnings.
        QVERIFY2(report->warnings().isEmpty(), qPrintable(report->warnings().join(u'\n')));
    }

    // Mistakes a clerk makes are shown in the designer, and the rest still prints.
    void mistakes_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("warning");
        QTest::newRow("unknown dataset") << u"a[yok.\"x\"]b"_s << u"ab"_s << u"Bilinmeyen veri kümesi: yok"_s;
        QTest::newRow("unknown field")
            << u"a[kisi.\"Yok\"]b"_s << u"ab"_s << u"Bilinmeyen alan: kisi.\"Yok\""_s;
        QTest::newRow("unknown hint")
            << u"[kisi.\"CuzdanAdiSoyadi\"|garip]"_s << u"Çağla Işıl"_s << u"Bilinmeyen biçim: |garip"_s;
        QTest::newRow("band of unknown dataset")
            << u"a[BANT yok]x[/BANT]b"_s << u"ab"_s << u"Bilinmeyen veri kümesi: yok"_s;
        QTest::newRow("unclosed band") << u"a[BANT kisi]b"_s << u"ab"_s << u"Kapanmamış bant"_s;
        QTest::newRow("nested band") << u"[BANT kisi][BANT kisi]x[/BANT][/BANT]"_s << u"x"_s
                                     << u"İç içe bant kullanılamaz"_s;
        QTest::newRow("row number outside a band") << u"a[SatirNo]b"_s << u"ab"_s << u"[SatirNo] yalnız"_s;
        QTest::newRow("page number in the body")
            << u"a[Sayfa]b"_s << u"ab"_s << u"[Sayfa] ve [ToplamSayfa]"_s;
        QTest::newRow("bad page size") << u"<meta name=\"sayfa\" content=\"B99\">a"_s << u"a"_s
                                       << u"Geçersiz sayfa ayarı: sayfa=\"B99\""_s;
    }
    void mistakes()
    {
        QFETCH(QString, source);
        QFETCH(QString, text);
        QFETCH(QString, warning);
        const ReportComponent *report = prepare(source);
        QCOMPARE(printed(*report), text);
        const QStringList warnings = report->warnings();
        // The expected warning only has to appear inside one of the messages, so messages may
        // carry extra detail.
        QVERIFY2(std::any_of(warnings.cbegin(), warnings.cend(),
                             [&](const QString &w) { return w.contains(warning); }),
                 qPrintable(warnings.join(u'\n')));
    }

    // A new template starts without the texts and variables of the last one.
    void loadingForgetsTexts()
    {
        QVERIFY(QDir(m_dir.path()).mkpath(u"Raporlar"_s));
        QFile file(QDir(m_dir.path()).filePath(u"Raporlar/Metin.fr3"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The template prints text object Memo1 and variable Tutar, each inside brackets.
        file.write(u"<p>[{{Memo1}}][Tutar]</p>"_s.toUtf8());
        file.close();
        ReportComponent report;
        report.setProgramFolder(m_dir.path());
        report.setText(u"Memo1"_s, u"eski"_s);
        report.setVariable(u"Tutar"_s, 5);
        QVERIFY(report.loadFromFile(u"Metin.fr3"_s));
        report.prepare();
        // Both were set before loading and are forgotten: the unset text prints empty, and the
        // unknown variable stays as ordinary brackets.
        QCOMPARE(printed(report), u"[][Tutar]"_s);
        report.setText(u"Memo1"_s, u"yeni"_s);
        report.prepare();
        // A text set after loading does take effect on the next prepare.
        QCOMPARE(printed(report), u"[yeni][Tutar]"_s);
    }
};

QTEST_MAIN(TestTemplateSyntax)
#include "tst_templatesyntax.moc"
