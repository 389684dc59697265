#include "data/DataModule.h"
#include "messaging/GsmModem.h"
#include "messaging/SmsGateway.h"
#include "messaging/SmsHttp.h"
#include "messaging/SmsSender.h"
#include "messaging/SmsSettings.h"
#include "messaging/SmsText.h"
#include "support/RecordingSink.h"
#include "support/StandInModem.h"
#include "support/StandInSmsGateway.h"
#include "support/TestDb.h"

#include <QSslCertificate>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

namespace {

// Fixed send time; the kaynaksms body turns it into the startdate 050320261030 and a stopdate of
// 060320260630, 20 hours later.
const QDateTime TestClock(QDate(2026, 3, 5), QTime(10, 30));

// Path of a file in the sms fixtures folder, such as the test certificate and its key.
QString fixture(const QString &name)
{
    return QStringLiteral(VN7_FIXTURES_DIR "/sms/") + name;
}

} // namespace

// The three channels against their stand-ins (an HTTP server per gateway, plain and
// TLS, and a modem on a pseudo-terminal) over trainees in the test database.
class TestSmsChannels : public QObject
{
    Q_OBJECT
    QSqlDatabase m_db;
    // Collects what the sender would show the user, so tests can count the messages and search
    // their text.
    RecordingSink m_sink;
    TDataModule1 *m_dm = nullptr;
    // Holds the modem log files written by the modem tests.
    QTemporaryDir m_dir;

    // The fourth row already holds message id ID:4455 and delivery state X, which the delivery
    // report tests expect to be kept or replaced.
    void loadTrainees()
    {
        TestDb::exec(m_db, u"DELETE FROM kursiyerler"_s);
        TestDb::exec(
            m_db, u"INSERT INTO kursiyerler (CuzdanAdiSoyadi, CepTel1, SmsGonderilsin, SMS_ID, SMS_ILETIM) "
                  u"VALUES ('Ali Çelik', '5321112233', 'Evet', '', ''), "
                  u"('Ayşe Kaya', '', 'Evet', '', ''), "
                  u"('Can Er', '5334445566', 'Hayır', '', ''), "
                  u"('Deniz Su', '5357778899', 'Evet', 'ID:4455', 'X')"_s);
        m_dm->ZQuery_Kursiyerler->setSql(u"SELECT * FROM kursiyerler order by ID"_s);
        QVERIFY(m_dm->ZQuery_Kursiyerler->open());
        QCOMPARE(m_dm->ZQuery_Kursiyerler->recordCount(), 4);
    }

    // The password contains &, so each encoding shows: escaped as &amp; in the kaynaksms XML,
    // percent-encoded as %26 in query strings, and left as it is inside the toplusms form body.
    SmsSettings::Definitions definitions(const QString &sendUrl, const QString &base)
    {
        SmsSettings::Definitions d;
        d.company = u"Kurs"_s;
        d.userCode = u"kurs01"_s;
        d.password = SmsSettings::Secret(u"gizli&1"_s, QString(), QString());
        d.msgHeader = u"KURSUM"_s;
        d.sendUrl = sendUrl;
        d.kaynaksmsBase = base;
        d.toplusmsBase = base;
        return d;
    }

    // Empty string when the counter row is missing, which is how init leaves it.
    QString count()
    {
        return TestDb::scalar(
                   m_db,
                   u"SELECT COALESCE((SELECT sys_value FROM sys_var WHERE sys_name = 'TANIM_sms_adet'), '')"_s)
            .toString();
    }

    static void trustTestCertificate(SmsHttp &http)
    {
        http.setExtraCaCertificates(QSslCertificate::fromPath(fixture(u"yerel.crt"_s)));
    }

    // No address, port or password in anything the user or the log sees.
    static void verifyNoSecrets(const QString &text, const StandInSmsGateway &gw)
    {
        QVERIFY2(!text.contains(u"gizli"_s), qPrintable(text));
        QVERIFY2(!text.contains(u"127.0.0.1"_s), qPrintable(text));
        // The port is the part of the base URL after its last colon.
        QVERIFY2(!text.contains(gw.baseUrl().section(u':', -1)), qPrintable(text));
    }

