#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Dataset;

// "Öğrenci Listesini Web İçin Kaydet": a hand-over file of web accounts for the loaded
// trainee list, made from the web site's import template "Raporlar/WebeKullanici.csv".
namespace WebAccounts {

// The program definition (sys_var) holding the mail domain of trainees without an
// e-mail address.
inline constexpr const char *DomainSetting = "TANIM_WEB_KULLANICI_MAIL_DOMAINI";

// An initial password: 6 characters drawn uniformly from digits and latin letters by
// a cryptographically secure source.
QString newPassword();

// CSV lines to fields and back. Written fields that a spreadsheet would take for a
// formula (=, +, - or @ first) get a leading apostrophe.
QList<QStringList> parseCsv(const QString &text, QChar separator);
QString csvLine(const QStringList &fields, QChar separator, bool guardFormulas = true);

// False with the message when the domain is empty or the template is missing.
bool canWrite(const QString &templatePath, const QString &domain, QString *error);

// Every row of `trainees` in list order from row 2 of the template; template rows
// below the last trainee stay as they are. The file is readable by its owner only.
// False with a Turkish message, and no file, when the template cannot be read, the
// domain is empty or the file cannot be written.
bool write(const Dataset &trainees, const QString &templatePath, const QString &target, QString domain,
           QString *error);

} // namespace WebAccounts
