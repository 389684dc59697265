/*
 * Makes the web account hand-over file by merging the loaded trainee rows into a CSV template.
 * write() checks the domain and template through canWrite, reads the template while keeping a
 * UTF-8 byte order mark if present, picks the separator from the first line and parses it with
 * parseCsv. Trainee r fills row r + 1 with identity number, a fresh password, name, surname and
 * mail, and all rows are written back through csvLine into a QSaveFile, so the target is replaced
 * only by a successful commit.
 */
#include "mainwindow/WebAccounts.h"

#include "data/Dataset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sodium.h>

using namespace Qt::StringLiterals;

namespace WebAccounts {

QString newPassword()
{
    // 62 characters; randombytes_uniform(62) returns an index in 0..61 without modulo bias.
    // sodium_init may be called again on each call, and a failure ends the program rather than
    // return a password.
    static constexpr char alphabet[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    if (sodium_init() < 0)
        qFatal("libsodium could not start");
    QString p;
    for (int i = 0; i < 6; ++i)
        p += QLatin1Char(alphabet[randombytes_uniform(62)]);
    return p;
}

// Quoted fields may hold separators and line breaks, with "" as an escaped quote; a row ends at
// \n, \r or \r\n. `any` tracks whether the line had content, so a final newline adds no empty row
// while a last line without one is kept. Example: a,"b""c" followed by a newline gives one row [a,
// b"c].
QList<QStringList> parseCsv(const QString &text, QChar separator)
{
    QList<QStringList> rows;
    QStringList fields;
    QString field;
    bool quoted = false;
    bool any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                field += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
            continue;
        }
        if (c == u'"') {
            quoted = true;
            any = true;
        } else if (c == separator) {
            fields << field;
            field.clear();
            any = true;
        } else if (c == u'\n' || c == u'\r') {
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            fields << field;
            rows << fields;
            fields.clear();
            field.clear();
            any = false;
        } else {
            field += c;
            any = true;
        }
    }
    if (any || !field.isEmpty()) {
        fields << field;
        rows << fields;
    }
    return rows;
}

QString csvLine(const QStringList &fields, QChar separator, bool guardFormulas)
{
    QStringList out;
    // Example with ',': "=1+2" becomes "'=1+2" and a,b becomes "a,b" in quotes with any inner
    // quote doubled. Guarding comes first, so the apostrophe ends up inside the quotes.
    for (QString f : fields) {
        if (guardFormulas && !f.isEmpty() && (f.front() == u'=' || f.front() == u'+' || f.front() == u'-' || f.front() == u'@'))
            f.prepend(u'\'');
        if (f.contains(separator) || f.contains(u'"') || f.contains(u'\n') || f.contains(u'\r'))
            f = u'"' + f.replace(u"\""_s, u"\"\""_s) + u'"';
        out << f;
    }
    return out.join(separator);
}

namespace {
// Strips surrounding spaces and one leading @, so " @x" becomes "x".
QString webMailDomain(QString domain)
{
    domain = domain.trimmed();
    if (domain.startsWith(u'@'))
        domain.remove(0, 1);
    return domain;
}
} // namespace

bool canWrite(const QString &templatePath, const QString &domain, QString *error)
{
    // error must not be null: it is written without a check.
    if (webMailDomain(domain).isEmpty()) {
        *error = u"Web hesaplarının e-posta alan adı tanımlı değil. \"Kurum Genel Bilgileri\" ekranında %1 tanımına alan adını yazın. Dosya yazılmadı."_s.arg(
            QLatin1StringView(DomainSetting));
        return false;
    }
    if (!QFileInfo::exists(templatePath)) {
        *error = u"Şablon bulunamadı: %1. Dosya yazılmadı."_s.arg(QDir::toNativeSeparators(templatePath));
        return false;
    }
    return true;
}

bool write(const Dataset &trainees, const QString &templatePath, const QString &target, QString domain,
           QString *error)
{
    if (!canWrite(templatePath, domain, error))
        return false;
    domain = webMailDomain(domain);
    QFile tf(templatePath);
    if (!tf.open(QIODevice::ReadOnly)) {
        *error = u"Şablon okunamadı: %1 (%2). Dosya yazılmadı."_s.arg(QDir::toNativeSeparators(templatePath),
                                                                        tf.errorString());
        return false;
    }
    QByteArray raw = tf.readAll();
    // The mark is removed before decoding and written back at the start of the output.
    const bool bom = raw.startsWith("\xEF\xBB\xBF");
    if (bom)
        raw.remove(0, 3);
    const QString text = QString::fromUtf8(raw);
    const QString header = text.section(u'\n', 0, 0);
    // Semicolon only when the header has ';' and no ','; "a;b;c" gives ';', "a,b;c" gives ','. The
    // same separator is used for writing.
    const QChar sep = header.contains(u';') && !header.contains(u',') ? u';' : u',';
    QList<QStringList> rows = parseCsv(text, sep);
    // An empty template still gets a header row, so trainees always start at index 1.
    if (rows.isEmpty())
        rows << QStringList();
    QList<bool> written(rows.size(), false);

    for (int r = 0; r < trainees.recordCount(); ++r) {
        const int line = r + 1;
        // A template shorter than the list is extended with empty rows.
        if (rows.size() <= line) {
            rows.resize(line + 1);
            written.resize(line + 1);
        }
        QStringList &f = rows[line];
        // At least five fields; longer template rows keep their extra fields unchanged.
        if (f.size() < 5)
            f.resize(5);
        const QString tc = trainees.value(r, u"CuzdanTCKimlikNo"_s).toString().trimmed();
        const QString mail = trainees.value(r, u"EmailAdresi"_s).toString().trimmed();
        // An empty identity number leaves the template's first field as it was, and the fallback
        // mail then becomes just "@" plus the domain.
        if (!tc.isEmpty())
            f[0] = tc;
        f[1] = newPassword();
        f[2] = trainees.value(r, u"CuzdanAdi"_s).toString();
        f[3] = trainees.value(r, u"CuzdanSoyadi"_s).toString();
        f[4] = mail.isEmpty() ? tc + u'@' + domain : mail;
        written[line] = true;
    }

    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        *error = u"Dosya yazılamadı: %1 (%2)"_s.arg(QDir::toNativeSeparators(target), out.errorString());
        return false;
    }
    // Initial passwords: nobody but the owner reads the file.
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (bom)
        out.write("\xEF\xBB\xBF");
    for (int i = 0; i < rows.size(); ++i) {
        // Template rows pass as they were; only ours are guarded and quoted anew.
        const QString line = csvLine(rows.at(i), sep, written.at(i));
        out.write(line.toUtf8());
        // Every line ends with CRLF, whatever the template used.
        out.write("\r\n");
    }
    if (!out.commit()) {
        *error = u"Dosya yazılamadı: %1 (%2)"_s.arg(QDir::toNativeSeparators(target), out.errorString());
        return false;
    }
    // Set again on the final path after the commit has replaced the target.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

} // namespace WebAccounts
