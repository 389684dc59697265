/*
 * Backs the company form: a digits-only check for phone fields, the web address the "Web Sayfası"
 * field opens, and deleting the current row of `ZQuery_firmalar`.
 */
#include "contacts/Companies.h"

#include "data/DataModule.h"

using namespace Qt::StringLiterals;

namespace Companies {

bool isPhoneText(const QString &text)
{
    // Empty text passes because it has no non-digit, while "+90 212" fails at the '+'.
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

QUrl webAddress(const QString &text)
{
    QString t = text.trimmed();
    if (t.startsWith(u"www."_s, Qt::CaseInsensitive))
        t.prepend(u"http://"_s);
    const QUrl url(t, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http"_s && scheme != u"https"_s))
        return QUrl();
    return url;
}

bool removeCurrent(TDataModule1 &dm, QString *error)
{
    Dataset *f = dm.ZQuery_firmalar;
    // With no open list or no current row this returns false and leaves *error untouched.
    if (!f->isOpen() || f->currentRow() < 0)
        return false;
    if (!f->remove()) {
        if (error)
            *error = f->lastError();
        return false;
    }
    return true;
}

} // namespace Companies
