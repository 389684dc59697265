#pragma once

#include "messaging/SmsSettings.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

class Dataset;
class MessageSink;
class SmsHttp;

// The SMS about one detail row of a trainee (an instalment, a book, an exam result, an
// absence), sent through "toplusms" after the user saw it and agreed; the answer and
// the delivery state are kept in the row.
namespace RecordSms {

enum class Kind { InstalmentOverdue, InstalmentPaid, Book, ExamResult, Absence };

struct Columns
{
    QString answer;
    QString state;
    // Exam results and absences are stored at once; the others wait for the row's save.
    bool postAfterSend = false;
};
Columns columnsOf(Kind kind);

// The values every text ends with or starts from.
struct Signature
{
    QString salutation;  // the trainee's SMS_HitapCumlesi
    QString name;        // CuzdanAdiSoyadi
    QString institution; // SMS_Kurum_Bilgisi
    QString phone;       // KKurumTelefonu1
};

// The text for the detail row's current record; nullopt with *error when a value the
// text needs cannot be read (a score that is not a number).
std::optional<QString> compose(Kind kind, const Dataset &row, const Signature &sig, QString *error = nullptr);

QString notANumberText(const QString &value);

class Sender
{
public:
    Sender(MessageSink &sink, SmsHttp &http, QString caption = QString());

    void setFirm(const QString &firm) { m_firm = firm; }
    void setDefinitions(const SmsSettings::Definitions &d) { m_defs = d; }
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    // The whole send button: show, ask, check the numbers, send, store the answer.
    // True when a message went out.
    bool send(Kind kind, Dataset &row, const Dataset &trainee, const Signature &sig);
    // The state button: asks the delivery report and puts the state into the row
    // (in edit mode, not posted). True when the row got a state.
    bool askState(Kind kind, Dataset &row);

private:
    QDateTime now() const { return m_clock ? m_clock() : QDateTime::currentDateTime(); }

    MessageSink &m_sink;
    SmsHttp &m_http;
    QString m_caption;
    QString m_firm;
    SmsSettings::Definitions m_defs;
    std::function<QDateTime()> m_clock;
};

} // namespace RecordSms
