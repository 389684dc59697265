/*
 * Declares the group card window, built over the data module given at construction together with a
 * course-type file name. Callers reach its four toolbar actions and its course-type combo box
 * through the getters. Three entry points open it for appending a group, for editing one or for
 * browsing all groups. It also overrides the show and close events.
 */
#pragma once

#include <QWidget>

class DataGrid;
class DbComboBox;
class DbLookupComboBox;
class QAction;
class TDataModule1;

// The group card: the list of groups above, the current group's fields below.
class TForm_grubler : public QWidget
{
    Q_OBJECT
public:
    TForm_grubler(TDataModule1 &dm, const QString &courseTypeFile, QWidget *parent = nullptr);

    // "&Grup Ekle", "&Grup Düzenle" and "Grup Kartları".
    void showAppend();
    void showEdit();
    void showAll();

    QAction *newAction() const { return m_new; }
    QAction *saveAction() const { return m_save; }
    QAction *editAction() const { return m_edit; }
    QAction *deleteAction() const { return m_delete; }
    DbComboBox *courseType() const { return m_courseType; }

protected:
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void build();
    void appendRow();
    void saveGroup();
    void deleteGroup();
    void officialTeacherChosen();
    void openLookups();
    void showCard();

    TDataModule1 &m_dm;
    QString m_courseTypeFile;
    DataGrid *m_grid = nullptr;
    DbComboBox *m_courseType = nullptr;
    DbLookupComboBox *m_officialTeacher = nullptr;
    QWidget *m_startDate = nullptr;
    QAction *m_new = nullptr;
    QAction *m_save = nullptr;
    QAction *m_edit = nullptr;
    QAction *m_delete = nullptr;
};
