/*
 * Pure builders and readers for the two HTTP gateways: request bodies, query addresses, and the
 * parsing of send, credit and report answers. Nothing here does I/O. The "kaynaksms" path builds
 * an XML batch encoded to iso-8859-9, and kaynaksmsOutcome reads its answer. The "toplusms" path
 * builds a single form line through formLine and query URLs through queryUrl, and deliveryState
 * and reportMessageId read its answers.
 */
#include "messaging/SmsGateway.h"

#include "messaging/SmsText.h"

#include <QLocale>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

QString xmlEscaped(const QString &v)
{
    QString out = v;
    // '&' is replaced first; replacing it later would turn the '&' of entities added by the other
    // replacements into "&amp;".
    out.replace(u'&', u"&amp;"_s);
    out.replace(u'<', u"&lt;"_s);
    out.replace(u'>', u"&gt;"_s);
    out.replace(u'"', u"&quot;"_s);
    out.replace(u'\'', u"&apos;"_s);
    return out;
}

QString cdataSafe(const QString &text)
{
    QString out = text;
    // For example, "a]]>b" becomes "a]]]]><![CDATA[>b": the first section ends after "]]" and a
    // new one starts with ">".
    out.replace(u"]]>"_s, u"]]]]><![CDATA[>"_s);
    return out;
}

// The listed punctuation and every byte below 33 or above 128 are percent-encoded. Everything
// else, including '&', '=' and '+', is sent raw.
bool gatewayEncodes(unsigned char b)
{
    switch (b) {
    case '*':
    case '#':
    case '%':
    case '<':
    case '>':
    case ' ':
    case '[':
    case ']':
        return true;
    default:
        return b < 33 || b > 128;
    }
}

QUrl queryUrl(const QString &base, const QString &path, const QList<QPair<QString, QString>> &items)
{
    // An empty base, an invalid base, a base without a host, or a scheme other than http or https
    // gives an empty QUrl, which SmsHttp::post turns into its no-address error.
    QUrl url(base.trimmed(), QUrl::StrictMode);
    if (base.trimmed().isEmpty() || !url.isValid() || url.host().isEmpty() ||
        (url.scheme() != u"http"_s && url.scheme() != u"https"_s))
        return QUrl();
    QString basePath = url.path();
    while (basePath.endsWith(u'/'))
        basePath.chop(1);
    url.setPath(basePath + path);
    // Built by hand: an empty value keeps its "=", as the gateway expects the key.
    QByteArray query;
    for (const auto &[k, v] : items)
        query += (query.isEmpty() ? "" : "&") + k.toLatin1() + '=' + QUrl::toPercentEncoding(v);
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return url;
}

} // namespace