    // A gateway stand-in and a sender of the given firm aimed at it.
    struct GatewayRig
    {
        StandInSmsGateway gw;
        // The client is built with 800, the same value used where the modem tests build their own
        // client.
        SmsHttp http{800};
        GsmModem modem;
        std::unique_ptr<SmsSender> sender;
    };
    std::unique_ptr<GatewayRig> gatewayRig(const QString &firm, bool tls = false,
                                           const QString &sendPath = QString())
    {
        auto rig = std::make_unique<GatewayRig>();
        if (!(tls ? rig->gw.listen(fixture(u"yerel.crt"_s), fixture(u"yerel.key"_s)) : rig->gw.listen()))
            return nullptr;
        trustTestCertificate(rig->http);
        rig->sender = std::make_unique<SmsSender>(*m_dm, rig->http, rig->modem);
        // Modem off, web on, with the given firm choosing the protocol.
        rig->sender->setChannels(SmsChannels::fromOptions(u"Hayır"_s, u"Evet"_s, firm));
        rig->sender->setDefinitions(
            definitions(sendPath.isEmpty() ? QString() : rig->gw.baseUrl() + sendPath, rig->gw.baseUrl()));
        // Every date in a request comes from TestClock, keeping bodies stable.
        rig->sender->setClock([] { return TestClock; });
        return rig;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        TestDb::recreate();
        m_db = TestDb::open();
        // Data module over m_db that reports to the recording sink.
        m_dm = TestDb::dataModule(this, m_db, &m_sink);
    }

    void init()
    {
        m_sink.clear();
        // Removing the counter row makes an unsent batch show as an empty count and a sent one as
        // exactly "2".
        TestDb::exec(m_db, u"DELETE FROM sys_var WHERE sys_name = 'TANIM_sms_adet'"_s);
    }

