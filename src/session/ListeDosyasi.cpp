/*
 * Loads and saves plain text lists with one entry per line, using `SettingsText` for the byte
 * encoding and `QSaveFile` for atomic replacement. Errors are returned as screen-ready Turkish
 * text through an optional out-parameter, which every call clears first. `append` is built from
 * `load` followed by `save`.
 */
#include "session/ListeDosyasi.h"

#include "session/SettingsText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

// A null `error` lets callers ignore messages without checking for null at each step.
void setError(QString *error, const QString &message)
{
    if (error)
        *error = message;
}

} // namespace

QString ListeDosyasi::missingFileMessage(const QString &path)
{
    return u"Liste dosyası bulunamadı: %1"_s.arg(QDir::toNativeSeparators(path));
}

QStringList ListeDosyasi::load(const QString &path, QString *error)
{
    setError(error, QString());
    QFile file(path);
    if (!file.exists()) {
        setError(error, missingFileMessage(path));
        return {};
    }
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, u"Liste dosyası okunamadı: %1 (%2)"_s.arg(QDir::toNativeSeparators(path),
                                                                  file.errorString()));
        return {};
    }
    // `split` always returns at least one element, so `constLast` is valid even for an empty file.
    QStringList entries = SettingsText::decode(file.readAll()).split(u'\n');
    if (entries.constLast().isEmpty())
        entries.removeLast();
    for (QString &entry : entries) {
        if (entry.endsWith(u'\r'))
            entry.chop(1);
    }
    return entries;
}

bool ListeDosyasi::save(const QString &path, const QStringList &entries, QString *error)
{
    setError(error, QString());
    QString text;
    for (QString entry : entries) {
        // A line break inside an entry would turn it into two entries on the next load.
        entry.replace(u"\r\n"_s, u" "_s);
        entry.replace(u'\n', u' ');
        entry.replace(u'\r', u' ');
        text += entry + u"\r\n"_s;
    }
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        setError(error, u"Klasör oluşturulamadı: %1"_s.arg(QDir::toNativeSeparators(folder)));
        return false;
    }
    QSaveFile file(path);
    const QByteArray bytes = SettingsText::encode(text);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        setError(error, u"Liste dosyası yazılamadı: %1 (%2)"_s.arg(QDir::toNativeSeparators(path),
                                                                   file.errorString()));
        return false;
    }
    return true;
}

bool ListeDosyasi::append(const QString &path, const QString &entry, QString *error)
{
    QStringList entries;
    // A missing file counts as an empty list, so the first append creates the file with one entry.
    if (QFile::exists(path)) {
        QString loadError;
        entries = load(path, &loadError);
        // An unreadable list must not be replaced by a list of one entry.
        if (!loadError.isEmpty()) {
            setError(error, loadError);
            return false;
        }
    }
    entries.append(entry);
    return save(path, entries, error);
}
