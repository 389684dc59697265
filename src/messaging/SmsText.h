#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// Texts and stamps shared by every SMS channel.
namespace SmsText {

// The twelve Turkish letters to ASCII; every other character stays.
QString tr2eng(const QString &text);

// DDMMYYYYhhmm of the given moment.
QString stamp(const QDateTime &at);
// Tomorrow's date with the clock time 20 hours later (wrapping past midnight).
QString stopStamp(const QDateTime &at);

// iso-8859-9 (Latin-5): Latin-1 with the six Turkish letters in place of Icelandic ones.
// A character the code page lacks becomes "?".
QByteArray toLatin5(const QString &text);
QString fromLatin5(const QByteArray &bytes);

// How many GSM messages a text needs: 160/153 characters in the GSM alphabet (the
// extension characters count twice), 70/67 when any character forces UCS-2.
int segmentCount(const QString &text);

// What a modem or gateway message may hold at most.
constexpr int MaxLength = 160;

} // namespace SmsText
