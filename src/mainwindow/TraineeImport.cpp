/*
 * Checks a sheet of trainee rows against a fixed column layout, then writes them all through the
 * trainee dataset. checkRows() reads each row from the second one onward into typed values, in the
 * order of columns(). At the first bad cell it stops with a message and clears every row read.
 * writeRows() appends and posts those values in one transaction, reporting progress after each
 * row, and on any failure reloads the dataset so the uncommitted rows no longer show. checkRows()
 * must run first, because writeRows() relies on each Row holding one value per column in the same
 * order.
 */
#include "mainwindow/TraineeImport.h"

#include "data/DataModule.h"
#include "data/Dataset.h"
#include "data/Money.h"
#include "data/Schema.h"
#include "data/Transaction.h"
#include "workbook/SheetCell.h"

#include <QSqlError>
#include <QSet>
#include <QSqlQuery>

#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace TraineeImport {

const QList<Column> &columns()
{
    using K = CellKind;
    // The list's order is the sheet's column order: sheet column c holds entry c - 1, and both
    // checkRows() and writeRows() index by it.
    static const QList<Column> list{
        {u"GrupKayitNo"_s, K::Integer},
        {u"SiraNo"_s, K::Integer},
        {u"OgrenciKayitNo"_s, K::Integer},
        {u"CuzdanTCKimlikNo"_s, K::Text},
        {u"CuzdanAdiSoyadi"_s, K::Text},
        {u"CuzdanBabaAdi"_s, K::Text},
        {u"CuzdanAnaAdi"_s, K::Text},
        {u"CuzdanDogumYeri"_s, K::Text},
        {u"CuzdanDogumTarihi"_s, K::Date},
        {u"CuzdanCinsiyeti"_s, K::Text},
        {u"CuzdanMedeniHali"_s, K::Text},
        {u"CuzdanVerilisNedeni"_s, K::Text},
        {u"CuzdanSeriNo"_s, K::Text},
        {u"CuzdanDini"_s, K::Text},
        {u"CuzdanKanGrubu"_s, K::Text},
        {u"CuzdanKayitliOlduguIlce"_s, K::Text},
        {u"CuzdanKayitliOlduguMahalle"_s, K::Text},
        {u"CuzdanKayitliOlduguKoy"_s, K::Text},
        {u"CuzdanKayitliOlduguCiltNo"_s, K::Text},
        {u"CuzdanKayitliOlduguAileSira"_s, K::Text},
        {u"CuzdanKayitliOlduguSiraNo"_s, K::Text},
        {u"CuzdanKayitNo"_s, K::Text},
        {u"CuzdanVerildigiYer"_s, K::Text},
        {u"CuzdanVerilisTarihi"_s, K::Date},
        {u"Mezuniyeti"_s, K::Text},
        {u"EvAdresi"_s, K::Text},
        {u"IsAdresi"_s, K::Text},
        {u"EvTel1"_s, K::Text},
        {u"EvTel2"_s, K::Text},
        {u"CepTel1"_s, K::Text},
        {u"CepTel2"_s, K::Text},
        {u"IsTel1"_s, K::Text},
        {u"IsTel2"_s, K::Text},
        {u"EmailAdresi"_s, K::Text},
        {u"TebligatAdresi"_s, K::Text},
        {u"KursiyerGrupProgrami"_s, K::Integer},
        {u"KursiyerGrupDevresi"_s, K::Integer},
        {u"KKayitDurumu"_s, K::Text},
        {u"KursDurumu"_s, K::Text},
        {u"ToplamKursUcreti"_s, K::Money},
        {u"Pesinat"_s, K::Money},
    };
    return list;
}

namespace {

std::optional<qint64> importWholeNumber(const SheetCell &c)
{
    if (c.kind == SheetCell::Kind::Number) {
        // A number must be finite, whole and within ±2147483647; e.g. 12.5 or 3e10 is refused.
        if (!std::isfinite(c.number) || c.number != std::trunc(c.number) || std::fabs(c.number) > 2147483647.0)
            return std::nullopt;
        return qint64(c.number);
    }
    bool ok = false;
    // A text cell is trimmed and read as a whole number under the same bound, so " 42 " gives 42
    // and "4.0" is refused.
    const qint64 v = c.toText().trimmed().toLongLong(&ok);
    if (!ok || v > 2147483647LL || v < -2147483647LL)
        return std::nullopt;
    return v;
}

// A date cell or number is a day number; a text may also be a written date.
std::optional<QDate> importDate(const SheetCell &c)
{
    if (c.kind == SheetCell::Kind::Number || c.kind == SheetCell::Kind::Date) {
        const QDate d = SheetDates::toDate(c.number);
        return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
    }
    const QString t = c.toText().trimmed();
    bool isNumber = false;
    const double serial = t.toDouble(&isNumber);
    // Text that reads as a number is taken as a day number too, before any written format is
    // tried.
    if (isNumber) {
        const QDate d = SheetDates::toDate(serial);
        return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
    }
    // The dotted and slashed day-first forms are tried before ISO; single-digit days and months
    // are accepted.
    for (const QString &format : {u"d.M.yyyy"_s, u"d/M/yyyy"_s, u"yyyy-MM-dd"_s}) {
        const QDate d = QDate::fromString(t, format);
        if (d.isValid())
            return d;
    }
    return std::nullopt;
}

std::optional<Money> importAmount(const SheetCell &c)
{
    if (c.kind == SheetCell::Kind::Number) {
        // Non-finite numbers and those above 1e14 in size are refused before conversion to Money.
        if (!std::isfinite(c.number) || std::fabs(c.number) > 1e14)
            return std::nullopt;
        return Money::fromDouble(c.number);
    }
    return Money::parse(c.toText().trimmed());
}

QSet<qint64> knownGroups(QSqlDatabase db, QString *error)
{
    QSet<qint64> groups;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // On a failed query the error is set and an empty set is returned; checkRows() tests the
    // error, not the set.
    if (!q.exec(u"SELECT GKNo FROM grub"_s)) {
        *error = Transaction::errorText(q.lastError());
        return groups;
    }
    while (q.next())
        groups.insert(q.value(0).toLongLong());
    return groups;
}

QString badCellText(int row, int column, const QString &field, const QString &value, const QString &what)
{
    // Row and column are the sheet's 1-based positions, and the field is shown by its schema
    // label.
    return u"Satır %1, sütun %2 (%3): \"%4\" %5. Hiçbir kayıt aktarılmadı."_s.arg(row)
        .arg(column)
        .arg(Schema::label(u"kursiyerler", field), value, what);
}

} // namespace

