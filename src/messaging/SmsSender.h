#pragma once

#include "messaging/SmsSettings.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>

class Dataset;
class GsmModem;
class SmsHttp;
class TDataModule1;

// Which channels a PC uses (CallerIdAyar.INI, SECENEKLER); only "Evet" switches one on.
struct SmsChannels
{
    bool modem = false;
    bool web = false;
    QString firm;

    static SmsChannels fromOptions(const QString &modemOption, const QString &webOption, const QString &firm);
    bool kaynaksms() const { return web && firm == QLatin1StringView(SmsGateway::Kaynaksms); }
    bool toplusms() const { return web && firm == QLatin1StringView(SmsGateway::Toplusms); }
    // A channel whose one send covers every qualifying row of the list.
    bool coversList() const { return modem || kaynaksms(); }
};

// The send commands of the reminder screen over a trainee list (rows of `kursiyerler`):
// the modem walk, the "kaynaksms" batch and the "toplusms" single send, with their log
// lines, counters and stored answers. Messages for the user go to the data module's sink.
class SmsSender : public QObject
{
    Q_OBJECT
public:
    enum class Recipients { Marked, All };

    SmsSender(TDataModule1 &dm, SmsHttp &http, GsmModem &modem, QObject *parent = nullptr);

    void setChannels(const SmsChannels &c) { m_channels = c; }
    const SmsChannels &channels() const { return m_channels; }
    void setDefinitions(const SmsSettings::Definitions &d) { m_defs = d; }
    const SmsSettings::Definitions &definitions() const { return m_defs; }
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    // Asked between messages; true stops the walk after the current message.
    void setCancelCheck(std::function<bool()> check) { m_cancel = std::move(check); }

    qint64 lastCount() const { return m_last; }
    QString totalText() const { return m_total; }
    void setTotalText(const QString &t) { m_total = t; }
    QString notes() const { return m_notes; }
    bool busy() const { return m_busy; }

    // Rows that would get the message under the rule (a number and, for "Marked", "Evet").
    int qualifyingCount(const Dataset &list, Recipients rule) const;

    // "&T.SMS Gönder": every active channel in order. The message text may come back
    // transliterated (the modem sends it so). Returns the messages actually sent.
    int sendCommand(Dataset &list, Recipients rule, QString &message);
    // "&Tümüne SMS Gönder" after its question: the marked rows. Returns the messages sent.
    int sendToMarked(Dataset &list, Recipients rule, QString &message);
    // The delivery report of the current row ("toplusms" only); stores `SMS_ILETIM`.
    bool askDeliveryState(Dataset &list);
    // The credit text of the selected gateway.
    QString queryCredit();

    static QString countText(int n);
    static QString emptyMessageText();

Q_SIGNALS:
    // Lines to put at the top of the log (modem events), newest first.
    void logAtTop(const QString &lines);
    // A line to add at the end of the log ("toplusms" answers).
    void logAtEnd(const QString &line);
    void countersChanged();
    // The raw answer of a "kaynaksms" send.
    void gatewayAnswer(const QString &answer);
    // The main window's "SMS Bilgi :" item.
    void modemStatus(const QString &text);
    void progress(int done, int total);
    void busyChanged(bool busy);

private:
    int runCommand(Dataset &list, Recipients rule, QString &message);
    int modemWalk(Dataset &list, Recipients rule, QString &message);
    int kaynaksmsBatch(Dataset &list, Recipients rule, const QString &message);
    int toplusmsSingle(Dataset &list, const QString &message);
    bool qualifies(const Dataset &list, int row, Recipients rule) const;
    void addToTotal(qint64 n);
    bool cancelled() const { return m_cancel && m_cancel(); }
    void setBusy(bool b);
    QDateTime now() const { return m_clock ? m_clock() : QDateTime::currentDateTime(); }
    void tell(const QString &text);

    TDataModule1 &m_dm;
    SmsHttp &m_http;
    GsmModem &m_modem;
    SmsChannels m_channels;
    SmsSettings::Definitions m_defs;
    std::function<QDateTime()> m_clock;
    std::function<bool()> m_cancel;
    qint64 m_last = 0;
    QString m_total;
    QString m_notes = QStringLiteral("Sonuç :");
    bool m_busy = false;
    QString m_currentName;
    QString m_currentPhone;
};
