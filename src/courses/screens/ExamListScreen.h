#pragma once

#include "courses/ExamListChoice.h"

#include <QMap>
#include <QWidget>
#include <functional>

class DataGrid;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class ReportComponent;

// The screen the exam-candidate and the certificate-entitled lists share: exam
// picker, programme list, "Tüm Gruplar", the grid of the list and its print
// buttons. A subclass names its list, columns and extra controls.
class ExamListScreen : public QWidget
{
    Q_OBJECT
public:
    using Print = ExamListChoice::Print;
    // Shows a prepared report (a modal preview in the program).
    using Preview = std::function<void(ReportComponent &)>;

    struct Column
    {
        QString field;
        QString caption;
    };

    void setPreview(Preview preview) { m_preview = std::move(preview); }

    ExamListChoice &choice() { return m_choice; }
    QComboBox *examPicker() const { return m_exam; }
    QListWidget *programmeList() const { return m_programmes; }
    QCheckBox *allGroupsBox() const { return m_allGroups; }
    DataGrid *grid() const { return m_grid; }
    QPushButton *printButton(Print print) const { return m_printButtons.value(print); }
    QPushButton *designButton() const { return m_design; }

    // Fills the exam picker afresh (exams may have been added since) keeping the choice.
    void refreshExams();
    // Chooses by key, as the picker and the programme list do; none is "(Yok)".
    void chooseExam(std::optional<int> examKey);
    void chooseProgramme(int code);
    void print(Print print);
    void openDesigner();

protected:
    ExamListScreen(TDataModule1 &dm, SessionValues &session, ReportComponent &report,
                   ExamListChoice::Kind kind, const QString &caption, const QString &gridCaption,
                   const QList<Column> &columns, QWidget *parent);
    // A row of controls beside "Tüm Gruplar" for the subclass's own options.
    QWidget *optionsRow() const { return m_options; }
    // Adds a button after the print buttons.
    QPushButton *addButton(const QString &caption);
    virtual bool singleCard() const { return false; }

    void showEvent(QShowEvent *event) override;

private:
    void sync();

    ExamListChoice m_choice;
    ReportComponent &m_report;
    Preview m_preview;
    QComboBox *m_exam = nullptr;
    QGroupBox *m_programmeGroup = nullptr;
    QListWidget *m_programmes = nullptr;
    QCheckBox *m_allGroups = nullptr;
    QWidget *m_options = nullptr;
    DataGrid *m_grid = nullptr;
    QWidget *m_buttons = nullptr;
    QMap<Print, QPushButton *> m_printButtons;
    QPushButton *m_design = nullptr;
    int m_buttonCount = 0;
    bool m_syncing = false;
    bool m_placed = false;
};
