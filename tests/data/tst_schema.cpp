/*
 * Checks the schema definition and the Schema helpers against a live server reached through the
 * TestDb helpers. initTestCase rebuilds the shared test database and runs Schema::ensure on it
 * once. The data-driven tests for column types, text fitting, round trips and labels then read
 * that shared connection, m_db. The migration and concurrency tests each get a database of their
 * own from scratch(), which records its name in m_scratch so cleanupTestCase can drop it. The
 * static helpers read INFORMATION_SCHEMA and SHOW CREATE TABLE, so what the server holds can be
 * compared with what Schema::tables() defines.
 */
#include "data/DataModule.h"
#include "data/Schema.h"
#include "support/RecordingSink.h"
#include "support/TestDb.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QtTest/QtTest>
#include <memory>

using namespace Qt::StringLiterals;

// The table definition against the real server: new and older databases, column types,
// text fitting under strict mode, labels.
class TestSchema : public QObject
{
    Q_OBJECT
    QSqlDatabase m_db;
    // Holds the name of every database scratch() has created; cleanupTestCase drops each one
    // through m_db.
    QStringList m_scratch;

    // A database of its own beside the test program's, for a starting state of one test.
    QSqlDatabase scratch(const QString &suffix)
    {
        // The database name is the configured test database name plus an underscore and the
        // suffix, so scratch("new") gives "<test database>_new".
        const QString name = TestDb::params().database + u'_' + suffix;
        // The suffix also goes into the name passed to TestDb::open, so each call asks for a
        // different connection from the one m_db holds.
        QSqlDatabase db = TestDb::open(u"schema_"_s + suffix);
        // Dropping first means a database left behind by an earlier, interrupted run cannot leak
        // its tables into this test's starting state.
        TestDb::exec(db, u"DROP DATABASE IF EXISTS `%1`"_s.arg(name));
        // newDatabaseGetsEveryTable expects each created table to report utf8mb4_turkish_ci, the
        // collation given here.
        TestDb::exec(db,
                     u"CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_turkish_ci"_s.arg(name));
        // After USE, DATABASE() in the INFORMATION_SCHEMA helpers refers to this scratch database
        // for this connection.
        TestDb::exec(db, u"USE `%1`"_s.arg(name));
        // The name is recorded before returning, so the database is dropped in cleanupTestCase
        // even when a later check in the test fails.
        m_scratch << name;
        return db;
    }

    static QVariant scalar(QSqlDatabase db, const QString &sql, const QVariantList &params = {})
    {
        return TestDb::scalar(db, sql, params);
    }

