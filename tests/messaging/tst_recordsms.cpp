/*
 * Drives RecordSms against a local HTTP gateway and a recording sink. It covers composing the text
 * for each kind of detail row, asking and showing through the sink, sending to the trainee's
 * mobiles and querying the delivery state. Each test first replaces a detail table's contents with
 * one row linked to trainee 1 through openRow, and sets that trainee's phones and double-SMS flag
 * through setTrainee. sender builds a fresh Sender whose gateway URLs point at m_gw and whose
 * clock is fixed. The sink's answers list scripts the yes/no replies in the order questions are
 * asked, and init clears the sink and the recorded requests so each test reads only its own.
 */
#include "data/DataModule.h"
#include "messaging/RecordSms.h"
#include "messaging/SmsHttp.h"
#include "support/RecordingSink.h"
#include "support/StandInSmsGateway.h"
#include "support/TestDb.h"

#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(RecordSms::Kind)

// The SMS about one detail row: its texts, the confirmations, the numbers and where
// the gateway's answer and the delivery state go.
class TestRecordSms : public QObject
{
    Q_OBJECT
    QSqlDatabase m_db;
    // Records every shown message and asked question, and hands back the entries of answers to the
    // questions in turn.
    RecordingSink m_sink;
    TDataModule1 *m_dm = nullptr;
    // ZQuery_Kursiyerler opened on all trainees. Only trainee 1 exists, and setTrainee refreshes
    // this dataset after each update.
    Dataset *m_trainee = nullptr;
    // The detail row under test, reusing ZQuerySorgu, and replaced by each openRow call.
    Dataset *m_row = nullptr;
    // Records each request it receives and replies with whatever answer or mode was last set on
    // it.
    StandInSmsGateway m_gw;

    // Its salutation is replaced per data row in texts. Its last two parts form the tail that
    // every expected text ends with.
    const RecordSms::Signature m_sig{u"Sayın kursiyerimiz"_s, u"Ali Çelik"_s, u"Nefta Kurs"_s,
                                     u"2120001122"_s};

    // Empties the table, then inserts one row with the given columns and the link column set to 1.
    // The link column is OHKNo for odeme and kursiyerler_id otherwise, so the row belongs to
    // trainee 1. The shared dataset is closed before its SQL changes, and the base table lets its
    // edits be posted back.
    void openRow(const QString &table, const QString &set)
    {
        TestDb::exec(m_db, u"DELETE FROM "_s + table);
        const QString link = table == u"odeme"_s ? u"OHKNo"_s : u"kursiyerler_id"_s;
        TestDb::exec(m_db, u"INSERT INTO %1 SET %2 = 1, %3"_s.arg(table, link, set));
        m_row = m_dm->ZQuerySorgu;
        m_row->close();
        m_row->setSql(u"SELECT * FROM "_s + table);
        m_row->setBaseTable(table, u"id"_s);
        QVERIFY(m_row->open());
        QCOMPARE(m_row->recordCount(), 1);
    }

    // Updates every trainee row, which here is only trainee 1. The values are spliced straight
    // into the SQL, so they must not contain a quote.
    void setTrainee(const QString &tel1, const QString &tel2, const QString &cift)
    {
        TestDb::exec(m_db, u"UPDATE kursiyerler SET CepTel1 = '%1', CepTel2 = '%2', SMS_Cift = '%3'"_s.arg(
                               tel1, tel2, cift));
        QVERIFY(m_trainee->refresh());
    }

    // A new Sender per call means a firm set here applies only to that call. m_http is declared
    // below but already exists by the time any test calls this, since initTestCase creates it.
    RecordSms::Sender sender(const QString &firm = u"toplusms"_s)
    {
        RecordSms::Sender s(m_sink, *m_http, u"Velunat"_s);
        s.setFirm(firm);
        SmsSettings::Definitions d;
        d.userCode = u"kurs01"_s;
        d.password = SmsSettings::Secret(u"gizli"_s, QString(), QString());
        d.msgHeader = u"KURS"_s;
        d.sendUrl = m_gw.baseUrl() + u"/gonder"_s;
        d.toplusmsBase = m_gw.baseUrl();
        s.setDefinitions(d);
        s.setClock([] { return QDateTime(QDate(2026, 3, 5), QTime(10, 30)); });
        return s;
    }
    SmsHttp *m_http = nullptr;

