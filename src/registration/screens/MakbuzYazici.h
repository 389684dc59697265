#pragma once

#include <QList>
#include <QPair>
#include <QString>

class QAbstractItemModel;
class QWidget;
class ReportComponent;
class TDataModule1;

// The money prints (receipts, instalment and cash lists): a template from
// "Raporlar" filled with the data module's report datasets and previewed.
class MakbuzYazici
{
public:
    // Loads the template into `report` (whose datasets are the data module's report
    // wrappers), lets the given models stand in for wrappers of the same name during
    // this print (each read at its row 0), prepares and previews it.
    static void onizle(ReportComponent &report, TDataModule1 &dm, const QString &templateFile,
                       const QList<QPair<QString, QAbstractItemModel *>> &yerine = {},
                       QWidget *parent = nullptr);
};