    // Lists the current database's tables in name order, which matches the sorted list
    // newDatabaseGetsEveryTable builds from the definition.
    static QStringList tableNames(QSqlDatabase db)
    {
        QStringList out;
        QSqlQuery q(db);
        q.exec(
            u"SELECT TABLE_NAME FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_SCHEMA = DATABASE() ORDER BY 1"_s);
        // If the query failed, next() is false at once and the result is an empty list.
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

    // Maps each table to its full CREATE TABLE text. Two snapshots compare equal only if no
    // column, index, engine or character set changed in between.
    static QHash<QString, QString> showCreate(QSqlDatabase db)
    {
        QHash<QString, QString> out;
        for (const QString &t : tableNames(db)) {
            QSqlQuery q(db);
            // Column 1 of SHOW CREATE TABLE is the statement and column 0 is the table name. A
            // table whose statement cannot be read is left out of the map.
            if (q.exec(u"SHOW CREATE TABLE `%1`"_s.arg(t)) && q.next())
                out.insert(t, q.value(1).toString());
        }
        return out;
    }

    // Returns the server's full type text, such as varchar(50) or decimal(19,4).
    // olderDatabaseIsBroughtUpToDate treats an empty result as a missing column.
    static QString columnType(QSqlDatabase db, const QString &table, const QString &column)
    {
        return scalar(db,
                      u"SELECT COLUMN_TYPE FROM INFORMATION_SCHEMA.COLUMNS "
                      "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? AND COLUMN_NAME = ?"_s,
                      {table, column})
            .toString();
    }

    // Index name → its columns in order.
    static QMap<QString, QStringList> indexes(QSqlDatabase db, const QString &table)
    {
        // QMap keeps the index names sorted. The primary key is listed under the name PRIMARY.
        QMap<QString, QStringList> out;
        QSqlQuery q(db);
        q.prepare(u"SELECT INDEX_NAME, COLUMN_NAME FROM INFORMATION_SCHEMA.STATISTICS "
                  "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? ORDER BY INDEX_NAME, SEQ_IN_INDEX"_s);
        q.addBindValue(table);
        q.exec();
        // Each row appends one column to its index's list; operator[] creates the list the first
        // time an index name appears.
        while (q.next())
            out[q.value(0).toString()] << q.value(1).toString();
        return out;
    }

    // Runs Schema::ensure and prints its error text, so a failing QVERIFY(ensureOk(...)) leaves
    // the server's reason in the test log.
    static bool ensureOk(QSqlDatabase db)
    {
        QString error;
        const bool ok = Schema::ensure(db, &error);
        if (!ok)
            qWarning() << error;
        return ok;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The shared database is rebuilt and defined once here. Every test that does not call
        // scratch() works on this state, and its rows accumulate across those tests.
        TestDb::recreate();
        m_db = TestDb::open();
        QVERIFY(ensureOk(m_db));
    }

    void cleanupTestCase()
    {
        // Drops every scratch database through the shared connection.
        for (const QString &name : std::as_const(m_scratch))
            TestDb::exec(m_db, u"DROP DATABASE IF EXISTS `%1`"_s.arg(name));
    }

    // Mistakes in the definition itself: names MariaDB would refuse or misread, keys and
    // indexes over columns that do not exist.
    void definitionIsWellFormed()
    {
        // Allows 1 to 64 ASCII letters, digits or underscores. 64 is the server's identifier
        // length limit, and this character set is what an unquoted name may use.
        static const QRegularExpression identifier(u"^[A-Za-z0-9_]{1,64}$"_s);
        QSet<QString> tablesSeen;
        for (const TableDef &t : Schema::tables()) {
            QVERIFY2(identifier.match(t.name).hasMatch(), qPrintable(t.name));
            // Table names must already be lower case in the definition. Label lookup still accepts
            // other spellings, as the Adaylar row of labels_data shows.
            QCOMPARE(t.name, t.name.toLower());
            QVERIFY2(!tablesSeen.contains(t.name), qPrintable(t.name));
            tablesSeen.insert(t.name);

            QSet<QString> columnsSeen;
            int autoColumns = 0;
            for (const ColumnDef &c : t.columns) {
                const QString where = t.name + u'.' + c.name;
                QVERIFY2(identifier.match(c.name).hasMatch(), qPrintable(where));
                // Column names are compared in lower case because the server treats them without
                // regard to case, so Notlar and notlar in one table would clash.
                QVERIFY2(!columnsSeen.contains(c.name.toLower()), qPrintable(where));
                columnsSeen.insert(c.name.toLower());
                // A text column needs a positive length, and any other kind must have a length of
                // 0 or less. So a text column of length 0 fails, and so does a date column given
                // length 10.
                QVERIFY2((c.kind == ColumnKind::Text) == (c.length > 0), qPrintable(where));
                if (c.autoIncrement) {
                    ++autoColumns;
                    // An auto-increment column must be the whole primary key by itself: a key of
                    // (id) passes, (id, kod) fails.
                    QVERIFY2(t.primaryKey == QStringList{c.name}, qPrintable(where));
                }
            }
            // At most one auto-increment column is allowed per table.
            QVERIFY2(autoColumns <= 1, qPrintable(t.name));
            // Every primary-key and index column must name a column of the same table; t.column
            // yields a false value for an unknown name.
            for (const QString &k : t.primaryKey)
                QVERIFY2(t.column(k), qPrintable(t.name + u'.' + k));
            QSet<QString> indexNames;
            for (const IndexDef &i : t.indexes) {
                for (const QString &c : i.columns)
                    QVERIFY2(t.column(c), qPrintable(t.name + u'.' + c));
                // The generated name from Schema::indexName, not anything stored in the
                // definition, is what must be a valid identifier and unique within the table.
                const QString name = Schema::indexName(i);
                QVERIFY2(identifier.match(name).hasMatch() && !indexNames.contains(name), qPrintable(name));
                indexNames.insert(name);
            }
        }
    }

    void newDatabaseGetsEveryTable()
    {
        // Starting from an empty database forces ensure to create every table itself.
        QSqlDatabase db = scratch(u"new"_s);
        QVERIFY(ensureOk(db));

        QStringList expected;
        for (const TableDef &t : Schema::tables())
            expected << t.name;
        // Sorted to match the ORDER BY 1 in tableNames.
        expected.sort();
        QCOMPARE(tableNames(db), expected);

        QSqlQuery q(db);
        // Every table must use the InnoDB engine and carry the database's Turkish utf8mb4
        // collation.
        QVERIFY(q.exec(u"SELECT TABLE_NAME, ENGINE, TABLE_COLLATION FROM INFORMATION_SCHEMA.TABLES "
                       "WHERE TABLE_SCHEMA = DATABASE()"_s));
        while (q.next()) {
            QCOMPARE(q.value(1).toString(), u"InnoDB"_s);
            QCOMPARE(q.value(2).toString(), u"utf8mb4_turkish_ci"_s);
        }
        // every defined column is there, in the defined order
        for (const TableDef &t : Schema::tables()) {
            QSqlQuery c(db);
            c.prepare(u"SELECT COLUMN_NAME FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                      "AND TABLE_NAME = ? ORDER BY ORDINAL_POSITION"_s);
            c.addBindValue(t.name);
            QVERIFY(c.exec());
            QStringList have;
            while (c.next())
                have << c.value(0).toString();
            QStringList want;
            for (const ColumnDef &col : t.columns)
                want << col.name;
            // Both position and presence count: a column that exists but sits in another place
            // makes the lists differ.
            QCOMPARE(have, want);
        }

        // seed rows
        QCOMPARE(scalar(db, u"SELECT COUNT(*) FROM kurum"_s).toInt(), 1);
        // CONCAT_WS joins the seeded kurum row's id and its four counters with commas. The
        // expected text 1,0,0,0,0 means id 1 and every counter at 0.
        QCOMPARE(scalar(db, u"SELECT CONCAT_WS(',', id, KFaturaNo, KurumKMakbuzNo, SertifikaNo, KTeklifNo) "
                            "FROM kurum"_s)
                     .toString(),
                 u"1,0,0,0,0"_s);
        // The seven payment types must be seeded in this exact id order. The Turkish letters in
        // them also check the utf8mb4 round trip.
        QCOMPARE(
            scalar(db,
                   u"SELECT GROUP_CONCAT(Odeme_Turu_Aciklama ORDER BY id SEPARATOR '|') FROM odeme_turu"_s)
                .toString(),
            u"Nakit|Kredi Kartı|Senet|Çek|Mail Order|T. Kredi Kartı|Havale"_s);
        // urunler must start empty: only some tables get seed rows.
        QCOMPARE(scalar(db, u"SELECT COUNT(*) FROM urunler"_s).toInt(), 0);
        // schema_version must hold exactly one row, carrying the version the code declares.
        QCOMPARE(scalar(db, u"SELECT COUNT(*) FROM schema_version"_s).toInt(), 1);
        QCOMPARE(scalar(db, u"SELECT version FROM schema_version"_s).toInt(), Schema::version());

        // the second run finds nothing to do
        const auto before = showCreate(db);
        QVERIFY(ensureOk(db));
        // Identical CREATE TABLE texts show the second ensure altered nothing. The counts below
        // show it inserted no second copy of any seed row.
        QCOMPARE(showCreate(db), before);
        QCOMPARE(scalar(db, u"SELECT COUNT(*) FROM schema_version"_s).toInt(), 1);
        QCOMPARE(scalar(db, u"SELECT COUNT(*) FROM kurum"_s).toInt(), 1);
        QCOMPARE(scalar(db, u"SELECT COUNT(*) FROM odeme_turu"_s).toInt(), 7);

        // list filters find their indexes
        QCOMPARE(indexes(db, u"kursiyerler"_s).value(u"ix_GrupKayitNo"_s), QStringList{u"GrupKayitNo"_s});
        // The composite indexes must list their columns in the defined order, not just contain
        // them.
        QCOMPARE(indexes(db, u"odeme"_s).value(u"ix_OHKNo_OOdemeMiktari_OGetirdigiMiktar"_s),
                 (QStringList{u"OHKNo"_s, u"OOdemeMiktari"_s, u"OGetirdigiMiktar"_s}));
        QCOMPARE(indexes(db, u"odeme"_s).value(u"ix_Oogretmen_OOdemeTarihi_OOdemeMiktari"_s),
                 (QStringList{u"Oogretmen"_s, u"OOdemeTarihi"_s, u"OOdemeMiktari"_s}));
        // The login name gets a ux_ index, while the list-filter indexes above get ix_ names.
        QCOMPARE(indexes(db, u"opduser"_s).value(u"ux_loginname"_s), QStringList{u"loginname"_s});
        // sys_var is keyed on its name column rather than on an id.
        QCOMPARE(indexes(db, u"sys_var"_s).value(u"PRIMARY"_s), QStringList{u"sys_name"_s});
    }

    // A database of the old program: fewer columns, latin5 tables, no keys on two tables,
    // an index of its own, columns narrower and wider than ours.
    void olderDatabaseIsBroughtUpToDate()
    {
        QSqlDatabase db = scratch(u"old"_s);
        // The old kursiyerler is latin5, with CuzdanAdi only 20 wide, NOT NULL and defaulting to
        // 'yok', Notlar 400 wide, and an index of its own named grup.
        TestDb::exec(
            db, u"CREATE TABLE kursiyerler (id INT NOT NULL AUTO_INCREMENT PRIMARY KEY, GrupKayitNo INT, "
                "CuzdanAdi VARCHAR(20) NOT NULL DEFAULT 'yok', CuzdanTCKimlikNo VARCHAR(11), "
                "Notlar VARCHAR(400), KEY grup (GrupKayitNo)) ENGINE=InnoDB DEFAULT CHARSET=latin5"_s);
        // The Turkish letters in latin5 rows must survive the migration unchanged. The second
        // row's NULLs check that missing values stay missing.
        TestDb::exec(db, u"INSERT INTO kursiyerler (GrupKayitNo, CuzdanAdi, CuzdanTCKimlikNo, Notlar) VALUES "
                         "(7, 'Şükrü Iğdır', '12345678901', 'eski not'), (8, 'Gülşen', NULL, NULL)"_s);
        // stok_giris has no key at all, so ensure has to add an id key and number the two rows
        // already there.
        TestDb::exec(db,
                     u"CREATE TABLE stok_giris (tarih DATE, tutari DOUBLE, urun VARCHAR(70), miktar DOUBLE, "
                     "alfiyat DOUBLE, musid INT, depo VARCHAR(20)) DEFAULT CHARSET=latin5"_s);
        TestDb::exec(db, u"INSERT INTO stok_giris (tarih, urun, miktar) VALUES ('2010-01-02', 'Kitap', 3), "
                         "('2010-01-03', 'Defter', 5)"_s);
        // opduser has no key, holds the login admin twice, and has an empty right level in its
        // second row.
        TestDb::exec(db, u"CREATE TABLE opduser (loginname VARCHAR(250) NOT NULL, password VARCHAR(250), "
                         "yazma_izni VARCHAR(10)) DEFAULT CHARSET=latin5"_s);
        TestDb::exec(db,
                     u"INSERT INTO opduser VALUES ('admin', 'gizli', 'Yönetici'), ('admin', 'baska', '')"_s);
        // The existing odeme_turu holds one course-specific row with id 5, so the standard seven
        // must not be added beside it.
        TestDb::exec(
            db, u"CREATE TABLE odeme_turu (id INT NOT NULL PRIMARY KEY, Odeme_Turu_Aciklama VARCHAR(20))"_s);
        TestDb::exec(db, u"INSERT INTO odeme_turu VALUES (5, 'Ziraat Bankası')"_s);

        QVERIFY(ensureOk(db));

        // every column of the definition now exists; the old rows are intact
        const TableDef *k = Schema::table(u"kursiyerler");
        // Every defined column must exist afterwards; an empty type from columnType marks a
        // missing one.
        for (const ColumnDef &c : k->columns)
            QVERIFY2(!columnType(db, u"kursiyerler"_s, c.name).isEmpty(), qPrintable(c.name));
        QSqlQuery q(db);
        QVERIFY(q.exec(
            u"SELECT id, GrupKayitNo, CuzdanAdi, CuzdanTCKimlikNo, Notlar, KaydiSilindi FROM kursiyerler "
            "ORDER BY id"_s));
        QVERIFY(q.next());
        QCOMPARE(q.value(1).toInt(), 7);
        QCOMPARE(q.value(2).toString(), u"Şükrü Iğdır"_s);
        QCOMPARE(q.value(3).toString(), u"12345678901"_s);
        QCOMPARE(q.value(4).toString(), u"eski not"_s);
        // KaydiSilindi is one of the added columns, so existing rows read NULL there.
        QVERIFY(q.value(5).isNull());
        QVERIFY(q.next());
        QCOMPARE(q.value(2).toString(), u"Gülşen"_s);
        // Exactly two rows come back: the migration neither lost nor duplicated any.
        QVERIFY(!q.next());

        // a narrower text column grows, keeping its character set, nullability and default;
        // a wider one is left as it is
        QCOMPARE(columnType(db, u"kursiyerler"_s, u"CuzdanAdi"_s), u"varchar(50)"_s);
        // The expected text latin5,NO,'yok' means the grown column kept its latin5 character set,
        // its NOT NULL and its default. The quotes are part of the default text as the server
        // reports it here.
        QCOMPARE(
            scalar(
                db,
                u"SELECT CONCAT_WS(',', CHARACTER_SET_NAME, IS_NULLABLE, COLUMN_DEFAULT) FROM "
                "INFORMATION_SCHEMA.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'kursiyerler' "
                "AND COLUMN_NAME = 'CuzdanAdi'"_s)
                .toString(),
            u"latin5,NO,'yok'"_s);
        // The old column is wider than the definition, so it stays at 400; narrowing it could cut
        // notes already stored.
        QCOMPARE(columnType(db, u"kursiyerler"_s, u"Notlar"_s), u"varchar(400)"_s);

        // indexes appear, but the old index on the group is not doubled
        const auto kIdx = indexes(db, u"kursiyerler"_s);
        QCOMPARE(kIdx.value(u"ix_CuzdanTCKimlikNo"_s), QStringList{u"CuzdanTCKimlikNo"_s});
        QCOMPARE(kIdx.value(u"ix_Hatirlatma_Tarihi"_s), QStringList{u"Hatirlatma_Tarihi"_s});
        // The old grup index already covers GrupKayitNo alone, so no ix_GrupKayitNo is added
        // beside it, and grup keeps its old name.
        QVERIFY(!kIdx.contains(u"ix_GrupKayitNo"_s));
        QCOMPARE(kIdx.value(u"grup"_s), QStringList{u"GrupKayitNo"_s});

        // keyless tables get their key, numbering the rows they hold
        QCOMPARE(indexes(db, u"stok_giris"_s).value(u"PRIMARY"_s), QStringList{u"id"_s});
        // Both old rows must get distinct ids greater than zero.
        QCOMPARE(scalar(db, u"SELECT COUNT(DISTINCT id) FROM stok_giris WHERE id > 0"_s).toInt(), 2);
        // Read in id order, the rows come back Kitap,Defter, the order they were inserted in, so
        // Kitap got the lower id.
        QCOMPARE(scalar(db, u"SELECT GROUP_CONCAT(urun ORDER BY id) FROM stok_giris"_s).toString(),
                 u"Kitap,Defter"_s);
        QCOMPARE(indexes(db, u"opduser"_s).value(u"PRIMARY"_s), QStringList{u"id"_s});
        // The two admin rows get distinct ids, which the unique-name step below needs to tell them
        // apart.
        QCOMPARE(scalar(db, u"SELECT COUNT(DISTINCT id) FROM opduser"_s).toInt(), 2);
        // the login name becomes unique and exact: the first row keeps the shared name,
        // the other one, which could never log in, gets its own; the empty right level
        // that meant an administrator is written out
        QCOMPARE(scalar(db, u"SELECT GROUP_CONCAT(CONCAT(loginname, '=', password, '=', yazma_izni, '=', "
                            u"KursiyerIzni, MuhasebeIzni, TeklifIzni) ORDER BY id)FROM opduser"_s)
                     .toString(),
                 u"admin=gizli=Yönetici=EvetEvetEvet,admin_2=baska=Yönetici=EvetEvetEvet"_s);
        QCOMPARE(indexes(db, u"opduser"_s).value(u"ux_loginname"_s), QStringList{u"loginname"_s});
        // A binary collation compares loginname byte for byte, so Admin and admin count as
        // different names.
        QCOMPARE(
            scalar(db,
                   u"SELECT COLLATION_NAME FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                   u"AND TABLE_NAME = 'opduser' AND COLUMN_NAME = 'loginname'"_s)
                .toString(),
            u"utf8mb4_bin"_s);

        // the course's own payment types are kept; the empty kurum gets its row
        QCOMPARE(scalar(db, u"SELECT GROUP_CONCAT(Odeme_Turu_Aciklama) FROM odeme_turu"_s).toString(),
                 u"Ziraat Bankası"_s);
        // kurum did not exist in the old database, so it is created and gets its single seed row.
        QCOMPARE(scalar(db, u"SELECT COUNT(*) FROM kurum"_s).toInt(), 1);
        QCOMPARE(scalar(db, u"SELECT version FROM schema_version"_s).toInt(), Schema::version());

        const auto before = showCreate(db);
        QVERIFY(ensureOk(db));
        // The migrated database must be stable too: a second ensure changes no CREATE TABLE text.
        QCOMPARE(showCreate(db), before);
    }

    // Invoices that already share a number are the office's to sort out: the start
    // tells which, keeps every row, and makes the key once none is left.
    void sharedInvoiceNumbersAreReported()
    {
        QSqlDatabase db = scratch(u"shared_numbers"_s);
        TestDb::exec(db, u"CREATE TABLE kpx_fatura_hareket (id INT NOT NULL AUTO_INCREMENT PRIMARY KEY, "
                         "gc DECIMAL(19,4), fatura_belge_no VARCHAR(20), cari_kodu VARCHAR(10))"_s);
        // Working through the rows: gc 1 has number 100 twice (customers 7 and 8) and 101 once, so
        // sales number 100 is shared by 2 rows. The gc 0 row with 100 is not counted, or the
        // notice would say 3. Among gc -1 rows, supplier 4 has A1 twice, while 5/A1 and 4/100
        // appear once each, so only 4/A1 repeats.
        TestDb::exec(db, u"INSERT INTO kpx_fatura_hareket (gc, fatura_belge_no, cari_kodu) VALUES "
                         "(1, '100', '7'), (1, '100', '8'), (1, '101', '7'), (0, '100', ''), "
                         "(-1, 'A1', '4'), (-1, 'A1', '4'), (-1, 'A1', '5'), (-1, '100', '4')"_s);
        RecordingSink sink;
        // The module is built on this database with the recording sink; the notices checked below
        // come from its start.
        TDataModule1 *dm = TestDb::dataModule(this, db, &sink);
        const QStringList notices = dm->schemaNotices();
        // There is one notice for each key that could not be made: the sales number key and the
        // purchase key.
        QCOMPARE(notices.size(), 2);
        QVERIFY2(notices[0].contains(u"ux_satis_belge_no"_s) && notices[0].contains(u"100 (2 kayıt)"_s),
                 qPrintable(notices[0]));
        QVERIFY2(notices[1].contains(u"ux_alis_belge_anahtari"_s) &&
                     notices[1].contains(u"4/A1 (2 kayıt)"_s) && !notices[1].contains(u"5/A1"_s),
                 qPrintable(notices[1]));
        // The same texts reach the user through the sink, shown as warnings.
        QCOMPARE(sink.texts(), notices);
        QCOMPARE(sink.messages[0].icon, MessageSink::Icon::Warning);
        // No row is deleted or merged: all eight remain.
        QCOMPARE(scalar(db, u"SELECT COUNT(*) FROM kpx_fatura_hareket"_s).toInt(), 8);
        auto keys = indexes(db, u"kpx_fatura_hareket"_s);
        QVERIFY(!keys.contains(u"ux_satis_belge_no"_s));
        QVERIFY(!keys.contains(u"ux_alis_belge_anahtari"_s));
        delete dm;

        // one duplicate mended: that key is made, the other still waits
        TestDb::exec(db, u"UPDATE kpx_fatura_hareket SET fatura_belge_no = '102' WHERE cari_kodu = '8'"_s);
        // Renumbering customer 8's row to 102 leaves 100 on a single sales row. The third argument
        // of ensure collects the notices without needing a module.
        QStringList again;
        QString error;
        // ensure still succeeds while a key is blocked: a duplicate is reported as a notice, not
        // returned as an error.
        QVERIFY2(Schema::ensure(db, &error, &again), qPrintable(error));
        QCOMPARE(again.size(), 1);
        QVERIFY(again[0].contains(u"4/A1"_s));
        keys = indexes(db, u"kpx_fatura_hareket"_s);
        QCOMPARE(keys.value(u"ux_satis_belge_no"_s), QStringList{u"satis_belge_no"_s});
        QVERIFY(!keys.contains(u"ux_alis_belge_anahtari"_s));

        // The two 4/A1 purchase rows are identical, so LIMIT 1 removes just one of them and clears
        // the last duplicate.
        TestDb::exec(db, u"DELETE FROM kpx_fatura_hareket WHERE gc = -1 AND cari_kodu = '4' AND "
                         "fatura_belge_no = 'A1' LIMIT 1"_s);
        QVERIFY2(Schema::ensure(db, &error, &again), qPrintable(error));
        // With no duplicates left, no notice is produced and the purchase key is created.
        QVERIFY(again.isEmpty());
        QVERIFY(indexes(db, u"kpx_fatura_hareket"_s).contains(u"ux_alis_belge_anahtari"_s));
    }

    void versionIsNeverLowered()
    {
        QSqlDatabase db = scratch(u"newer"_s);
        QVERIFY(ensureOk(db));
        // Sets the stored version 5 above the one the code declares, as a database set up by a
        // newer program would be.
        TestDb::exec(db, u"UPDATE schema_version SET version = version + 5"_s);
        QVERIFY(ensureOk(db));
        QCOMPARE(scalar(db, u"SELECT COUNT(*) FROM schema_version"_s).toInt(), 1);
        // ensure neither lowered the stored version nor added a second row beside it.
        QCOMPARE(scalar(db, u"SELECT version FROM schema_version"_s).toInt(), Schema::version() + 5);
    }

    // Two PCs starting on one new database at the same moment.
    void simultaneousStartsCreateOneSetOfRows()
    {
        QSqlDatabase db = scratch(u"twice"_s);
        // scratch() appended this database's name last, so the threads can read it from here.
        const QString name = m_scratch.last();
        bool ok[2] = {false, false};
        QString errors[2];
        // Each thread opens a connection of its own, because a Qt SQL connection may only be used
        // from the thread that created it.
        auto start = [&](int n) {
            return QThread::create([&, n] {
                const QString connection = u"schema_pc%1"_s.arg(n);
                {
                    QSqlDatabase pc = TestDb::open(connection);
                    TestDb::exec(pc, u"USE `%1`"_s.arg(name));
                    // Thread n writes only ok[n] and errors[n]. They are read after both waits
                    // return, which orders those writes before the reads.
                    ok[n] = Schema::ensure(pc, &errors[n]);
                    pc.close();
                }
                QSqlDatabase::removeDatabase(connection);
            });
        };
        std::unique_ptr<QThread> a(start(0)), b(start(1));
        a->start();
        b->start();
        // Each wait gives up after two minutes, so a hung start fails the test instead of blocking
        // it forever.
        QVERIFY(a->wait(120000) && b->wait(120000));
        QVERIFY2(ok[0], qPrintable(errors[0]));
        QVERIFY2(ok[1], qPrintable(errors[1]));
        // One version row, one kurum row and seven payment types show the two concurrent starts
        // did not both insert the seed rows.
        QCOMPARE(scalar(db, u"SELECT COUNT(*) FROM schema_version"_s).toInt(), 1);
        QCOMPARE(scalar(db, u"SELECT COUNT(*) FROM kurum"_s).toInt(), 1);
        QCOMPARE(scalar(db, u"SELECT COUNT(*) FROM odeme_turu"_s).toInt(), 7);
    }

    void refusalIsReportedInTurkish()
    {
        QSqlDatabase db = scratch(u"refused"_s);
        // an old kurum whose required column cannot take the seed row in strict mode
        TestDb::exec(db, u"CREATE TABLE kurum (id INT PRIMARY KEY, KKursAdi1 VARCHAR(70) NOT NULL)"_s);
        QString error;
        // ensure must return false, and its message must start with the Turkish prefix and name
        // the column that refused the row.
        QVERIFY(!Schema::ensure(db, &error));
        QVERIFY2(error.startsWith(u"Veritabanı tabloları oluşturulamadı: "_s), qPrintable(error));
        QVERIFY2(error.contains(u"KKursAdi1"_s), qPrintable(error));

        // The connection is added but never opened; ensure must still fail and report with the
        // same Turkish prefix.
        QSqlDatabase closed = QSqlDatabase::addDatabase(u"QMYSQL"_s, u"schema_closed"_s);
        error.clear();
        QVERIFY(!Schema::ensure(closed, &error));
        QVERIFY2(error.startsWith(u"Veritabanı tabloları oluşturulamadı: "_s), qPrintable(error));
    }

    void columnTypes_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("nullable");
        // Each row is named table.column, such as odeme.OKNo; nullable defaults to true when the
        // row omits it.
        auto row = [](const char *t, const char *c, const char *type, bool nullable = true) {
            QTest::addRow("%s.%s", t, c)
                << QString::fromUtf8(t) << QString::fromUtf8(c) << QString::fromUtf8(type) << nullable;
        };
        row("kursiyerler", "id", "int(11)", false);
        row("kursiyerler", "CuzdanTCKimlikNo", "varchar(11)");
        row("kursiyerler", "TebligatAdresi", "varchar(2)");
        row("kursiyerler", "Evrak10", "varchar(5)");
        row("kursiyerler", "SinavUcreti5", "decimal(19,4)");
        row("kursiyerler", "SinavKimligiDuzenlendiMi5", "varchar(5)");
        row("kursiyerler", "SinavKimligiAldigiTarih5", "date");
        row("kursiyerler", "MTeslimatTarihi", "date");
        row("kursiyerler_resimler", "Resim1", "longblob");
        row("odeme", "OOdemeMiktari", "decimal(19,4)");
        row("odeme", "OKNo", "int(11)", false);
        row("kasa", "saat", "time");
        row("kpx_fatura_hareket", "fatura_tarihi", "datetime");
        row("kpx_fatura_hareket_detay", "fatura_tarihi", "date");
        row("opduser", "accessright", "longtext");
        row("opduser", "loginname", "varchar(250)", false);
        row("kurum", "EvrakAdi10", "varchar(25)");
        row("kurum", "KKurulUyesi4", "varchar(35)");
        row("grub", "GSertifikaSinavi5", "int(11)");
        row("sertifika_sinavi", "SKurulUyesi5", "varchar(30)");
        row("sys_var", "sys_name", "varchar(250)", false);
        row("urunler", "stok_kodu", "varchar(20)", false);
        row("stok_giris", "id", "int(11)", false);
        row("satislar", "satfiyat", "decimal(19,4)");
        row("ogretmen_yapilan_odemeler", "odenen", "decimal(19,4)");
        row("adaylar_gorusmeler", "Saat", "time");
        row("firmalar_teklif", "frimalar_id", "int(11)");
    }
    void columnTypes()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, type);
        QFETCH(bool, nullable);
        // Reads the shared database that initTestCase defined.
        QSqlQuery q(m_db);
        q.prepare(u"SELECT COLUMN_TYPE, IS_NULLABLE FROM INFORMATION_SCHEMA.COLUMNS "
                  "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? AND COLUMN_NAME = ?"_s);
        q.addBindValue(table);
        q.addBindValue(column);
        QVERIFY(q.exec());
        QVERIFY2(q.next(), "column missing");
        QCOMPARE(q.value(0).toString(), type);
        // IS_NULLABLE holds YES or NO, so the comparison turns it into the bool the row expects.
        QCOMPARE(q.value(1).toString() == u"YES"_s, nullable);
        // The definition must know the column too, tying the server's column to an entry in
        // Schema.
        QVERIFY(Schema::column(table, column));
    }