    // Undoes the percent-encoding of the last request's body and cuts out what lies between the
    // Mesgbody tags. The added 10 is the length of the opening tag, so the cut starts just after
    // it.
    QString sentText() const
    {
        const QByteArray body = QByteArray::fromPercentEncoding(m_gw.requests.last().body);
        const qsizetype a = body.indexOf("<Mesgbody>") + 10;
        return QString::fromUtf8(body.mid(a, body.indexOf("</Mesgbody>") - a));
    }
    QByteArray sentNumbers() const
    {
        const QByteArray body = QByteArray::fromPercentEncoding(m_gw.requests.last().body);
        // 9 is the length of the opening Numbers tag.
        const qsizetype a = body.indexOf("<Numbers>") + 9;
        return body.mid(a, body.indexOf("</Numbers>") - a);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The Turkish locale makes amounts print with a decimal comma, as the expected 150,5 for a
        // stored 150.5 shows.
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        TestDb::recreate();
        m_db = TestDb::open();
        m_dm = TestDb::dataModule(this, m_db, &m_sink);
        m_http = new SmsHttp(800);
        QVERIFY(m_gw.listen());
        // The default reply to every send. Tests that change it set it back before they end.
        m_gw.setAnswer("OK:7788");
        TestDb::exec(
            m_db,
            u"INSERT INTO kursiyerler (id, CuzdanAdiSoyadi, CepTel1) VALUES (1, 'Ali Çelik', '5321112233')"_s);
        m_trainee = m_dm->ZQuery_Kursiyerler;
        m_trainee->setSql(u"SELECT * FROM kursiyerler order by ID"_s);
        QVERIFY(m_trainee->open());
    }
    void cleanupTestCase() { delete m_http; }

    void init()
    {
        m_sink.clear();
        m_gw.requests.clear();
    }

