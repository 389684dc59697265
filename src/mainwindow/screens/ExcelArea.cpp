/*
 * Handles the main window's spreadsheet commands: importing trainees from a workbook, saving the
 * trainee list as a web-account CSV, exporting a grid view to a file, and writing the Milli Eğitim
 * transfer workbook for the exam screen. File choice and file opening go through three function
 * members set in the constructor, so every path calls m_chooseOpen, m_chooseSave or m_open rather
 * than the Qt calls directly. Each writer ends in openWritten, which falls back to a message
 * naming the saved path when no program opens it.
 */
#include "mainwindow/screens/ExcelArea.h"

#include "data/DataModule.h"
#include "data/Dataset.h"
#include "mainwindow/CommandMap.h"
#include "mainwindow/EducationTransfer.h"
#include "mainwindow/TraineeImport.h"
#include "mainwindow/WebAccounts.h"
#include "mainwindow/screens/ContactsArea.h"
#include "mainwindow/screens/TfrmAnaForm.h"
#include "session/Oturum.h"
#include "ui/AppMessages.h"
#include "ui/DataGrid.h"
#include "workbook/WorkbookReader.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QProgressDialog>
#include <QTabWidget>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// Returns the text of the current tab of the first QTabWidget found under the named page. It is
// empty when the page or the tab widget is missing, and targetFor then receives that as the inner
// page.
QString pageTabText(TfrmAnaForm &main, const QString &page)
{
    QWidget *w = main.page(page);
    QTabWidget *tabs = w ? w->findChild<QTabWidget *>() : nullptr;
    return tabs ? tabs->tabText(tabs->currentIndex()) : QString();
}

// Progress of the import, shown at once: a workbook of a few rows is read in a blink,
// yet the user should see what happens.
class ImportProgress
{
public:
    // A range of 0..0 makes the dialog a busy indicator until step sets a real maximum. Minimum
    // duration 0 and processEvents paint it before the blocking read starts.
    explicit ImportProgress(QWidget *parent) : m_dialog(u"Çalışma kitabı okunuyor..."_s, QString(), 0, 0, parent)
    {
        m_dialog.setWindowTitle(u"Kursiyer Listesine Excel'den Kayıt Yükle"_s);
        m_dialog.setWindowModality(Qt::WindowModal);
        m_dialog.setMinimumDuration(0);
        m_dialog.setMinimumWidth(420);
        // With auto-close and auto-reset off, reaching the maximum in step leaves the dialog up at
        // its final count instead of closing or rewinding it.
        m_dialog.setAutoClose(false);
        m_dialog.setAutoReset(false);
        m_dialog.show();
        QApplication::processEvents();
    }
    void step(const QString &text, int done, int total)
    {
        m_dialog.setLabelText(text);
        m_dialog.setMaximum(total);
        m_dialog.setValue(done);
        QApplication::processEvents();
    }
    QProgressDialog &dialog() { return m_dialog; }

private:
    QProgressDialog m_dialog;
};

} // namespace

ExcelArea::ExcelArea(TfrmAnaForm &main) : QObject(&main), m_main(main)
{
    setObjectName(u"ExcelArea"_s);
    // The dialogs and the file opener are held as function members, so every use below goes
    // through one replaceable place.
    m_chooseOpen = [](QWidget *parent, const QString &title, const QString &filter) {
        return QFileDialog::getOpenFileName(parent, title, QString(), filter);
    };
    m_chooseSave = [](QWidget *parent, const QString &title, const QString &suggested, const QString &filter) {
        return QFileDialog::getSaveFileName(parent, title, suggested, filter);
    };
    m_open = [](const QString &path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };

    using C = GridExport::Command;
    main.setCommandHandler(Cmd::ExceldenYukle, [this] { importTrainees(); });
    main.setCommandHandler(Cmd::WebIcinKaydet, [this] { saveWebAccounts(); });
    main.setCommandHandler(Cmd::KursiyerleriExcele, [this] { exportGrid(C::Kursiyerler); });
    main.setCommandHandler(Cmd::TaksitleriExcele, [this] { exportGrid(C::Taksitler); });
    main.setCommandHandler(Cmd::GorusmeleriExcele, [this] { exportGrid(C::Gorusmeler); });
    main.setCommandHandler(Cmd::FirmaExcel, [this] { exportGrid(C::Firmalar); });
}

QString ExcelArea::reportFolder() const
{
    return QDir(m_main.session().ProgramKlasoru).filePath(u"Raporlar"_s);
}

void ExcelArea::importTrainees()
{
    const QString file =
        m_chooseOpen(&m_main, u"Cari Listesini Excelden Al"_s, u"Excel Dosyaları (*.xls *.xlsx);;Tüm Dosyalar (*)"_s);
    if (file.isEmpty())
        return;
    QString error;
    {
        // The progress dialog lives only in this block, so it is gone before the completion
        // message. On failure it is closed by hand first, because it is still in scope then.
        ImportProgress progress(&m_main);
        SheetData sheet;
        // The expected column count comes from TraineeImport's column list, so the reader and the
        // row check agree on the sheet width.
        bool ok = WorkbookReader::readFirstSheet(file, &sheet, &error, int(TraineeImport::columns().size()));
        QList<TraineeImport::Row> rows;
        if (ok) {
            // The list the user loaded last, read again so the new rows join it.
            Dataset &k = *m_main.dataModule().ZQuery_Kursiyerler;
            k.close();
            k.open();
            // Step with 0, 0 keeps the busy indicator while rows are checked. writeRows' callback
            // later sets the real count: for 10 rows the label reads "3 / 10" with the bar at 30%.
            progress.step(u"Satırlar denetleniyor..."_s, 0, 0);
            ok = TraineeImport::checkRows(sheet, m_main.dataModule().database(), &rows, &error);
        }
        if (ok)
            ok = TraineeImport::writeRows(m_main.dataModule(), rows, [&](int done, int total) {
                progress.step(u"Kursiyerler aktarılıyor: %1 / %2"_s.arg(done).arg(total), done, total);
            }, &error);
        if (!ok) {
            progress.dialog().close();
            AppMessages::error(error, QString(), &m_main);
            return;
        }
    }
    AppMessages::info(u"Aktarım işi tamamlandı."_s, QString(), &m_main);
}

