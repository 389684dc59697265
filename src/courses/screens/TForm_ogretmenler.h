#pragma once

#include <QWidget>

class DataGrid;
class DbLineEdit;
class DbMoneyEdit;
class QAction;
class QTabWidget;
class ReportComponent;
class TDataModule1;

// "Öğretmen Tanımları": the teachers with their bound fields above; below, the
// payments made to the current teacher with the account totals and the statement,
// and the lessons that earned the teacher money. Works on the data module's shared
// teacher datasets; the three lists keep their layouts in the settings folder.
class TForm_ogretmenler : public QWidget
{
    Q_OBJECT
public:
    TForm_ogretmenler(TDataModule1 &dm, ReportComponent &report, const QString &settingsFolder,
                      QWidget *parent = nullptr);

    // Upper toolbar
    QAction *newAction() const { return m_new; }
    QAction *saveAction() const { return m_save; }
    QAction *editAction() const { return m_edit; }
    QAction *deleteAction() const { return m_delete; }
    // Payments toolbar
    QAction *newPaymentAction() const { return m_payNew; }
    QAction *savePaymentAction() const { return m_paySave; }
    QAction *deletePaymentAction() const { return m_payDelete; }
    QAction *printAction() const { return m_print; }

    DataGrid *teachers() const { return m_teachers; }
    DataGrid *payments() const { return m_payments; }
    DataGrid *lessons() const { return m_lessons; }
    QTabWidget *lowerPages() const { return m_lowerPages; }

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    QWidget *buildTeacherPage();
    QWidget *buildPaymentsPage();
    QWidget *buildLessonsPage();
    void syncButtons();
    // Takes what the focused editor holds before a toolbar command runs: a toolbar
    // button does not take the focus, so the editor would not finish on its own.
    void finishTyping();
    void appendTeacher();
    void saveTeacher();
    void editTeacher();
    void deleteTeacher();
    void appendPayment();
    void savePayment();
    void deletePayment();
    void printStatement();
    QString layoutPath(const QString &file) const;

    TDataModule1 &m_dm;
    ReportComponent &m_report;
    QString m_settingsFolder;
    DataGrid *m_teachers = nullptr;
    DataGrid *m_payments = nullptr;
    DataGrid *m_lessons = nullptr;
    QTabWidget *m_lowerPages = nullptr;
    DbLineEdit *m_name = nullptr;
    QWidget *m_paymentDate = nullptr;
    QAction *m_new = nullptr;
    QAction *m_save = nullptr;
    QAction *m_edit = nullptr;
    QAction *m_delete = nullptr;
    QAction *m_payNew = nullptr;
    QAction *m_paySave = nullptr;
    QAction *m_payDelete = nullptr;
    QAction *m_print = nullptr;
};