    void texts_data()
    {
        QTest::addColumn<RecordSms::Kind>("kind");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("salutation");
        QTest::addColumn<QString>("text");
        using K = RecordSms::Kind;
        const QString tail = u"Nefta Kurs 2120001122"_s;
        // Each row gives the kind, the detail table, the columns for its single row, the
        // salutation and the whole expected text, tail included.
        QTest::newRow("overdue instalment")
            << K::InstalmentOverdue << u"odeme"_s
            << u"OTaksitNo = 3, OOdemeTarihi = '2026-02-01', OOdemeMiktari = 150.5"_s << u"Sayın öğrencimiz"_s
            << u"Sayın öğrencimiz, 3.Taksit-1.02.2026-150,5 TL sistemde gecikmis odemeniz gorunmektedir. "
               u"Odemenizi en "
               u"kisa surede yapmanizi rica ederiz. Odeme yaptiysaniz lütfen bu mesaji dikkate almayiniz. - "_s +
                   tail;
        QTest::newRow("payment received")
            << K::InstalmentPaid << u"odeme"_s << u"OTaksitNo = 1"_s << u"Sayın öğrencimiz"_s
            << u"Sayın öğrencimiz, ödemeniz sisteme işlenmiştir. Ödemeniz için teşekkür ederiz. İyi günler dileriz. "_s +
                   tail;
        QTest::newRow("book")
            << K::Book << u"kursiyerler_verilenkitaplar"_s << u"stok_adi = 'Muhasebe 1', birim_fiyati = 40"_s
            << u"Degerli velimiz"_s
            << u"Degerli velimiz, Ali Çelik'a Muhasebe 1 kitabı verilmiştir. Kitap ücreti 40 TL'dir "
               u"Odemenizi en kisa "
               u"surede yapmanizi rica ederiz. Odeme yaptiysaniz lütfen bu mesaji dikkate almayiniz. "_s +
                   tail;
        // Scores 70 and 69 fall on either side of the point where the text switches from the score
        // to the count of right answers. An empty score also gives the count.
        QTest::newRow("score 70 congratulates")
            << K::ExamResult << u"kursiyerler_sinav_sonuclari"_s
            << u"Sinav_Adi = 'Excel', AldigiNot = '70', DogruCevap = '14', ToplamSoru = '20'"_s << u"S"_s
            << u"S, Ali Çelik Excel sınavından: 70 puan almıştır. Tebrik ederiz."_s + tail;
        QTest::newRow("score 69 counts answers")
            << K::ExamResult << u"kursiyerler_sinav_sonuclari"_s
            << u"Sinav_Adi = 'Excel', AldigiNot = '69', DogruCevap = '13', ToplamSoru = '20'"_s << u"S"_s
            << u"S, Ali Çelik Excel sınavından: 13 doğru yapmıştır. (20 soru üzerinden değerlendirmesidir) "_s +
                   tail;
        QTest::newRow("empty score counts answers")
            << K::ExamResult << u"kursiyerler_sinav_sonuclari"_s
            << u"Sinav_Adi = 'Word', AldigiNot = '', DogruCevap = '5', ToplamSoru = '10'"_s << u"S"_s
            << u"S, Ali Çelik Word sınavından: 5 doğru yapmıştır. (10 soru üzerinden değerlendirmesidir) "_s +
                   tail;
        QTest::newRow("absence to a guardian")
            << K::Absence << u"kursiyerler_gelmedigi_gunler"_s << u"Gelmedigi_Tarih = '2026-03-04'"_s
            << u"Degerli velimiz"_s
            << u"Degerli velimiz, öğrencimiz Ali Çelik, 4.03.2026 tarihinde derse katilmamamistir. Bilgilerinize. "_s +
                   tail;
        // With an empty salutation the wording changes and the text starts with a space, since no
        // greeting stands before the comma.
        QTest::newRow("absence to the trainee") << K::Absence << u"kursiyerler_gelmedigi_gunler"_s
                                                << u"Gelmedigi_Tarih = '2026-03-04'"_s << QString()
                                                << u" Ali Çelik, 4.03.2026 tarihinde derse katilmadiginiz "
                                                   u"tespit edilmistir. Devamsizlik yapmamanizi "
                                                   u"onemle rica ederiz.  "_s +
                                                       tail;
    }
    void texts()
    {
        QFETCH(RecordSms::Kind, kind);
        QFETCH(QString, table);
        QFETCH(QString, set);
        QFETCH(QString, salutation);
        QFETCH(QString, text);
        openRow(table, set);
        RecordSms::Signature sig = m_sig;
        sig.salutation = salutation;
        // value_or turns a missing text into a marker that no expected text equals, so a kind that
        // composes nothing fails here visibly.
        QCOMPARE(RecordSms::compose(kind, *m_row, sig).value_or(u"<yok>"_s), text);
        // Shown under its title, then sent exactly as composed.
        setTrainee(u"5321112233"_s, QString(), u"Hayır"_s);
        // One yes answers the only question a plain send asks.
        m_sink.answers = {true};
        QVERIFY(sender().send(kind, *m_row, *m_trainee, sig));
        QCOMPARE(m_sink.messages.first().caption, u"Gönderilecek Mesaj İçeriği:"_s);
        QCOMPARE(m_sink.messages.first().text, text);
        QCOMPARE(sentText(), text);
        // Where the answer goes, and whether it is stored at once.
        const RecordSms::Columns cols = RecordSms::columnsOf(kind);
        QCOMPARE(m_row->text(cols.answer), u"OK:7788"_s);
        QCOMPARE(m_row->isEditing(), !cols.postAfterSend);
        QCOMPARE(
            TestDb::scalar(m_db, u"SELECT COALESCE(%1, '') FROM %2"_s.arg(cols.answer, table)).toString(),
            cols.postAfterSend ? u"OK:7788"_s : QString());
        // Drops the unposted edit left by kinds that do not post after sending.
        m_row->cancel();
    }

