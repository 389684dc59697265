#pragma once

#include "finance/FaturaArama.h"

#include <QDate>
#include <QStringList>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;

// The "Arama" box of a list's navigation panel (cash, invoices, document register):
// a column from a fixed list, then a value with a match mode, or two dates for a
// date column. "Ara" is enabled once there is something to search for; Enter in the
// value box presses it.
class ListSearchPanel : public QWidget
{
    Q_OBJECT
public:
    // Object names of the controls, as the screens and their layouts know them.
    struct Names
    {
        QString column, value, contains, starts, exact, from, to, between, search;
    };

    ListSearchPanel(const QStringList &columns, const Names &names, const QString &betweenCaption,
                    QWidget *parent = nullptr);

    // Which columns search by dates; none unless set.
    void setDateColumn(std::function<bool(const QString &)> isDate) { m_isDate = std::move(isDate); }
    // Values offered in the value box for a column, the first one selected.
    void setChoices(std::function<QStringList(const QString &)> choices) { m_choices = std::move(choices); }
    void setColumnPlaceholder(const QString &text);

    QString column() const;
    QString value() const;
    FaturaArama::Kip match() const;
    QDate from() const;
    QDate to() const;
    bool isDateSearch() const;

Q_SIGNALS:
    void searchRequested();

private:
    void columnChosen();
    void updateState();

    std::function<bool(const QString &)> m_isDate;
    std::function<QStringList(const QString &)> m_choices;
    QComboBox *m_column;
    QComboBox *m_value;
    QRadioButton *m_contains;
    QRadioButton *m_starts;
    QRadioButton *m_exact;
    QDateEdit *m_from;
    QDateEdit *m_to;
    QLabel *m_fromLabel;
    QLabel *m_toLabel;
    QCheckBox *m_between;
    QPushButton *m_search;
};
