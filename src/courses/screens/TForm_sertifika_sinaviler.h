#pragma once

#include <QWidget>

class DataGrid;
class DbLineEdit;
class QAction;
class TDataModule1;

// "Sertifika Sınav Tanımları": the certificate exams listed above, the current
// exam's name, dates, institution and board below. Edits the data module's shared
// exam dataset; nothing is required.
class TForm_sertifika_sinaviler : public QWidget
{
    Q_OBJECT
public:
    explicit TForm_sertifika_sinaviler(TDataModule1 &dm, QWidget *parent = nullptr);

    QAction *newAction() const { return m_new; }
    QAction *saveAction() const { return m_save; }
    QAction *editAction() const { return m_edit; }
    QAction *deleteAction() const { return m_delete; }
    DataGrid *grid() const { return m_grid; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    void syncButtons();
    void finishTyping();
    void appendExam();
    void saveExam();
    void editExam();
    void deleteExam();

    TDataModule1 &m_dm;
    DataGrid *m_grid = nullptr;
    DbLineEdit *m_name = nullptr;
    QAction *m_new = nullptr;
    QAction *m_save = nullptr;
    QAction *m_edit = nullptr;
    QAction *m_delete = nullptr;
};