    // For both http and https: an ID answer counts two messages; the bare codes 10 to 70 show
    // their own text and store nothing; 10 followed by a line break counts as success; an empty
    // answer, status 500, silence and a redirect each show their own text and store nothing.
    void kaynaksmsBatch_data()
    {
        QTest::addColumn<bool>("tls");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");
        using M = StandInSmsGateway::Mode;
        for (bool tls : {false, true}) {
            const char *t = tls ? "https" : "http";
            QTest::addRow("%s accepted id", t) << tls << int(M::Answer) << QByteArray("ID:99")
                                               << u"Mesajınız Başarıyla gönderildi."_s << u"2"_s;
            for (int code = 10; code <= 70; code += 10)
                QTest::addRow("%s code %d", t, code)
                    << tls << int(M::Answer) << QByteArray::number(code)
                    << SmsGateway::kaynaksmsCodeText(QString::number(code)) << QString();
            QTest::addRow("%s 10 and a line break", t) << tls << int(M::Answer) << QByteArray("10\r\n")
                                                       << u"Mesajınız Başarıyla gönderildi."_s << u"2"_s;
            QTest::addRow("%s empty answer", t)
                << tls << int(M::Answer) << QByteArray() << SmsGateway::emptyAnswerText() << QString();
            QTest::addRow("%s status 500", t)
                << tls << int(M::Status500) << QByteArray() << u"HTTP 500"_s << QString();
            QTest::addRow("%s silence", t)
                << tls << int(M::Silent) << QByteArray() << u"zamanında cevap vermedi"_s << QString();
            QTest::addRow("%s redirect not followed", t)
                << tls << int(M::Redirect) << QByteArray() << u"yönlendirme izlenmedi"_s << QString();
        }
    }
    // Whatever the answer, exactly one POST carries the whole batch and exactly one message is
    // shown; stored decides whether two messages are counted.
    void kaynaksmsBatch()
    {
        QFETCH(bool, tls);
        QFETCH(int, mode);
        QFETCH(QByteArray, answer);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        loadTrainees();
        auto rig = gatewayRig(u"kaynaksms"_s, tls, u"/xmlsms/gonder.asp"_s);
        QVERIFY(rig);
        StandInSmsGateway &gw = rig->gw;
        SmsSender &sender = *rig->sender;
        gw.setAnswer(answer);
        gw.setMode(StandInSmsGateway::Mode(mode));
        QString text = u"Yarın ders var"_s;
        const int sent = sender.sendCommand(*m_dm->ZQuery_Kursiyerler, SmsSender::Recipients::Marked, text);

        // The body holds the message in CDATA once per recipient, transliterated (Yarın becomes
        // Yarin), with the dates taken from TestClock; the second row is skipped for having no
        // number and the third for being unmarked.
        QCOMPARE(gw.requests.size(), 1);
        const StandInSmsGateway::Request &r = gw.requests.first();
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.path, QByteArray("/xmlsms/gonder.asp"));
        QCOMPARE(r.header("Content-Type"), QByteArray("text/xml; charset=iso-8859-9"));
        // The marked rows with a number, in list order; the empty number is skipped.
        QCOMPARE(r.body, QByteArray("<?xml version=\"1.0\" encoding=\"iso-8859-9\"?>\r<mainbody>\r<header>\r"
                                    "<company>Kurs</company>\r<usercode>kurs01</usercode>\r"
                                    "<password>gizli&amp;1</password>\r<startdate>050320261030</startdate>\r"
                                    "<stopdate>060320260630</stopdate>\r<type>n:n</type>\r"
                                    "<msgheader>KURSUM</msgheader>\r</header>\r<body>\r"
                                    "<mp><msg><![CDATA[Yarin ders var]]></msg><no>5321112233</no></mp>\r"
                                    "<mp><msg><![CDATA[Yarin ders var]]></msg><no>5357778899</no></mp>\r"
                                    "</body>\r</mainbody>\r"));
        // Success or failure, one message is shown, and it leaks none of the password, address or
        // port.
        QCOMPARE(m_sink.messages.size(), 1);
        QVERIFY2(m_sink.messages.first().text.contains(shown), qPrintable(m_sink.messages.first().text));
        verifyNoSecrets(m_sink.messages.first().text, gw);
        // sent, the stored counter and lastCount move together: 2 on success, otherwise 0 and an
        // empty counter.
        QCOMPARE(sent, stored.isEmpty() ? 0 : 2);
        QCOMPARE(count(), stored);
        QCOMPARE(sender.lastCount(), stored.isEmpty() ? 0 : 2);
    }

    // A bulk walk stays busy between its messages: a send started from the pauses (where
    // the screen lets events through) does nothing.
    void bulkWalkStaysBusy()
    {
        loadTrainees();
        auto rig = gatewayRig(u"toplusms"_s, false, u"/api/gonder"_s);
        QVERIFY(rig);
        rig->gw.setAnswers({"OK:1", "OK:2"});
        SmsSender &sender = *rig->sender;
        QList<bool> busyAtPauses;
        int nested = -1;
        // The cancel check runs at each pause between messages; it records busy(), tries a nested
        // send and returns false, so the walk goes on.
        sender.setCancelCheck([&] {
            busyAtPauses << sender.busy();
            QString again = u"ikinci"_s;
            nested = sender.sendCommand(*m_dm->ZQuery_Kursiyerler, SmsSender::Recipients::Marked, again);
            return false;
        });
        QString text = u"Toplu"_s;
        QCOMPARE(sender.sendToMarked(*m_dm->ZQuery_Kursiyerler, SmsSender::Recipients::Marked, text), 2);
        QVERIFY(!busyAtPauses.isEmpty());
        QVERIFY(!busyAtPauses.contains(false));
        // The nested send returned 0 and made no request: only the walk's two messages reached the
        // gateway.
        QCOMPARE(nested, 0);
        QCOMPARE(rig->gw.requests.size(), 2);
        // busy clears once the walk is over.
        QVERIFY(!sender.busy());
    }

    void untrustedCertificateIsRefused()
    {
        StandInSmsGateway gw;
        QVERIFY(gw.listen(fixture(u"yerel.crt"_s), fixture(u"yerel.key"_s)));
        gw.setAnswer("ID:1");
        SmsHttp http(2000);
        const SmsHttp::Result r = http.post(QUrl(gw.baseUrl() + u"/x"_s), "a", u"text/plain"_s);
        QVERIFY(!r.ok);
        QCOMPARE(r.error, u"SMS sağlayıcısının güvenlik sertifikası doğrulanamadı."_s);
        QVERIFY(gw.requests.isEmpty());
    }

    // An answer is stored cut to 20 characters, so OK:1234567890123456789012 becomes
    // OK:12345678901234567; status 500 and silence leave SMS_ID empty and show one message.
    void toplusmsSingle_data()
    {
        QTest::addColumn<bool>("tls");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("storedId");
        QTest::addColumn<QString>("shown");
        using M = StandInSmsGateway::Mode;
        for (bool tls : {false, true}) {
            const char *t = tls ? "https" : "http";
            QTest::addRow("%s answer stored, cut to 20", t)
                << tls << int(M::Answer) << u"OK:12345678901234567"_s << QString();
            QTest::addRow("%s status 500 keeps the row", t)
                << tls << int(M::Status500) << QString() << u"HTTP 500"_s;
            QTest::addRow("%s silence keeps the row", t)
                << tls << int(M::Silent) << QString() << u"zamanında"_s;
        }
    }
    void toplusmsSingle()
    {
        QFETCH(bool, tls);
        QFETCH(int, mode);
        QFETCH(QString, storedId);
        QFETCH(QString, shown);
        loadTrainees();
        auto rig = gatewayRig(u"toplusms"_s, tls, u"/api/gonder"_s);
        QVERIFY(rig);
        StandInSmsGateway &gw = rig->gw;
        SmsSender &sender = *rig->sender;
        gw.setAnswer("OK:1234567890123456789012");
        gw.setMode(StandInSmsGateway::Mode(mode));
        QStringList logEnd;
        connect(&sender, &SmsSender::logAtEnd, this, [&](const QString &l) { logEnd << l; });
        Dataset *k = m_dm->ZQuery_Kursiyerler;
        QVERIFY(k->setCurrentRow(2)); // an unmarked row: the single send takes the cursor's row
        // The form encoding percent-encodes <, > and spaces and sends ö, ğ and ü as UTF-8 escapes,
        // while & and / stay as they are; this channel does not transliterate the text.
        QString text = u"A&B öğün"_s;
        sender.sendCommand(*k, SmsSender::Recipients::Marked, text);

        QCOMPARE(gw.requests.size(), 1);
        const StandInSmsGateway::Request &r = gw.requests.first();
        QCOMPARE(r.path, QByteArray("/api/gonder"));
        QCOMPARE(r.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
        QCOMPARE(r.header("Accept"), QByteArray("*/*"));
        QCOMPARE(r.body,
                 QByteArray("data=%3CSingleTextSMS%3E%3CUserName%3Ekurs01%3C/UserName%3E%3CPassWord%3Egizli&1"
                            "%3C/PassWord%3E%3CAction%3E1%3C/Action%3E%3CMesgbody%3EA&B%20%C3%B6%C4%9F%C3%BCn"
                            "%3C/Mesgbody%3E%3CNumbers%3E5334445566%3C/Numbers%3E%3COriginator%3EKURSUM"
                            "%3C/Originator%3E%3CSDate%3E050320261030%3C/SDate%3E%3C/SingleTextSMS%3E"));
        QCOMPARE(
            TestDb::scalar(m_db, u"SELECT SMS_ID FROM kursiyerler WHERE CepTel1 = '5334445566'"_s).toString(),
            storedId);
        // The dataset is back in Browse after the row update, whether or not the send succeeded.
        QCOMPARE(k->state(), Dataset::State::Browse);
        // On success the full, uncut answer goes to logAtEnd and nothing is shown; on failure
        // there is one message and no log line.
        if (shown.isEmpty()) {
            QCOMPARE(logEnd, QStringList{u"OK:1234567890123456789012"_s});
            QVERIFY(m_sink.messages.isEmpty());
        } else {
            QVERIFY(logEnd.isEmpty());
            QCOMPARE(m_sink.messages.size(), 1);
            QVERIFY2(m_sink.messages.first().text.contains(shown), qPrintable(m_sink.messages.first().text));
            verifyNoSecrets(m_sink.messages.first().text, gw);
        }
        // The single send raises no counter.
        QCOMPARE(count(), QString());
    }

    // Whitespace-only text counts as empty: no request is made and one message is shown.
    void emptyMessageSendsNothing()
    {
        loadTrainees();
        auto rig = gatewayRig(u"kaynaksms"_s, false, u"/g"_s);
        QVERIFY(rig);
        StandInSmsGateway &gw = rig->gw;
        SmsSender &sender = *rig->sender;
        QString text = u"  "_s;
        QCOMPARE(sender.sendCommand(*m_dm->ZQuery_Kursiyerler, SmsSender::Recipients::All, text), 0);
        QVERIFY(gw.requests.isEmpty());
        QCOMPARE(m_sink.texts(), QStringList{SmsSender::emptyMessageText()});
    }

    // For toplusms the expected credit 01234 sits right after 57 filler characters and before
    // trailing letters, and status 500 gives an empty credit with one message. For kaynaksms an OK
    // amount comes back as a TL figure, an empty answer gives the user-info error silently, an
    // unreadable amount returns the raw answer with a message, and silence gives the user-info
    // error with a message.
    void credit_data()
    {
        QTest::addColumn<QString>("firm");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("credit");
        QTest::addColumn<QString>("shown");
        using M = StandInSmsGateway::Mode;
        const QByteArray toplu = QByteArray(57, 'x') + "01234yyy";
        QTest::newRow("toplusms") << u"toplusms"_s << toplu << int(M::Answer)
                                  << QByteArray("/api/kredi_raporu") << u"01234"_s << QString();
        QTest::newRow("toplusms 500") << u"toplusms"_s << toplu << int(M::Status500)
                                      << QByteArray("/api/kredi_raporu") << QString() << u"HTTP 500"_s;
        QTest::newRow("kaynaksms amount")
            << u"kaynaksms"_s << QByteArray("OK:100") << int(M::Answer)
            << QByteArray("/xmlget_post/get_kredi.asp") << u"128.21 TL"_s << QString();
        QTest::newRow("kaynaksms empty")
            << u"kaynaksms"_s << QByteArray() << int(M::Answer) << QByteArray("/xmlget_post/get_kredi.asp")
            << u"Kullanıcı Bilgi Hatası!"_s << QString();
        QTest::newRow("kaynaksms not a number")
            << u"kaynaksms"_s << QByteArray("OK:abc") << int(M::Answer)
            << QByteArray("/xmlget_post/get_kredi.asp") << u"OK:abc"_s << u"Kredi cevabı okunamadı"_s;
        QTest::newRow("kaynaksms silence")
            << u"kaynaksms"_s << QByteArray() << int(M::Silent) << QByteArray("/xmlget_post/get_kredi.asp")
            << u"Kullanıcı Bilgi Hatası!"_s << u"zamanında"_s;
    }
    // Each query is one request with an empty body and the account in the query string, with the
    // password's & sent as %26; the parameter names differ by firm.
    void credit()
    {
        QFETCH(QString, firm);
        QFETCH(QByteArray, answer);
        QFETCH(int, mode);
        QFETCH(QByteArray, path);
        QFETCH(QString, credit);
        QFETCH(QString, shown);
        auto rig = gatewayRig(firm);
        QVERIFY(rig);
        StandInSmsGateway &gw = rig->gw;
        SmsSender &sender = *rig->sender;
        gw.setAnswer(answer);
        gw.setMode(StandInSmsGateway::Mode(mode));
        QCOMPARE(sender.queryCredit(), credit);
        QCOMPARE(gw.requests.size(), 1);
        QCOMPARE(gw.requests.first().path, path);
        QCOMPARE(gw.requests.first().body, QByteArray());
        const QByteArray user =
            firm == u"toplusms"_s ? "UserName=kurs01&PassWord=" : "usercode=kurs01&password=";
        QCOMPARE(gw.requests.first().query, user + "gizli%261");
        if (shown.isEmpty()) {
            QVERIFY(m_sink.messages.isEmpty());
        } else {
            QCOMPARE(m_sink.messages.size(), 1);
            QVERIFY2(m_sink.messages.first().text.contains(shown), qPrintable(m_sink.messages.first().text));
            verifyNoSecrets(m_sink.messages.first().text, gw);
        }
    }

    // Empty firm bases mean there is no address: no request, an empty credit, and noAddressText as
    // the one message.
    void noQueryAddress()
    {
        SmsHttp http(800);
        GsmModem modem;
        SmsSender sender(*m_dm, http, modem);
        sender.setChannels(SmsChannels::fromOptions(u"Hayır"_s, u"Evet"_s, u"toplusms"_s));
        sender.setDefinitions(definitions(QString(), QString()));
        QCOMPARE(sender.queryCredit(), QString());
        QCOMPARE(m_sink.texts(), QStringList{SmsHttp::noAddressText()});
    }

    // Successful answers replace the fourth row's X with the state read from the answer, or with G
    // for a short answer; failures keep X and show one message.
    void deliveryReport_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("told");
        using M = StandInSmsGateway::Mode;
        QTest::newRow("72nd character") << QByteArray(69, 'a') + "\nD\n" << int(M::Answer) << u"D"_s << false;
        QTest::newRow("short answer gives G") << QByteArray("kisa") << int(M::Answer) << u"G"_s << false;
        QTest::newRow("failed request keeps the state")
            << QByteArray() << int(M::Status500) << u"X"_s << true;
        QTest::newRow("silence keeps the state") << QByteArray() << int(M::Silent) << u"X"_s << true;
    }
    // Row 3 is the fourth trainee; its stored ID:4455 reaches the gateway as MsgId=4455.
    void deliveryReport()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, mode);
        QFETCH(QString, state);
        QFETCH(bool, told);
        loadTrainees();
        auto rig = gatewayRig(u"toplusms"_s);
        QVERIFY(rig);
        StandInSmsGateway &gw = rig->gw;
        SmsSender &sender = *rig->sender;
        gw.setAnswer(answer);
        gw.setMode(StandInSmsGateway::Mode(mode));
        Dataset *k = m_dm->ZQuery_Kursiyerler;
        QVERIFY(k->setCurrentRow(3));
        sender.askDeliveryState(*k);
        QCOMPARE(gw.requests.size(), 1);
        QCOMPARE(gw.requests.first().path, QByteArray("/api/mesaj_raporu"));
        QCOMPARE(gw.requests.first().query, QByteArray("UserName=kurs01&PassWord=gizli%261&MsgId=4455"));
        QCOMPARE(TestDb::scalar(m_db, u"SELECT SMS_ILETIM FROM kursiyerler WHERE CepTel1 = '5357778899'"_s)
                     .toString(),
                 state);
        QCOMPARE(m_sink.messages.size(), told ? 1 : 0);
    }

    // Log lines are listed top to bottom as the log shows them, so the fourth row, sent last,
    // comes first. The rows expect 500 when the network refuses, 1001 for 161 characters and 1002
    // for a silent modem. The Konfigrasyon line appears only in the rows where the text reached
    // the modem.
    void modemWalk_data()
    {
        QTest::addColumn<int>("script");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<int>("sent");
        QTest::addColumn<int>("messages");
        using S = StandInModem::Script;
        QTest::newRow("two sent, empty number skipped")
            << int(S::Normal) << u"Yarın sınav"_s
            << QStringList{u"\nOK : Deniz Su 5357778899"_s, u"Konfigrasyon Tamamlandı"_s,
                           u"\nOK : Ali Çelik 5321112233"_s, u"Konfigrasyon Tamamlandı"_s}
            << 2 << 2;
        QTest::newRow("refused by the network")
            << int(S::CmsError) << u"Yarın"_s
            << QStringList{u"\nHata : Deniz Su 5357778899 500 SMS Gönderilemedi!"_s,
                           u"Konfigrasyon Tamamlandı"_s,
                           u"\nHata : Ali Çelik 5321112233 500 SMS Gönderilemedi!"_s,
                           u"Konfigrasyon Tamamlandı"_s}
            << 0 << 2;
        QTest::newRow("161 characters")
            << int(S::Normal) << QString(161, u'a')
            << QStringList{u"\nHata : Deniz Su 5357778899 1001 SMS Gönderilemedi!"_s,
                           u"\nHata : Ali Çelik 5321112233 1001 SMS Gönderilemedi!"_s}
            << 0 << 0;
        QTest::newRow("silent modem")
            << int(S::Silent) << u"Yarın"_s
            << QStringList{u"\nHata : Deniz Su 5357778899 1002 SMS Gönderilemedi!"_s,
                           u"\nHata : Ali Çelik 5321112233 1002 SMS Gönderilemedi!"_s}
            << 0 << 0;
        QTest::newRow("silent after the text")
            << int(S::SilentSend) << u"Yarın"_s
            << QStringList{u"\nHata : Deniz Su 5357778899 1002 SMS Gönderilemedi!"_s,
                           u"Konfigrasyon Tamamlandı"_s,
                           u"\nHata : Ali Çelik 5321112233 1002 SMS Gönderilemedi!"_s,
                           u"Konfigrasyon Tamamlandı"_s}
            << 0 << 2;
    }
    // The counter is seeded with 7, so each case can check that the count grows by exactly the
    // number sent.
    void modemWalk()
    {
        QFETCH(int, script);
        QFETCH(QString, text);
        QFETCH(QStringList, log);
        QFETCH(int, sent);
        QFETCH(int, messages);
        loadTrainees();
        TestDb::exec(m_db, u"INSERT INTO sys_var (sys_name, sys_value) VALUES ('TANIM_sms_adet', '7')"_s);
        StandInModem standIn;
        QVERIFY(standIn.isOpen());
        standIn.setScript(StandInModem::Script(script));
        SmsHttp http(800);
        GsmModem modem;
        modem.setDevice(standIn.device());
        modem.setLogPath(m_dir.filePath(u"GSM.LOG"_s));
        modem.setTimeouts(400, 400);
        SmsSender sender(*m_dm, http, modem);
        sender.setChannels(SmsChannels::fromOptions(u"Evet"_s, u"Hayır"_s, QString()));
        QStringList top;
        // Each logAtTop line is prepended, rebuilding the log's newest-first order.
        connect(&sender, &SmsSender::logAtTop, this, [&](const QString &l) { top.prepend(l); });
        QString message = text;
        QCOMPARE(sender.sendCommand(*m_dm->ZQuery_Kursiyerler, SmsSender::Recipients::Marked, message), sent);
        QCOMPARE(top, log);
        // Text of up to 160 characters is transliterated in place: "Yarın sınav" becomes "Yarin
        // sinav", and "Yarın" matches the first five characters, "Yarin"; the 161-character text
        // is left as given.
        QCOMPARE(message, text.size() > 160 ? text : u"Yarin sinav"_s.left(text.size()));
        QCOMPARE(standIn.messages().size(), messages);
        if (messages > 0)
            QCOMPARE(standIn.messages().first(), SmsText::tr2eng(text).toLatin1());
        QCOMPARE(sender.lastCount(), sent);
        // The counter becomes 7 plus sent, so 9 or 7; totalText is empty when nothing was sent.
        QCOMPARE(count(), QString::number(7 + sent));
        QCOMPARE(sender.totalText(), sent ? QString::number(7 + sent) : QString());
        if (messages > 0) {
            // Text mode is selected before the number is handed to CMGS.
            QVERIFY(standIn.received().contains("AT+CMGF=1\rAT+CMGS=\"5321112233\"\r"));
            QFileInfo logFile(modem.logPath());
            QVERIFY(logFile.exists());
            // The log file must be neither readable nor writable by group or others.
            QCOMPARE(logFile.permissions() &
                         (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                     QFile::Permissions());
        }
    }

    // A device path that does not exist gives PortError on a single send; the walk over all rows
    // then still writes a line for each of the three rows with a number.
    void closedPort()
    {
        loadTrainees();
        GsmModem modem;
        modem.setDevice(m_dir.filePath(u"yok-tty"_s));
        modem.setLogPath(m_dir.filePath(u"GSM2.LOG"_s));
        QCOMPARE(modem.send(u"5321112233"_s, u"x"_s).error, int(GsmModem::PortError));
        SmsHttp http(800);
        SmsSender sender(*m_dm, http, modem);
        sender.setChannels(SmsChannels::fromOptions(u"Evet"_s, u"Hayır"_s, QString()));
        QStringList top;
        connect(&sender, &SmsSender::logAtTop, this, [&](const QString &l) { top.prepend(l); });
        QString message = u"x"_s;
        sender.sendCommand(*m_dm->ZQuery_Kursiyerler, SmsSender::Recipients::All, message);
        // The walk goes on past a failed row: every row with a number gets its line.
        QCOMPARE(top.size(), 3);
        // Prepending puts the first row sent last; 1003 is the code logged for it here.
        QVERIFY(top.last().startsWith(u"\nHata : Ali Çelik 5321112233 1003"_s));
    }

    // An explicit device wins over the port number; otherwise Windows uses COMn and other systems
    // /dev/ttyS with the port less one, so port 3 gives ttyS2.
    void devicePerPort()
    {
        QCOMPARE(GsmModem::deviceFor(3, u"/dev/ttyUSB0"_s), u"/dev/ttyUSB0"_s);
#ifdef Q_OS_WIN
        QCOMPARE(GsmModem::deviceFor(3), u"COM3"_s);
#else
        QCOMPARE(GsmModem::deviceFor(1), u"/dev/ttyS0"_s);
        QCOMPARE(GsmModem::deviceFor(3), u"/dev/ttyS2"_s);
#endif
        // The default log path ends in GSM.LOG and does not sit on a C: drive.
        QVERIFY(GsmModem::defaultLogPath().endsWith(u"GSM.LOG"_s));
        QVERIFY(!GsmModem::defaultLogPath().startsWith(u"C:"_s));
    }

    // Two PCs counting at the same time: no count is lost, an empty total counts as 0.
    void countsFromTwoPcs()
    {
        // An empty stored total is the starting value, which has to count as 0.
        TestDb::exec(m_db, u"INSERT INTO sys_var (sys_name, sys_value) VALUES ('TANIM_sms_adet', '')"_s);
        const TestDb::Params p = TestDb::params();
        // Each worker opens its own named connection, since a Qt SQL connection may only be used
        // from the thread that created it.
        auto pc = [p](int n, const QString &name) {
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(u"QMYSQL"_s, name);
                db.setHostName(p.host);
                db.setPort(p.port);
                db.setUserName(p.user);
                db.setPassword(p.password);
                db.setDatabaseName(p.database);
                if (!db.open())
                    return false;
                TDataModule1 dm;
                dm.useConnection(name);
                // Adds 1 n times through its own data module; any failed add ends the worker with
                // false.
                for (int i = 0; i < n; ++i)
                    if (!SmsSettings::addToCount(dm, 1))
                        return false;
            }
            // The inner block has already destroyed the handle and the data module, so
            // removeDatabase finds no live handle to the connection.
            QSqlDatabase::removeDatabase(name);
            return true;
        };
        QFuture<bool> a = QtConcurrent::run(pc, 60, u"pc1"_s);
        QFuture<bool> b = QtConcurrent::run(pc, 60, u"pc2"_s);
        QVERIFY(a.result());
        QVERIFY(b.result());
        // 60 plus 60 gives 120 with none lost; addToCount returns the new total, 125 after adding
        // 5.
        QCOMPARE(count(), u"120"_s);
        QCOMPARE(SmsSettings::addToCount(*m_dm, 5), std::optional<qint64>(125));
    }

    void protectedPassword()
    {
        TestDb::exec(
            m_db, u"DELETE FROM sys_var WHERE sys_name IN ('TANIM_sms_password', 'TANIM_sms_sifre_tuzu')"_s);
        // A plain older value is used as it is.
        TestDb::exec(m_db,
                     u"INSERT INTO sys_var (sys_name, sys_value) VALUES ('TANIM_sms_password', 'eski1')"_s);
        QCOMPARE(SmsSettings::load(*m_dm, u"db-sifre"_s).account()->password, u"eski1"_s);

        QString error;
        QVERIFY2(SmsSettings::storePassword(*m_dm, u"db-sifre"_s, u"Gizli-Şifre"_s, &error),
                 qPrintable(error));
        // The stored value starts with the protected prefix and holds none of the plain password,
        // and a salt row is written beside it.
        const QString stored =
            TestDb::scalar(m_db, u"SELECT sys_value FROM sys_var WHERE sys_name = 'TANIM_sms_password'"_s)
                .toString();
        QVERIFY(stored.startsWith(SmsSettings::protectedPrefix()));
        QVERIFY(!stored.contains(u"Gizli"_s));
        const QString salt =
            TestDb::scalar(m_db, u"SELECT sys_value FROM sys_var WHERE sys_name = 'TANIM_sms_sifre_tuzu'"_s)
                .toString();
        QVERIFY(!salt.isEmpty());

        // Every PC holding the account's password reads it...
        QCOMPARE(SmsSettings::load(*m_dm, u"db-sifre"_s).account()->password, u"Gizli-Şifre"_s);
        // ...a copy of the database alone, or a changed account password, does not.
        const SmsSettings::Definitions other = SmsSettings::load(*m_dm, u"yeni-sifre"_s);
        // account() fails with undecryptableText when the password passed to load differs from the
        // one used to store.
        QVERIFY(!other.account(&error));
        QCOMPARE(error, SmsSettings::undecryptableText());

        // Storing again keeps the salt: values of other PCs stay readable.
        QVERIFY(SmsSettings::storePassword(*m_dm, u"db-sifre"_s, u"ikinci"_s));
        QCOMPARE(
            TestDb::scalar(m_db, u"SELECT sys_value FROM sys_var WHERE sys_name = 'TANIM_sms_sifre_tuzu'"_s)
                .toString(),
            salt);
        // The new value is read back with the unchanged salt and the same account password.
        QCOMPARE(SmsSettings::load(*m_dm, u"db-sifre"_s).account()->password, u"ikinci"_s);
    }
};

QTEST_GUILESS_MAIN(TestSmsChannels)
#include "tst_smschannels.moc"
