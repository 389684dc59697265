#pragma once

#include "session/Oturum.h"
#include "session/SingleInstance.h"
#include "support/TestDb.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QStringList>

// What a test of the main window needs before it makes the window: the program
// folder (Ayarlar, and Raporlar with the shipped templates) under `folder`, the
// session pointed at it, a throwaway database with a signed-in administrator and
// the data module on it (header only: it needs the session library, which the
// support library does not link).
namespace MainWindowTest {

// Copies the shipped templates into <folder>/Raporlar, replacing changed copies.
inline bool copyTemplates(const QString &folder)
{
    const QDir deploy(QStringLiteral(VN7_SOURCE_DIR "/deploy/Raporlar"));
    const QDir to(QDir(folder).filePath(QStringLiteral("Raporlar")));
    for (const QString &f : deploy.entryList({QStringLiteral("*.fr3")}, QDir::Files)) {
        QFile::remove(to.filePath(f));
        if (!QFile::copy(deploy.filePath(f), to.filePath(f)))
            return false;
    }
    return true;
}

inline TDataModule1 *setUp(QObject *owner, const QString &folder, QSqlDatabase *db, MessageSink *sink)
{
    TestDb::recreate();
    *db = TestDb::open();
    QDir().mkpath(QDir(folder).filePath(QStringLiteral("Ayarlar")));
    QDir().mkpath(QDir(folder).filePath(QStringLiteral("Raporlar")));
    if (!copyTemplates(folder))
        qFatal("templates not copied");
    oturum().setProgramKlasoru(folder);
    SingleInstance::setTerminationHandler([] {});
    oturum().YazmaIzni = QStringLiteral("Yönetici");
    oturum().GirisAdi = QStringLiteral("mudur");
    TDataModule1 *dm = TestDb::dataModule(owner, *db, sink, &oturum());
    TestDb::signInAdministrator(dm);
    TestDb::exec(*db, QStringLiteral("UPDATE kurum SET KKursAdi1 = 'ÇAĞDAŞ MESLEK EDİNDİRME KURSU'"));
    return dm;
}

} // namespace MainWindowTest
