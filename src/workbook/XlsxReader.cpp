/*
 * Reads the first worksheet of an .xlsx archive with libzip and a streaming QXmlStreamReader.
 * readXlsxFirstSheet runs four steps over one shared XlsxWorkbook in a fixed order. findFirstSheet
 * resolves the sheet's part through workbook.xml and its relationships. readSharedStrings and
 * readStyles then fill the text and date-style lookup tables. Finally XlsxSheetParser walks the
 * sheet and writes cells into `out`. Every part is streamed through XlsxPartFeed, which caps the
 * unpacked size and refuses DTDs. The first failing step leaves its Turkish message in
 * XlsxWorkbook::error and stops the rest.
 */
#include "workbook/WorkbookFormats.h"
#include "workbook/WorkbookReader.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <zip.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

QString brokenWorkbookText(const QString &detail)
{
    return u"Çalışma kitabı bozuk (%1); dosya okunmadı."_s.arg(detail);
}

// One part of the archive fed to an incremental XML reader chunk by chunk, counting
// the unpacked bytes, so neither a zip bomb nor a huge part is ever held whole.
class XlsxPartFeed
{
public:
    // A part that is not in the archive leaves `m_file` null. Callers check isOpen() and decide
    // themselves whether that is an error.
    XlsxPartFeed(zip_t *archive, const QString &name) : m_name(name)
    {
        m_file = zip_fopen(archive, name.toUtf8().constData(), 0);
    }
    ~XlsxPartFeed()
    {
        if (m_file)
            zip_fclose(m_file);
    }
    bool isOpen() const { return m_file != nullptr; }
    QXmlStreamReader &xml() { return m_xml; }
    QString error() const { return m_error; }

    // The next token; NoToken with error() set when the part is refused.
    QXmlStreamReader::TokenType next()
    {
        for (;;) {
            const auto t = m_xml.readNext();
            // Any DOCTYPE is refused outright, so no declared entity is ever expanded.
            if (t == QXmlStreamReader::DTD) {
                m_error = u"Çalışma kitabı DOCTYPE bildirimi içeriyor; böyle bir dosya okunmaz."_s;
                return QXmlStreamReader::NoToken;
            }
            if (t != QXmlStreamReader::Invalid)
                return t;
            // With incremental input, PrematureEndOfDocumentError only means the reader has run
            // out of data, so a chunk is fed and the token retried. Once the part is exhausted
            // (`m_eof`), the same error means the document really is truncated.
            if (m_xml.error() != QXmlStreamReader::PrematureEndOfDocumentError || m_eof) {
                m_error = brokenWorkbookText(u"%1: %2, satır %3"_s.arg(m_name, m_xml.errorString())
                                                 .arg(m_xml.lineNumber()));
                return QXmlStreamReader::NoToken;
            }
            if (!feed())
                return QXmlStreamReader::NoToken;
        }
    }
    // Text up to the end of the current element, nested elements' text included.
    bool readText(QString *text)
    {
        // Depth starts at 1 for the element whose start tag has already been read. The loop stops
        // at its matching end tag.
        int depth = 1;
        while (depth > 0) {
            const auto t = next();
            if (t == QXmlStreamReader::NoToken)
                return false;
            if (t == QXmlStreamReader::EndDocument) {
                m_error = brokenWorkbookText(m_name);
                return false;
            }
            if (t == QXmlStreamReader::StartElement)
                ++depth;
            else if (t == QXmlStreamReader::EndElement)
                --depth;
            else if (t == QXmlStreamReader::Characters)
                text->append(m_xml.text());
        }
        return true;
    }
    bool failed() const { return !m_error.isEmpty(); }
    // Hands each token to `onToken` up to the end of the part or until it answers
    // false; false when the part was refused (error() says why).
    template<typename F>
    bool scan(F onToken)
    {
        for (;;) {
            const auto t = next();
            if (t == QXmlStreamReader::NoToken)
                return false;
            // A callback may return false either to stop early or because a nested readText()
            // failed. failed() tells the two apart, so only the second counts as a refusal.
            if (t == QXmlStreamReader::EndDocument || !onToken(t))
                return !failed();
        }
    }

private:
    bool feed()
    {
        // The part is read in 64 KiB chunks, so at most one chunk is held here at a time.
        char buf[64 * 1024];
        const zip_int64_t n = zip_fread(m_file, buf, sizeof buf);
        if (n < 0) {
            m_error = brokenWorkbookText(m_name);
            return false;
        }
        if (n == 0) {
            // Returning true at end of data lets next() call readNext() once more. A complete
            // document then ends normally; a truncated one reports its error.
            m_eof = true;
            return true;
        }
        m_total += n;
        // The count is of unpacked bytes. With full 64 KiB chunks, 100 MiB is exactly 1600 chunks,
        // so the part is refused while the 1601st is being added.
        if (m_total > WorkbookReader::MaxPartBytes) {
            m_error = u"Çalışma kitabının bir bölümü açıldığında 100 MB'ı aşıyor; dosya okunmadı."_s;
            return false;
        }
        m_xml.addData(QByteArray(buf, int(n)));
        return true;
    }

