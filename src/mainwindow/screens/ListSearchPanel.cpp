/*
 * Builds the search box of a list panel: a column combo, an editable value combo with three match
 * modes, two date fields and a search button, laid out in a grid. Choosing a column refills the
 * value box from the choices callback. updateState then enables either the value controls or the
 * date controls, depending on the date-column callback. The button and Enter in the value box emit
 * searchRequested only when the button is enabled. The caller then reads column, value, match and
 * dates through the getters.
 */
#include "mainwindow/screens/ListSearchPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

ListSearchPanel::ListSearchPanel(const QStringList &columns, const Names &names, const QString &betweenCaption,
                                 QWidget *parent)
    : QWidget(parent)
{
    auto *g = new QGridLayout(this);
    g->setContentsMargins(0, 0, 0, 0);
    m_column = new QComboBox(this);
    m_column->setObjectName(names.column);
    m_column->addItems(columns);
    // No column is selected at first, so the placeholder shows and updateState disables
    // everything.
    m_column->setCurrentIndex(-1);
    m_value = new QComboBox(this);
    m_value->setObjectName(names.value);
    m_value->setEditable(true);
    m_contains = new QRadioButton(u"içinde olan"_s, this);
    m_contains->setObjectName(names.contains);
    m_contains->setChecked(true);
    m_starts = new QRadioButton(u"ile başlayan"_s, this);
    m_starts->setObjectName(names.starts);
    m_exact = new QRadioButton(u"aynen"_s, this);
    m_exact->setObjectName(names.exact);
    // Both dates start at today's date.
    m_from = new QDateEdit(QDate::currentDate(), this);
    m_from->setObjectName(names.from);
    m_to = new QDateEdit(QDate::currentDate(), this);
    m_to->setObjectName(names.to);
    for (QDateEdit *d : {m_from, m_to}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(u"dd.MM.yyyy"_s);
    }
    m_fromLabel = new QLabel(u"Tarihleri"_s, this);
    m_toLabel = new QLabel(u"Arasında"_s, this);
    // shown as the office knew it; the dates alone decide
    m_between = new QCheckBox(betweenCaption, this);
    m_between->setObjectName(names.between);
    m_search = new QPushButton(u"Ara"_s, this);
    m_search->setObjectName(names.search);
    int r = 0;
    g->addWidget(m_column, r++, 0, 1, 2);
    g->addWidget(m_value, r++, 0, 1, 2);
    for (QRadioButton *b : {m_contains, m_starts, m_exact})
        g->addWidget(b, r++, 0, 1, 2);
    g->addWidget(m_from, r, 0);
    g->addWidget(m_fromLabel, r++, 1);
    g->addWidget(m_to, r, 0);
    g->addWidget(m_toLabel, r++, 1);
    g->addWidget(m_between, r, 0);
    g->addWidget(m_search, r++, 1);
    // Run once before the connections, so the panel starts with all inputs and the button
    // disabled.
    updateState();

    connect(m_column, &QComboBox::currentIndexChanged, this, &ListSearchPanel::columnChosen);
    connect(m_value, &QComboBox::editTextChanged, this, &ListSearchPanel::updateState);
    // Enter is routed through the same enabled check as the button, so Enter with an empty text
    // value does nothing.
    const auto search = [this] {
        if (m_search->isEnabled())
            Q_EMIT searchRequested();
    };
    connect(m_search, &QPushButton::clicked, this, search);
    connect(m_value->lineEdit(), &QLineEdit::returnPressed, this, search);
}

void ListSearchPanel::setColumnPlaceholder(const QString &text)
{
    m_column->setPlaceholderText(text);
}

void ListSearchPanel::columnChosen()
{
    m_value->clear();
    if (m_choices)
        m_value->addItems(m_choices(m_column->currentText()));
    // The first choice is selected when there is one. With no choices callback, or an empty list,
    // the value box stays empty.
    m_value->setCurrentIndex(m_value->count() > 0 ? 0 : -1);
    updateState();
}

void ListSearchPanel::updateState()
{
    const bool chosen = m_column->currentIndex() >= 0;
    const bool date = isDateSearch();
    for (QWidget *x : std::initializer_list<QWidget *>{m_from, m_to, m_fromLabel, m_toLabel, m_between})
        x->setEnabled(chosen && date);
    for (QWidget *x : std::initializer_list<QWidget *>{m_value, m_contains, m_starts, m_exact})
        x->setEnabled(chosen && !date);
    // For example, with a date column chosen, the dates are enabled and Ara is enabled whatever
    // the value box holds. With a text column and an empty value, Ara stays disabled.
    m_search->setEnabled(chosen && (date || !m_value->currentText().isEmpty()));
}

QString ListSearchPanel::column() const
{
    return m_column->currentText();
}

QString ListSearchPanel::value() const
{
    return m_value->currentText();
}

FaturaArama::Kip ListSearchPanel::match() const
{
    using FaturaArama::Kip;
    // "aynen" is checked first, then "ile başlayan". Otherwise "içinde olan" is used, which is
    // also the default.
    return m_exact->isChecked() ? Kip::Aynen : m_starts->isChecked() ? Kip::IleBaslayan : Kip::IcindeOlan;
}

QDate ListSearchPanel::from() const
{
    return m_from->date();
}

QDate ListSearchPanel::to() const
{
    return m_to->date();
}

bool ListSearchPanel::isDateSearch() const
{
    // False when no column is chosen or no date callback was set.
    return m_column->currentIndex() >= 0 && m_isDate && m_isDate(m_column->currentText());
}
