#include "report/ReportComponent.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

ReportComponent::ReportComponent(QObject *parent)
    : QObject(parent), m_programFolder(QCoreApplication::applicationDirPath())
{
}

void ReportComponent::setProgramFolder(const QString &folder)
{
    m_programFolder = folder;
}

QString ReportComponent::reportsFolder() const
{
    // With the default program folder this is "<executable folder>/Raporlar".
    return QDir(m_programFolder).filePath(u"Raporlar"_s);
}

QString ReportComponent::templatePath(const QString &fileName) const
{
    const QString name = QDir::fromNativeSeparators(fileName);
    if (QDir::isAbsolutePath(name))
        return QDir::cleanPath(name);
    // Separators are normalised first, so a name such as "Liste.html" becomes "<reports
    // folder>/Liste.html".
    return QDir::cleanPath(QDir(reportsFolder()).filePath(name));
}

QString ReportComponent::templateFolder() const
{
    // This is the folder passed to ReportTemplate::fromSource: the loaded file's own folder, or
    // the reports folder before any file has been loaded.
    return m_path.isEmpty() ? reportsFolder() : QFileInfo(m_path).absolutePath();
}

bool ReportComponent::loadFromFile(const QString &fileName)
{
    // The path is stored before the file is opened, so a failed load still remembers it. The
    // source is cleared first, so a failed load leaves it empty.
    m_path = templatePath(fileName);
    m_source.clear();
    m_context.texts.clear();
    m_context.variables.clear();
    QFile file(m_path);
    const bool ok = file.open(QIODevice::ReadOnly);
    if (ok)
        m_source = QString::fromUtf8(file.readAll());
    // The signal is emitted even when opening fails.
    Q_EMIT templateLoaded(m_path);
    return ok;
}

void ReportComponent::loadFromSource(const QString &source)
{
    // m_path is left as it is, so templateFolder still points at the last file's folder.
    m_source = source;
    Q_EMIT templateLoaded(m_path);
}

void ReportComponent::setText(const QString &objectName, const QString &text)
{
    m_context.setText(objectName, text);
}

void ReportComponent::setVariable(const QString &name, const QVariant &value)
{
    m_context.setVariable(name, value);
}

void ReportComponent::registerDataset(const QString &userName, QAbstractItemModel *model, int currentRow)
{
    m_context.addDataset(ReportDataset(userName, model, currentRow));
}

void ReportComponent::registerDataset(const QString &userName, QAbstractItemModel *model,
                                      ReportDataset::RowSource currentRow)
{
    m_context.addDataset(ReportDataset(userName, model, std::move(currentRow)));
}

void ReportComponent::unregisterDataset(const QString &userName)
{
    // The name is lowered the same way ReportContext::addDataset keys it.
    m_context.datasets.remove(userName.toLower());
}

void ReportComponent::prepare()
{
    // The datasets are read as they stand at this call. The earlier PreparedReport is replaced
    // whole.
    m_prepared = PreparedReport(ReportTemplate::fromSource(m_source, templateFolder()), m_context);
}

PreparedReport ReportComponent::prepareSource(const QString &source) const
{
    return PreparedReport(ReportTemplate::fromSource(source, templateFolder()), m_context);
}

bool ReportComponent::exportPdf(const QString &path, QString *error) const
{
    // The PDF title is the template's file name without its suffix. It is empty when no file has
    // been loaded.
    return m_prepared.exportPdf(path, QFileInfo(m_path).completeBaseName(), error);
}

bool ReportComponent::renderToPdf(const QString &templatePath, const QList<ReportDataset> &datasets,
                                  const QHash<QString, QString> &texts, const QString &pdfPath,
                                  QString *error, const QHash<QString, QVariant> &variables)
{
    ReportComponent report;
    // loadFromFile's result is not checked here, so a missing template gives an empty report and
    // the export still runs.
    report.loadFromFile(templatePath);
    for (const ReportDataset &ds : datasets)
        report.m_context.addDataset(ds);
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        report.setText(it.key(), it.value());
    for (auto it = variables.cbegin(); it != variables.cend(); ++it)
        report.setVariable(it.key(), it.value());
    report.prepare();
    return report.exportPdf(pdfPath, error);
}
