#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

class Dataset;
class TDataModule1;

// What the registration form does to the trainee row beyond the data module's
// record rules: saving, filling a new row from the group, the invoice fields.
class KayitKurallari
{
public:
    // The save of the form: the group's state decides "Listelerde Görünsün", empty
    // invoice fields are filled, the stored totals are summed from `odeme`, then the
    // row is posted. False (row left in edit state) when a query or the post failed.
    static bool save(TDataModule1 &dm, QString *error = nullptr);
    // Sums the trainee's instalments into the stored totals and posts the row.
    static bool storeTotals(TDataModule1 &dm, QString *error = nullptr);
    // True when the trainee row names no group (it would be missing from every group list).
    static bool lacksGroup(const Dataset &trainee);
    // Puts the trainee row (left in edit mode) into the group `gkNo`, as the group
    // picker does. False when the group cannot be read.
    static bool joinGroup(TDataModule1 &dm, const QVariant &gkNo, QString *error = nullptr);
    // Stores the totals summed from `odeme` under the trainee's lock and posts the
    // row, in one transaction.
    static bool postWithTotals(TDataModule1 &dm, QString *error = nullptr);
    // Copies the group's course data into a new trainee row.
    static void fillFromGroup(Dataset &trainee, const Dataset &group);
    // The "Fatura Ünvanı" click: fills the invoice fields from the guardian when
    // given, otherwise from the trainee. Returns the notices to show, in order.
    static QStringList fillInvoiceFields(Dataset &trainee);
    // The window caption of a stored trainee.
    static QString caption(const Dataset &trainee);
};
