#pragma once

#include <QString>

class QGridLayout;
class QWidget;

// Caption and field pairs in two columns, row by row; a wide field takes a row of its own.
class CardLayout
{
public:
    explicit CardLayout(QWidget *box);

    void place(const QString &caption, QWidget *field, bool wide = false);
    QGridLayout *grid() const { return m_grid; }

private:
    QGridLayout *m_grid;
    int m_row = 0;
    int m_column = 0;
};
