/*
 * Checks the pure text-building helpers of SmsText and SmsGateway with data-driven Qt tests. Each
 * *_data slot fills a table of rows, and its paired slot fetches the columns by name and compares
 * one call's result with a value written out by hand. Every input is fixed, including the send
 * time, so request bodies, timestamps and URLs can be compared byte for byte without any network.
 * The shared account() supplies the company, user, password and header that the expected bodies
 * embed, and some tests override its password to exercise escaping.
 */
#include "messaging/SmsGateway.h"
#include "messaging/SmsText.h"

#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// The gateways' request bodies and answers, compared byte for byte with texts written
// out by hand from the gateways' formats.
class TestSmsFormats : public QObject
{
    Q_OBJECT

    static SmsGateway::Account account() { return {u"Kurs A.Ş."_s, u"kurs01"_s, u"gizli"_s, u"KURSUM"_s}; }

private Q_SLOTS:
    // The rows cover the null string, each of the twelve Turkish-specific letters mapped one to
    // one onto plain ASCII, and the circumflex letters, which tr2eng must leave exactly as they
    // are.
    void transliteration_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("all twelve") << u"çğıöşüÇĞİÖŞÜ"_s << u"cgiosuCGIOSU"_s;
        QTest::newRow("words") << u"Çağrı Şükür"_s << u"Cagri Sukur"_s;
        QTest::newRow("capital dotted I") << u"İĞNE"_s << u"IGNE"_s;
        QTest::newRow("circumflex letters stay") << u"âîû kâr"_s << u"âîû kâr"_s;
    }
    void transliteration()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(SmsText::tr2eng(in), out);
    }

    // Start is the local time as day, month, year, hour and minute with no separators. Stop is the
    // next day, with the hour advanced by 20 and wrapped at 24 and the minutes kept. For example,
    // 02:00 on 5 March gives 22:00 on 6 March, 10:30 gives 06:30 on 6 March, and 23:59 on 31
    // December rolls day, month and year into "010120271959".
    void stamps_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("stop");
        QTest::newRow("02:00") << QDateTime(QDate(2026, 3, 5), QTime(2, 0)) << u"050320260200"_s
                               << u"060320262200"_s;
        QTest::newRow("10:30 wraps past midnight")
            << QDateTime(QDate(2026, 3, 5), QTime(10, 30)) << u"050320261030"_s << u"060320260630"_s;
        QTest::newRow("year end") << QDateTime(QDate(2026, 12, 31), QTime(23, 59)) << u"311220262359"_s
                                  << u"010120271959"_s;
    }
    void stamps()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, start);
        QFETCH(QString, stop);
        QCOMPARE(SmsText::stamp(now), start);
        QCOMPARE(SmsText::stopStamp(now), stop);
    }

    // Only the recipient part changes between rows; kaynaksmsBatch wraps it in the fixed header
    // checked below. Each item becomes an <mp> element ended by a CR, in list order. An empty list
    // still yields the header and an empty body rather than an empty result.
    void kaynaksmsBatch_data()
    {
        QTest::addColumn<QList<SmsGateway::BatchItem>>("items");
        QTest::addColumn<QByteArray>("itemBytes");
        QTest::newRow("no recipients keeps an empty body") << QList<SmsGateway::BatchItem>{} << QByteArray();
        QTest::newRow("two items in order")
            << QList<SmsGateway::BatchItem>{{u"5321112233"_s, u"Ders yarin"_s}, {u"5334445566"_s, u"Odeme"_s}}
            << QByteArray("<mp><msg><![CDATA[Ders yarin]]></msg><no>5321112233</no></mp>\r"
                          "<mp><msg><![CDATA[Odeme]]></msg><no>5334445566</no></mp>\r");
        // "a]]>b" is cut after "a]]": the first CDATA section closes with "]]>" and a second one
        // opens with ">b", so the text cannot end the section early. The number is not put in
        // CDATA, so its angle brackets are entity-escaped instead.
        QTest::newRow("CDATA end split, number escaped")
            << QList<SmsGateway::BatchItem>{{u"53<2>"_s, u"a]]>b"_s}}
            << QByteArray("<mp><msg><![CDATA[a]]]]><![CDATA[>b]]></msg><no>53&lt;2&gt;</no></mp>\r");
        // The message text is written in iso-8859-9, as the XML declaration says, so each of the
        // three letters is a single byte.
        QTest::newRow("Turkish letters in iso-8859-9")
            << QList<SmsGateway::BatchItem>{{u"1"_s, u"şğı"_s}}
            << QByteArray("<mp><msg><![CDATA[\xfe\xf0\xfd]]></msg><no>1</no></mp>\r");
    }
    // The password holds "&" and "<" to show that header values are entity-escaped. The company
    // name from account() is written in iso-8859-9 like the message text. Lines are split by a
    // bare CR. Both dates come from the same 02:00 time used in the first stamps row.
    void kaynaksmsBatch()
    {
        QFETCH(QList<SmsGateway::BatchItem>, items);
        QFETCH(QByteArray, itemBytes);
        SmsGateway::Account a = account();
        a.password = u"p&<w"_s;
        const QByteArray expected = "<?xml version=\"1.0\" encoding=\"iso-8859-9\"?>\r<mainbody>\r<header>\r"
                                    "<company>Kurs A.\xde.</company>\r"
                                    "<usercode>kurs01</usercode>\r"
                                    "<password>p&amp;&lt;w</password>\r"
                                    "<startdate>050320260200</startdate>\r"
                                    "<stopdate>060320262200</stopdate>\r"
                                    "<type>n:n</type>\r"
                                    "<msgheader>KURSUM</msgheader>\r"
                                    "</header>\r<body>\r" +
                                    itemBytes + "</body>\r</mainbody>\r";
        QCOMPARE(SmsGateway::kaynaksmsBatch(a, items, QDateTime(QDate(2026, 3, 5), QTime(2, 0))), expected);
    }

    // toplusmsSingle produces a form body: "data=" followed by a percent-encoded XML element, with
    // tag brackets encoded and slashes left literal. The rows show that the message text is
    // percent-encoded from UTF-8 with "&" left raw, while blanks, "*", "#", "%", "[" and "]" are
    // encoded. The numbers pass through unchanged, comma included.
    void toplusmsSingle_data()
    {
        QTest::addColumn<QString>("numbers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("encodedText");
        QTest::newRow("ampersand stays raw") << u"5321112233"_s << u"A&B"_s << QByteArray("A&B");
        QTest::newRow("Turkish letters as UTF-8, blanks encoded")
            << u"5321112233"_s << u"Sayın öğr"_s << QByteArray("Say%C4%B1n%20%C3%B6%C4%9Fr");
        QTest::newRow("two numbers, marked characters")
            << u"5321112233,5334445566"_s << u"*#%[]"_s << QByteArray("%2A%23%25%5B%5D");
    }
    void toplusmsSingle()
    {
        QFETCH(QString, numbers);
        QFETCH(QString, text);
        QFETCH(QByteArray, encodedText);
        // Action is always 1 in the expected body, and SDate is stamp() of the send time, here
        // 10:30 on 5 March.
        const QByteArray expected =
            "data=%3CSingleTextSMS%3E%3CUserName%3Ekurs01%3C/UserName%3E%3CPassWord%3Egizli"
            "%3C/PassWord%3E%3CAction%3E1%3C/Action%3E%3CMesgbody%3E" +
            encodedText + "%3C/Mesgbody%3E%3CNumbers%3E" + numbers.toLatin1() +
            "%3C/Numbers%3E%3COriginator%3EKURSUM%3C/Originator%3E%3CSDate%3E050320261030"
            "%3C/SDate%3E%3C/SingleTextSMS%3E";
        QCOMPARE(
            SmsGateway::toplusmsSingle(account(), numbers, text, QDateTime(QDate(2026, 3, 5), QTime(10, 30))),
            expected);
    }

    // A password holding "&", a blank and "#" must be percent-encoded in the query so that it
    // cannot split into extra parameters or a fragment. A trailing slash on the base address does
    // not double the path separator.
    void queryAddresses()
    {
        SmsGateway::Account a = account();
        a.password = u"a&b c#"_s;
        QCOMPARE(SmsGateway::toplusmsCreditUrl(u"http://gw.example/"_s, a).toString(QUrl::FullyEncoded),
                 u"http://gw.example/api/kredi_raporu?UserName=kurs01&PassWord=a%26b%20c%23"_s);
        QCOMPARE(SmsGateway::kaynaksmsCreditUrl(u"https://kg.example"_s, a).toString(QUrl::FullyEncoded),
                 u"https://kg.example/xmlget_post/get_kredi.asp?usercode=kurs01&password=a%26b%20c%23"_s);
        // The message id is the stored answer from its 4th character on; an empty one is still asked.
        QCOMPARE(SmsGateway::toplusmsReportUrl(u"http://gw.example"_s, a, u"ID:778899"_s)
                     .toString(QUrl::FullyEncoded),
                 u"http://gw.example/api/mesaj_raporu?UserName=kurs01&PassWord=a%26b%20c%23&MsgId=778899"_s);
        // A null message id still produces the MsgId key, with an empty value.
        QCOMPARE(
            SmsGateway::toplusmsReportUrl(u"http://gw.example"_s, a, QString()).query(QUrl::FullyEncoded),
            u"UserName=kurs01&PassWord=a%26b%20c%23&MsgId="_s);
        // A base address that is empty, has no scheme or uses ftp gives an invalid QUrl. The base
        // string itself is the failure message.
        for (const QString &bad : {QString(), u"gw.example"_s, u"ftp://gw.example"_s})
            QVERIFY2(!SmsGateway::toplusmsCreditUrl(bad, a).isValid(), qPrintable(bad));
    }

    // A bare code from 10 to 70 is a rejection with its own fixed text. A failed request or an
    // empty answer gives emptyAnswerText whatever the body holds; the "x" row shows that.
    void kaynaksmsOutcome_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("requestOk");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("text");
        const QStringList texts = {
            u"Hata Kodu 10 : Telefon Numarası Hatalı"_s,
            u"Hata Kodu 20 : Mesaj Metninde problemden veya boş olmasından dolayı gönderilemedi"_s,
            u"Hata Kodu 30 : Kullanıcı bilgisi bulunamadı"_s,
            u"Hata Kodu 40 : Geçersiz Mesaj Başlığı (başlık sisteme tanımlanmamış)"_s,
            u"Hata Kodu 50 : Kullanıcının Kredisi Yok"_s,
            u"Hata Kodu 60 : Telefon Numarası hiç tanımlanmamış"_s,
            u"Hata Kodu 70 : Mesaj Başlığı hatalı"_s};
        // Row names, answers and texts all come from the loop index. For example, i = 0 gives code
        // 10 with texts[0], and i = 6 gives code 70 with texts[6].
        for (int i = 0; i < texts.size(); ++i)
            QTest::addRow("code %d", (i + 1) * 10)
                << QByteArray::number((i + 1) * 10) << true << false << texts[i];
        // An answer of exactly "10" is error code 10, but "10" followed by a line break or a blank
        // is read as success.
        QTest::newRow("10 and a line break is accepted")
            << QByteArray("10\r\n") << true << true << u"Mesajınız Başarıyla gönderildi."_s;
        QTest::newRow("10 and a blank is accepted")
            << QByteArray("10 ") << true << true << u"Mesajınız Başarıyla gönderildi."_s;
        QTest::newRow("an id is accepted")
            << QByteArray("ID:1234") << true << true << u"Mesajınız Başarıyla gönderildi."_s;
        QTest::newRow("empty answer fails") << QByteArray() << true << false << SmsGateway::emptyAnswerText();
        QTest::newRow("failed request fails")
            << QByteArray("x") << false << false << SmsGateway::emptyAnswerText();
    }
    void kaynaksmsOutcome()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, requestOk);
        QFETCH(bool, accepted);
        QFETCH(QString, text);
        const SmsGateway::SendOutcome o = SmsGateway::kaynaksmsOutcome(answer, requestOk);
        QCOMPARE(o.accepted, accepted);
        QCOMPARE(o.text, text);
    }

    // The credit is read from index 57 on: 57 filler characters followed by "12345rest" yield
    // "12345". An answer too short to reach that position gives a null string.
    void credits()
    {
        const QString toplu = QString(57, u'x') + u"12345rest"_s;
        QCOMPARE(SmsGateway::toplusmsCredit(toplu), u"12345"_s);
        QCOMPARE(SmsGateway::toplusmsCredit(u"short"_s), QString());

        // kaynaksmsCredit formats with the default locale, so the Turkish decimal comma appears in
        // the output, and the input "3,5" is read with that comma.
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        QCOMPARE(SmsGateway::kaynaksmsCredit(u"OK:100"_s).text, u"128,21 TL"_s);
        QCOMPARE(SmsGateway::kaynaksmsCredit(u"OK:3,5"_s).text, u"4,4874 TL"_s);
        // With nothing after "OK:", the user-information error text is returned. A non-numeric
        // value sets unreadable and echoes the raw answer back as the text.
        QCOMPARE(SmsGateway::kaynaksmsCredit(u"OK:"_s).text, u"Kullanıcı Bilgi Hatası!"_s);
        const SmsGateway::Credit bad = SmsGateway::kaynaksmsCredit(u"OK:abc"_s);
        QVERIFY(bad.unreadable);
        QCOMPARE(bad.text, u"OK:abc"_s);
        // Restores the C locale so that number formatting in later tests does not depend on this
        // test.
        QLocale::setDefault(QLocale::c());
    }

    // The rows pin the state to the 72nd character, with a lone LF counted like CR LF. For
    // example, 69 letters plus "\nD" puts D at the 72nd place. An answer too short to reach that
    // place gives "G".
    void deliveryState_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("state");
        QTest::newRow("empty") << QString() << u"G"_s;
        QTest::newRow("71 characters after joining") << QString(69, u'a') << u"G"_s;
        // 69 characters, then CR LF: the 72nd character is the first of the next line.
        QTest::newRow("second line after LF") << QString(69, u'a') + u"\nD"_s << u"D"_s;
        QTest::newRow("second line after CR LF") << QString(69, u'a') + u"\r\nI"_s << u"I"_s;
        QTest::newRow("one long line") << QString(71, u'b') + u"Kc"_s << u"K"_s;
    }
    void deliveryState()
    {
        QFETCH(QString, answer);
        QFETCH(QString, state);
        QCOMPARE(SmsGateway::deliveryState(answer), state);
    }

    // GSM 7-bit text fits 160 characters in one part and 153 per part beyond that, so 306 needs
    // two parts and 307 needs three. Extension characters such as "[" take two places. Any
    // character outside the GSM set switches the whole text to UCS-2, where one part holds 70
    // characters.
    void segments_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("segments");
        QTest::newRow("160 GSM characters") << QString(160, u'a') << 1;
        QTest::newRow("161 GSM characters") << QString(161, u'a') << 2;
        QTest::newRow("306 GSM characters") << QString(306, u'a') << 2;
        QTest::newRow("307 GSM characters") << QString(307, u'a') << 3;
        QTest::newRow("extension characters count twice") << QString(80, u'[') << 1;
        QTest::newRow("extension over the limit") << QString(81, u'[') << 2;
        QTest::newRow("Turkish letter forces UCS-2") << QString(70, u'ş') << 1;
        QTest::newRow("71 UCS-2 characters") << QString(70, u'a') + u"ı"_s << 2;
    }
    void segments()
    {
        QFETCH(QString, text);
        QFETCH(int, segments);
        QCOMPARE(SmsText::segmentCount(text), segments);
    }
};

// Only strings and byte arrays are checked, so a core application with no GUI is enough.
QTEST_GUILESS_MAIN(TestSmsFormats)
#include "tst_smsformats.moc"
