/*
 * Records each rename and each created folder of a restore in order, so that undo can reverse them
 * in the opposite order.
 */
#include "backup/MoveJournal.h"

#include <QDir>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

using namespace Qt::StringLiterals;

namespace {

bool rename(const QString &from, const QString &to, QString *error)
{
    std::error_code ec;
    // std::filesystem::rename replaces an existing file at the destination.
    std::filesystem::rename(QFileInfo(from).filesystemFilePath(), QFileInfo(to).filesystemFilePath(), ec);
    if (ec && error)
        *error = u"%1 → %2 (%3)"_s.arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to),
                                       QString::fromLocal8Bit(ec.message()));
    return !ec;
}

} // namespace

bool MoveJournal::move(const QString &from, const QString &to, QString *error)
{
    if (!rename(from, to, error))
        return false;
    m_steps.append({from, to});
    return true;
}

bool MoveJournal::makePath(const QString &path, QStringList *made)
{
    QStringList missing;
    QString at = QDir::cleanPath(path);
    // Missing folders are collected from the deepest up to the first one that exists, then created
    // from the top down.
    while (!QFileInfo::exists(at)) {
        missing.prepend(at);
        const QString parent = QFileInfo(at).path();
        if (parent == at)
            break;
        at = parent;
    }
    for (const QString &folder : std::as_const(missing)) {
        if (!QDir().mkdir(folder))
            return false;
        // An empty from marks a created folder; a failed mkdir leaves the earlier ones noted, so
        // undo can still remove them.
        m_steps.append({QString(), folder});
        if (made)
            made->append(folder);
    }
    return true;
}

QStringList MoveJournal::undo()
{
    QStringList failures;
    // Going in reverse means files are moved out of a created folder before undo tries to remove
    // it.
    for (qsizetype i = m_steps.size() - 1; i >= 0; --i) {
        const Step &step = m_steps[i];
        QString error;
        // rmdir fails quietly on a folder that is not empty, and that is not counted as a failure.
        if (step.from.isEmpty()) {
            // A folder that is not empty again holds nothing of ours; it may stay.
            QDir().rmdir(step.to);
        } else if (!rename(step.to, step.from, &error)) {
            failures << error;
        }
    }
    m_steps.clear();
    return failures;
}