bool checkRows(const SheetData &sheet, QSqlDatabase db, QList<Row> *rows, QString *error)
{
    rows->clear();
    QString dbError;
    const QSet<qint64> groups = knownGroups(db, &dbError);
    if (!dbError.isEmpty()) {
        *error = dbError;
        return false;
    }
    const QList<Column> &cols = columns();
    // Row 1 is skipped, and reading stops at the first row whose first cell, the group number, is
    // empty. A gap therefore ends the import there.
    for (int n = 2; !sheet.cell(n, 1).isEmpty(); ++n) {
        Row row;
        row.sheetRow = n;
        row.values.reserve(cols.size());
        for (int c = 1; c <= cols.size(); ++c) {
            const Column &col = cols.at(c - 1);
            const SheetCell cell = sheet.cell(n, c);
            const QString shown = cell.toText();
            auto bad = [&](const QString &what) {
                *error = badCellText(n, c, col.field, shown, what);
                rows->clear();
                return false;
            };
            switch (col.kind) {
            case CellKind::Text:
                // Empty text is stored as null rather than as an empty string.
                row.values << (shown.isEmpty() ? QVariant() : QVariant(shown));
                break;
            case CellKind::Integer: {
                if (cell.isEmpty()) {
                    row.values << QVariant();
                    break;
                }
                const auto v = importWholeNumber(cell);
                if (!v)
                    return bad(u"bir tam sayı değil"_s);
                // Only the first column, the group, is checked against the groups read at the
                // start.
                if (c == 1 && !groups.contains(*v))
                    return bad(u"numaralı bir grup yok"_s);
                row.values << QVariant(*v);
                break;
            }
            case CellKind::Date: {
                // An empty date stays empty rather than the day numbering's day 0.
                if (cell.isEmpty()) {
                    row.values << QVariant();
                    break;
                }
                const auto d = importDate(cell);
                if (!d)
                    return bad(u"bir tarih değil"_s);
                row.values << QVariant(*d);
                break;
            }
            case CellKind::Money: {
                if (cell.isEmpty()) {
                    // An empty amount becomes a default Money value rather than null.
                    row.values << QVariant::fromValue(Money());
                    break;
                }
                const auto m = importAmount(cell);
                if (!m)
                    return bad(u"bir tutar değil"_s);
                row.values << QVariant::fromValue(*m);
                break;
            }
            }
        }
        rows->append(std::move(row));
    }
    return true;
}

bool writeRows(TDataModule1 &dm, const QList<Row> &rows, const Progress &progress, QString *error)
{
    Dataset &k = *dm.ZQuery_Kursiyerler;
    const QList<Column> &cols = columns();
    bool ok = true;
    {
        Transaction t(k.database());
        // ok is tested in the loop condition as well as by break, so no row is appended after a
        // failure.
        for (int i = 0; ok && i < rows.size(); ++i) {
            const Row &row = rows.at(i);
            if (!k.append()) {
                *error = u"Satır %1 eklenemedi: %2. Hiçbir kayıt aktarılmadı."_s.arg(row.sheetRow).arg(k.lastError());
                ok = false;
                break;
            }
            for (int c = 0; c < cols.size(); ++c)
                k.setValue(cols.at(c).field, row.values.at(c));
            if (!k.post()) {
                *error =
                    u"Satır %1 kaydedilemedi: %2. Hiçbir kayıt aktarılmadı."_s.arg(row.sheetRow).arg(k.lastError());
                // The unposted row is cancelled before the dataset is reloaded below.
                k.cancel();
                ok = false;
                break;
            }
            if (progress)
                progress(i + 1, int(rows.size()));
        }
        // Nothing is committed unless every row was posted.
        if (ok && !t.commit()) {
            *error = u"Aktarım kaydedilemedi: %1. Hiçbir kayıt aktarılmadı."_s.arg(t.lastError());
            ok = false;
        }
    }
    if (!ok) {
        // The rows shown were rolled back with the transaction.
        k.close();
        k.open();
    }
    return ok;
}

} // namespace TraineeImport
