#pragma once

#include "mainwindow/TraineeClipboard.h"
#include "mainwindow/TraineePrints.h"

#include <QObject>
#include <QPointer>

class Belgeler;
class QButtonGroup;
class QComboBox;
class QPushButton;
class QSpinBox;
class QWidget;
class ReportComponent;
class TfrmAnaForm;
class TForm_grubler;
class TForm_gruplar;
class TForm_grpdevre;
class TForm_grupsec;
class TForm_konu;
class Tkpx_Kayit_Formu;

// The "Kursiyer İşlemleri" area of the main window: the navigation panel with its
// search, group and trainee lists, the trainee list commands, the clipboard, the
// registration form and the trainee's printed documents.
class TraineeArea : public QObject
{
    Q_OBJECT
public:
    explicit TraineeArea(TfrmAnaForm &main);

    QWidget *panel() const { return m_panel; }
    // For tests: the search controls.
    QComboBox *columnChoice() const { return m_column; }
    QComboBox *valueEdit() const { return m_value; }
    QPushButton *searchButton() const { return m_search; }

    // Runs the search with the panel's values; mode 0..2 as the radio buttons.
    void runSearch();
    void listTrainees(const QString &item);
    void listGroups(const QString &item);

    enum class FormOpen { Add, Edit };
    // "Kayıt &Ekle"; "Kayıt &Düzenle", a double click or Enter on the trainee grid.
    void openForm(FormOpen how);
    // The open registration form, if any.
    Tkpx_Kayit_Formu *registrationForm() const;

private:
    QWidget *buildPanel();
    void installCommands();
    void onInnerPage(const QString &caption);
    void ensureTraineePage();
    // The header above the trainee list counts the rows the list holds now.
    void updateTraineeHeader();
    void updateSearchButton();
    void sortChanged(const QString &choice);
    void storeLimits();
    void setColumns();
    void softDelete();
    void renumber();
    void deleteGroup();
    void cut();
    void copy();
    void paste();
    void pickerClosed();
    void restoreChoices();
    // "Aday Görüşmesi Ekle" of the registration form.
    void addCandidateInterview();
    TForm_grupsec *picker();
    void print(TraineePrints::List list);
    Tkpx_Kayit_Formu *form();
    Belgeler &documents();

    TfrmAnaForm &m_main;
    TraineeClipboard m_clipboard;
    // What the trainee list shows when it is not the current group's trainees
    // ("Arama Sonucu", "Tüm Kursiyerler"); empty for a group's list.
    QString m_listTitle;
    QWidget *m_panel = nullptr;
    QComboBox *m_column = nullptr;
    QComboBox *m_value = nullptr;
    QButtonGroup *m_mode = nullptr;
    QPushButton *m_search = nullptr;
    QComboBox *m_sort = nullptr;
    QSpinBox *m_start = nullptr;
    QSpinBox *m_count = nullptr;
    TForm_grubler *m_card = nullptr;
    TForm_grpdevre *m_periods = nullptr;
    TForm_konu *m_subjects = nullptr;
    TForm_gruplar *m_programmes = nullptr;
    TForm_grupsec *m_picker = nullptr;
    QPointer<Tkpx_Kayit_Formu> m_form;
    Belgeler *m_documents = nullptr;
};

void installTraineeArea(TfrmAnaForm &main);
