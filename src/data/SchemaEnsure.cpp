/*
 * Brings an open MariaDB database in line with the table definitions while a server-side named
 * lock is held. ensure takes the lock, then Ensurer::run reads the schema name, the existing base
 * tables and the stored schema version. It creates each missing table whole and, for each existing
 * one, reads its columns and indexes from INFORMATION_SCHEMA and issues ALTER TABLE statements
 * that add columns, widen or re-collate text columns and add indexes. When SchemaSteps has data
 * steps pending for the stored version, they run between the new columns and the new indexes.
 * Default rows are seeded and the version is recorded last; the first failing statement ends the
 * run with its message in m_error.
 */
#include "data/Schema.h"
#include "data/SchemaSteps.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace Schema {

namespace {

// One row of INFORMATION_SCHEMA.COLUMNS, as readTable fills it.
struct ExistingColumn
{
    QString name;
    QString dataType; // lower case, e.g. "varchar"
    // 0 for types without a character length, because the NULL the server reports converts to 0.
    qint64 maxLength = 0;
    bool nullable = true;
    QVariant defaultValue; // as the server writes it: a literal, an expression, or NULL for none
    QString charset;
    QString collation;
    bool autoIncrement = false;
};

// The server's current view of one table, compared against its TableDef by upgrade.
struct ExistingTable
{
    QString name; // as the server spells it
    QList<ExistingColumn> columns;
    QHash<QString, QStringList> indexes; // index name → columns, all lower case
    QSet<QString> uniqueIndexes;         // names, lower case

    // Case-insensitive only, unlike TableDef::column. The pointer refers to columns and lives as
    // long as this table.
    const ExistingColumn *column(const QString &n) const
    {
        for (const ExistingColumn &c : columns) {
            if (c.name.compare(n, Qt::CaseInsensitive) == 0)
                return &c;
        }
        return nullptr;
    }
    bool hasAutoIncrement() const
    {
        return std::any_of(columns.cbegin(), columns.cend(),
                           [](const ExistingColumn &c) { return c.autoIncrement; });
    }
};

// Lower-cases a column list so it can be compared with the lower-case lists readTable stores.
QStringList lowered(const QStringList &l)
{
    QStringList out;
    for (const QString &s : l)
        out << s.toLower();
    return out;
}

// One Ensurer serves one run. readSchemaName, readTableNames and readStoredVersion must run before
// upgrade, because the later queries filter by m_schema and the data steps depend on
// m_storedVersion.
class Ensurer
{
public:
    explicit Ensurer(QSqlDatabase db) : m_db(db) {}

    bool run();
    QString error() const { return m_error; }
    QStringList notices() const { return m_notices; }

private:
    bool fail(const QSqlQuery &q);
    bool fail(const QString &text);
    bool exec(const QString &sql);
    bool select(QSqlQuery &q, const QString &sql, const QVariantList &params);

    bool readSchemaName();
    bool readTableNames();
    bool readTable(ExistingTable &t);
    bool upgrade(const TableDef &def, const ExistingTable &t);
    // Values that rows share in the columns of a unique key not yet made, for the
    // notice; empty when the key can be added.
    std::optional<QStringList> sharedValues(const QString &table, const QStringList &columns);
    bool readStoredVersion();
    bool runSteps(const QString &table);
    bool seed();
    bool recordVersion();
    QString actualName(const QString &table) const;

