#pragma once

#include "report/PreparedReport.h"
#include "report/ReportContext.h"
#include "report/ReportDataset.h"

#include <QObject>
#include <QString>
#include <QVariant>

class QPagedPaintDevice;

// The data module's one report component. A print loads a template from
// "<program folder>/Raporlar/", sets the named text objects and variables it
// needs, prepares and shows the result; the datasets stay registered for the run
// under their user names. A missing template is no error: the report is empty.
class ReportComponent : public QObject
{
    Q_OBJECT
public:
    explicit ReportComponent(QObject *parent = nullptr);

    // The folder that holds "Raporlar"; the executable's folder by default.
    void setProgramFolder(const QString &folder);
    QString programFolder() const { return m_programFolder; }
    QString reportsFolder() const;
    // A bare file name is looked up in the reports folder; an absolute path is
    // taken as it is.
    QString templatePath(const QString &fileName) const;

    // Loads a template, forgetting the texts and variables of the previous one.
    // Returns false when the file is missing or unreadable; the report is then
    // empty and the path is still remembered for the designer.
    bool loadFromFile(const QString &fileName);
    // The designer's unsaved text, shown as if loaded from the last file.
    void loadFromSource(const QString &source);
    QString fileName() const { return m_path; }
    QString source() const { return m_source; }
    bool isTemplateLoaded() const { return !m_path.isEmpty(); }

    // Sets the whole text of a named text object ({{Memo23}}); a name the
    // template does not contain is ignored.
    void setText(const QString &objectName, const QString &text);
    void setVariable(const QString &name, const QVariant &value);

    // A dataset under its user name ("frxDBDatasetZQuery_Kursiyerler"). The same
    // name again replaces the earlier registration.
    void registerDataset(const QString &userName, QAbstractItemModel *model, int currentRow = 0);
    void registerDataset(const QString &userName, QAbstractItemModel *model,
                         ReportDataset::RowSource currentRow);
    void unregisterDataset(const QString &userName);

    // Fills and lays out the report from the datasets as they stand now. The
    // pages of any earlier preparation are dropped.
    void prepare();
    const PreparedReport &prepared() const { return m_prepared; }
    int pageCount() const { return m_prepared.pageCount(); }
    // Problems a template clerk should see: unknown datasets, fields, hints.
    QStringList warnings() const { return m_prepared.warnings(); }

    // The given template text filled with this component's datasets, texts and
    // variables, leaving the component as it is (the designer's live preview).
    PreparedReport prepareSource(const QString &source) const;

    bool print(QPagedPaintDevice *device) const { return m_prepared.print(device); }
    bool exportPdf(const QString &path, QString *error = nullptr) const;

    // Headless: fills the template at `templatePath` with the given datasets and
    // texts and writes a PDF.
    static bool renderToPdf(const QString &templatePath, const QList<ReportDataset> &datasets,
                            const QHash<QString, QString> &texts, const QString &pdfPath,
                            QString *error = nullptr, const QHash<QString, QVariant> &variables = {});

Q_SIGNALS:
    // A template (or the designer's text) was loaded.
    void templateLoaded(const QString &path);

private:
    QString templateFolder() const;

    QString m_programFolder;
    QString m_path;
    QString m_source;
    ReportContext m_context;
    PreparedReport m_prepared;
};