    void scoreNotANumber()
    {
        // A score that is not a number stops the send before any request, and the only thing shown
        // is the sink's not-a-number message.
        openRow(u"kursiyerler_sinav_sonuclari"_s, u"AldigiNot = 'iyi'"_s);
        m_sink.answers = {true};
        QVERIFY(!sender().send(RecordSms::Kind::ExamResult, *m_row, *m_trainee, m_sig));
        QCOMPARE(m_sink.texts(), QStringList{RecordSms::notANumberText(u"iyi"_s)});
        QVERIFY(m_gw.requests.isEmpty());
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("firm");
        QTest::addColumn<QString>("tel1");
        QTest::addColumn<QString>("tel2");
        QTest::addColumn<QString>("cift");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QString>("set");
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QByteArray>("numbers");
        // This question is asked first on every row. A second answer in a row's list goes to the
        // paid or sent-before question.
        const QString ask = u" Biraz önce gördüğünüz mesaj gönderilsin mi?"_s;
        const QString paid = u"Ödeme yapmış gözüküyor, yine de SMS göndermek istiyor musunuz?"_s;
        const QString again = u"Daha önce SMS gönderilmiş, yine göndermek istiyor musunuz?"_s;
        const QString plain = u"OTaksitNo = 1"_s;
        // Columns are: firm, the two mobiles, the double-SMS flag, scripted answers, the odeme
        // columns, the questions expected in order, the extra message expected (empty for none)
        // and the numbers expected in the request (empty when nothing is sent).
        QTest::newRow("No to the question")
            << u"toplusms"_s << u"532"_s << QString() << u"Hayır"_s << QList<bool>{false} << plain
            << QStringList{ask} << QString() << QByteArray();
        // With another firm, a yes still brings no request to m_gw, and send returns false.
        QTest::newRow("other gateway sends silently")
            << u"kaynaksms"_s << u"532"_s << QString() << u"Hayır"_s << QList<bool>{true} << plain
            << QStringList{ask} << QString() << QByteArray();
        QTest::newRow("no mobile 1") << u"toplusms"_s << QString() << u"533"_s << u"Hayır"_s
                                     << QList<bool>{true} << plain << QStringList{ask}
                                     << u"Cep Telefonu 1 boş olamaz"_s << QByteArray();
        // Evet in SMS_Cift calls for both mobiles, so an empty mobile 2 stops the send. With both
        // mobiles set, the request goes to 532,533.
        QTest::newRow("2SMS without mobile 2")
            << u"toplusms"_s << u"532"_s << QString() << u"Evet"_s << QList<bool>{true} << plain
            << QStringList{ask} << u"Cep Telefonu 2 boş olamaz"_s << QByteArray();
        QTest::newRow("2SMS sends to both")
            << u"toplusms"_s << u"532"_s << u"533"_s << u"Evet"_s << QList<bool>{true} << plain
            << QStringList{ask} << QString() << QByteArray("532,533");
        // A brought amount in OGetirdigiMiktar adds the paid question, and only a second yes
        // sends.
        QTest::newRow("amount brought, No")
            << u"toplusms"_s << u"532"_s << QString() << u"Hayır"_s << QList<bool>{true, false}
            << u"OTaksitNo = 1, OGetirdigiMiktar = 10"_s << QStringList{ask, paid} << QString()
            << QByteArray();
        QTest::newRow("amount brought, Yes")
            << u"toplusms"_s << u"532"_s << QString() << u"Hayır"_s << QList<bool>{true, true}
            << u"OTaksitNo = 1, OGetirdigiMiktar = 10"_s << QStringList{ask, paid} << QString()
            << QByteArray("532");
        // An earlier answer in OSMS adds the sent-before question, and refusing it leaves OSMS
        // unchanged.
        QTest::newRow("sent before, No keeps the answer")
            << u"toplusms"_s << u"532"_s << QString() << u"Hayır"_s << QList<bool>{true, false}
            << u"OTaksitNo = 1, OSMS = 'ilk'"_s << QStringList{ask, again} << QString() << QByteArray();
    }
    void refusals()
    {
        QFETCH(QString, firm);
        QFETCH(QString, tel1);
        QFETCH(QString, tel2);
        QFETCH(QString, cift);
        QFETCH(QList<bool>, answers);
        QFETCH(QString, set);
        QFETCH(QStringList, questions);
        QFETCH(QString, told);
        QFETCH(QByteArray, numbers);
        openRow(u"odeme"_s, set);
        setTrainee(tel1, tel2, cift);
        m_sink.answers = answers;
        const QString before = m_row->text(u"OSMS"_s);
        const bool sent = sender(firm).send(RecordSms::Kind::InstalmentOverdue, *m_row, *m_trainee, m_sig);
        QStringList asked;
        for (const auto &q : m_sink.questions)
            asked << q.text;
        QCOMPARE(asked, questions);
        // Every case shows exactly one message before the first question, and a told text adds a
        // second.
        QCOMPARE(m_sink.messages.size(), told.isEmpty() ? 1 : 2);
        if (!told.isEmpty())
            QCOMPARE(m_sink.messages.last().text, told);
        QCOMPARE(sent, !numbers.isEmpty());
        QCOMPARE(m_gw.requests.size(), numbers.isEmpty() ? 0 : 1);
        if (!numbers.isEmpty())
            QCOMPARE(sentNumbers(), numbers);
        // A send overwrites OSMS with the gateway's answer; otherwise the value from before stays.
        QCOMPARE(m_row->text(u"OSMS"_s), numbers.isEmpty() ? before : u"OK:7788"_s);
        m_row->cancel();
    }

