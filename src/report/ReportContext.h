#pragma once

#include "report/ReportDataset.h"

#include <QHash>
#include <QString>
#include <QVariant>

// What the program hands to a template: datasets by user name, the texts of the
// named text objects and the variables. Keys are lower case: templates name them
// without regard to case.
struct ReportContext
{
    QHash<QString, ReportDataset> datasets;
    QHash<QString, QString> texts;
    QHash<QString, QVariant> variables;

    void addDataset(const ReportDataset &dataset) { datasets.insert(dataset.userName().toLower(), dataset); }
    void setText(const QString &name, const QString &text) { texts.insert(name.toLower(), text); }
    void setVariable(const QString &name, const QVariant &value) { variables.insert(name.toLower(), value); }
};
