#pragma once

#include <QString>
#include <QStringList>

class ReportComponent;
class TDataModule1;

// The teachers' screen as commands on the data module's shared datasets: the list of
// teachers with their totals, the current teacher's payments and lessons, saving a
// payment and the account statement.
namespace TeacherAccounts {

// Layout files of the screen's three lists, in the settings folder: lessons,
// payments, teachers, the order they are restored and stored in.
QString lessonsLayoutFile();
QString paymentsLayoutFile();
QString teachersLayoutFile();
QString statementTemplate();

// Re-opens `ZQuery_Ogretmen` on every teacher, totals computed. False with the
// server's text in the dataset's lastError().
bool openTeachers(TDataModule1 &dm);
// Opens or re-reads the current teacher's payments and lessons; a payment being
// edited is left as it is.
bool openTeacherDetails(TDataModule1 &dm);
// A new payment row for the current teacher; a teacher still being entered is
// saved first, so the payment gets its key. False without a teacher or when the
// teacher's save was refused.
bool appendPayment(TDataModule1 &dm);
// The payment row posted and the list read again; the teacher's totals are summed
// anew while the teacher row stays as it was (no edit mode). False when the save
// was refused (the dataset has said why).
bool savePayment(TDataModule1 &dm);
// Deletes the current payment row and sums the teacher anew.
bool removePayment(TDataModule1 &dm);
// Loads the statement template and prepares it over the current teacher, that
// teacher's payments and lessons. False when the template is missing (the report
// is then empty).
bool prepareStatement(ReportComponent &report, TDataModule1 &dm);

} // namespace TeacherAccounts
