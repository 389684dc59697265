/*
 * Builds a one-sheet .xlsx through libxlsxwriter in constant-memory mode, in a hidden temporary
 * file next to the target. Each write method converts its value and passes the library's status to
 * note(), which keeps only the first error. finish() closes the workbook and reports that error,
 * or a failure to delete the old file or rename the new one. On every failure it removes the
 * temporary file. If finish() is never called, the destructor closes the workbook and discards the
 * temporary file.
 */
#include "workbook/WorkbookWriter.h"

#include "data/Money.h"
#include "workbook/SheetCell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

using namespace Qt::StringLiterals;

namespace {
// A cell holds at most this many characters.
constexpr int MaxCellText = 32767;
} // namespace

WorkbookWriter::WorkbookWriter(const QString &path, const QString &sheetName) : m_path(path)
{
    const QFileInfo fi(path);
    // For a target `a/rapor.xlsx` the temporary file is `a/.rapor.xlsx.yaziliyor`. It sits in the
    // same folder, so the final rename stays within one directory.
    m_temp = fi.absoluteDir().filePath(u"."_s + fi.fileName() + u".yaziliyor"_s);
    // A leftover from an earlier unfinished write is removed before the library creates the file
    // again.
    QFile::remove(m_temp);
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    m_book = workbook_new_opt(QFile::encodeName(m_temp).constData(), &options);
    if (!m_book) {
        m_error = LXW_ERROR_CREATING_XLSX_FILE;
        return;
    }
    // The name is cut to 31 characters because libxlsxwriter refuses longer sheet names and
    // returns no worksheet.
    m_sheet = workbook_add_worksheet(m_book, sheetName.left(31).toUtf8().constData());
    m_dateFormat = workbook_add_format(m_book);
    format_set_num_format(m_dateFormat, "dd.mm.yyyy");
    m_dateTimeFormat = workbook_add_format(m_book);
    format_set_num_format(m_dateTimeFormat, "dd.mm.yyyy hh:mm");
    m_moneyFormat = workbook_add_format(m_book);
    format_set_num_format(m_moneyFormat, "#,##0.00");
    // A missing sheet is recorded as an error. Every write then does nothing, and finish() reports
    // the failure.
    if (!m_sheet)
        m_error = LXW_ERROR_MEMORY_MALLOC_FAILED;
}

WorkbookWriter::~WorkbookWriter()
{
    // Only an unfinished writer still owns an open workbook; finish() has already closed or
    // discarded it.
    if (!m_finished) {
        if (m_book)
            workbook_close(m_book);
        QFile::remove(m_temp);
    }
}

void WorkbookWriter::note(int err)
{
    // Only the first non-zero status is kept, so the message from finish() names the earliest
    // failure rather than one that followed from it.
    if (err != LXW_NO_ERROR && m_error == LXW_NO_ERROR)
        m_error = err;
}

void WorkbookWriter::text(int row, int column, const QString &value)
{
    // Empty text writes nothing, so the cell stays blank instead of holding an empty string.
    if (!m_sheet || value.isEmpty())
        return;
    note(worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(column), value.left(MaxCellText).toUtf8().constData(),
                                nullptr));
}

void WorkbookWriter::number(int row, int column, double value)
{
    if (m_sheet)
        note(worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(column), value, nullptr));
}

void WorkbookWriter::date(int row, int column, const QDate &value)
{
    if (m_sheet && value.isValid())
        note(worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(column), SheetDates::fromDate(value),
                                    m_dateFormat));
}

void WorkbookWriter::dateTime(int row, int column, const QDateTime &value)
{
    if (!m_sheet || !value.isValid())
        return;
    // A value at exactly 00:00 goes to date(), so it is shown with the date-only format and not
    // with a zero time.
    if (value.time() == QTime(0, 0))
        return date(row, column, value.date());
    note(worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(column), SheetDates::fromDateTime(value),
                                m_dateTimeFormat));
}

void WorkbookWriter::money(int row, int column, const Money &value)
{
    if (m_sheet)
        note(worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(column), value.toDouble(), m_moneyFormat));
}

void WorkbookWriter::value(int row, int column, const QVariant &v)
{
    if (v.isNull())
        return;
    switch (v.typeId()) {
    case QMetaType::QDate:
        return date(row, column, v.toDate());
    case QMetaType::QDateTime:
        return dateTime(row, column, v.toDateTime());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::Double:
    case QMetaType::Float:
        return number(row, column, v.toDouble());
    default:
        break;
    }
    // Money is a registered custom type, not one of the built-in ids in the switch, so it is
    // tested separately before the text fallback.
    if (v.typeId() == qMetaTypeId<Money>())
        return money(row, column, v.value<Money>());
    // Any other type, such as a string or a bool, is written with its toString() text.
    text(row, column, v.toString());
}

void WorkbookWriter::setColumnWidth(int column, double width)
{
    if (m_sheet)
        note(worksheet_set_column(m_sheet, lxw_col_t(column), lxw_col_t(column), width, nullptr));
}

bool WorkbookWriter::finish(QString *error)
{
    // This is set first, so the destructor neither closes the workbook a second time nor touches
    // the temporary file on any of the return paths below.
    m_finished = true;
    const QString shown = QDir::toNativeSeparators(m_path);
    if (!m_book) {
        *error = u"Excel dosyası yazılamadı: %1 (dosya oluşturulamadı)"_s.arg(shown);
        return false;
    }
    const lxw_error closed = workbook_close(m_book);
    // workbook_close frees the workbook, so the pointer is dropped at once.
    m_book = nullptr;
    note(closed);
    if (m_error != LXW_NO_ERROR) {
        QFile::remove(m_temp);
        *error = u"Excel dosyası yazılamadı: %1 (%2)"_s.arg(shown, QString::fromUtf8(lxw_strerror(lxw_error(m_error))));
        return false;
    }
    // QFile::rename does not overwrite an existing file, so the old file must be deleted first.
    // Deletion fails, for example, while another program holds the file open.
    if (QFile::exists(m_path) && !QFile::remove(m_path)) {
        QFile::remove(m_temp);
        *error = u"Excel dosyası yazılamadı: %1 (eski dosya silinemedi; açıksa kapatın)"_s.arg(shown);
        return false;
    }
    if (!QFile::rename(m_temp, m_path)) {
        QFile::remove(m_temp);
        *error = u"Excel dosyası yazılamadı: %1"_s.arg(shown);
        return false;
    }
    return true;
}
