// Renders a shipped list over generated trainees to PDF, several times, and prints
// the time of each step and pages per second: the debtor list, or the register book
// with a photo on every row.
//   vn7_bench_report [--sablon borclular|kutuk] [--foto png|jpeg|kamera] [--program-klasoru DIR]
//                    [rows] [runs] [pdf to keep]

#include "data/Money.h"
#include "generator/BenchMeasure.h"
#include "generator/PassportPhoto.h"
#include "generator/PersonFactory.h"
#include "generator/Rng.h"
#include "generator/TurkishWords.h"
#include "report/ReportComponent.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace Qt::StringLiterals;

namespace {

// Sets the column count to the number of names and makes each name the horizontal header of its
// column, in order, so the values appendRow adds later must follow the same order.
void setFields(QStandardItemModel &model, const QStringList &fields)
{
    model.setColumnCount(int(fields.size()));
    for (int c = 0; c < fields.size(); ++c)
        model.setHeaderData(c, Qt::Horizontal, fields[c]);
}

// Makes one new item per value, stored under EditRole, and appends them as one row; the model
// takes ownership of the items, and each value lands in the column at its own position in the
// list.
void appendRow(QStandardItemModel &model, const QVariantList &values)
{
    QList<QStandardItem *> row;
    for (const QVariant &v : values) {
        auto *item = new QStandardItem;
        item->setData(v, Qt::EditRole);
        row.append(item);
    }
    model.appendRow(row);
}

// Builds the debtor list's seven columns and one generated person per row, with course fee, amount
// paid and remaining balance.
void fillDebtors(QStandardItemModel &model, int rows)
{
    setFields(model, {u"OgrenciKayitNo"_s, u"CuzdanAdiSoyadi"_s, u"CepTel1"_s, u"KursDevamDurumu"_s,
                      u"ToplamKursUcreti"_s, u"OdenenKursUcreti"_s, u"KalanBakiye"_s});
    // A constant seed, separate from the register book's, so the debtor rows come out the same on
    // each run of the bench.
    Rng rng(20240305);
    PersonFactory people(rng);
    const QStringList states{u"Başlamadı"_s, u"Devam Ediyor"_s, u"Bitti"_s};
    for (int i = 0; i < rows; ++i) {
        // Every person is made against the same reference date, with a city picked from the shared
        // word list.
        const Person p = people.make(QDate(2024, 9, 1), rng.pick(TurkishWords::cities()), 17, 60);
        // The fee is a whole multiple of 250 lira. For example, between returns 12, so the fee is
        // 3000 lira.
        const Money total = Money::fromLira(rng.between(8, 40) * 250);
        // The paid share is a whole tenth of the fee. For example, with a fee of 3000 and between
        // returning 3, 3000 × 3 / 10 gives 900 paid, and the balance column then gets 2100. If
        // mulDiv gives no value, a default-constructed Money is used.
        const Money paid = total.mulDiv(rng.between(0, 10), 10).value_or(Money());
        // Record numbers start at 10000, so row 0 is 10000. The three amounts are wrapped with
        // fromValue, so the model holds Money values rather than converted numbers.
        appendRow(model, {QVariant(10000 + i), QVariant(p.adiSoyadi()), QVariant(p.cepTel),
                          QVariant(rng.pick(states)), QVariant::fromValue(total), QVariant::fromValue(paid),
                          QVariant::fromValue(total - paid)});
    }
}

// The register book's rows, each with its own photo.
void fillRegisterBook(QStandardItemModel &model, int rows, const QString &format)
{
    // Twenty columns, with the photo bytes in the second column (Resim1). The last two columns are
    // left as empty QVariants on every row.
    setFields(model, {u"OgrenciKayitNo"_s, u"Resim1"_s, u"CuzdanTCKimlikNo"_s, u"CuzdanAdiSoyadi"_s,
                      u"CuzdanCinsiyeti"_s, u"CuzdanBabaAdi"_s, u"CuzdanAnaAdi"_s, u"CuzdanDogumYeri"_s,
                      u"CuzdanDogumTarihi"_s, u"Mezuniyeti"_s, u"EvAdresi"_s, u"EvTel2"_s, u"GrupProgrami"_s,
                      u"GrupDevresi"_s, u"Kurs_Baslama_Tarihi"_s, u"Kurs_Bitis_Tarihi"_s, u"SinavSonucu1"_s,
                      u"SertifikaNo"_s, u"BirakmaTarihi"_s, u"BirakmaNedeni"_s});
    Rng rng(20240306);
    PersonFactory people(rng);
    const QStringList schools{u"İlkokul"_s, u"Ortaokul"_s, u"Lise"_s, u"Ön Lisans"_s, u"Lisans"_s};
    const QStringList programs{u"Bilgisayar İşletmenliği"_s, u"Muhasebe"_s, u"Kuaförlük"_s, u"Aşçılık"_s};
    for (int i = 0; i < rows; ++i) {
        const Person p = people.make(QDate(2024, 9, 1), rng.pick(TurkishWords::cities()), 17, 60);
        // Start dates are 2024-01-08 plus a whole number of weeks from 0 to 40. This keeps every
        // start on the same weekday, at most 280 days later. The end date is always 90 days after
        // the start.
        const QDate start = QDate(2024, 1, 8).addDays(7 * rng.between(0, 40));
        // The photo is generated per row index, so each row carries its own image. Any format
        // other than kamera or jpeg yields PNG; main has already limited the format to those
        // three.
        appendRow(model, {QVariant(i + 1), QVariant(format == u"kamera"_s ? cameraPhotoJpeg(i)
                                   : format == u"jpeg"_s  ? passportPhotoJpeg(i)
                                                          : passportPhotoPng(i)), QVariant(p.tcKimlikNo),
                          QVariant(p.adiSoyadi()), QVariant(p.cinsiyet()), QVariant(p.babaAdi), QVariant(p.anaAdi),
                          QVariant(p.dogumYeri), QVariant(p.dogumTarihi), QVariant(rng.pick(schools)),
                          QVariant(p.evAdresi), QVariant(p.evTel), QVariant(rng.pick(programs)),
                          QVariant(u"%1. Devre"_s.arg(rng.between(1, 40))), QVariant(start),
                          QVariant(start.addDays(90)), QVariant(u"Başarılı"_s),
                          QVariant(u"SRT-%1"_s.arg(20000 + i)), QVariant(), QVariant()});
    }
}

// Processor time used by this process, in seconds, from std::clock. Only the difference between
// two calls is meaningful.
double cpuSeconds()
{
    return double(std::clock()) / CLOCKS_PER_SEC;
}

} // namespace

