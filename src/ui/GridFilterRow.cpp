/*
 * Keeps a row of line edits, one per field, positioned over the tree view's header sections.
 * setFields rebuilds the edits and carries typed text over by field name. Each edit reports typing
 * through filterEdited, while setText changes the text without that signal. layoutSections places
 * each edit at its section's viewport position and hides edits whose section is hidden or missing.
 */
#include "ui/GridFilterRow.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTreeView>

using namespace Qt::StringLiterals;

GridFilterRow::GridFilterRow(QTreeView *view, QWidget *parent)
    : HeaderStrip(view, parent), m_strip(new QWidget(this)), m_height(0)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // A throwaway QLineEdit gives the row the natural edit height for the current style.
    const QLineEdit probe;
    m_height = probe.sizeHint().height();
}

QSize GridFilterRow::sizeHint() const
{
    // Only the height matters with the fixed vertical policy; the width is nominal.
    return QSize(100, m_height);
}

void GridFilterRow::setFields(const QStringList &fields)
{
    // An unchanged list keeps the edits and whatever is typed in them.
    if (fields == m_fields)
        return;
    QHash<QString, QString> kept;
    // Text is kept by lower-cased field name, so a field renamed only in case, such as "Ad" to
    // "AD", keeps its filter.
    for (int i = 0; i < m_edits.size(); ++i)
        kept.insert(m_fields.value(i).toLower(), m_edits[i]->text());
    qDeleteAll(m_edits);
    m_edits.clear();
    m_fields = fields;
    for (const QString &field : fields) {
        auto *edit = new QLineEdit(m_strip);
        edit->setObjectName(u"filter_"_s + field);
        edit->setClearButtonEnabled(true);
        edit->setToolTip(u"Süzgeç: bu sütunda yazılanı içeren satırlar"_s);
        // The text is restored before the connection is made, so restoring it does not emit
        // filterEdited.
        edit->setText(kept.value(field.toLower()));
        connect(edit, &QLineEdit::textChanged, this,
                [this, field](const QString &t) { Q_EMIT filterEdited(field, t); });
        m_edits.append(edit);
    }
    layoutSections();
}

QLineEdit *GridFilterRow::editFor(const QString &field) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(field, Qt::CaseInsensitive) == 0)
            return m_edits.value(i);
    return nullptr;
}

void GridFilterRow::setText(const QString &field, const QString &text)
{
    if (QLineEdit *e = editFor(field); e && e->text() != text) {
        // Blocking signals keeps filterEdited quiet for text set by code.
        const QSignalBlocker block(e);
        e->setText(text);
    }
}

QString GridFilterRow::text(const QString &field) const
{
    const QLineEdit *e = editFor(field);
    return e ? e->text() : QString();
}

void GridFilterRow::layoutSections()
{
    m_strip->setGeometry(viewportLeft(), 0, viewportWidth(), height());
    const QHeaderView *h = header();
    for (int i = 0; i < m_edits.size(); ++i) {
        QLineEdit *e = m_edits[i];
        // Edit i lines up with logical section i.
        if (i >= h->count() || h->isSectionHidden(i)) {
            e->hide();
            continue;
        }
        // Section positions are relative to the viewport, which is why the strip itself starts at
        // viewportLeft.
        e->setGeometry(h->sectionViewportPosition(i), 0, h->sectionSize(i), height());
        e->show();
    }
}
