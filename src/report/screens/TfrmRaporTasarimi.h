#pragma once

#include "report/PreparedReport.h"

#include <QDialog>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QPrintPreviewWidget;
class QPrinter;
class QPushButton;
class QTimer;
class ReportComponent;

// "Rapor Tasarımı": the source of the template loaded last on the left, a live
// preview with the last print's data on the right, saved back to its file.
class TfrmRaporTasarimi : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmRaporTasarimi(ReportComponent &report, QWidget *parent = nullptr);
    ~TfrmRaporTasarimi() override;

    QPlainTextEdit *sourceEdit() const { return m_source; }
    QPrintPreviewWidget *previewWidget() const { return m_preview; }
    QPushButton *saveButton() const { return m_save; }
    bool isModified() const;
    // The preview of the current text at once, without waiting for typing to stop.
    void refreshPreview();
    // Writes the text to the template's file; false after telling the user why.
    bool save();
    int previewPageCount() const { return m_prepared.pageCount(); }
    QStringList previewWarnings() const { return m_prepared.warnings(); }

public Q_SLOTS:
    // Asks before unsaved changes are lost (the close box and Esc come here too).
    void reject() override;

private:
    void paintPreview(QPrinter *printer);
    void updateTitle();

    ReportComponent &m_report;
    QString m_path;
    PreparedReport m_prepared;
    QPlainTextEdit *m_source = nullptr;
    QPrintPreviewWidget *m_preview = nullptr;
    std::unique_ptr<QPrinter> m_printer;
    QLabel *m_status = nullptr;
    QPushButton *m_save = nullptr;
    QTimer *m_typing = nullptr;
};
