/*
 * Test helpers that inspect a finished PDF by running poppler's command-line tools and parsing
 * their standard output, plus renderTemplate, which produces such a PDF from template markup
 * through a ReportComponent. Every tool call goes through run, so a tool that is missing, hangs
 * past a minute or exits non-zero shows up as nullopt, -1, an empty size or false, depending on
 * the helper. The helpers keep no state apart from function-local static regular expressions,
 * which are compiled once and reused.
 */
#pragma once

#include "report/ReportComponent.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>

// Reads our PDFs back with poppler's tools, which share no code with the writer.
namespace PdfTools {

// Starts the program directly, without a shell, and waits up to 60000 ms. It returns standard
// output decoded as UTF-8 only when the program finished normally with exit code 0. A timeout,
// crash or failure to start all give nullopt, and standard error is never read.
inline std::optional<QString> run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The trailing "-" makes pdftotext write to standard output so run can capture it. With layout,
// -layout keeps words in their physical columns instead of reading order.
inline std::optional<QString> text(const QString &pdf, bool layout = false)
{
    QStringList args;
    if (layout)
        args << QStringLiteral("-layout");
    args << QStringLiteral("-enc") << QStringLiteral("UTF-8") << pdf << QStringLiteral("-");
    return run(QStringLiteral("pdftotext"), args);
}

// Text of one page (1-based).
inline std::optional<QString> pageText(const QString &pdf, int page)
{
    const QString n = QString::number(page);
    // Setting -f and -l to the same number restricts extraction to that one page, and layout mode
    // is always on here.
    return run(QStringLiteral("pdftotext"),
               {QStringLiteral("-layout"), QStringLiteral("-f"), n, QStringLiteral("-l"), n,
                QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
}

inline int pages(const QString &pdf)
{
    const auto info = run(QStringLiteral("pdfinfo"), {pdf});
    if (!info)
        return -1;
    // MultilineOption lets ^ match at each line of pdfinfo's key/value output, so a line "Pages:
    // 5" yields 5. A missing line gives -1, as does a failed run.
    static const QRegularExpression re(QStringLiteral("^Pages:\\s+(\\d+)"),
                                       QRegularExpression::MultilineOption);
    const auto m = re.match(*info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Size of the first page in points.
inline QSizeF pageSize(const QString &pdf)
{
    const auto info = run(QStringLiteral("pdfinfo"), {pdf});
    if (!info)
        return {};
    // Only the first "Page size:" line is read, as width and height in points; "Page size: 200 x
    // 300 pts" becomes QSizeF(200, 300). Other output gives a default, invalid QSizeF.
    static const QRegularExpression re(QStringLiteral("^Page size:\\s+([0-9.]+) x ([0-9.]+) pts"),
                                       QRegularExpression::MultilineOption);
    const auto m = re.match(*info);
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

inline int images(const QString &pdf)
{
    // With -list, pdfimages prints a table instead of extracting files. Empty lines are skipped,
    // so a trailing newline is not counted; five non-empty lines give 3.
    const auto list = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    if (!list)
        return -1;
    // Two heading lines, then one line per picture.
    return int(list->split(u'\n', Qt::SkipEmptyParts).size()) - 2;
}

// Whether page 1, rendered by poppler, shows something close to `color`.
inline bool showsColor(const QString &pdf, QColor color)
{
    // The temporary directory lives only until return, so the PNG is read before it is removed. At
    // 30 dpi pdftoppm renders page 1 alone, and -singlefile makes it write exactly base + ".png"
    // with no page suffix.
    QTemporaryDir dir;
    const QString base = QDir(dir.path()).filePath(QStringLiteral("sayfa"));
    if (!run(QStringLiteral("pdftoppm"),
             {QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-png"),
              QStringLiteral("-singlefile"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
              QStringLiteral("1"), pdf, base}))
        return false;
    const QImage page(base + QStringLiteral(".png"));
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            // Each channel must differ from the target by less than 40: for target (200,0,0),
            // (230,30,10) matches but (240,0,0) does not. The scan stops at the first match, and
            // an image that failed to load has zero size and gives false.
            if (qAbs(c.red() - color.red()) < 40 && qAbs(c.green() - color.green()) < 40 &&
                qAbs(c.blue() - color.blue()) < 40)
                return true;
        }
    }
    return false;
}

// Top-left corner (points) of the first word on page 1 equal to `word`.
inline std::optional<QPointF> wordPosition(const QString &pdf, const QString &word)
{
    // -bbox makes pdftotext emit HTML with one <word> element per word, carrying its bounding box
    // in points.
    const auto html = run(QStringLiteral("pdftotext"),
                          {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                           QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    if (!html)
        return std::nullopt;
    static const QRegularExpression re(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"[0-9.]+\">([^<]*)</word>"));
    // Words are checked in output order and compared exactly, so the first equal word on the page
    // wins.
    for (auto it = re.globalMatch(*html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(3) == word)
            return QPointF(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    return std::nullopt;
}

// Writes `folder`/Raporlar/`name`.fr3 with the given head and body and prints it to
// `folder`/`name`.pdf with the datasets already registered; the PDF's path, or empty.
inline QString renderTemplate(ReportComponent &report, const QString &folder, const QString &name,
                              const QString &head, const QString &body)
{
    // The template is written under Raporlar inside folder, while loadFromFile receives only the
    // bare file name after setProgramFolder(folder).
    QDir root(folder);
    root.mkpath(QStringLiteral("Raporlar"));
    QFile file(root.filePath(QStringLiteral("Raporlar/") + name + QStringLiteral(".fr3")));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // head and body are inserted verbatim into a minimal HTML skeleton and saved as UTF-8. The
    // two-argument arg substitutes both in one pass, so a %1 inside head is not replaced again by
    // body.
    file.write(QStringLiteral("<html><head>%1</head><body>%2</body></html>").arg(head, body).toUtf8());
    file.close();
    report.setProgramFolder(folder);
    if (!report.loadFromFile(name + QStringLiteral(".fr3")))
        return {};
    // Any failure along the way returns an empty QString, which callers test with isEmpty.
    report.prepare();
    const QString pdf = root.filePath(name + QStringLiteral(".pdf"));
    return report.exportPdf(pdf) ? pdf : QString();
}

} // namespace PdfTools