int main(int argc, char *argv[])
{
    // Falls back to the offscreen platform only when the caller has not chosen one. This lets
    // QGuiApplication start without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Bir liste şablonunu üretilmiş kursiyerlerle PDF'e döker."_s);
    parser.addHelpOption();
    const QCommandLineOption templateOption(
        u"sablon"_s, u"borclular (borçlular listesi) ya da kutuk (her satırda fotoğraflı kütük defteri)."_s,
        u"ad"_s, u"borclular"_s);
    parser.addOption(templateOption);
    const QCommandLineOption folderOption(
        u"program-klasoru"_s, u"Raporlar klasörünü içeren klasör (kaynağın deploy klasörü)."_s, u"klasör"_s,
        QStringLiteral(VN7_SOURCE_DIR "/deploy"));
    parser.addOption(folderOption);
    const QCommandLineOption photoOption(u"foto"_s, u"Kütük defterinin fotoğrafları: png, jpeg (150x200) ya da kamera (640x480 JPEG)."_s, u"biçim"_s,
                                         u"png"_s);
    parser.addOption(photoOption);
    parser.addPositionalArgument(u"satir"_s, u"Kursiyer sayısı (1000)."_s, u"[satır]"_s);
    parser.addPositionalArgument(u"tekrar"_s, u"Kaç kez üretileceği (5)."_s, u"[tekrar]"_s);
    parser.addPositionalArgument(u"pdf"_s, u"Saklanacak PDF dosyası."_s, u"[pdf]"_s);
    // A database option here is a mistake (it would read as a count or a file name).
    if (const int code = BenchMeasure::parseStrict(parser, app, 3); code >= 0)
        return code;
    const QStringList args = parser.positionalArguments();
    // Defaults are 1000 rows and 5 runs. Only the first two positional arguments are read as
    // counts; the third is the PDF path. A non-number, or a value below 1 such as "0", ends the
    // program with status 2.
    int counts[2] = {1000, 5};
    for (int i = 0; i < 2 && i < args.size(); ++i) {
        bool ok = false;
        counts[i] = args[i].toInt(&ok);
        if (!ok || counts[i] < 1) {
            std::fprintf(stderr, "HATA: %s bir sayı olmalı: %s\n", i == 0 ? "satır" : "tekrar", qPrintable(args[i]));
            return 2;
        }
    }
    const int rows = counts[0];
    const int runs = counts[1];

    const QString which = parser.value(templateOption);
    if (which != u"borclular"_s && which != u"kutuk"_s) {
        std::fprintf(stderr, "HATA: şablon borclular ya da kutuk olmalı: %s\n", qPrintable(which));
        return 2;
    }
    const bool registerBook = which == u"kutuk"_s;
    const QString photoFormat = parser.value(photoOption);
    if (photoFormat != u"png"_s && photoFormat != u"jpeg"_s && photoFormat != u"kamera"_s) {
        std::fprintf(stderr, "HATA: fotoğraf biçimi png, jpeg ya da kamera olmalı: %s\n", qPrintable(photoFormat));
        return 2;
    }

    QStandardItemModel model;
    if (registerBook)
        fillRegisterBook(model, rows, photoFormat);
    else
        fillDebtors(model, rows);
    // The course's own data for the register book's page header and signature.
    QStandardItemModel course;
    setFields(course, {u"KKursIli"_s, u"KKurumIlce"_s, u"KKursAdi1"_s, u"KKurumKodu"_s, u"KKursMuduru"_s});
    appendRow(course, {QVariant(u"Ankara"_s), QVariant(u"Çankaya"_s), QVariant(u"Özel Deneme Meslek Kursu"_s),
                       QVariant(u"123456"_s), QVariant(u"Ayşe Yılmaz"_s)});
    QTemporaryDir dir;
    // Without a third argument, the PDF goes into a temporary directory that is removed when main
    // returns. Every run overwrites the same file.
    const QString pdf = args.size() > 2 ? args[2] : dir.filePath(u"liste.pdf"_s);
    ReportComponent report;
    report.setProgramFolder(parser.value(folderOption));
    // The row data is registered under the dataset name that matches the chosen template. The
    // course data is registered for both templates.
    report.registerDataset(
        registerBook ? u"frxDBDatasetZQuery_RPTKutukDefteri"_s : u"frxDBDatasetZQuery_Kursiyerler"_s, &model);
    report.registerDataset(u"frxDBDatasetZQuery_Kurum"_s, &course);
    if (!report.loadFromFile(registerBook ? u"KutukDefteri.fr3"_s : u"BorclularListesiTumu.fr3"_s)) {
        std::fprintf(stderr, "template not found\n");
        return 1;
    }

    QList<double> totals;
    int pages = 0;
    std::printf("%d rows, %d runs\n", rows, runs);
    std::printf("run  prepare ms  pdf ms  total ms  cpu ms  pages\n");
    // Each run times prepare and export as one stretch: "prepare ms" is up to the end of prepare,
    // and "pdf ms" is the rest. CPU time is sampled before the timer starts. Any export failure
    // stops the whole bench with status 1.
    for (int run = 1; run <= runs; ++run) {
        const double cpu = cpuSeconds();
        QElapsedTimer timer;
        timer.start();
        report.prepare();
        const qint64 prepared = timer.elapsed();
        QString error;
        if (!report.exportPdf(pdf, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        const qint64 total = timer.elapsed();
        // The page count is overwritten each run, so the summary uses the last run's count.
        pages = report.pageCount();
        totals.append(double(total));
        std::printf("%3d  %10lld  %6lld  %8lld  %6.0f  %5d\n", run, prepared, total - prepared, total,
                    (cpuSeconds() - cpu) * 1000, pages);
    }
    // After an ascending sort, the median is the element at index size/2. With 5 runs that is
    // index 2, the third fastest; with an even count it is the upper middle value. "Best" is the
    // first element. Pages per second divide by the median in seconds: for example, 120 pages at
    // 800 ms gives 150.0.
    std::sort(totals.begin(), totals.end());
    const double median = totals[totals.size() / 2];
    std::printf("median %.0f ms, best %.0f ms, %d pages, %.1f pages/s (median)\n", median, totals.first(),
                pages, pages / (median / 1000.0));
    return 0;
}
