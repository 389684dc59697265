#pragma once

#include "report/ReportPageSetup.h"

#include <QString>
#include <QStringList>

// A template split into its parts: page settings from the <meta> tags, the page
// header [SAYFA_UST]...[/SAYFA_UST], the page footer [SAYFA_ALT]...[/SAYFA_ALT],
// the body, and the <style> blocks that the header and footer share with it.
// Scripts are dropped: a template can never run code.
class ReportTemplate
{
public:
    // `folder` is where pictures named by the template may be taken from.
    static ReportTemplate fromSource(const QString &source, const QString &folder);

    bool isEmpty() const { return m_body.trimmed().isEmpty() && m_header.isEmpty() && m_footer.isEmpty(); }
    const ReportPageSetup &pageSetup() const { return m_pageSetup; }
    QString body() const { return m_body; }
    QString header() const { return m_header; }
    QString footer() const { return m_footer; }
    QString styleSheet() const { return m_styleSheet; }
    QString folder() const { return m_folder; }
    QStringList warnings() const { return m_warnings; }

private:
    ReportPageSetup m_pageSetup;
    QString m_body;
    QString m_header;
    QString m_footer;
    QString m_styleSheet;
    QString m_folder;
    QStringList m_warnings;
};
