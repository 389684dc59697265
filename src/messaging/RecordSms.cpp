/*
 * Builds the SMS text for one detail row of a trainee, sends it through the "toplusms" gateway,
 * and writes the gateway's answer, and later the delivery state, into that row. compose reads row
 * values through recordSmsShown so that dates and amounts read as they do in the grid. columnsOf
 * tells, for each Kind, which row fields take the answer and the state, and whether the row is
 * posted at once. Sender::send must store an answer before Sender::askState can work, because
 * askState reads that stored answer back as the message id of its report request.
 */
#include "messaging/RecordSms.h"

#include "data/Dataset.h"
#include "data/MessageSink.h"
#include "data/Money.h"
#include "messaging/SmsGateway.h"
#include "messaging/SmsHttp.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace {

// A value as the grid shows it: dates in the short format, numbers without trailing zeros.
QString recordSmsShown(const Dataset &row, const QString &field)
{
    // A null value gives an empty string, so a missing field leaves a gap in the text instead of a
    // placeholder.
    const QVariant v = row.value(field);
    if (v.isNull())
        return QString();
    if (v.metaType().id() == QMetaType::QDate)
        return QLocale().toString(v.toDate(), QLocale::ShortFormat);
    // Date-times keep only their date part, so a time stored with the date never reaches the SMS.
    if (v.metaType().id() == QMetaType::QDateTime)
        return QLocale().toString(v.toDateTime().date(), QLocale::ShortFormat);
    // Money and double values both pass through Money::fromVariant and print in the shortest form
    // for the default locale; for example 150.50 shows as "150,5" in a locale that uses a comma
    // for decimals.
    if (v.metaType() == QMetaType::fromType<Money>() || v.metaType().id() == QMetaType::Double)
        return QLocale().toString(Money::fromVariant(v).toDouble(), 'f', QLocale::FloatingPointShortest);
    return v.toString();
}

} // namespace

