#pragma once

#include <QVariant>
#include <QWidget>

class QEventLoop;

class DataGrid;
class QAction;
class TDataModule1;

// The group picker: moves the trainee selected in the main window into another group.
class TForm_grupsec : public QWidget
{
    Q_OBJECT
public:
    TForm_grupsec(TDataModule1 &dm, const QString &layoutFile, QWidget *parent = nullptr);

    // Re-opens the group list and shows the form maximised.
    void showPicker();
    // Only chooses a group: shown modal, moves nobody and returns the chosen group's
    // `GKNo` (null when the user gave up).
    QVariant pickGroup();
    DataGrid *grid() const { return m_grid; }
    QAction *chooseAction() const { return m_choose; }
    QAction *cancelAction() const { return m_cancel; }

Q_SIGNALS:
    // After every close: the main window reloads its list and header.
    void closedPicker();

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void choose();

    TDataModule1 &m_dm;
    QString m_layoutFile;
    DataGrid *m_grid = nullptr;
    QAction *m_choose = nullptr;
    QAction *m_cancel = nullptr;
    QEventLoop *m_pickLoop = nullptr;
    QVariant m_picked;
};