    void gatewayErrorLeavesRow()
    {
        openRow(u"kursiyerler_gelmedigi_gunler"_s, u"Gelmedigi_Tarih = '2026-03-04'"_s);
        setTrainee(u"532"_s, QString(), u"Hayır"_s);
        // Status 500 makes the send fail. The mode is set back before the checks, so a failed
        // check cannot leave it set for later tests.
        m_gw.setMode(StandInSmsGateway::Mode::Status500);
        m_sink.answers = {true};
        QVERIFY(!sender().send(RecordSms::Kind::Absence, *m_row, *m_trainee, m_sig));
        m_gw.setMode(StandInSmsGateway::Mode::Answer);
        QCOMPARE(m_sink.messages.last().text, u"SMS sağlayıcısı isteği kabul etmedi (HTTP 500)."_s);
        // The row keeps no answer and is back in browse state rather than left in edit.
        QCOMPARE(m_row->text(u"OSMS"_s), QString());
        QCOMPARE(m_row->state(), Dataset::State::Browse);
    }

    void deliveryState_data()
    {
        QTest::addColumn<RecordSms::Kind>("kind");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("fail");
        QTest::addColumn<QString>("state");
        // The state is the 72nd character of the answer, so 71 a's followed by D give D. An answer
        // of one character gives G, and a failed request leaves the stored E with one message
        // shown.
        QTest::newRow("overdue, 72nd character")
            << RecordSms::Kind::InstalmentOverdue << QByteArray(71, 'a') + "D" << false << u"D"_s;
        QTest::newRow("payment received, short gives G")
            << RecordSms::Kind::InstalmentPaid << QByteArray("x") << false << u"G"_s;
        QTest::newRow("failed request keeps the state")
            << RecordSms::Kind::InstalmentOverdue << QByteArray() << true << u"E"_s;
    }
    void deliveryState()
    {
        QFETCH(RecordSms::Kind, kind);
        QFETCH(QByteArray, answer);
        QFETCH(bool, fail);
        QFETCH(QString, state);
        // Both id columns carry an ID: prefix, and the request's MsgId holds only the digits after
        // it: 123456 for the overdue kind and 999 for the received payment.
        openRow(
            u"odeme"_s,
            u"OSMS = 'ID:123456', OSMS_ILETIM = 'E', OSMS_GETIRDIGI_ID = 'ID:999', OSMS_GETIRDIGI_ILETIM = 'E'"_s);
        m_gw.setAnswer(answer);
        m_gw.setMode(fail ? StandInSmsGateway::Mode::Status500 : StandInSmsGateway::Mode::Answer);
        // askState returns true only when the request succeeded. The gateway is reset before the
        // checks so a failure cannot leak into later rows.
        QCOMPARE(sender().askState(kind, *m_row), !fail);
        m_gw.setMode(StandInSmsGateway::Mode::Answer);
        m_gw.setAnswer("OK:7788");
        QCOMPARE(m_gw.requests.size(), 1);
        QCOMPARE(m_gw.requests.first().query, kind == RecordSms::Kind::InstalmentOverdue
                                                  ? QByteArray("UserName=kurs01&PassWord=gizli&MsgId=123456")
                                                  : QByteArray("UserName=kurs01&PassWord=gizli&MsgId=999"));
        const RecordSms::Columns cols = RecordSms::columnsOf(kind);
        QCOMPARE(m_row->text(cols.state), state);
        // Not stored here: the row's own save does it.
        QCOMPARE(TestDb::scalar(m_db, u"SELECT %1 FROM odeme"_s.arg(cols.state)).toString(), u"E"_s);
        QCOMPARE(m_sink.messages.size(), fail ? 1 : 0);
        m_row->cancel();
        // Another gateway asks nothing.
        QVERIFY(!sender(u"kaynaksms"_s).askState(kind, *m_row));
        // Still only the request made by the first askState.
        QCOMPARE(m_gw.requests.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestRecordSms)
#include "tst_recordsms.moc"