namespace SmsGateway {

QByteArray kaynaksmsBatch(const Account &a, const QList<BatchItem> &items, const QDateTime &now)
{
    const QString cr = u"\r"_s;
    // Every line ends with a single CR, and the whole text is converted by toLatin5 at the end to
    // match the declared iso-8859-9 encoding.
    QString body =
        u"<?xml version=\"1.0\" encoding=\"iso-8859-9\"?>"_s + cr + u"<mainbody>"_s + cr + u"<header>"_s + cr;
    body += u"<company>"_s + xmlEscaped(a.company) + u"</company>"_s + cr;
    body += u"<usercode>"_s + xmlEscaped(a.userCode) + u"</usercode>"_s + cr;
    body += u"<password>"_s + xmlEscaped(a.password) + u"</password>"_s + cr;
    body += u"<startdate>"_s + SmsText::stamp(now) + u"</startdate>"_s + cr;
    body += u"<stopdate>"_s + SmsText::stopStamp(now) + u"</stopdate>"_s + cr;
    body += u"<type>n:n</type>"_s + cr;
    body += u"<msgheader>"_s + xmlEscaped(a.msgHeader) + u"</msgheader>"_s + cr;
    body += u"</header>"_s + cr + u"<body>"_s + cr;
    // Each item carries its text in CDATA and its number escaped; an empty list still gives a
    // complete document with an empty body.
    for (const BatchItem &it : items)
        body += u"<mp><msg><![CDATA["_s + cdataSafe(it.text) + u"]]></msg><no>"_s + xmlEscaped(it.phone) +
                u"</no></mp>"_s + cr;
    body += u"</body>"_s + cr + u"</mainbody>"_s + cr;
    return SmsText::toLatin5(body);
}

QString kaynaksmsContentType()
{
    return u"text/xml; charset=iso-8859-9"_s;
}

// Only the part after the first '=' is encoded, byte by byte over UTF-8, with two upper-case hex
// digits: a space becomes "%20" and 'ş' (bytes C5 9F) becomes "%C5%9F". A line without '=' is
// returned unencoded.
QByteArray formLine(const QString &line)
{
    const QByteArray utf8 = line.toUtf8();
    const qsizetype eq = utf8.indexOf('=');
    QByteArray out = eq < 0 ? utf8 : utf8.left(eq + 1);
    if (eq >= 0) {
        for (const char ch : utf8.mid(eq + 1)) {
            const auto b = static_cast<unsigned char>(ch);
            if (gatewayEncodes(b))
                out += '%' + QByteArray::number(b, 16).toUpper().rightJustified(2, '0');
            else
                out += ch;
        }
    }
    // The trim runs on the encoded result, so spaces inside the value have already become "%20"
    // and survive.
    return out.trimmed();
}

QByteArray toplusmsSingle(const Account &a, const QString &numbers, const QString &text, const QDateTime &now)
{
    // The XML is joined as plain text and the whole line then goes through formLine, so the
    // account values and the message are encoded only by gatewayEncodes.
    return formLine(u"data=<SingleTextSMS><UserName>"_s + a.userCode + u"</UserName><PassWord>"_s +
                    a.password + u"</PassWord><Action>1</Action><Mesgbody>"_s + text +
                    u"</Mesgbody><Numbers>"_s + numbers + u"</Numbers><Originator>"_s + a.msgHeader +
                    u"</Originator><SDate>"_s + SmsText::stamp(now) + u"</SDate></SingleTextSMS>"_s);
}

QUrl toplusmsCreditUrl(const QString &base, const Account &a)
{
    return queryUrl(base, u"/api/kredi_raporu"_s, {{u"UserName"_s, a.userCode}, {u"PassWord"_s, a.password}});
}

QUrl kaynaksmsCreditUrl(const QString &base, const Account &a)
{
    return queryUrl(base, u"/xmlget_post/get_kredi.asp"_s,
                    {{u"usercode"_s, a.userCode}, {u"password"_s, a.password}});
}

QUrl toplusmsReportUrl(const QString &base, const Account &a, const QString &smsId)
{
    return queryUrl(
        base, u"/api/mesaj_raporu"_s,
        {{u"UserName"_s, a.userCode}, {u"PassWord"_s, a.password}, {u"MsgId"_s, reportMessageId(smsId)}});
}

QString kaynaksmsCodeText(const QString &code)
{
    static const QList<QPair<QString, QString>> texts = {
        {u"10"_s, u"Hata Kodu 10 : Telefon Numarası Hatalı"_s},
        {u"20"_s, u"Hata Kodu 20 : Mesaj Metninde problemden veya boş olmasından dolayı gönderilemedi"_s},
        {u"30"_s, u"Hata Kodu 30 : Kullanıcı bilgisi bulunamadı"_s},
        {u"40"_s, u"Hata Kodu 40 : Geçersiz Mesaj Başlığı (başlık sisteme tanımlanmamış)"_s},
        {u"50"_s, u"Hata Kodu 50 : Kullanıcının Kredisi Yok"_s},
        {u"60"_s, u"Hata Kodu 60 : Telefon Numarası hiç tanımlanmamış"_s},
        {u"70"_s, u"Hata Kodu 70 : Mesaj Başlığı hatalı"_s},
    };
    // The match must be exact; any other text gives an empty string, which kaynaksmsOutcome counts
    // as accepted.
    for (const auto &[c, t] : texts)
        if (c == code)
            return t;
    return QString();
}

QString acceptedText()
{
    return u"Mesajınız Başarıyla gönderildi."_s;
}

QString emptyAnswerText()
{
    return u"SMS sağlayıcısından cevap alınamadı; mesajlar gönderilmemiş olabilir."_s;
}

SendOutcome kaynaksmsOutcome(const QByteArray &answer, bool requestOk)
{
    // A failed request or an empty body is never counted as accepted, whatever the status.
    if (!requestOk || answer.isEmpty())
        return {false, emptyAnswerText()};
    const QString code = SmsText::fromLatin5(answer);
    const QString text = kaynaksmsCodeText(code);
    if (!text.isEmpty())
        return {false, text};
    return {true, acceptedText()};
}

// Takes 5 characters starting at index 57; a shorter answer gives fewer characters or an empty
// string.
QString toplusmsCredit(const QString &answer)
{
    return answer.mid(57, 5);
}

QString creditUserErrorText()
{
    return u"Kullanıcı Bilgi Hatası!"_s;
}

Credit kaynaksmsCredit(const QString &answer)
{
    // Takes up to 10 characters from index 3; an answer of 3 characters or fewer gives the
    // user-error text.
    const QString part = answer.mid(3, 10);
    if (part.isEmpty())
        return {creditUserErrorText(), false};
    bool ok = false;
    // The number is read with the default locale, so its decimal separator must match that locale.
    const double amount = QLocale().toDouble(part, &ok);
    if (!ok)
        return {answer, true};
    // The amount is scaled and rounded to 4 decimals; for example, 100 gives 128.21, shown with "
    // TL" added.
    const double shown = std::round(amount * 1.2821 * 10000.0) / 10000.0;
    return {QLocale().toString(shown, 'f', QLocale::FloatingPointShortest) + u" TL"_s, false};
}

QString reportMessageId(const QString &storedAnswer)
{
    // The first 3 characters are dropped and at most 20 are kept; for example, a 30-character
    // answer gives characters 4 to 23.
    return storedAnswer.mid(3).left(20);
}

QString deliveryState(const QString &answer)
{
    QString joined;
    if (!answer.isEmpty()) {
        QString unified = answer;
        // CRLF and lone CR both become LF, one trailing newline is dropped, and every line then
        // gets CRLF again, the last one included.
        unified.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
        if (unified.endsWith(u'\n'))
            unified.chop(1);
        for (const QString &line : unified.split(u'\n'))
            joined += line + u"\r\n"_s;
    }
    // The state is the character at index 71 of the rebuilt text; for example, a one-line answer
    // of 80 characters gives its 72nd character. Anything shorter than 72 gives "G".
    if (joined.size() < 72)
        return u"G"_s;
    return joined.mid(71, 1);
}

} // namespace SmsGateway