namespace RecordSms {

// InstalmentPaid has its own answer and state fields; the other kinds share OSMS and OSMS_ILETIM.
// Only ExamResult and Absence set postAfterSend. A Kind outside the switch gets empty field names.
Columns columnsOf(Kind kind)
{
    switch (kind) {
    case Kind::InstalmentOverdue:
        return {u"OSMS"_s, u"OSMS_ILETIM"_s, false};
    case Kind::InstalmentPaid:
        return {u"OSMS_GETIRDIGI_ID"_s, u"OSMS_GETIRDIGI_ILETIM"_s, false};
    case Kind::Book:
        return {u"OSMS"_s, u"OSMS_ILETIM"_s, false};
    case Kind::ExamResult:
    case Kind::Absence:
        return {u"OSMS"_s, u"OSMS_ILETIM"_s, true};
    }
    return {};
}

QString notANumberText(const QString &value)
{
    return u"'%1' geçerli bir sayı değil."_s.arg(value);
}

// S, A and tail come from the signature and are the same for every kind; only the v() values are
// read from the row's current record. Every branch returns a text except the ExamResult branch
// with a score that is not a number.
std::optional<QString> compose(Kind kind, const Dataset &row, const Signature &sig, QString *error)
{
    const QString &S = sig.salutation;
    const QString &A = sig.name;
    const QString tail = sig.institution + u" "_s + sig.phone;
    auto v = [&row](const char *field) { return recordSmsShown(row, QString::fromLatin1(field)); };
    switch (kind) {
    case Kind::InstalmentOverdue:
        return S + u", "_s + v("OTaksitNo") + u".Taksit-"_s + v("OOdemeTarihi") + u"-"_s +
               v("OOdemeMiktari") +
               u" TL sistemde gecikmis odemeniz gorunmektedir. Odemenizi en kisa surede yapmanizi rica "
               u"ederiz. "
               u"Odeme yaptiysaniz lütfen bu mesaji dikkate almayiniz. - "_s +
               tail;
    case Kind::InstalmentPaid:
        return S + u", ödemeniz sisteme işlenmiştir. Ödemeniz için teşekkür ederiz. İyi günler dileriz. "_s +
               tail;
    case Kind::Book:
        return S + u", "_s + A + u"'a "_s + v("stok_adi") + u" kitabı verilmiştir. Kitap ücreti "_s +
               v("birim_fiyati") +
               u" TL'dir Odemenizi en kisa surede yapmanizi rica ederiz. Odeme yaptiysaniz lütfen bu mesaji "
               u"dikkate almayiniz. "_s +
               tail;
    case Kind::ExamResult: {
        // The threshold works on the raw text of AldigiNot, while the message shows the same field
        // in grid format through v().
        const QString score = row.text(u"AldigiNot"_s).trimmed();
        bool high = false;
        // An empty score is not an error: high stays false, so the text with the correct-answer
        // count is chosen.
        if (!score.isEmpty()) {
            bool ok = false;
            const double d = score.toDouble(&ok);
            if (!ok) {
                if (error)
                    *error = notANumberText(score);
                return std::nullopt;
            }
            // The comparison is strict: a score of 70 gives the score text, while 69 or 69.5 gives
            // the DogruCevap/ToplamSoru text.
            high = d > 69;
        }
        if (high)
            return S + u", "_s + A + u" "_s + v("Sinav_Adi") + u" sınavından: "_s + v("AldigiNot") +
                   u" puan almıştır. Tebrik ederiz."_s + tail;
        return S + u", "_s + A + u" "_s + v("Sinav_Adi") + u" sınavından: "_s + v("DogruCevap") +
               u" doğru yapmıştır. ("_s + v("ToplamSoru") + u" soru üzerinden değerlendirmesidir) "_s + tail;
    }
    case Kind::Absence:
        // Only this exact salutation picks the wording that speaks of the trainee in the third
        // person; any other salutation, including an empty one, gets the wording addressed to the
        // trainee directly.
        if (S == u"Degerli velimiz"_s)
            return S + u", öğrencimiz "_s + A + u", "_s + v("Gelmedigi_Tarih") +
                   u" tarihinde derse katilmamamistir. Bilgilerinize. "_s + tail;
        return S + u" "_s + A + u", "_s + v("Gelmedigi_Tarih") +
               u" tarihinde derse katilmadiginiz tespit edilmistir. Devamsizlik yapmamanizi onemle rica ederiz.  "_s +
               tail;
    }
    return QString();
}

Sender::Sender(MessageSink &sink, SmsHttp &http, QString caption)
    : m_sink(sink), m_http(http), m_caption(std::move(caption))
{
}

// The order of steps matters. Composing comes first, so a bad score stops the send before anything
// is shown. The user then sees the exact text and confirms it. Only after that are the firm, the
// numbers, any earlier send and the account checked, and a request goes out only when every check
// passes.
bool Sender::send(Kind kind, Dataset &row, const Dataset &trainee, const Signature &sig)
{
    if (row.isEmpty() || row.currentRow() < 0)
        return false;
    QString error;
    const std::optional<QString> text = compose(kind, row, sig, &error);
    if (!text) {
        m_sink.message(error, m_caption, MessageSink::Icon::Error);
        return false;
    }
    m_sink.message(*text, u"Gönderilecek Mesaj İçeriği:"_s, MessageSink::Icon::Information);
    if (!m_sink.question(u" Biraz önce gördüğünüz mesaj gönderilsin mi?"_s, m_caption,
                         MessageSink::Icon::Question))
        return false;
    // Any firm other than "toplusms", including one never set, ends here with false and no
    // message, even after the user agreed.
    if (m_firm != QLatin1StringView(SmsGateway::Toplusms))
        return false;
    const QString tel1 = trainee.text(u"CepTel1"_s).trimmed();
    if (tel1.isEmpty()) {
        m_sink.message(u"Cep Telefonu 1 boş olamaz"_s, m_caption, MessageSink::Icon::Warning);
        return false;
    }
    QString numbers = tel1;
    // With SMS_Cift exactly "Evet", both numbers go in one request as "tel1,tel2", and an empty
    // second number stops the send.
    if (trainee.text(u"SMS_Cift"_s) == u"Evet"_s) {
        const QString tel2 = trainee.text(u"CepTel2"_s).trimmed();
        if (tel2.isEmpty()) {
            m_sink.message(u"Cep Telefonu 2 boş olamaz"_s, m_caption, MessageSink::Icon::Warning);
            return false;
        }
        numbers += u","_s + tel2;
    }
    // The extra question appears only for an overdue instalment whose OGetirdigiMiktar is above
    // zero; a null amount passes through Money::fromVariant before the comparison.
    if (kind == Kind::InstalmentOverdue &&
        Money::fromVariant(row.value(u"OGetirdigiMiktar"_s)).toDouble() > 0 &&
        !m_sink.question(u"Ödeme yapmış gözüküyor, yine de SMS göndermek istiyor musunuz?"_s, m_caption,
                         MessageSink::Icon::Question))
        return false;
    const Columns cols = columnsOf(kind);
    // A non-empty answer field means this row was sent before, so the user must confirm a second
    // send.
    if (!row.text(cols.answer).isEmpty() &&
        !m_sink.question(u"Daha önce SMS gönderilmiş, yine göndermek istiyor musunuz?"_s, m_caption,
                         MessageSink::Icon::Question))
        return false;
    const std::optional<SmsGateway::Account> account = m_defs.account(&error);
    if (!account) {
        m_sink.message(error, m_caption, MessageSink::Icon::Warning);
        return false;
    }
    // The stamp comes from now(), which uses the clock set through setClock when one is set, so a
    // fixed clock gives a repeatable body.
    const SmsHttp::Result res = m_http.postForm(QUrl(m_defs.sendUrl.trimmed()),
                                                SmsGateway::toplusmsSingle(*account, numbers, *text, now()));
    if (!res.ok) {
        m_sink.message(res.error, m_caption, MessageSink::Icon::Error);
        return false;
    }
    // Edit mode is entered only when the row is not already editing. The whole response body is
    // stored as the answer, and askState later cuts the message id out of it.
    if (!row.isEditing() && !row.edit())
        return false;
    row.setValue(cols.answer, QString::fromUtf8(res.body));
    // For other kinds the row stays in edit mode with the answer set, and it is saved with the
    // row's own save.
    if (cols.postAfterSend)
        return row.post();
    return true;
}

bool Sender::askState(Kind kind, Dataset &row)
{
    // Unlike send, this returns false without any message when the firm is wrong or there is no
    // current row.
    if (m_firm != QLatin1StringView(SmsGateway::Toplusms) || row.isEmpty() || row.currentRow() < 0)
        return false;
    QString error;
    const std::optional<SmsGateway::Account> account = m_defs.account(&error);
    if (!account) {
        m_sink.message(error, m_caption, MessageSink::Icon::Warning);
        return false;
    }
    const Columns cols = columnsOf(kind);
    // The report goes to toplusmsBase, not to sendUrl. If no answer is stored, the MsgId is empty.
    const QUrl url = SmsGateway::toplusmsReportUrl(m_defs.toplusmsBase, *account, row.text(cols.answer));
    // An empty content type makes SmsHttp::post send the form content type header.
    const SmsHttp::Result res = m_http.post(url, QByteArray(), QString());
    if (!res.ok) {
        m_sink.message(u"İletim durumu alınamadı; kayıtlı durum değiştirilmedi. "_s + res.error, m_caption,
                       MessageSink::Icon::Warning);
        return false;
    }
    // The state is only set, not posted, whatever postAfterSend says. On a failed request the
    // stored state is left as it was.
    if (!row.isEditing() && !row.edit())
        return false;
    row.setValue(cols.state, SmsGateway::deliveryState(QString::fromUtf8(res.body)));
    return true;
}

} // namespace RecordSms