    QString m_name;
    zip_file_t *m_file = nullptr;
    QXmlStreamReader m_xml;
    qint64 m_total = 0;
    bool m_eof = false;
    QString m_error;
};

struct ZipCloser
{
    // zip_discard closes the read-only archive and frees it without writing anything back.
    void operator()(zip_t *z) const { zip_discard(z); }
};

QString attr(const QXmlStreamReader &x, QLatin1StringView localName)
{
    // name() is the local name, so a prefixed attribute such as `r:id` matches `id`.
    for (const QXmlStreamAttribute &a : x.attributes())
        if (a.name() == localName)
            return a.value().toString();
    return QString();
}

// Number formats that show a date: the built-in ids and custom codes with day, month
// or year letters outside quotes and brackets.
bool isDateFormatCode(QString code)
{
    // Removes quoted literals, bracketed sections, backslash-escaped characters and the character
    // after `_` or `*`, so that letters inside them do not count. For example, `[Red]#,##0` leaves
    // `#,##0` (not a date), while `dd.mm.yyyy` keeps its letters (a date).
    static const QRegularExpression quoted(u"\"[^\"]*\"|\\[[^\\]]*\\]|\\\\.|_.|\\*."_s);
    code.remove(quoted);
    for (const QChar c : code) {
        const QChar l = c.toLower();
        if (l == u'd' || l == u'm' || l == u'y')
            return true;
    }
    return false;
}

