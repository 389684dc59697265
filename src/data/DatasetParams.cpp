// Dataset: parameters and their binding.
#include "data/Dataset.h"

#include "data/DatasetSql.h"
#include "data/Money.h"
#include "data/Schema.h"

#include <QDate>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace DatasetSql {

// Doubles each backtick inside the name before wrapping it in backticks, so a`b becomes `a``b` and
// cannot end the quoting early.
QString quoted(const QString &identifier)
{
    QString s = identifier;
    s.replace(u'`', u"``"_s);
    return u'`' + s + u'`';
}

// Takes the word after each FROM or JOIN, with or without backticks, and keeps it only when
// Schema::table knows it, recording the schema's own name once; a derived table such as FROM
// (SELECT ...) adds nothing.
QStringList tablesOf(const QString &sql)
{
    static const QRegularExpression named(u"\\b(?:from|join)\\s+`?([A-Za-z_][A-Za-z0-9_]*)`?"_s,
                                          QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    for (auto it = named.globalMatch(sql); it.hasNext();) {
        const TableDef *t = Schema::table(it.next().capturedView(1));
        if (t && !out.contains(t->name))
            out.append(t->name);
    }
    return out;
}

// Named parameters become positional ones here, so one name may stand in several
// places of a statement (a union over the same account, say).
QString toPositional(const QString &sql, QStringList &names)
{
    QString out;
    out.reserve(sql.size());
    // Non-null while inside quoted text: characters are copied as they are until the same quote
    // character returns, so a ":x" inside a string literal stays text.
    QChar quote;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            out += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"' || c == u'`') {
            quote = c;
            out += c;
            continue;
        }
        // A colon followed by a letter or underscore starts a name, unless the character before it
        // is also a colon, so "a::b" is copied unchanged.
        if (c == u':' && i + 1 < sql.size() && (sql[i + 1].isLetter() || sql[i + 1] == u'_') &&
            (i == 0 || sql[i - 1] != u':')) {
            int j = i + 1;
            while (j < sql.size() && (sql[j].isLetterOrNumber() || sql[j] == u'_'))
                ++j;
            // The name keeps its colon, like setParam's keys: ":musid = 1" puts ":musid" into
            // names and "? = 1" into the output.
            names.append(sql.mid(i, j - i));
            out += u'?';
            // One less than the end of the name, because the loop's ++i then lands on the first
            // character after it.
            i = j - 1;
            continue;
        }
        out += c;
    }
    return out;
}

} // namespace DatasetSql

void Dataset::setParam(const QString &name, const QVariant &value)
{
    // Stored with the leading colon so the key compares equal to the names toPositional collects.
    m_params.insert(name.startsWith(u':') ? name : u':' + name, value);
}

QString Dataset::effectiveSql() const
{
    // Without a master the statement is used as given; with one, the bound :vn7_master_key limits
    // the rows to the master's current key.
    if (!m_master)
        return m_sql;
    // Wrapped as a derived table, which the server merges back into the query, so
    // the link column's index is still used.
    return u"SELECT * FROM (%1) AS vn7_detail WHERE vn7_detail.%2 = :vn7_master_key"_s.arg(
        m_sql, DatasetSql::quoted(m_linkField));
}

QVariant Dataset::toDatabase(const QVariant &v)
{
    // Invalid and null values both become one null QVariant; Money is sent as its SQL string,
    // other types pass through.
    if (!v.isValid() || v.isNull())
        return QVariant();
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>().toSqlString();
    return v;
}

QVariantList Dataset::bindValues(const QStringList &names) const
{
    QVariantList values;
    values.reserve(names.size());
    // One value per name, in order, so a name that occurs three times is bound three times; a name
    // never set becomes a null.
    for (const QString &n : names) {
        if (n == u":vn7_master_key"_s) {
            // The master's key field on its current row, read only when the master is open and
            // positioned on a row.
            const QVariant key = m_master && m_master->isOpen() && m_master->currentRow() >= 0
                                     ? m_master->value(m_masterKeyField)
                                     : QVariant();
            // No master row: nothing can match.
            values.append(key.isNull() ? QVariant(QMetaType::fromType<int>()) : toDatabase(key));
        } else {
            values.append(toDatabase(m_params.value(n)));
        }
    }
    return values;
}
