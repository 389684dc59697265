#pragma once

#include "mainwindow/GridExport.h"

#include <QObject>
#include <functional>

class QWidget;
class TfrmAnaForm;

// The Excel commands of the main window: the trainee import, the web-account file,
// the grid exports and the exam list's transfer workbook. File dialogs and the
// spreadsheet program are reached through replaceable functions, so a test can answer
// them.
class ExcelArea : public QObject
{
    Q_OBJECT
public:
    using OpenChooser = std::function<QString(QWidget *parent, const QString &title, const QString &filter)>;
    using SaveChooser =
        std::function<QString(QWidget *parent, const QString &title, const QString &suggested, const QString &filter)>;
    using Opener = std::function<bool(const QString &path)>;

    explicit ExcelArea(TfrmAnaForm &main);

    void setOpenChooser(OpenChooser c) { m_chooseOpen = std::move(c); }
    void setSaveChooser(SaveChooser c) { m_chooseSave = std::move(c); }
    void setOpener(Opener o) { m_open = std::move(o); }

    // "Kursiyer Listesine Excel'den Kayıt Yükle" (after the rights guard).
    void importTrainees();
    // "Öğrenci Listesini Web İçin Kaydet" (after the rights guard).
    void saveWebAccounts();
    void exportGrid(GridExport::Command command);
    // "&Excele At" of the exam-candidate list, whose window is `parent`.
    void exportEducationTransfer(QWidget *parent);

private:
    QString reportFolder() const;
    // Hands a finished file to the desktop; where nothing opens it, says where it lies.
    void openWritten(const QString &path, QWidget *parent);

    TfrmAnaForm &m_main;
    OpenChooser m_chooseOpen;
    SaveChooser m_chooseSave;
    Opener m_open;
};

void installExcelArea(TfrmAnaForm &main);
