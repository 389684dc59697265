#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

// Request bodies, addresses and answers of the two HTTP gateways. Pure functions: the
// account values come in as plain texts, the clock as a moment.
namespace SmsGateway {

inline constexpr const char *Kaynaksms = "kaynaksms";
inline constexpr const char *Toplusms = "toplusms";

struct Account
{
    QString company;
    QString userCode;
    QString password;
    QString msgHeader;
};

struct BatchItem
{
    QString phone;
    QString text;
};

// The "kaynaksms" batch, iso-8859-9 with CR line ends. Header values and numbers are
// XML-escaped; a "]]>" inside a text is split across two CDATA sections.
QByteArray kaynaksmsBatch(const Account &account, const QList<BatchItem> &items, const QDateTime &now);
QString kaynaksmsContentType();

// The "toplusms" single request as the form line "data=...", UTF-8 with the gateway's
// own percent-encoding of the value ("&" stays raw).
QByteArray toplusmsSingle(const Account &account, const QString &numbers, const QString &text,
                          const QDateTime &now);
QByteArray formLine(const QString &line);

// Query addresses under a base (scheme and host); values are percent-encoded. An empty
// or unusable base gives an invalid address.
QUrl toplusmsCreditUrl(const QString &base, const Account &account);
QUrl kaynaksmsCreditUrl(const QString &base, const Account &account);
QUrl toplusmsReportUrl(const QString &base, const Account &account, const QString &smsId);

// Outcome of a "kaynaksms" send: the whole answer is the result code.
struct SendOutcome
{
    bool accepted = false;
    // The code's text for the notes; for a failed or empty answer our own text.
    QString text;
};
SendOutcome kaynaksmsOutcome(const QByteArray &answer, bool requestOk);
QString kaynaksmsCodeText(const QString &code);
QString acceptedText();
QString emptyAnswerText();

// Credit texts for display.
QString toplusmsCredit(const QString &answer);
struct Credit
{
    QString text;
    // Set when the answer's amount part is not a number.
    bool unreadable = false;
};
Credit kaynaksmsCredit(const QString &answer);
QString creditUserErrorText();

// The one-character delivery state read from a report answer ("G" when short).
QString deliveryState(const QString &answer);
// The message id the report asks for: the stored answer from its 4th character on.
QString reportMessageId(const QString &storedAnswer);

} // namespace SmsGateway
