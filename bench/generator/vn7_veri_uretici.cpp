// vn7_veri_uretici: fills a course database with generated data for the benchmarks.
#include "generator/BenchConnection.h"
#include "generator/DataGenerator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {
// Writes one line to stdout and flushes at once, so progress lines from the generator (handed over
// through setProgress) show up while it runs, even when stdout is a pipe.
void out(const QString &text)
{
    std::fprintf(stdout, "%s\n", qPrintable(text));
    std::fflush(stdout);
}

// Prints the message to stderr after "HATA:" and returns the exit code, so a caller can write
// `return failWith(...)`; runtime failures keep the default 1, and bad options pass 2.
int failWith(const QString &text, int code = 1)
{
    std::fprintf(stderr, "HATA: %s\n", qPrintable(text));
    return code;
}

// Returns -1 when the query fails or gives no row, for example when the table does not exist yet;
// a scale never expects -1 rows, so the --varsa-gec check then treats the data as incomplete.
qint64 count(QSqlDatabase db, const QString &table)
{
    QSqlQuery q(db);
    // Only our own two table names reach this text.
    if (!q.exec(u"SELECT COUNT(*) FROM "_s + table) || !q.next())
        return -1;
    return q.value(0).toLongLong();
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"vn7_veri_uretici"_s);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Kıyaslama ölçümleri için kurs veritabanını üretilmiş verilerle doldurur."_s);
    parser.addHelpOption();
    parser.addOption({u"olcek"_s, u"Veri ölçeği: kurs (2.000 kursiyer) veya zincir (100.000 kursiyer)."_s,
                      u"OLCEK"_s, u"kurs"_s});
    BenchConnection::addOptions(parser);
    parser.addOption({u"yeni"_s, u"Veritabanını silip yeniden oluşturur."_s});
    parser.addOption({u"varsa-gec"_s, u"Bu ölçeğin verileri zaten tamsa hiçbir şey yapmaz."_s});
    parser.addOption({u"tohum"_s, u"Rastgele sayı tohumu."_s, u"SAYI"_s});
    parser.addOption({u"bugun"_s, u"Verilerin göre üretildiği gün (YYYY-AA-GG)."_s, u"TARIH"_s});
    // process() exits on its own for --help or an unknown option, so the lines below only handle
    // values it accepted.
    parser.process(app);

    GeneratorScale scale;
    const QString scaleName = parser.value(u"olcek"_s);
    // Any other --olcek value exits with code 2 before anything touches the server.
    if (scaleName == u"kurs"_s)
        scale = GeneratorScale::kurs();
    else if (scaleName == u"zincir"_s)
        scale = GeneratorScale::zincir();
    else
        return failWith(u"Bilinmeyen ölçek: %1 (kurs veya zincir)"_s.arg(scaleName), 2);

    DataGenerator::Options options;
    // Without --tohum, options.seed keeps its default from DataGenerator::Options. toULongLong
    // fails on "abc" or "-5", and that exits with code 2.
    if (parser.isSet(u"tohum"_s)) {
        bool ok = false;
        options.seed = parser.value(u"tohum"_s).toULongLong(&ok);
        if (!ok)
            return failWith(u"Geçersiz tohum."_s, 2);
    }
    if (parser.isSet(u"bugun"_s)) {
        // Only ISO dates pass: "2025-06-30" is valid, while "30.06.2025" gives an invalid QDate
        // and exit code 2.
        options.today = QDate::fromString(parser.value(u"bugun"_s), Qt::ISODate);
        if (!options.today.isValid())
            return failWith(u"Geçersiz tarih: %1"_s.arg(parser.value(u"bugun"_s)), 2);
    }

    BenchConnection conn;
    QString error;
    if (!conn.read(parser, &error))
        return failWith(error, 2);

    // Both counts must equal the scale exactly. A partly filled database (say 1,500 trainees at
    // the kurs scale of 2,000) or one that cannot be opened is filled again rather than skipped.
    if (parser.isSet(u"varsa-gec"_s)) {
        QSqlDatabase db = conn.open(u"vn7_kontrol"_s, true, &error);
        if (db.isOpen()) {
            const qint64 trainees = count(db, u"kursiyerler"_s);
            const qint64 payments = count(db, u"odeme"_s);
            db.close();
            if (trainees == scale.trainees && payments == scale.expectedPayments()) {
                out(u"Veriler zaten var: %1 kursiyer, %2 ödeme satırı (%3)."_s.arg(trainees)
                        .arg(payments)
                        .arg(conn.database()));
                return 0;
            }
        }
        // The failed open may have left text in error, and this clears it so that text cannot
        // appear in a later message.
        error.clear();
    }

    {
        // Drops and creates the database itself over its own connection. This must happen before
        // the "vn7_uretici" connection below opens that database.
        QSqlDatabase admin = conn.open(u"vn7_yonetim"_s, false, &error);
        if (!admin.isOpen())
            return failWith(u"Sunucuya bağlanılamadı: %1"_s.arg(error));
        // The name passed isSafeDatabaseName(): letters, digits and underscores only.
        const QString name = u'`' + conn.database() + u'`';
        QSqlQuery q(admin);
        // Without --yeni, CREATE ... IF NOT EXISTS leaves an existing database and its rows in
        // place for the generator to write into.
        if (parser.isSet(u"yeni"_s) && !q.exec(u"DROP DATABASE IF EXISTS "_s + name))
            return failWith(q.lastError().text());
        // The Turkish collation makes comparisons and ORDER BY on text columns follow Turkish
        // letter order.
        if (!q.exec(u"CREATE DATABASE IF NOT EXISTS "_s + name +
                    u" CHARACTER SET utf8mb4 COLLATE utf8mb4_turkish_ci"_s))
            return failWith(q.lastError().text());
        admin.close();
    }

    // Each step opens a connection under its own name ("vn7_kontrol", "vn7_yonetim",
    // "vn7_uretici"), so a connection closed earlier cannot get in the way of this one.
    QSqlDatabase db = conn.open(u"vn7_uretici"_s, true, &error);
    if (!db.isOpen())
        return failWith(u"Veritabanına bağlanılamadı: %1"_s.arg(error));

    out(u"Ölçek %1: %2 kursiyer, %3 ödeme satırı → %4"_s.arg(scale.name)
            .arg(scale.trainees)
            .arg(scale.expectedPayments())
            .arg(conn.database()));
    DataGenerator gen(db, scale, options);
    gen.setProgress(out);
    if (!gen.run(&error))
        return failWith(error);
    // The per-table counts are printed with each name left-aligned in 28 columns (the -28 field
    // width) and summed for the total line.
    const auto counts = gen.rowCounts();
    qint64 total = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        out(u"  %1: %2"_s.arg(it.key(), -28).arg(it.value()));
        total += it.value();
    }
    out(u"Toplam %1 satır yazıldı."_s.arg(total));
    return 0;
}
