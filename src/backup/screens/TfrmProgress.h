#pragma once

#include <QWidget>

class OperationProgress;
class QLabel;
class QProgressBar;
class QPushButton;

// "İşlem Adımları Uygulanıyor...": the gauges of the running archive operation and
// its cancel button. Not modal; shown only while an operation runs.
class TfrmProgress : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmProgress(OperationProgress *progress, QWidget *parent = nullptr);

    // Empties the gauges and shows the window in the middle of the screen.
    void begin();
    void end();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void showFile(const QString &name, int percent);

    OperationProgress *m_progress;
    QProgressBar *m_gFile;
    QProgressBar *m_gOverall;
    QLabel *m_lbFile;
    QPushButton *m_btCancel;
};
