#pragma once

#include <QWidget>
#include <functional>

class Dataset;
class DataGrid;
class DbLineEdit;
class QAction;
class QToolBar;

// A small definition list: a read-only grid over a shared dataset, bound edit fields
// under it and the toolbar new / "Kaydet" / "Düzenle" / "Sil".
class DefinitionScreen : public QWidget
{
    Q_OBJECT
public:
    struct FieldDef
    {
        QString field;
        QString caption;
    };

    DefinitionScreen(Dataset *dataset, const QString &caption, const QString &newCaption,
                     const QList<FieldDef> &fields, QWidget *parent = nullptr);

    // Re-opens the dataset with its full list (the named query `open` sets and
    // opens it) and shows the screen.
    void showList(const std::function<bool(Dataset &)> &open);
    DataGrid *grid() const { return m_grid; }
    QAction *newAction() const { return m_new; }
    QAction *saveAction() const { return m_save; }
    QAction *editAction() const { return m_edit; }
    QAction *deleteAction() const { return m_delete; }
    DbLineEdit *editor(int index) const { return m_editors.value(index); }

protected:
    void showEvent(QShowEvent *e) override;

private:
    void appendRow();
    void saveRow();
    void deleteRow();

    Dataset *m_dataset;
    DataGrid *m_grid = nullptr;
    QList<DbLineEdit *> m_editors;
    QAction *m_new = nullptr;
    QAction *m_save = nullptr;
    QAction *m_edit = nullptr;
    QAction *m_delete = nullptr;
};
