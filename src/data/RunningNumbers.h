#pragma once

#include <QSqlDatabase>
#include <QString>
#include <optional>

// Running numbers kept in the course's `kurum` row. Each is drawn with one atomic
// statement, so two PCs drawing at the same moment get different numbers.
namespace RunningNumbers {

enum class Counter {
    FaturaNo,    // `KFaturaNo`: sales invoices
    TeklifNo,    // `KTeklifNo`: price offers
    MakbuzNo,    // `KurumKMakbuzNo`: receipts
    SertifikaNo, // `SertifikaNo`: certificates
};

QString columnName(Counter c);
// Increases the counter and returns the new value; nullopt with *error on failure.
std::optional<qint64> next(QSqlDatabase db, Counter c, QString *error = nullptr);
// Current value without drawing.
std::optional<qint64> current(QSqlDatabase db, Counter c, QString *error = nullptr);

} // namespace RunningNumbers
