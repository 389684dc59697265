/*
 * Each call reads VN7_SHOTS again and makes its folder, so pictures are written only while the
 * variable is set.
 */
#include "support/Shots.h"

#include <QDir>
#include <QProcess>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace Shots {

QString folder()
{
    const QString asked = qEnvironmentVariable("VN7_SHOTS");
    if (asked.isEmpty())
        return QString();
    const QString dir = QDir(asked).absolutePath();
    QDir().mkpath(dir);
    return dir;
}

bool save(QWidget *widget, const QString &name)
{
    const QString dir = folder();
    // With no folder wanted this returns true without grabbing, so callers can check the result
    // every time.
    return dir.isEmpty() || widget->grab().save(QDir(dir).filePath(name));
}

void savePdfPages(const QString &pdf, const QString &stem, bool firstPageOnly)
{
    const QString dir = folder();
    if (dir.isEmpty())
        return;
    QStringList args{u"-png"_s, u"-r"_s, u"60"_s};
    if (firstPageOnly)
        args << u"-singlefile"_s;
    // Pages are rendered at 60 dpi; with -singlefile only the first page is written, without a
    // page suffix. The exit code is ignored.
    QProcess::execute(u"pdftoppm"_s, args << pdf << QDir(dir).filePath(stem));
}

} // namespace Shots
