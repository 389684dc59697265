/*
 * Builds a generic definition-list window with one grid and one bound line editor per FieldDef,
 * all over the same shared Dataset, so moving in the grid moves the editors' row. The toolbar
 * actions call the dataset's append, edit, post and remove directly. showList reloads the dataset
 * through a caller-given open function before showing the window.
 */
#include "courses/screens/DefinitionScreen.h"

#include "data/Dataset.h"
#include "ui/AppMessages.h"
#include "ui/DataGrid.h"
#include "ui/DbLineEdit.h"
#include "ui/WindowPlacement.h"

#include <QAction>
#include <QFormLayout>
#include <QLabel>
#include <QShowEvent>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

DefinitionScreen::DefinitionScreen(Dataset *dataset, const QString &caption, const QString &newCaption,
                                   const QList<FieldDef> &fields, QWidget *parent)
    : QWidget(parent, Qt::Window), m_dataset(dataset)
{
    setWindowTitle(caption);
    auto *v = new QVBoxLayout(this);
    auto *bar = new QToolBar(this);
    m_new = bar->addAction(newCaption);
    m_save = bar->addAction(u"Kaydet"_s);
    m_edit = bar->addAction(u"Düzenle"_s);
    m_delete = bar->addAction(u"Sil"_s);
    v->addWidget(bar);
    m_grid = new DataGrid(this);
    m_grid->setDataset(dataset);
    QStringList names;
    for (const FieldDef &f : fields)
        names << f.field;
    m_grid->setVisibleFields(names);
    m_grid->setFilterRowVisible(false);
    v->addWidget(m_grid, 1);
    auto *form = new QFormLayout;
    for (const FieldDef &f : fields) {
        auto *e = new DbLineEdit(this);
        e->setObjectName(f.field);
        e->bind(dataset, f.field);
        form->addRow(f.caption, e);
        m_editors << e;
    }
    v->addLayout(form);
    v->addWidget(new QLabel(u"* Doldurulması zorunlu alan"_s, this));

    connect(m_new, &QAction::triggered, this, &DefinitionScreen::appendRow);
    connect(m_save, &QAction::triggered, this, &DefinitionScreen::saveRow);
    connect(m_edit, &QAction::triggered, this, [this] {
        if (m_dataset->isOpen() && m_dataset->currentRow() >= 0)
            m_dataset->edit();
    });
    connect(m_delete, &QAction::triggered, this, &DefinitionScreen::deleteRow);
}

void DefinitionScreen::showList(const std::function<bool(Dataset &)> &open)
{
    m_dataset->close();
    m_dataset->clearParams();
    // A failed open still shows the window, after showing the server's text as the error.
    if (!open(*m_dataset))
        AppMessages::error(m_dataset->lastError(), QString(), this);
    show();
    raise();
    activateWindow();
}

void DefinitionScreen::appendRow()
{
    if (!m_dataset->isOpen() && !m_dataset->open())
        return;
    m_dataset->append();
    // Focus goes to the first field's editor so typing starts in the new row. With no fields there
    // is nothing to focus.
    if (!m_editors.isEmpty())
        m_editors.first()->setFocus();
}

void DefinitionScreen::saveRow()
{
    if (!m_dataset->isOpen())
        return;
    // Save also works when no edit was started: the current row is put into edit mode and posted
    // as it is.
    if (!m_dataset->isEditing())
        m_dataset->edit();
    // A failed post that leaves edit mode shows nothing here. Only a failure that keeps the row
    // being edited shows lastError().
    if (!m_dataset->post() && m_dataset->isEditing())
        AppMessages::error(m_dataset->lastError(), QString(), this);
}

void DefinitionScreen::deleteRow()
{
    if (!m_dataset->isOpen() || m_dataset->currentRow() < 0)
        return;
    if (!AppMessages::ask(u"Seçili olan kayıt silinsin mi?"_s, MessageSink::Icon::Question, QString(), this))
        return;
    if (!m_dataset->remove()) {
        AppMessages::error(m_dataset->lastError(), QString(), this);
        return;
    }
    AppMessages::info(u"Kayıt başarıyla silindi"_s, QString(), this);
}

void DefinitionScreen::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Placement runs only for shows the program asks for, not for ones the window system sends,
    // such as restoring from minimized.
    if (!e->spontaneous()) {
        keepTitleInSight(this);
        centreOverParent(this);
    }
}
