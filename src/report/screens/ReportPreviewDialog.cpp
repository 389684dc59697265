#include "report/screens/ReportPreviewDialog.h"
#include "ui/WindowPlacement.h"

#include "report/ReportComponent.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QPointer>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>

using namespace Qt::StringLiterals;

ReportPreviewDialog::ReportPreviewDialog(ReportComponent &report, QWidget *parent)
    : QPrintPreviewDialog(parent), m_report(report)
{
    setWindowTitle(u"Baskı Önizleme"_s);
    // The dialog's own printer takes the template's paper; the report keeps its
    // margins itself, so painting starts at the paper's corner.
    printer()->setFullPage(true);
    printer()->setPageLayout(m_report.prepared().pageLayout());
    printer()->setDocName(QFileInfo(m_report.fileName()).completeBaseName());
    connect(this, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *p) { m_report.print(p); });

    m_savePdf = new QAction(QIcon::fromTheme(u"document-save-as"_s), u"PDF olarak kaydet"_s, this);
    connect(m_savePdf, &QAction::triggered, this, &ReportPreviewDialog::askAndSavePdf);
    if (auto *bar = findChild<QToolBar *>())
        bar->addAction(m_savePdf);
    else
        addAction(m_savePdf);
    resizeWithinScreen(this, {900, 700});
}

void ReportPreviewDialog::preview(ReportComponent &report, QWidget *parent)
{
    // The window the user works in owns the preview, so it comes back in front when
    // the preview closes: a form over the main window would otherwise fall behind it.
    QPointer<QWidget> opener = QApplication::activeWindow();
    ReportPreviewDialog dialog(report, opener ? opener.data() : parent);
    dialog.exec();
    if (opener && opener->isVisible()) {
        opener->raise();
        opener->activateWindow();
    }
}

QPrintPreviewWidget *ReportPreviewDialog::previewWidget() const
{
    return findChild<QPrintPreviewWidget *>();
}

bool ReportPreviewDialog::savePdf(const QString &path)
{
    QString error;
    if (m_report.exportPdf(path, &error))
        return true;
    QMessageBox::warning(this, windowTitle(), error);
    return false;
}

void ReportPreviewDialog::askAndSavePdf()
{
    const QString base = QFileInfo(m_report.fileName()).completeBaseName();
    const QString suggested = QDir::home().filePath((base.isEmpty() ? u"Rapor"_s : base) + u".pdf"_s);
    QString path =
        QFileDialog::getSaveFileName(this, u"PDF olarak kaydet"_s, suggested, u"PDF dosyası (*.pdf)"_s);
    if (path.isEmpty())
        return;
    if (!path.endsWith(u".pdf"_s, Qt::CaseInsensitive))
        path += u".pdf"_s;
    savePdf(path);
}
