/*
 * Checks that report pictures come only from a dataset's binary column (alan: sources) or from
 * files inside the reports folder, and how photos are decoded, reduced and embedded. initTestCase
 * builds shared fixtures for every case: a Raporlar folder holding a red logo, a red picture and a
 * style sheet outside that folder, a symlink pointing from inside to outside, and a localhost
 * server that counts connections. render writes the body to Resimli.fr3 inside Raporlar, loads it,
 * prepares it and exports a PDF; renderPhotos first registers a one-column photo model. Results
 * are checked through PdfTools, the report's warnings, the prepared HTML, and direct calls to
 * readJpegPhoto.
 */
#include "PdfTools.h"
#include "report/JpegPhoto.h"
#include "report/ReportComponent.h"
#include "support/FilledImage.h"

#include <QBuffer>
#include <QImage>
#include <QStandardItemModel>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// Pictures come only from a dataset's binary column or from files inside the
// template's folder; nothing else is ever read or fetched.
class TestPictures : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // The Raporlar folder: it holds the template and the only pictures that may be shown.
    QString m_reports;
    // A red PNG one level above Raporlar, which must never be read.
    QString m_outside;
    QString m_css;
    // Listens on localhost so that any attempt to fetch a web source shows up in m_connections.
    QTcpServer m_server;
    int m_connections = 0;

    // A 40x50 image of one colour, encoded in the given format.
    static QByteArray encoded(QColor color, const char *format)
    {
        return filledImage(color, QSize(40, 50), format);
    }

    // Returns the PDF path, or an empty string if writing, loading or exporting fails; any
    // warnings stay on report.
    QString render(const QString &body, ReportComponent &report)
    {
        QFile file(QDir(m_reports).filePath(u"Resimli.fr3"_s));
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(u"<html><body>%1</body></html>"_s.arg(body).toUtf8());
        file.close();
        // The program folder is the temporary root, while loadFromFile gets only the bare name of
        // the file written into Raporlar.
        report.setProgramFolder(m_dir.path());
        if (!report.loadFromFile(u"Resimli.fr3"_s))
            return {};
        // prepare must run before exportPdf. Later checks read report.prepared() as well as the
        // PDF.
        report.prepare();
        const QString pdf = m_dir.filePath(u"resimli.pdf"_s);
        return report.exportPdf(pdf) ? pdf : QString();
    }

    // A band of trainee photos, one a row, each printed at the given size.
    QString renderPhotos(const QList<QByteArray> &photos, const QString &size, ReportComponent &report)
    {
        // the report keeps the dataset, so the report owns it
        auto *model = new QStandardItemModel(0, 1, &report);
        // The column name Resim1 must match the field part of the alan: reference in the band.
        model->setHeaderData(0, Qt::Horizontal, u"Resim1"_s);
        for (const QByteArray &bytes : photos) {
            auto *photo = new QStandardItem;
            photo->setData(bytes, Qt::EditRole);
            model->appendRow(photo);
        }
        // The registered name must match both the band name and the alan: prefix in the body, or
        // no rows or pictures print.
        report.registerDataset(u"frxDBDatasetkursiyerler_resimler"_s, model);
        return render(u"[BANT frxDBDatasetkursiyerler_resimler]<p>"
                      u"<img src=\"alan:frxDBDatasetkursiyerler_resimler.Resim1\" %1></p>[/BANT]"_s.arg(size),
                      report);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QDir root(m_dir.path());
        // mkpath creates Raporlar and alt beneath it. alt is what lets "alt/../logo.png" lead back
        // into Raporlar.
        QVERIFY(root.mkpath(u"Raporlar/alt"_s));
        m_reports = root.filePath(u"Raporlar"_s);
        m_outside = root.filePath(u"dis.png"_s);
        QImage logo(30, 30, QImage::Format_RGB32);
        logo.fill(Qt::red);
        QVERIFY(logo.save(QDir(m_reports).filePath(u"logo.png"_s)));
        QVERIFY(logo.save(m_outside));
        // A symlink inside Raporlar that points at the outside picture; the case below expects it
        // to be refused.
        QVERIFY(QFile::link(m_outside, QDir(m_reports).filePath(u"baglanti.png"_s)));
        // A style sheet that would paint the page red if it were ever read.
        m_css = root.filePath(u"dis.css"_s);
        QFile css(m_css);
        QVERIFY(css.open(QIODevice::WriteOnly));
        css.write("p { background-color: #ff0000; font-size: 60pt; }");
        css.close();
        // Listens on any free localhost port. Each incoming connection bumps m_connections, which
        // fileSources requires to stay zero.
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
        connect(&m_server, &QTcpServer::newConnection, this, [this] { ++m_connections; });
    }

    // Red is the colour of the pictures on disk: it shows only when one was read.
    void fileSources_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("warning");
        // initTestCase runs before any data function, so the server already has its port here.
        const QString port = QString::number(m_server.serverPort());
        const QString outside = QUrl::fromLocalFile(m_outside).toString();
        QTest::newRow("file in the reports folder")
            << u"<img src=\"logo.png\" width=\"10mm\">"_s << true << QString();
        QTest::newRow("same folder, roundabout") << u"<img src=\"alt/../logo.png\">"_s << true << QString();
        // The missing-file warning names the file. The outside cases expect a warning beginning
        // "Resim yalnız", matched as a substring.
        QTest::newRow("missing file")
            << u"<img src=\"yok.png\">"_s << false << u"Resim bulunamadı: yok.png"_s;
        QTest::newRow("one folder up") << u"<img src=\"../dis.png\">"_s << false << u"Resim yalnız"_s;
        QTest::newRow("absolute path") << u"<img src=\"%1\">"_s.arg(m_outside) << false << u"Resim yalnız"_s;
        QTest::newRow("file address") << u"<img src=\"%1\">"_s.arg(outside) << false << u"Resim yalnız"_s;
        // The name is inside the folder but the target is outside. The expected warning is the
        // not-found one, not the outside one.
        QTest::newRow("link out of the folder")
            << u"<img src=\"baglanti.png\">"_s << false << u"Resim bulunamadı"_s;
        QTest::newRow("web address") << u"<img src=\"http://127.0.0.1:%1/a.png\">"_s.arg(port) << false
                                     << u"Resim yalnız"_s;
        // Cell backgrounds, whether given as an attribute or a style, must neither show the
        // outside red picture nor raise any warning.
        QTest::newRow("cell background")
            << u"<table width=\"100%\"><tr><td height=\"100\" background=\"%1\">x</td></tr></table>"_s.arg(
                   outside)
            << false << QString();
        QTest::newRow("background in a style")
            << u"<table width=\"100%\"><tr><td height=\"100\" style=\"background-image: url(%1)\">x</td></tr>"
               u"</table>"_s.arg(outside)
            << false << QString();
        // The style sheet would paint paragraphs red, so shown false means it was never applied.
        QTest::newRow("style sheet from a file")
            << u"<link rel=\"stylesheet\" href=\"%1\"><p>x</p>"_s.arg(QUrl::fromLocalFile(m_css).toString())
            << false << QString();
        QTest::newRow("style sheet from the web")
            << u"<link rel=\"stylesheet\" href=\"http://127.0.0.1:%1/s.css\"><p>x</p>"_s.arg(port) << false
            << QString();
    }
    void fileSources()
    {
        QFETCH(QString, body);
        QFETCH(bool, shown);
        QFETCH(QString, warning);
        ReportComponent report;
        const QString pdf = render(body, report);
        QVERIFY(!pdf.isEmpty());
        // Red appears only when a picture from disk was actually drawn.
        QCOMPARE(PdfTools::showsColor(pdf, Qt::red), shown);
        if (warning.isEmpty())
            QVERIFY2(report.warnings().isEmpty(), qPrintable(report.warnings().join(u'\n')));
        else
            QVERIFY2(report.warnings().join(u'\n').contains(warning),
                     qPrintable(report.warnings().join(u'\n')));
        // The 50 ms wait lets any pending connection reach the server's handler before the count
        // is checked.
        QTest::qWait(50);
        QCOMPARE(m_connections, 0);
    }

    // Each band row prints its own photo; rows without one, or with bytes that
    // are no picture, print none and stop nothing.
    void photosFromColumn()
    {
        // Four rows: a JPEG, no value, bytes that are not an image, and a PNG. Only the first and
        // last yield pictures, hence two images, no warnings, and all four names printed.
        QStandardItemModel model(0, 2);
        model.setHeaderData(0, Qt::Horizontal, u"CuzdanAdiSoyadi"_s);
        model.setHeaderData(1, Qt::Horizontal, u"Resim1"_s);
        const QList<QVariant> photos{encoded(Qt::blue, "JPEG"), QVariant(), QByteArray("bozuk veri"),
                                     encoded(Qt::green, "PNG")};
        for (int i = 0; i < photos.size(); ++i) {
            auto *photo = new QStandardItem;
            photo->setData(photos[i], Qt::EditRole);
            model.appendRow({new QStandardItem(u"Kişi %1"_s.arg(i + 1)), photo});
        }
        ReportComponent report;
        report.registerDataset(u"frxDBDatasetkursiyerler_resimler"_s, &model);
        const QString pdf = render(
            u"[BANT "
            u"frxDBDatasetkursiyerler_resimler]<p>[frxDBDatasetkursiyerler_resimler.\"CuzdanAdiSoyadi\"] "
            u"<img src=\"alan:frxDBDatasetkursiyerler_resimler.Resim1\" width=\"30mm\" height=\"4cm\"></p>"
            u"[/BANT]"_s,
            report);
        QVERIFY(!pdf.isEmpty());
        QVERIFY2(report.warnings().isEmpty(), qPrintable(report.warnings().join(u'\n')));
        QCOMPARE(PdfTools::images(pdf), 2);
        const QString text = *PdfTools::text(pdf);
        for (int i = 1; i <= 4; ++i)
            QVERIFY(text.contains(u"Kişi %1"_s.arg(i)));
        // Millimetres become document units: 30 mm = 113, 4 cm = 151 at 96 per inch.
        QVERIFY(report.prepared().bodyHtml().contains(u"width=\"113\" height=\"151\""_s));
    }

    // A photo shared by many rows (a stand-in picture, a family's rows) goes into the
    // file once, yet every row still shows it.
    void samePhotoEmbeddedOnce()
    {
        // The red bytes appear in rows 1, 3 and 4, and yellow in row 2. That gives four img tags
        // and four image uses in the PDF, but two embedded objects.
        const QByteArray shared = encoded(Qt::red, "PNG");
        ReportComponent report;
        const QString pdf =
            renderPhotos({shared, encoded(Qt::yellow, "PNG"), shared, shared}, u"width=\"20\""_s, report);
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(report.prepared().bodyHtml().count(u"<img"_s), 4);
        QCOMPARE(PdfTools::images(pdf), 4);
        // pdfimages lists every use; the object number tells the embedded pictures apart.
        const auto list = PdfTools::run(u"pdfimages"_s, {u"-list"_s, pdf});
        QVERIFY(list);
        QSet<QString> objects;
        // mid(2) skips the two header lines of pdfimages -list. Field 10 of each line is the
        // object number.
        for (const QString &line : list->split(u'\n', Qt::SkipEmptyParts).mid(2))
            objects.insert(line.split(u' ', Qt::SkipEmptyParts).value(10));
        QCOMPARE(objects.size(), 2);
    }

    // JPEG photos are reduced inside the decoder as far as they still fill their box,
    // the colours as the general reader gives them.
    void jpegReadReduced_data()
    {
        // The columns are the stored JPEG size, the box it is read for, and the size readJpegPhoto
        // must return.
        QTest::addColumn<QSize>("stored");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QSize>("read");
        // 640x480 fitted into 141x189 needs 141x106. A quarter, 160x120, still covers that, while
        // an eighth (80x60) would not.
        QTest::newRow("camera frame, small box") << QSize(640, 480) << QSize(141, 189) << QSize(160, 120);
        QTest::newRow("large photo") << QSize(1600, 1200) << QSize(237, 178) << QSize(400, 300);
        QTest::newRow("an eighth still fills") << QSize(1600, 1200) << QSize(100, 100) << QSize(200, 150);
        // 150x200 fitted into 141x189 needs about 141x188, and half would be only 75x100, so it is
        // read whole.
        QTest::newRow("about its printed size") << QSize(150, 200) << QSize(141, 189) << QSize(150, 200);
        // With an invalid box there is no reduction.
        QTest::newRow("no box") << QSize(640, 480) << QSize() << QSize(640, 480);
    }
    void jpegReadReduced()
    {
        QFETCH(QSize, stored);
        QFETCH(QSize, box);
        QFETCH(QSize, read);
        // Left half one colour, right half another.
        QImage image(stored, QImage::Format_RGB32);
        // The whole image is filled one colour, then the right half of each scan line is
        // overwritten. Sampling at 25% and 75% of the width on the middle row lands inside each
        // half.
        image.fill(QColor(200, 40, 30));
        for (int y = 0; y < stored.height(); ++y)
            std::fill_n(reinterpret_cast<QRgb *>(image.scanLine(y)) + stored.width() / 2, stored.width() / 2,
                        qRgb(20, 60, 210));
        const QByteArray bytes = encodedImage(image, "JPEG", 90);
        QVERIFY(!bytes.isEmpty());
        const QImage photo = readJpegPhoto(bytes, box);
        QCOMPARE(photo.size(), read);
        // The reduced image must be RGB32, with each channel within 4 of QImage's own decoding at
        // the matching point.
        QCOMPARE(photo.format(), QImage::Format_RGB32);
        const QImage general = QImage::fromData(bytes, "JPEG");
        for (const double x : {0.25, 0.75}) {
            const QColor got = photo.pixelColor(int(read.width() * x), read.height() / 2);
            const QColor want = general.pixelColor(int(stored.width() * x), stored.height() / 2);
            QVERIFY2(qAbs(got.red() - want.red()) <= 4 && qAbs(got.green() - want.green()) <= 4 &&
                         qAbs(got.blue() - want.blue()) <= 4,
                     qPrintable(u"%1 / %2"_s.arg(got.name(), want.name())));
        }
    }

    // What the decoder does not read whole is left to the general reader.
    void jpegRefused()
    {
        // readJpegPhoto returns a null image for PNG bytes, for a stream cut to half or to two
        // bytes, and for a damaged one; such input is left to the general reader.
        const QByteArray jpeg = filledImage(Qt::red, QSize(64, 48), "JPEG");
        QVERIFY(!readJpegPhoto(jpeg, QSize()).isNull());
        QVERIFY(readJpegPhoto(filledImage(Qt::red, QSize(64, 48), "PNG"), QSize()).isNull());
        QVERIFY(readJpegPhoto(jpeg.left(jpeg.size() / 2), QSize()).isNull());
        QVERIFY(readJpegPhoto(jpeg.left(2), QSize()).isNull());
        QByteArray damaged = jpeg;
        // Writes the JPEG end-of-image marker FF D9 at offset 20, ending the stream inside its
        // headers.
        damaged[20] = char(0xFF);
        damaged[21] = char(0xD9);
        QVERIFY(readJpegPhoto(damaged, QSize()).isNull());
        // A grey photo is read as colours.
        QImage grey(QSize(32, 32), QImage::Format_Grayscale8);
        grey.fill(128);
        const QByteArray bytes = encodedImage(grey, "JPEG");
        QVERIFY(!bytes.isEmpty());
        const QImage read = readJpegPhoto(bytes, QSize());
        QCOMPARE(read.size(), QSize(32, 32));
        QVERIFY(qAbs(qRed(read.pixel(16, 16)) - 128) <= 2 &&
                qRed(read.pixel(16, 16)) == qBlue(read.pixel(16, 16)));
    }

    // A camera frame far bigger than its 20x15 mm box (76x57 document units) is read and
    // embedded at 300 per inch, 237x178; a photo about its printed size stays as it is.
    void photosReadAtPrintedSize_data()
    {
        QTest::addColumn<QSize>("stored");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QSize>("embedded");
        QTest::newRow("camera JPEG") << QSize(1600, 1200) << QByteArray("JPEG") << QSize(237, 178);
        QTest::newRow("large PNG") << QSize(1000, 750) << QByteArray("PNG") << QSize(237, 178);
        QTest::newRow("small JPEG") << QSize(200, 150) << QByteArray("JPEG") << QSize(200, 150);
    }
    void photosReadAtPrintedSize()
    {
        QFETCH(QSize, stored);
        QFETCH(QByteArray, format);
        QFETCH(QSize, embedded);
        ReportComponent report;
        // Two rows in different colours, so pdfimages lists two separate pictures.
        const QString pdf = renderPhotos({filledImage(Qt::blue, stored, format.constData()),
                                          filledImage(Qt::green, stored, format.constData())},
                                         u"width=\"20mm\" height=\"15mm\""_s, report);
        QVERIFY(!pdf.isEmpty());
        const auto list = PdfTools::run(u"pdfimages"_s, {u"-list"_s, pdf});
        QVERIFY(list);
        const QStringList lines = list->split(u'\n', Qt::SkipEmptyParts).mid(2);
        // After skipping the two header lines, exactly one line per photo remains.
        QCOMPARE(lines.size(), 2);
        for (const QString &line : lines) {
            // Fields 3 and 4 of each line are the embedded width and height.
            const QStringList f = line.split(u' ', Qt::SkipEmptyParts);
            // page num type width height ...
            QCOMPARE(QSize(f.value(3).toInt(), f.value(4).toInt()), embedded);
        }
    }
};

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
