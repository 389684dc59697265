/*
 * Sends one message to the trainees of a list through the channels set in m_channels: a GSM modem
 * walk, one "kaynaksms" batch, or one "toplusms" single send. It can also ask for a delivery state
 * or query credit. sendCommand and sendToMarked guard against a second start with m_busy and
 * reject an empty message; runCommand then calls the channels in a fixed order, modem,
 * "kaynaksms", then "toplusms". Modem results arrive through GsmModem signals, which read
 * m_currentName and m_currentPhone as set by modemWalk before each send. m_notes collects the raw
 * gateway answers.
 */
#include "messaging/SmsSender.h"

#include "data/DataModule.h"
#include "messaging/GsmModem.h"
#include "messaging/SmsHttp.h"
#include "messaging/SmsText.h"

using namespace Qt::StringLiterals;

SmsChannels SmsChannels::fromOptions(const QString &modemOption, const QString &webOption,
                                     const QString &firm)
{
    // A channel is on only when its option is exactly "Evet".
    return {modemOption == u"Evet"_s, webOption == u"Evet"_s, firm};
}

SmsSender::SmsSender(TDataModule1 &dm, SmsHttp &http, GsmModem &modem, QObject *parent)
    : QObject(parent), m_dm(dm), m_http(http), m_modem(modem)
{
    connect(&m_modem, &GsmModem::configured, this, [this] {
        Q_EMIT logAtTop(u"Konfigrasyon Tamamlandı"_s);
        Q_EMIT modemStatus(u"Konfigrasyon Tamamlandı"_s);
    });
    // Each messageSent signal adds to m_last and to the stored total, apart from the count
    // modemWalk returns.
    connect(&m_modem, &GsmModem::messageSent, this, [this] {
        Q_EMIT logAtTop(u"\nOK : "_s + m_currentName + u" "_s + m_currentPhone);
        Q_EMIT modemStatus(u"Mesaj Gönderildi"_s);
        ++m_last;
        addToTotal(1);
    });
    connect(&m_modem, &GsmModem::failed, this, [this](int code) {
        Q_EMIT logAtTop(u"\nHata : "_s + m_currentName + u" "_s + m_currentPhone + u" "_s +
                        QString::number(code) + u" SMS Gönderilemedi!"_s);
        Q_EMIT modemStatus(u"Hata Kodu "_s + QString::number(code));
    });
}

QString SmsSender::countText(int n)
{
    return QString::number(n) + u" adet SMS Gönderildi."_s;
}

QString SmsSender::emptyMessageText()
{
    return u"Mesaj metni boş olamaz."_s;
}

void SmsSender::tell(const QString &text)
{
    m_dm.messageSink()->message(text, QString(), MessageSink::Icon::Warning);
}

void SmsSender::setBusy(bool b)
{
    if (m_busy == b)
        return;
    m_busy = b;
    Q_EMIT busyChanged(b);
}

// A row needs a non-empty CepTel1. Recipients::All ignores the mark; any other rule also needs
// SmsGonderilsin to be "Evet".
bool SmsSender::qualifies(const Dataset &list, int row, Recipients rule) const
{
    if (list.value(row, u"CepTel1"_s).toString().trimmed().isEmpty())
        return false;
    return rule == Recipients::All || list.value(row, u"SmsGonderilsin"_s).toString() == u"Evet"_s;
}

int SmsSender::qualifyingCount(const Dataset &list, Recipients rule) const
{
    int n = 0;
    for (int r = 0; r < list.recordCount(); ++r)
        n += qualifies(list, r, rule) ? 1 : 0;
    return n;
}

void SmsSender::addToTotal(qint64 n)
{
    // The total is stored through SmsSettings::addToCount, and m_total changes only when that
    // returns a value. countersChanged is emitted either way.
    if (const auto total = SmsSettings::addToCount(m_dm, n))
        m_total = QString::number(*total);
    Q_EMIT countersChanged();
}