bool isBuiltInDateFormat(int id)
{
    // An id outside these ranges, and not redefined by a numFmt in styles.xml, is treated as a
    // plain number.
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

// "A1" -> column 1; 0 when the reference is not a cell reference.
int columnOfReference(QStringView ref, int *rowOut)
{
    int col = 0;
    int i = 0;
    // Example for "AB12": A gives 1, then B gives 1 * 26 + 2 = 28. The remaining "12" is the row.
    for (; i < ref.size() && ref[i].isLetter(); ++i) {
        const char16_t c = ref[i].toUpper().unicode();
        // A fourth letter, or a letter outside A–Z, makes the reference invalid.
        if (c < u'A' || c > u'Z' || i >= 3)
            return 0;
        col = col * 26 + (c - u'A' + 1);
    }
    bool ok = false;
    const int row = ref.mid(i).toInt(&ok);
    // An empty or non-numeric row part, as in "A" or "A1x", gives 0. So does a column past 16384.
    if (!ok || row < 1 || col < 1 || col > 16384)
        return 0;
    if (rowOut)
        *rowOut = row;
    return col;
}

struct XlsxWorkbook
{
    zip_t *zip = nullptr;
    QString error;
    QString sheetPath;
    QStringList sharedStrings;
    // Indexed by the position of each xf inside cellXfs, which is the number a cell's `s`
    // attribute carries.
    QList<bool> dateStyles; // by cell style index
};

bool partExists(zip_t *z, const QString &name)
{
    return zip_name_locate(z, name.toUtf8().constData(), 0) >= 0;
}

// xl/workbook.xml names the first sheet's relation; its rels file gives the part.
bool findFirstSheet(XlsxWorkbook &wb)
{
    QString relId;
    {
        XlsxPartFeed f(wb.zip, u"xl/workbook.xml"_s);
        if (!f.isOpen()) {
            wb.error = brokenWorkbookText(u"xl/workbook.xml yok"_s);
            return false;
        }
        const bool read = f.scan([&](QXmlStreamReader::TokenType t) {
            // Only the first `sheet` element in document order is taken; the scan stops there.
            if (t == QXmlStreamReader::StartElement && f.xml().name() == "sheet"_L1) {
                relId = attr(f.xml(), "id"_L1);
                return false;
            }
            return true;
        });
        if (!read) {
            wb.error = f.error();
            return false;
        }
    }
    if (relId.isEmpty()) {
        wb.error = brokenWorkbookText(u"çalışma sayfası yok"_s);
        return false;
    }
    XlsxPartFeed f(wb.zip, u"xl/_rels/workbook.xml.rels"_s);
    if (!f.isOpen()) {
        wb.error = brokenWorkbookText(u"xl/_rels/workbook.xml.rels yok"_s);
        return false;
    }
    const bool read = f.scan([&](QXmlStreamReader::TokenType t) {
        if (t != QXmlStreamReader::StartElement || f.xml().name() != "Relationship"_L1
            || attr(f.xml(), "Id"_L1) != relId)
            return true;
        const QString target = attr(f.xml(), "Target"_L1);
        // A relative target such as "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml". An
        // absolute "/xl/worksheets/sheet1.xml" loses its leading slash. cleanPath resolves any
        // `..` segments.
        wb.sheetPath = QDir::cleanPath(target.startsWith(u'/') ? target.mid(1) : u"xl/"_s + target);
        return false;
    });
    if (!read) {
        wb.error = f.error();
        return false;
    }
    // After cleanPath, a path starting with "../" would lie outside the archive's root, so it is
    // refused like a part that does not exist.
    if (wb.sheetPath.isEmpty() || wb.sheetPath.startsWith(u"../"_s) || !partExists(wb.zip, wb.sheetPath)) {
        wb.error = brokenWorkbookText(u"ilk çalışma sayfası bulunamadı"_s);
        return false;
    }
    return true;
}

bool readSharedStrings(XlsxWorkbook &wb)
{
    XlsxPartFeed f(wb.zip, u"xl/sharedStrings.xml"_s);
    if (!f.isOpen())
        return true; // a workbook without texts has none
    QString current;
    const bool read = f.scan([&](QXmlStreamReader::TokenType t) {
        if (t == QXmlStreamReader::StartElement) {
            const auto n = f.xml().name();
            // Each `si` starts a new entry. The texts of all its `t` elements, such as the runs of
            // rich text, are appended to it in order.
            if (n == "si"_L1) {
                current.clear();
            } else if (n == "t"_L1) {
                // readText() consumes the whole `t` element. Its false result stops the scan, and
                // failed() turns that into a failure.
                return f.readText(&current);
            } else if (n == "rPh"_L1) {
                // Phonetic hints are not part of the text.
                QString skipped;
                return f.readText(&skipped);
            }
        } else if (t == QXmlStreamReader::EndElement && f.xml().name() == "si"_L1) {
            // The entry's position in this list is the index that cells of type "s" refer to.
            wb.sharedStrings.append(current);
        }
        return true;
    });
    if (!read)
        wb.error = f.error();
    return read;
}

bool readStyles(XlsxWorkbook &wb)
{
    XlsxPartFeed f(wb.zip, u"xl/styles.xml"_s);
    if (!f.isOpen())
        return true;
    QHash<int, bool> customDate;
    bool inCellXfs = false;
    const bool read = f.scan([&](QXmlStreamReader::TokenType t) {
        const auto n = f.xml().name();
        if (t == QXmlStreamReader::StartElement) {
            // The lookup at each xf sees only the numFmt entries read before it.
            if (n == "numFmt"_L1) {
                customDate.insert(attr(f.xml(), "numFmtId"_L1).toInt(), isDateFormatCode(attr(f.xml(), "formatCode"_L1)));
            } else if (n == "cellXfs"_L1) {
                inCellXfs = true;
            } else if (n == "xf"_L1 && inCellXfs) {
                const int id = attr(f.xml(), "numFmtId"_L1).toInt();
                // A missing numFmtId reads as 0, which is not a date format.
                wb.dateStyles.append(customDate.contains(id) ? customDate.value(id) : isBuiltInDateFormat(id));
            }
        } else if (t == QXmlStreamReader::EndElement && n == "cellXfs"_L1) {
            inCellXfs = false;
        }
        return true;
    });
    if (!read)
        wb.error = f.error();
    return read;
}

class XlsxSheetParser
{
public:
    XlsxSheetParser(XlsxWorkbook &wb, SheetData *out, int maxColumns) : m_wb(wb), m_out(out), m_maxColumns(maxColumns)
    {
    }

    bool run()
    {
        XlsxPartFeed f(m_wb.zip, m_wb.sheetPath);
        if (!f.isOpen()) {
            m_wb.error = brokenWorkbookText(m_wb.sheetPath);
            return false;
        }
        int row = 0;
        int col = 0;
        for (;;) {
            const auto t = f.next();
            if (t == QXmlStreamReader::NoToken) {
                m_wb.error = f.error();
                return false;
            }
            if (t == QXmlStreamReader::EndDocument)
                return true;
            if (t != QXmlStreamReader::StartElement)
                continue;
            const auto n = f.xml().name();
            if (n == "row"_L1) {
                const QString r = attr(f.xml(), "r"_L1);
                // A row without `r` follows the previous one, so the first such row is row 1.
                row = r.isEmpty() ? row + 1 : r.toInt();
                col = 0;
                if (!checkRow(row))
                    return false;
            } else if (n == "c"_L1) {
                int cellRow = row;
                const QString ref = attr(f.xml(), "r"_L1);
                // A cell without `r` takes the next column in its row; a cell with `r` takes its
                // row from the reference.
                col = ref.isEmpty() ? col + 1 : columnOfReference(ref, &cellRow);
                if (col == 0) {
                    m_wb.error = brokenWorkbookText(u"geçersiz hücre adresi \"%1\""_s.arg(ref.left(20)));
                    return false;
                }
                // A reference naming another row is checked against the same limits before the
                // cell is stored there.
                if (cellRow != row && !checkRow(cellRow))
                    return false;
                if (!readCell(f, cellRow, col, ref))
                    return false;
            }
        }
    }

private:
    bool checkRow(int row)
    {
        if (row > WorkbookReader::MaxRows) {
            m_wb.error = u"Çalışma sayfasında 100.000'den fazla satır var; dosya okunmadı."_s;
            return false;
        }
        if (row < 1) {
            m_wb.error = brokenWorkbookText(u"geçersiz satır numarası"_s);
            return false;
        }
        return true;
    }

    bool readCell(XlsxPartFeed &f, int row, int col, const QString &ref)
    {
        const QString type = attr(f.xml(), "t"_L1);
        // A missing `s` attribute reads as 0, the first cellXfs entry.
        const int style = attr(f.xml(), "s"_L1).toInt();
        QString value;
        QString inlineText;
        bool hasInline = false;
        // Unknown children, such as a formula or the `is` wrapper of inline text, raise the depth
        // and are stepped through. Inside `is`, each `t` is read, so rich inline runs are appended
        // one after another.
        int depth = 1;
        while (depth > 0) {
            const auto t = f.next();
            if (t == QXmlStreamReader::NoToken || t == QXmlStreamReader::EndDocument) {
                // An end of document inside a cell leaves no reader error, so a generic message
                // names the sheet part instead.
                m_wb.error = f.failed() ? f.error() : brokenWorkbookText(m_wb.sheetPath);
                return false;
            }
            if (t == QXmlStreamReader::EndElement) {
                --depth;
            } else if (t == QXmlStreamReader::StartElement) {
                const auto n = f.xml().name();
                if (n == "v"_L1) {
                    if (!f.readText(&value)) {
                        m_wb.error = f.error();
                        return false;
                    }
                } else if (n == "t"_L1 && type == "inlineStr"_L1) {
                    hasInline = true;
                    if (!f.readText(&inlineText)) {
                        m_wb.error = f.error();
                        return false;
                    }
                } else {
                    ++depth;
                }
            }
        }
        // The cell is read to its end before this check, so the parser stays in step even for
        // cells it drops.
        if (col > m_maxColumns)
            return true;

        SheetCell cell;
        if (type == "s"_L1) {
            bool ok = false;
            // The index must be a whole number within the shared strings read earlier; anything
            // else fails the whole read.
            const qint64 index = value.toLongLong(&ok);
            if (!ok || index < 0 || index >= m_wb.sharedStrings.size()) {
                m_wb.error = brokenWorkbookText(
                    u"%1 hücresi olmayan bir metne (%2) başvuruyor"_s.arg(ref, value.left(20)));
                return false;
            }
            cell = SheetCell::ofText(m_wb.sharedStrings.at(index));
        } else if (type == "inlineStr"_L1) {
            if (hasInline)
                cell = SheetCell::ofText(inlineText);
        } else if (type == "str"_L1 || type == "e"_L1) {
            cell = SheetCell::ofText(value);
        } else if (type == "b"_L1) {
            // Only a trimmed "1" is true; any other value gives false.
            cell = {SheetCell::Kind::Bool, value.trimmed() == "1"_L1 ? 1.0 : 0.0, {}};
        } else if (type == "d"_L1) {
            const QDateTime dt = QDateTime::fromString(value.trimmed(), Qt::ISODate);
            cell = dt.isValid() ? SheetCell::ofDate(SheetDates::fromDateTime(dt)) : SheetCell::ofText(value);
        } else if (!value.isEmpty()) {
            bool ok = false;
            const double d = value.trimmed().toDouble(&ok);
            if (!ok) {
                m_wb.error = brokenWorkbookText(u"%1 hücresinde sayı yerine \"%2\""_s.arg(ref, value.left(20)));
                return false;
            }
            // A style number outside the table, or one whose format is not a date, gives a plain
            // number. For example, with `s="3"` and `dateStyles[3]` true, the value 45000 becomes
            // a date cell.
            const bool isDate = style >= 0 && style < m_wb.dateStyles.size() && m_wb.dateStyles.at(style);
            cell = isDate ? SheetCell::ofDate(d) : SheetCell::ofNumber(d);
        }
        // For example, an inlineStr cell without `t`, or a numeric cell with no `v`, leaves
        // nothing to store.
        if (cell.kind == SheetCell::Kind::Empty)
            return true;
        // Rows are 1-based here and 0-based in `rows`. The lists only ever grow, so earlier rows
        // and gaps are kept.
        if (m_out->rows.size() < row)
            m_out->rows.resize(row);
        QList<SheetCell> &r = m_out->rows[row - 1];
        if (r.size() < col)
            r.resize(col);
        r[col - 1] = std::move(cell);
        return true;
    }

    XlsxWorkbook &m_wb;
    SheetData *m_out;
    int m_maxColumns;
};

} // namespace

bool readXlsxFirstSheet(const QString &path, SheetData *out, QString *error, int maxColumns)
{
    int zerr = 0;
    std::unique_ptr<zip_t, ZipCloser> zip(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &zerr));
    if (!zip) {
        *error = u"Dosya bir Excel çalışma kitabı değil: %1"_s.arg(QDir::toNativeSeparators(path));
        return false;
    }
    XlsxWorkbook wb;
    wb.zip = zip.get();
    // The order matters. Shared strings and date styles must be loaded before the sheet parser
    // resolves `t="s"` indices and style numbers. `&&` stops at the first step that fails.
    const bool ok = findFirstSheet(wb) && readSharedStrings(wb) && readStyles(wb)
                    && XlsxSheetParser(wb, out, maxColumns).run();
    if (!ok)
        *error = wb.error;
    return ok;
}
