// The header and footer menus of DataGrid.
#include "data/Dataset.h"
#include "ui/DataGrid.h"
#include "ui/GridGroupModel.h"

#include <QActionGroup>
#include <QHeaderView>
#include <QMenu>
#include <QTreeView>

using namespace Qt::StringLiterals;

QMenu *DataGrid::createHeaderMenu(const QString &field, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    // When the field is not a dataset column, every action tied to this column is disabled.
    const bool known = columnOf(field) >= 0;

    QAction *group =
        menu->addAction(u"Bu sütuna göre grupla"_s, this, [this, field] { setGroupField(field); });
    group->setObjectName(u"groupByColumn"_s);
    // Grouping by the field that is already the group field is disabled.
    group->setEnabled(known && keyOf(field) != keyOf(m_groupField));
    QAction *ungroup = menu->addAction(u"Gruplamayı kaldır"_s, this, [this] { setGroupField(QString()); });
    ungroup->setObjectName(u"removeGrouping"_s);
    ungroup->setEnabled(!m_groupField.isEmpty());
    menu->addSeparator();

    QAction *asc =
        menu->addAction(u"Artan sırala"_s, this, [this, field] { sortBy(field, Qt::AscendingOrder); });
    asc->setEnabled(known);
    QAction *desc =
        menu->addAction(u"Azalan sırala"_s, this, [this, field] { sortBy(field, Qt::DescendingOrder); });
    desc->setEnabled(known);
    QAction *unsort = menu->addAction(u"Sıralamayı kaldır"_s, this, [this] { clearSort(); });
    // Clearing the sort is enabled only while a sort field is set, and clearing filters only while
    // filters exist.
    unsort->setEnabled(!m_sortField.isEmpty());
    QAction *unfilter = menu->addAction(u"Süzgeçleri temizle"_s, this, [this] { clearFilters(); });
    unfilter->setEnabled(!m_filters.isEmpty());
    menu->addSeparator();

    // The count of visible fields is used to keep at least one column visible.
    const int visibleCount = int(visibleFieldsInOrder().size());
    QAction *hide =
        menu->addAction(u"Bu sütunu gizle"_s, this, [this, field] { setColumnHidden(field, true); });
    hide->setObjectName(u"hideColumn"_s);
    // Hiding is disabled for the last visible column.
    hide->setEnabled(known && !isColumnHidden(field) && visibleCount > 1);

    QMenu *columns = menu->addMenu(u"Sütunlar"_s);
    columns->setObjectName(u"columnsMenu"_s);
    const QHeaderView *h = m_view->header();
    // The column list follows the header's visual order and skips sections that have no field
    // name.
    for (int v = 0; v < h->count(); ++v) {
        const QString f = fieldAt(h->logicalIndex(v));
        if (f.isEmpty())
            continue;
        QAction *a = columns->addAction(columnCaption(f));
        a->setObjectName(u"column_"_s + f);
        a->setCheckable(true);
        a->setChecked(!isColumnHidden(f));
        // The last visible column stays: a grid without columns cannot be fixed from its header.
        a->setEnabled(isColumnHidden(f) || visibleCount > 1);
        connect(a, &QAction::toggled, this, [this, f](bool on) { setColumnHidden(f, !on); });
    }
    return menu;
}

QMenu *DataGrid::createFooterMenu(const QString &field, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    const int c = columnOf(field);
    const QMetaType type = c >= 0 ? m_dataset->fields().at(c).type : QMetaType();
    auto *kinds = new QActionGroup(menu);
    // Only one summary kind can be checked at a time.
    kinds->setExclusive(true);
    const SummaryKind current = footerSummary(field);
    for (const SummaryKind kind : ColumnSummary::kinds()) {
        QAction *a = menu->addAction(ColumnSummary::caption(kind));
        a->setObjectName(u"summary_"_s + ColumnSummary::name(kind));
        a->setCheckable(true);
        a->setChecked(kind == current);
        // A kind is enabled only if it applies to the column's type; an unknown field gets an
        // empty QMetaType and every kind is disabled.
        a->setEnabled(c >= 0 && ColumnSummary::appliesTo(kind, type));
        kinds->addAction(a);
        connect(a, &QAction::triggered, this, [this, field, kind] { setFooterSummary(field, kind); });
    }
    return menu;
}

void DataGrid::showHeaderMenu(const QPoint &pos)
{
    QHeaderView *h = m_view->header();
    // The position is in the header viewport's coordinates, which is why the viewport maps it to
    // global coordinates below.
    const QString field = fieldAt(h->logicalIndexAt(pos));
    QMenu *menu = createHeaderMenu(field, this);
    // popup does not block, so the menu deletes itself when it closes instead of living on the
    // stack.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(h->viewport()->mapToGlobal(pos));
}

void DataGrid::showFooterMenu(int logical, const QPoint &globalPos)
{
    const QString field = fieldAt(logical);
    // A footer section with no field shows no menu.
    if (field.isEmpty())
        return;
    QMenu *menu = createFooterMenu(field, this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}