int SmsSender::modemWalk(Dataset &list, Recipients rule, QString &message)
{
    m_last = 0;
    Q_EMIT countersChanged();
    // The qualifying rows are counted first, so progress can report done out of total.
    const int total = qualifyingCount(list, rule);
    int done = 0;
    int sent = 0;
    for (int r = 0; r < list.recordCount(); ++r) {
        // The current row moves to every row, qualifying or not, so after the walk it sits on the
        // last row.
        list.setCurrentRow(r);
        if (!qualifies(list, r, rule))
            continue;
        // Cancellation is checked only after the first send, so the first qualifying row always
        // gets its message.
        if (done > 0 && cancelled())
            break;
        m_currentName = list.text(u"CuzdanAdiSoyadi"_s);
        m_currentPhone = list.text(u"CepTel1"_s);
        // The caller's message is replaced by its tr2eng form, so any channel that runCommand
        // calls afterwards gets the converted text.
        message = SmsText::tr2eng(message);
        if (m_modem.send(m_currentPhone, message).sent())
            ++sent;
        Q_EMIT progress(++done, total);
    }
    Q_EMIT modemStatus(u"Listedeki tüm mesajlar bitti."_s);
    return sent;
}

int SmsSender::kaynaksmsBatch(Dataset &list, Recipients rule, const QString &message)
{
    m_last = 0;
    Q_EMIT countersChanged();
    QString error;
    const std::optional<SmsGateway::Account> account = m_defs.account(&error);
    if (!account) {
        tell(error);
        return 0;
    }
    QList<SmsGateway::BatchItem> items;
    // Every qualifying row becomes one item with the same converted text; all of them go out in a
    // single request.
    for (int r = 0; r < list.recordCount(); ++r) {
        list.setCurrentRow(r);
        if (qualifies(list, r, rule))
            items.append({list.text(u"CepTel1"_s), SmsText::tr2eng(message)});
    }
    const SmsHttp::Result res =
        m_http.post(QUrl(m_defs.sendUrl.trimmed()), SmsGateway::kaynaksmsBatch(*account, items, now()),
                    SmsGateway::kaynaksmsContentType());
    const QString raw = SmsText::fromLatin5(res.body);
    // The raw answer is added to the notes and emitted before it is judged, so it is logged even
    // when rejected.
    m_notes += u" \r"_s + raw;
    const SmsGateway::SendOutcome outcome = SmsGateway::kaynaksmsOutcome(res.body, res.ok);
    Q_EMIT gatewayAnswer(raw);
    if (!outcome.accepted) {
        m_notes += u" \n"_s + outcome.text;
        // When the request itself succeeded, the user sees all the notes collected so far;
        // otherwise the outcome text with the HTTP error.
        tell(res.ok ? m_notes : outcome.text + u"\n"_s + res.error);
        return 0;
    }
    m_dm.messageSink()->message(outcome.text, QString(), MessageSink::Icon::Information);
    // On acceptance every item counts as sent; the answer carries no result for each number.
    m_last = items.size();
    addToTotal(items.size());
    return int(items.size());
}

// Only the current row is sent, using CepTel1, whatever the recipient rule or mark. The message
// goes as given, so it is converted only if the modem walk ran first.
int SmsSender::toplusmsSingle(Dataset &list, const QString &message)
{
    if (list.isEmpty() || list.currentRow() < 0)
        return 0;
    const QString phone = list.text(u"CepTel1"_s).trimmed();
    if (phone.isEmpty())
        return 0;
    QString error;
    const std::optional<SmsGateway::Account> account = m_defs.account(&error);
    if (!account) {
        tell(error);
        return 0;
    }
    const SmsHttp::Result res = m_http.postForm(QUrl(m_defs.sendUrl.trimmed()),
                                                SmsGateway::toplusmsSingle(*account, phone, message, now()));
    if (!res.ok) {
        tell(res.error);
        return 0;
    }
    const QString answer = QString::fromUtf8(res.body);
    if (!list.edit())
        return 0;
    // The first 20 characters of the answer are stored and posted as SMS_ID; askDeliveryState
    // later sends that value as the report id.
    list.setValue(u"SMS_ID"_s, answer.left(20));
    if (!list.post())
        return 0;
    Q_EMIT logAtEnd(answer);
    return 1;
}

int SmsSender::sendCommand(Dataset &list, Recipients rule, QString &message)
{
    if (m_busy)
        return 0;
    if (message.trimmed().isEmpty()) {
        tell(emptyMessageText());
        return 0;
    }
    // Busy is set only after the checks, so a rejected call never emits busyChanged.
    setBusy(true);
    const int sent = runCommand(list, rule, message);
    setBusy(false);
    return sent;
}