void ExcelArea::saveWebAccounts()
{
    TDataModule1 &dm = m_main.dataModule();
    // The domain is a system setting read through the data module under
    // WebAccounts::DomainSetting.
    const QString domain = dm.sysVar(QString::fromLatin1(WebAccounts::DomainSetting));
    const QString templatePath = QDir(reportFolder()).filePath(u"WebeKullanici.csv"_s);
    QString error;
    // Told before the user picks a place for a file that would not be written.
    if (!WebAccounts::canWrite(templatePath, domain, &error)) {
        AppMessages::error(error, QString(), &m_main);
        return;
    }
    // The target name is suggested in the home folder, while the template is read from the
    // program's Raporlar folder.
    const QString target = m_chooseSave(&m_main, u"Öğrenci Listesini Web İçin Kaydet"_s,
                                         QDir(QDir::homePath()).filePath(u"WebeKullanici.csv"_s),
                                         u"CSV Dosyaları (*.csv)"_s);
    if (target.isEmpty())
        return;
    if (!WebAccounts::write(*dm.ZQuery_Kursiyerler, templatePath, target, domain, &error)) {
        AppMessages::error(error, QString(), &m_main);
        return;
    }
    openWritten(target, &m_main);
}

void ExcelArea::exportGrid(GridExport::Command command)
{
    using C = GridExport::Command;
    QString innerPage;
    bool offerMode = false;
    // Each command picks its inner page differently. Trainees use the active inner page,
    // interviews the current tab of the Adaylar page, and companies the Teklifler tab plus
    // ContactsArea's offer mode (false when there is none). Installments pass an empty page and
    // false.
    if (command == C::Kursiyerler)
        innerPage = m_main.activeInnerPage();
    else if (command == C::Gorusmeler)
        innerPage = pageTabText(m_main, u"Adaylar"_s);
    else if (command == C::Firmalar) {
        const auto *contacts = m_main.findChild<ContactsArea *>();
        offerMode = contacts && contacts->offerMode();
        innerPage = pageTabText(m_main, u"Teklifler"_s);
    }
    const GridExport::Target target = GridExport::targetFor(command, innerPage, offerMode);
    DataGrid *grid = m_main.grid(target.view);
    // With no grid, or no dataset behind it, the export ends without a message.
    if (!grid || !grid->dataset())
        return;
    QList<GridExport::Column> columns;
    // Columns follow the grid's visible order and carry its on-screen captions; rows are passed as
    // the view's viewRows gives them.
    for (const QString &field : grid->visibleFieldsInOrder())
        columns.append({field, grid->columnCaption(field)});
    // The export goes to the fixed file name from targetFor inside the program folder, and no save
    // dialog is shown.
    const QString path = QDir(m_main.session().ProgramKlasoru).filePath(target.file);
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = GridExport::write(path, *grid->dataset(), columns, grid->viewRows(), &error);
    // The wait cursor is restored before any message, so the error box is not shown under it.
    QApplication::restoreOverrideCursor();
    if (!ok) {
        AppMessages::error(error, QString(), &m_main);
        return;
    }
    openWritten(path, &m_main);
}

// The parent is the calling screen, so the messages and the save dialog appear over that screen
// rather than the main window.
void ExcelArea::exportEducationTransfer(QWidget *parent)
{
    const QString templatePath = EducationTransfer::findTemplate(reportFolder());
    if (templatePath.isEmpty()) {
        AppMessages::error(u"Milli Eğitim aktarım şablonu bulunamadı (Raporlar\\MilliEgitimTransfer.xlsx). "
                           u"Dosya yazılmadı."_s,
                           QString(), parent);
        return;
    }
    const QString target = m_chooseSave(parent, u"Milli Eğitim Listesini Kaydet"_s,
                                        QDir(QDir::homePath()).filePath(u"MilliEgitimTransfer.xlsx"_s),
                                        u"Excel Dosyaları (*.xlsx)"_s);
    if (target.isEmpty())
        return;
    QString error;
    // The rows come from the exam-candidates report query, not from a grid.
    if (!EducationTransfer::write(*m_main.dataModule().RPTQuerySinavaGirecekKursiyerler, templatePath, target,
                                  &error)) {
        AppMessages::error(error, QString(), parent);
        return;
    }
    openWritten(target, parent);
}

void ExcelArea::openWritten(const QString &path, QWidget *parent)
{
    // When m_open returns false, an info box shows the path with native separators so the user can
    // still find the file.
    if (!m_open(path))
        AppMessages::info(u"Dosya kaydedildi: %1\nBu bilgisayarda dosyayı açacak bir tablo programı bulunamadı."_s.arg(
                              QDir::toNativeSeparators(path)),
                          QString(), parent);
}

void installExcelArea(TfrmAnaForm &main)
{
    new ExcelArea(main);
}