    QSqlDatabase m_db;
    QString m_error;
    QString m_schema;
    QHash<QString, QString> m_tables; // lower case → as the server spells it
    // Stays 0 when `schema_version` is missing or empty.
    int m_storedVersion = 0;
    QStringList m_notices;
};

bool Ensurer::fail(const QSqlQuery &q)
{
    // The server's own message is preferred; the driver's text is used only when the server gave
    // none.
    const QSqlError e = q.lastError();
    return fail(e.databaseText().isEmpty() ? e.text() : e.databaseText());
}

bool Ensurer::fail(const QString &text)
{
    // Always returns false, so callers can write `return fail(...)` or `q.exec() || fail(q)`.
    m_error = u"Veritabanı tabloları oluşturulamadı: "_s + text;
    return false;
}

bool Ensurer::exec(const QString &sql)
{
    QSqlQuery q(m_db);
    return q.exec(sql) || fail(q);
}

// Parameters are bound by position in list order. INSERT and UPDATE statements also go through
// here, not only SELECT.
bool Ensurer::select(QSqlQuery &q, const QString &sql, const QVariantList &params)
{
    if (!q.prepare(sql))
        return fail(q);
    for (const QVariant &p : params)
        q.addBindValue(p);
    return q.exec() || fail(q);
}

bool Ensurer::readSchemaName()
{
    QSqlQuery q(m_db);
    if (!select(q, u"SELECT DATABASE()"_s, {}))
        return false;
    // DATABASE() is NULL when the connection has no default schema, and every later
    // INFORMATION_SCHEMA query needs that name.
    if (!q.next() || q.value(0).isNull())
        return fail(u"Bağlantıda veritabanı seçilmemiş."_s);
    m_schema = q.value(0).toString();
    return true;
}

bool Ensurer::readTableNames()
{
    QSqlQuery q(m_db);
    // Views are left out. Names are keyed in lower case so each definition matches however the
    // server spells the table.
    if (!select(
            q,
            u"SELECT TABLE_NAME FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_SCHEMA = ? AND TABLE_TYPE = 'BASE TABLE'"_s,
            {m_schema}))
        return false;
    while (q.next()) {
        const QString name = q.value(0).toString();
        m_tables.insert(name.toLower(), name);
    }
    return true;
}

bool Ensurer::readTable(ExistingTable &t)
{
    QSqlQuery q(m_db);
    // Ordered by ORDINAL_POSITION, so columns come in table order.
    if (!select(q,
                u"SELECT COLUMN_NAME, DATA_TYPE, CHARACTER_MAXIMUM_LENGTH, IS_NULLABLE, COLUMN_DEFAULT, "
                "CHARACTER_SET_NAME, COLLATION_NAME, EXTRA FROM INFORMATION_SCHEMA.COLUMNS "
                "WHERE TABLE_SCHEMA = ? AND TABLE_NAME = ? ORDER BY ORDINAL_POSITION"_s,
                {m_schema, t.name}))
        return false;
    while (q.next()) {
        ExistingColumn c;
        c.name = q.value(0).toString();
        c.dataType = q.value(1).toString().toLower();
        c.maxLength = q.value(2).toLongLong();
        c.nullable = q.value(3).toString() == u"YES"_s;
        c.defaultValue = q.value(4);
        c.charset = q.value(5).toString();
        c.collation = q.value(6).toString();
        // MariaDB marks an auto-increment column through the EXTRA text.
        c.autoIncrement = q.value(7).toString().contains(u"auto_increment"_s, Qt::CaseInsensitive);
        t.columns << c;
    }

    QSqlQuery s(m_db);
    // Ordering by SEQ_IN_INDEX keeps each index's columns in key order, which the comparison in
    // upgrade relies on.
    if (!select(s,
                u"SELECT INDEX_NAME, COLUMN_NAME, NON_UNIQUE FROM INFORMATION_SCHEMA.STATISTICS "
                "WHERE TABLE_SCHEMA = ? AND TABLE_NAME = ? ORDER BY INDEX_NAME, SEQ_IN_INDEX"_s,
                {m_schema, t.name}))
        return false;
    while (s.next()) {
        const QString name = s.value(0).toString().toLower();
        t.indexes[name] << s.value(1).toString().toLower();
        // NON_UNIQUE is 0 for unique indexes, the primary key included.
        if (s.value(2).toInt() == 0)
            t.uniqueIndexes.insert(name);
    }
    return true;
}

// One ALTER TABLE per table, so a large table is rebuilt at most once.
bool Ensurer::upgrade(const TableDef &def, const ExistingTable &t)
{
    QStringList clauses;
    // INFORMATION_SCHEMA names the primary key "PRIMARY"; readTable stores it lower-cased.
    const bool hasPrimary = t.indexes.contains(u"primary"_s);
    // Set when the table already has an AUTO_INCREMENT column, or once this run adds one.
    bool autoTaken = t.hasAutoIncrement();
    // The last defined column found or added. Each new column goes after it, so the table keeps
    // the definition's order; FIRST is used when the first defined column is missing.
    QString previous;
    for (const ColumnDef &c : def.columns) {
        const ExistingColumn *have = t.column(c.name);
        // An existing generated column is left as it is.
        if (have && !c.generatedAs.isEmpty()) {
            previous = have->name;
            continue;
        }
        if (have) {
            // Text columns only ever grow: a shorter old column would refuse values the
            // program has already fitted to the defined length.
            const bool character = have->dataType == u"varchar"_s || have->dataType == u"char"_s;
            // A binary definition on a char column not yet in utf8mb4_bin is rewritten. The length
            // is the larger of old and defined, so old VARCHAR(80) with a defined 50 stays
            // VARCHAR(80).
            const bool recollate = c.binary && character && have->collation != u"utf8mb4_bin"_s;
            if (recollate) {
                QString sql = u"MODIFY COLUMN %1 VARCHAR(%2) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin"_s
                                  .arg(quote(have->name))
                                  .arg(std::max<qint64>(have->maxLength, c.length));
                // MODIFY COLUMN replaces the whole column definition, so the old nullability and
                // default are written back.
                sql += have->nullable ? u" NULL"_s : u" NOT NULL"_s;
                if (!have->defaultValue.isNull())
                    sql += u" DEFAULT "_s + have->defaultValue.toString();
                clauses << sql;
            } else if (c.kind == ColumnKind::Text && character && have->maxLength < c.length) {
                // Widening only: old VARCHAR(30) with a defined 50 becomes VARCHAR(50), keeping
                // its character set and collation.
                QString sql = u"MODIFY COLUMN %1 VARCHAR(%2)"_s.arg(quote(have->name)).arg(c.length);
                if (!have->charset.isEmpty())
                    sql += u" CHARACTER SET %1 COLLATE %2"_s.arg(have->charset, have->collation);
                sql += have->nullable ? u" NULL"_s : u" NOT NULL"_s;
                // MariaDB reports a default as SQL text ('abc', NULL), ready to be written back.
                if (!have->defaultValue.isNull())
                    sql += u" DEFAULT "_s + have->defaultValue.toString();
                clauses << sql;
            }
            previous = have->name;
            continue;
        }
        ColumnDef add = c;
        // Primary-key columns are added as NOT NULL through columnSql.
        const bool key = def.primaryKey.contains(c.name);
        if (add.autoIncrement && autoTaken)
            add.autoIncrement = false; // a table holds one AUTO_INCREMENT column at most
        QString sql = u"ADD COLUMN "_s + columnSql(add, key);
        sql += previous.isEmpty() ? u" FIRST"_s : u" AFTER "_s + quote(previous);
        clauses << sql;
        // Each auto-increment column added here also gets a key in the same ALTER.
        if (add.autoIncrement) {
            autoTaken = true;
            // An AUTO_INCREMENT column must be a key; the table's primary one when it has none.
            if (!hasPrimary && def.primaryKey == QStringList{c.name})
                clauses << u"ADD PRIMARY KEY (%1)"_s.arg(quote(c.name));
            else
                clauses << u"ADD UNIQUE KEY %1 (%2)"_s.arg(quote(indexName({{c.name}, true})), quote(c.name));
        }
        previous = c.name;
    }

    // Rows may need mending between new columns and new unique keys (an old table
    // without the key column, duplicates a unique key would refuse).
    if (SchemaSteps::pending(def.name, m_storedVersion)) {
        // The new columns are applied first, so the data steps can read and write them.
        if (!clauses.isEmpty() &&
            !exec(u"ALTER TABLE %1\n  %2"_s.arg(quote(t.name), clauses.join(u",\n  "_s))))
            return false;
        // Cleared so the clauses already applied are not issued again in the final ALTER.
        clauses.clear();
        if (!runSteps(def.name))
            return false;
    }

    // Records that pending column clauses were applied before the first unique key was checked, so
    // sharedValues can query columns added in this run. Later clauses only add indexes and wait
    // for the final ALTER.
    bool columnsAdded = false;
    for (const IndexDef &i : def.indexes) {
        const QString name = indexName(i).toLower();
        const QStringList cols = lowered(i.columns);
        // An index counts as present by its derived name, or as any index over the same columns in
        // the same order. A unique definition additionally needs that index to be unique.
        bool present = t.indexes.contains(name);
        for (auto it = t.indexes.cbegin(); !present && it != t.indexes.cend(); ++it)
            present = it.value() == cols && (!i.unique || t.uniqueIndexes.contains(it.key()));
        if (!present && i.unique) {
            // Rows that already break the key are the user's to mend, not ours to drop:
            // they are reported and the key waits for a run that finds none.
            if (!columnsAdded && !clauses.isEmpty()) {
                if (!exec(u"ALTER TABLE %1\n  %2"_s.arg(quote(t.name), clauses.join(u",\n  "_s))))
                    return false;
                clauses.clear();
            }
            columnsAdded = true;
            // nullopt means the query failed and ends the run; a non-empty list means duplicates,
            // so a notice is written and the key is skipped this time.
            const auto shared = sharedValues(t.name, i.columns);
            if (!shared)
                return false;
            if (!shared->isEmpty()) {
                m_notices << u"%1 tablosunda %2 anahtarı eklenemedi; aynı değeri taşıyan kayıtlar var: %3. "
                             u"Kayıtlar düzeltildiğinde anahtar programın bir sonraki açılışında eklenir."_s
                                 .arg(def.name, indexName(i), shared->join(u", "_s));
                continue;
            }
        }
        if (!present) {
            QStringList quoted;
            for (const QString &c : i.columns)
                quoted << quote(t.column(c) ? t.column(c)->name : c);
            clauses << u"ADD %1 %2 (%3)"_s.arg(i.unique ? u"UNIQUE INDEX"_s : u"INDEX"_s, quote(indexName(i)),
                                               quoted.join(u", "_s));
        }
    }

    // A table that already matches gets no ALTER at all.
    if (clauses.isEmpty())
        return true;
    return exec(u"ALTER TABLE %1\n  %2"_s.arg(quote(t.name), clauses.join(u",\n  "_s)));
}

std::optional<QStringList> Ensurer::sharedValues(const QString &table, const QStringList &columns)
{
    // Rows with NULL in any key column are left out, because a unique key lets NULLs repeat.
    QStringList quoted, notNull;
    for (const QString &c : columns) {
        quoted << quote(c);
        notNull << quote(c) + u" IS NOT NULL"_s;
    }
    const QString cols = quoted.join(u", "_s);
    QSqlQuery q(m_db);
    // At most 20 groups, each shown as its values joined by spaces and its count, e.g. "12 A (3
    // kayıt)".
    if (!select(q,
                u"SELECT CONCAT_WS(' ', %1), COUNT(*) FROM %2 WHERE %3 GROUP BY %1 HAVING COUNT(*) > 1 "
                u"ORDER BY 1 LIMIT 20"_s.arg(cols, quote(table), notNull.join(u" AND "_s)),
                {}))
        return std::nullopt;
    QStringList out;
    while (q.next())
        out << u"%1 (%2 kayıt)"_s.arg(q.value(0).toString()).arg(q.value(1).toLongLong());
    return out;
}

QString Ensurer::actualName(const QString &table) const
{
    // Falls back to the given name for a table the server does not list.
    return m_tables.value(table.toLower(), table);
}

bool Ensurer::seed()
{
    // A new database needs the course's one row with its running numbers at zero.
    QSqlQuery q(m_db);
    // The counters start at 0, so the first value RunningNumbers::next hands out is 1.
    if (!select(q, u"SELECT COUNT(*) FROM %1"_s.arg(quote(actualName(u"kurum"_s))), {}))
        return false;
    // A count that cannot be read leaves the table as it is.
    if (q.next() && q.value(0).toLongLong() == 0) {
        QSqlQuery ins(m_db);
        if (!select(ins,
                    u"INSERT INTO %1 (`id`, `KFaturaNo`, `KurumKMakbuzNo`, `SertifikaNo`, `KTeklifNo`) "
                    "VALUES (?, ?, ?, ?, ?)"_s.arg(quote(actualName(u"kurum"_s))),
                    {1, 0, 0, 0, 0}))
            return false;
    }

    QSqlQuery t(m_db);
    if (!select(t, u"SELECT COUNT(*) FROM %1"_s.arg(quote(actualName(u"odeme_turu"_s))), {}))
        return false;
    if (t.next() && t.value(0).toLongLong() == 0) {
        // These get ids 1 to 7 in list order.
        const QStringList types{u"Nakit"_s,      u"Kredi Kartı"_s,    u"Senet"_s, u"Çek"_s,
                                u"Mail Order"_s, u"T. Kredi Kartı"_s, u"Havale"_s};
        QStringList rows;
        QVariantList params;
        for (qsizetype i = 0; i < types.size(); ++i) {
            rows << u"(?, ?)"_s;
            params << int(i + 1) << types[i];
        }
        QSqlQuery ins(m_db);
        if (!select(ins,
                    u"INSERT INTO %1 (`id`, `Odeme_Turu_Aciklama`) VALUES %2"_s.arg(
                        quote(actualName(u"odeme_turu"_s)), rows.join(u", "_s)),
                    params))
            return false;
    }

    // Without its rows a new database leaves the definitions screen nothing to edit.
    QStringList defRows;
    QVariantList defParams;
    for (const auto &[name, value] : definitionRows()) {
        defRows << u"(?, ?)"_s;
        defParams << name << value;
    }
    QSqlQuery defs(m_db);
    // INSERT IGNORE skips rows the table's keys refuse, so a definition already stored keeps its
    // value.
    return select(defs,
                  u"INSERT IGNORE INTO %1 (`sys_name`, `sys_value`) VALUES %2"_s.arg(
                      quote(actualName(u"sys_var"_s)), defRows.join(u", "_s)),
                  defParams);
}

bool Ensurer::recordVersion()
{
    const QString table = quote(actualName(u"schema_version"_s));
    QSqlQuery q(m_db);
    if (!select(q, u"SELECT COUNT(*) FROM %1"_s.arg(table), {}))
        return false;
    QSqlQuery w(m_db);
    // An empty table gets one row with this program's version.
    if (q.next() && q.value(0).toLongLong() == 0)
        return select(w, u"INSERT INTO %1 (`version`) VALUES (?)"_s.arg(table), {version()});
    // A database already brought further by a newer program keeps its number.
    return select(w, u"UPDATE %1 SET `version` = ? WHERE `version` < ?"_s.arg(table), {version(), version()});
}

bool Ensurer::readStoredVersion()
{
    // Without the table the stored version stays 0.
    const auto it = m_tables.constFind(u"schema_version"_s);
    if (it == m_tables.cend())
        return true;
    QSqlQuery q(m_db);
    // MAX reads the highest row when there are several. On an empty table it yields NULL, which
    // becomes 0.
    if (!select(q, u"SELECT MAX(`version`) FROM %1"_s.arg(quote(*it)), {}))
        return false;
    m_storedVersion = q.next() ? q.value(0).toInt() : 0;
    return true;
}

bool Ensurer::runSteps(const QString &table)
{
    QString error;
    // Passes both the definition's name and the server's spelling of the table.
    if (!SchemaSteps::run(m_db, table, actualName(table), m_storedVersion, &error))
        return fail(error);
    return true;
}

bool Ensurer::run()
{
    if (!readSchemaName() || !readTableNames() || !readStoredVersion())
        return false;
    // Tables are handled in definition order, and the first failure stops the loop.
    for (const TableDef &def : tables()) {
        const auto it = m_tables.constFind(def.name.toLower());
        if (it == m_tables.cend()) {
            if (!exec(createTableSql(def)))
                return false;
            // Recorded with the definition's spelling, so seed and recordVersion later find the
            // new table through actualName.
            m_tables.insert(def.name.toLower(), def.name);
            continue;
        }
        ExistingTable t;
        t.name = *it;
        if (!readTable(t) || !upgrade(def, t))
            return false;
    }
    // Seeding runs only after every table exists, and the version is recorded only when seeding
    // succeeded.
    return seed() && recordVersion();
}

// Two PCs starting on a new database at the same moment must not both alter the tables.
class SchemaLock
{
public:
    explicit SchemaLock(QSqlDatabase db) : m_db(db)
    {
        QSqlQuery q(m_db);
        // GET_LOCK waits up to 60 seconds and returns 1 when the lock is granted. The database
        // name is cut to 50 characters so the full lock name stays within 61, and each database
        // gets its own lock.
        m_held = q.exec(u"SELECT GET_LOCK(CONCAT('vn7_schema.', LEFT(DATABASE(), 50)), 60)"_s) && q.next() &&
                 q.value(0).toInt() == 1;
        // A timeout raises no SQL error, so m_error stays empty and ensure writes its own message
        // about waiting.
        if (!m_held)
            m_error = q.lastError().databaseText();
    }
    ~SchemaLock()
    {
        // The lock is released only when this object took it.
        if (m_held)
            QSqlQuery(m_db).exec(u"SELECT RELEASE_LOCK(CONCAT('vn7_schema.', LEFT(DATABASE(), 50)))"_s);
    }
    SchemaLock(const SchemaLock &) = delete;
    SchemaLock &operator=(const SchemaLock &) = delete;

    bool held() const { return m_held; }
    QString error() const { return m_error; }

private:
    QSqlDatabase m_db;
    bool m_held = false;
    QString m_error;
};

} // namespace

bool ensure(QSqlDatabase db, QString *error, QStringList *notices)
{
    QString message;
    bool ok = false;
    if (!db.isOpen()) {
        message = u"Veritabanı tabloları oluşturulamadı: Veritabanı bağlantısı açık değil."_s;
    } else {
        // The lock is held for the whole run and released when this block ends.
        SchemaLock lock(db);
        if (!lock.held()) {
            message = u"Veritabanı tabloları oluşturulamadı: "_s +
                      (lock.error().isEmpty()
                           ? u"Başka bir bilgisayar tabloları güncelliyor, bekleme süresi doldu."_s
                           : lock.error());
        } else {
            Ensurer e(db);
            ok = e.run();
            message = e.error();
            // Notices are handed back even when the run failed partway.
            if (notices)
                *notices = e.notices();
        }
    }
    // *error is written only on failure and is left untouched on success.
    if (!ok && error)
        *error = message;
    return ok;
}

} // namespace Schema