int SmsSender::runCommand(Dataset &list, Recipients rule, QString &message)
{
    int sent = 0;
    if (m_channels.modem)
        sent += modemWalk(list, rule, message);
    // "kaynaksms" is skipped once cancelled() reports true.
    if (m_channels.kaynaksms() && !cancelled())
        sent += kaynaksmsBatch(list, rule, message);
    // "toplusms" is skipped for cancellation only when the modem channel is on.
    if (m_channels.toplusms() && !(m_channels.modem && cancelled()))
        sent += toplusmsSingle(list, message);
    return sent;
}

int SmsSender::sendToMarked(Dataset &list, Recipients rule, QString &message)
{
    if (m_busy)
        return 0;
    if (message.trimmed().isEmpty()) {
        tell(emptyMessageText());
        return 0;
    }
    // Busy for the whole walk: the pauses between messages must not start another send.
    setBusy(true);
    int sent = 0;
    for (int r = 0; r < list.recordCount(); ++r) {
        // The loop reads the mark itself, so unmarked rows are skipped before runCommand, whatever
        // the rule.
        if (list.value(r, u"SmsGonderilsin"_s).toString() != u"Evet"_s)
            continue;
        list.setCurrentRow(r);
        // The same message object is passed each time, so text converted by a modem walk stays
        // converted for later rows.
        sent += runCommand(list, rule, message);
        // One send of these channels already covered the whole list.
        if (m_channels.coversList() || cancelled())
            break;
        // Progress counts rows of the whole list, marked or not: row index plus one out of
        // recordCount.
        Q_EMIT progress(r + 1, list.recordCount());
    }
    setBusy(false);
    return sent;
}

bool SmsSender::askDeliveryState(Dataset &list)
{
    if (!m_channels.toplusms() || list.isEmpty())
        return false;
    QString error;
    const std::optional<SmsGateway::Account> account = m_defs.account(&error);
    if (!account) {
        tell(error);
        return false;
    }
    const QUrl url =
        SmsGateway::toplusmsReportUrl(m_defs.queryBase(m_channels.firm), *account, list.text(u"SMS_ID"_s));
    const SmsHttp::Result res = m_http.post(url, QByteArray(), QString());
    if (!res.ok) {
        tell(u"İletim durumu alınamadı; kayıtlı durum değiştirilmedi. "_s + res.error);
        return false;
    }
    if (!list.edit())
        return false;
    // Unlike RecordSms::Sender::askState, the state is posted here at once.
    list.setValue(u"SMS_ILETIM"_s, SmsGateway::deliveryState(QString::fromUtf8(res.body)));
    return list.post();
}

QString SmsSender::queryCredit()
{
    QString error;
    const std::optional<SmsGateway::Account> account = m_defs.account(&error);
    if (!account) {
        tell(error);
        return QString();
    }
    const QString base = m_defs.queryBase(m_channels.firm);
    // On failure "toplusms" returns an empty string, while "kaynaksms" returns the user-error
    // text; any other firm gets a warning and an empty result.
    if (m_channels.firm == QLatin1StringView(SmsGateway::Toplusms)) {
        const SmsHttp::Result res = m_http.post(SmsGateway::toplusmsCreditUrl(base, *account), {}, {});
        if (!res.ok) {
            tell(res.error);
            return QString();
        }
        const QString answer = QString::fromUtf8(res.body);
        m_notes += u" \r"_s + answer;
        return SmsGateway::toplusmsCredit(answer);
    }
    if (m_channels.firm == QLatin1StringView(SmsGateway::Kaynaksms)) {
        const SmsHttp::Result res = m_http.post(SmsGateway::kaynaksmsCreditUrl(base, *account), {}, {});
        if (!res.ok) {
            tell(res.error);
            return SmsGateway::creditUserErrorText();
        }
        const SmsGateway::Credit c = SmsGateway::kaynaksmsCredit(SmsText::fromLatin5(res.body));
        // An unreadable answer still returns the whole answer as the text, after the warning.
        if (c.unreadable)
            tell(u"Kredi cevabı okunamadı: sayı bekleniyordu."_s);
        return c.text;
    }
    tell(u"Kredi sorgusu için bir SMS firması seçilmemiş."_s);
    return QString();
}
