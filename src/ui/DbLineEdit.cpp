/*
 * Binds a QLineEdit to one field. refresh shows the field's display text, and each user keystroke
 * is written at once. On refresh, the maximum length is read from the schema once for each base
 * table. An integer field gets a digits-only validator unless a validator or input mask is already
 * set, and stores a qlonglong or NULL rather than text.
 */
#include "ui/DbLineEdit.h"

#include "data/Dataset.h"
#include "data/Schema.h"
#include "ui/FieldBinding.h"
#include "ui/ValueOrder.h"

#include <QRegularExpressionValidator>

using namespace Qt::StringLiterals;

DbLineEdit::DbLineEdit(QWidget *parent) : QLineEdit(parent), m_binding(new FieldBinding(this))
{
    connect(m_binding, &FieldBinding::refreshNeeded, this, &DbLineEdit::refresh);
    connect(m_binding, &FieldBinding::written, this, &DbLineEdit::edited);
    // textEdited is raised only for user edits, not for setText, so refresh does not write back.
    connect(this, &QLineEdit::textEdited, this, &DbLineEdit::userEdited);
}

DbLineEdit::DbLineEdit(Dataset *dataset, const QString &field, QWidget *parent) : DbLineEdit(parent)
{
    bind(dataset, field);
}

void DbLineEdit::bind(Dataset *dataset, const QString &field)
{
    // Forgetting the table makes the next refresh look up the length of the new field, even when
    // the table is the same.
    m_lengthTable.clear();
    m_binding->bind(dataset, field);
}

Dataset *DbLineEdit::dataset() const
{
    return m_binding->dataset();
}

QString DbLineEdit::field() const
{
    return m_binding->field();
}

void DbLineEdit::applySchemaLength()
{
    const Dataset *ds = m_binding->dataset();
    // Nothing to do without a dataset or base table, or when this table was already looked up.
    if (!ds || ds->baseTable().isEmpty() || ds->baseTable() == m_lengthTable)
        return;
    // The table is recorded before the lookup, so a column that is not found is not looked up
    // again on every refresh.
    m_lengthTable = ds->baseTable();
    const ColumnDef *c = Schema::column(m_lengthTable, m_binding->field());
    // Only a positive length of a text column is applied; otherwise the current maximum stays.
    if (c && c->kind == ColumnKind::Text && c->length > 0)
        setMaxLength(c->length);
}

void DbLineEdit::refresh()
{
    applySchemaLength();
    // Added once, and never over a validator or mask the screen set itself.
    if (!m_integerValidator && !validator() && inputMask().isEmpty() && ValueOrder::isIntegerType(m_binding->fieldType())) {
        // The pattern also accepts "" and a lone "-", so a number can be typed one character at a
        // time.
        static const QRegularExpression digits(u"-?[0-9]*"_s);
        setValidator(new QRegularExpressionValidator(digits, this));
        m_integerValidator = true;
    }
    const QString shown = Dataset::displayText(m_binding->value());
    if (shown != text()) {
        // Only the text changes; a programmatic setText raises no textEdited.
        setText(shown);
    }
    // Text shown from the field counts as unmodified.
    setModified(false);
}

void DbLineEdit::userEdited(const QString &edited)
{
    if (isReadOnly())
        return;
    QVariant v = edited;
    if (ValueOrder::isIntegerType(m_binding->fieldType())) {
        const QString t = edited.trimmed();
        // The in-between states "" and "-" store NULL.
        if (t.isEmpty() || t == u"-"_s) {
            v = QVariant();
        } else {
            bool ok = false;
            // Text the validator lets through can still fail here, for example a number too large
            // for qlonglong; nothing is then written.
            const qlonglong n = t.toLongLong(&ok);
            if (!ok)
                return;
            v = n;
        }
    }
    // If the write fails, the stored value is shown again.
    if (!m_binding->write(v))
        refresh();
}