    void fitToColumn_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("expected");
        // Twelve emoji, each a UTF-16 surrogate pair, make a 24-unit QString. With
        // CuzdanTCKimlikNo's 11-character limit, left(22) is exactly the first eleven emoji, none
        // of them split.
        const QString smiles = QString(12, QChar(u' ')).replace(u" "_s, u"😀"_s);
        // CuzdanTCKimlikNo allows 11 characters, so a 12-digit number loses its last digit.
        QTest::newRow("12-digit identity number")
            << u"kursiyerler"_s << u"CuzdanTCKimlikNo"_s << QVariant(u"123456789012"_s)
            << QVariant(u"12345678901"_s);
        // Twelve Turkish letters are cut to eleven. The limit counts characters, although each of
        // these letters takes two bytes in UTF-8.
        QTest::newRow("Turkish letters count as characters")
            << u"kursiyerler"_s << u"CuzdanTCKimlikNo"_s << QVariant(u"İĞÜŞÖÇığüşöç"_s)
            << QVariant(u"İĞÜŞÖÇığüşö"_s);
        QTest::newRow("Turkish text that fits") << u"kursiyerler"_s << u"CuzdanBabaAdi"_s
                                                << QVariant(u"İĞÜŞÖÇığüşöç"_s) << QVariant(u"İĞÜŞÖÇığüşöç"_s);
        // Hayır has five characters, which the row name says is the column's full length, so
        // nothing is cut.
        QTest::newRow("exact length")
            << u"kursiyerler"_s << u"CuzdanCinsiyeti"_s << QVariant(u"Hayır"_s) << QVariant(u"Hayır"_s);
        QTest::newRow("characters beyond the BMP are not split")
            << u"kursiyerler"_s << u"CuzdanTCKimlikNo"_s << QVariant(smiles) << QVariant(smiles.left(22));
        // A null string variant must come back null and still of string type.
        QTest::newRow("null stays null")
            << u"kursiyerler"_s << u"CuzdanTCKimlikNo"_s << QVariant(QMetaType::fromType<QString>())
            << QVariant(QMetaType::fromType<QString>());
        QTest::newRow("integer column untouched")
            << u"kursiyerler"_s << u"OgrenciKayitNo"_s << QVariant(1234567890) << QVariant(1234567890);
        // 42 is given as an int and must come back as an int, not turned into the string "42".
        QTest::newRow("short integer into text keeps its type")
            << u"kasa"_s << u"cari_kodu"_s << QVariant(42) << QVariant(42);
        // A longtext column has no length limit, so even 5000 characters pass through whole.
        QTest::newRow("long text column without limit")
            << u"opduser"_s << u"accessright"_s << QVariant(QString(5000, u'x'))
            << QVariant(QString(5000, u'x'));
    }
    void fitToColumn()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(QVariant, expected);
        const ColumnDef *c = Schema::column(table, column);
        QVERIFY(c);
        const QVariant got = Schema::fitToColumn(*c, value);
        // Null-ness and type id are checked before the values, so a result that equals the
        // expected value only after conversion still fails.
        QCOMPARE(got.isNull(), expected.isNull());
        QCOMPARE(got.typeId(), expected.typeId());
        QCOMPARE(got, expected);
    }

    // What fitToColumn cuts the strict server stores; the uncut value it refuses.
    void strictServerTakesFittedText_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::newRow("identity number") << u"CuzdanTCKimlikNo"_s << u"123456789012"_s;
        QTest::newRow("Turkish letters") << u"CuzdanTCKimlikNo"_s << u"İĞÜŞÖÇığüşöçİ"_s;
        QTest::newRow("gender") << u"CuzdanCinsiyeti"_s << u"Erkekler"_s;
    }
    void strictServerTakesFittedText()
    {
        QFETCH(QString, column);
        QFETCH(QString, value);
        // The check only means something in strict mode, where an overlong value is an error
        // rather than being cut silently by the server.
        QVERIFY(scalar(m_db, u"SELECT @@SESSION.sql_mode"_s).toString().contains(u"STRICT_TRANS_TABLES"_s));
        const ColumnDef *c = Schema::column(u"kursiyerler", column);
        QVERIFY(c);
        // The column name is quoted by Schema::quote before it goes into the statement text.
        const QString sql = u"INSERT INTO kursiyerler (%1) VALUES (?)"_s.arg(Schema::quote(c->name));

        QSqlQuery refused(m_db);
        refused.prepare(sql);
        refused.addBindValue(value);
        // The uncut value must be refused, which proves the server enforces the column's length.
        QVERIFY(!refused.exec());

        QSqlQuery stored(m_db);
        stored.prepare(sql);
        const QVariant fitted = Schema::fitToColumn(*c, value);
        stored.addBindValue(fitted);
        QVERIFY2(stored.exec(), qPrintable(stored.lastError().text()));
        const QVariant id = stored.lastInsertId();
        // The stored text must equal the value's first c->length characters, for example
        // 12345678901 for the 12-digit number.
        QCOMPARE(scalar(m_db, u"SELECT %1 FROM kursiyerler WHERE id = ?"_s.arg(Schema::quote(c->name)), {id}),
                 QVariant(value.left(c->length)));
    }

    void turkishAndWideTextRoundTrip_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("Turkish letters") << u"İĞÜŞÖÇığüşöç"_s;
        QTest::newRow("outside the BMP") << u"Ayşe 😀 Öz"_s;
    }
    // The emoji needs four bytes in UTF-8, so its round trip only passes if CuzdanAdi stores
    // utf8mb4.
    void turkishAndWideTextRoundTrip()
    {
        QFETCH(QString, value);
        QSqlQuery ins(m_db);
        ins.prepare(u"INSERT INTO kursiyerler (CuzdanAdi) VALUES (?)"_s);
        ins.addBindValue(value);
        QVERIFY2(ins.exec(), qPrintable(ins.lastError().text()));
        QCOMPARE(scalar(m_db, u"SELECT CuzdanAdi FROM kursiyerler WHERE id = ?"_s, {ins.lastInsertId()})
                     .toString(),
                 value);
        // Looking the row up by value as well checks that the server matches the text as equal,
        // not only that it returns it unchanged.
        QCOMPARE(scalar(m_db, u"SELECT COUNT(*) FROM kursiyerler WHERE id = ? AND CuzdanAdi = ?"_s,
                        {ins.lastInsertId(), value})
                     .toInt(),
                 1);
    }

    void labels_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("label");
        QTest::newRow("identity number") << u"kursiyerler"_s << u"CuzdanTCKimlikNo"_s << u"TC Kimlik No"_s;
        QTest::newRow("course type") << u"grub"_s << u"GKursTuru"_s << u"Kurs Türü"_s;
        QTest::newRow("numbered label") << u"kursiyerler"_s << u"SinavUcreti3"_s << u"Sınav Ücreti 3"_s;
        QTest::newRow("numbered date")
            << u"kursiyerler"_s << u"SinavKimligiAldigiTarih5"_s << u"Sınav Kimliğini Aldığı Tarih 5"_s;
        QTest::newRow("list flag") << u"kursiyerler"_s << u"SertifikaAlabilir"_s << u"Listelerde Görünsün"_s;
        // Adaylar, spelled with a capital A, must still resolve to the adaylar definition.
        QTest::newRow("table name as the SQL spells it")
            << u"Adaylar"_s << u"Adi_Soyadi"_s << u"Adı Soyadı"_s;
        // The column is matched regardless of case: YAZMA_IZNI finds yazma_izni.
        QTest::newRow("column in other case")
            << u"opduser"_s << u"YAZMA_IZNI"_s << u"Kısıtlı Kullanıcı Mı?"_s;
        QTest::newRow("key column") << u"kursiyerler"_s << u"GrupKayitNo"_s << u"Grup Kayıt No"_s;
        // An unknown column, or a column of an unknown table, gets its own name back as its label.
        QTest::newRow("unknown column")
            << u"kursiyerler"_s << u"calc_ToplamBakiye"_s << u"calc_ToplamBakiye"_s;
        QTest::newRow("unknown table") << u"yok"_s << u"ad"_s << u"ad"_s;
    }
    void labels()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, label);
        QCOMPARE(Schema::label(table, column), label);
    }

    // A grid shows a column's label, so a column without one shows its raw name.
    void everyColumnLabelled()
    {
        // Names that are themselves the plain Turkish caption.
        const QSet<QString> plainWords{u"Saat"_s, u"Tarih"_s, u"Notlar"_s, u"Ortalama"_s, u"Derece"_s};
        // Lists every column whose label is empty, contains an underscore, or just repeats its
        // name. Repeating the name is allowed only for the plain words: Notlar labelled Notlar
        // passes, but SinavUcreti3 labelled SinavUcreti3 would be listed.
        QStringList raw;
        for (const TableDef &t : Schema::tables()) {
            for (const ColumnDef &c : t.columns) {
                if (c.label.isEmpty() || c.label.contains(u'_') ||
                    (c.label == c.name && !plainWords.contains(c.name)))
                    raw << t.name + u'.' + c.name + u" \""_s + c.label + u'"';
            }
        }
        // All offenders are printed together in one failure message.
        QVERIFY2(raw.isEmpty(), qPrintable(raw.join(u", "_s)));
    }

    // Columns of joined queries take the label of the table they come from.
    void queryLabels_data()
    {
        QTest::addColumn<QStringList>("tables");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("label");
        const QStringList taksit{u"odeme"_s, u"kursiyerler"_s, u"grub"_s};
        QTest::newRow("written table's own") << taksit << u"OAciklama"_s << u"Açıklama"_s;
        QTest::newRow("joined table's") << taksit << u"CuzdanAdiSoyadi"_s << u"Adı Soyadı"_s;
        QTest::newRow("joined key") << taksit << u"GKNo"_s << u"Grup No"_s;
        QTest::newRow("trainee key beside payment columns") << taksit << u"id"_s << u"ID"_s;
        const QStringList gorusme{u"adaylar"_s, u"Adaylar_Gorusmeler"_s};
        // Both tables have an id column. The plain name takes the first table's label, Aday No,
        // while id_1 takes the second table's, Görüşme No.
        QTest::newRow("first table keeps a shared name") << gorusme << u"id"_s << u"Aday No"_s;
        QTest::newRow("shared name read with _1: the second table's")
            << gorusme << u"id_1"_s << u"Görüşme No"_s;
        QTest::newRow("_1 in another case") << gorusme << u"Aciklama_1"_s << u"Açıklama"_s;
        // kdv_toplami_1 is a real column name, so the _1 is not stripped from it.
        QTest::newRow("a real name ending in _1")
            << QStringList{u"kpx_fatura_hareket"_s} << u"kdv_toplami_1"_s << u"KDV Toplamı 1"_s;
        QTest::newRow("column of a table the query does not name")
            << QStringList{u"odeme"_s} << u"cari_kodu"_s << u"Cari Kodu"_s;
        // With no tables given, the column is still found by its name in the definition.
        QTest::newRow("no tables") << QStringList{} << u"GrupDevresiKno"_s << u"Devre No"_s;
        // A column made by the query itself, or an unknown name ending in _1, keeps its own name
        // as its label.
        QTest::newRow("made by the query") << taksit << u"Giren"_s << u"Giren"_s;
        QTest::newRow("unknown _1") << gorusme << u"yok_1"_s << u"yok_1"_s;
    }
    void queryLabels()
    {
        QFETCH(QStringList, tables);
        QFETCH(QString, column);
        QFETCH(QString, label);
        QCOMPARE(Schema::label(tables, column), label);
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no GUI. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
