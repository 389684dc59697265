#pragma once

#include <QPrintPreviewDialog>

class QAction;
class QPrintPreviewWidget;
class ReportComponent;

// The preview of the report component's prepared pages, with print and
// "PDF olarak kaydet". Every preview shows only the latest preparation.
class ReportPreviewDialog : public QPrintPreviewDialog
{
    Q_OBJECT
public:
    explicit ReportPreviewDialog(ReportComponent &report, QWidget *parent = nullptr);

    // The print convention's last step: a modal preview of what was prepared.
    static void preview(ReportComponent &report, QWidget *parent = nullptr);

    QAction *savePdfAction() const { return m_savePdf; }
    QPrintPreviewWidget *previewWidget() const;
    // Writes the prepared pages to `path`; false after telling the user why.
    bool savePdf(const QString &path);

private:
    void askAndSavePdf();

    ReportComponent &m_report;
    QAction *m_savePdf = nullptr;
};
