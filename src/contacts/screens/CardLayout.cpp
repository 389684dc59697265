#include "contacts/screens/CardLayout.h"

#include <QGridLayout>
#include <QLabel>

CardLayout::CardLayout(QWidget *box) : m_grid(new QGridLayout(box))
{
    m_grid->setColumnStretch(1, 1);
    m_grid->setColumnStretch(3, 1);
}

void CardLayout::place(const QString &caption, QWidget *field, bool wide)
{
    if (wide && m_column != 0) {
        m_column = 0;
        ++m_row;
    }
    m_grid->addWidget(new QLabel(caption), m_row, m_column * 2);
    m_grid->addWidget(field, m_row, m_column * 2 + 1, 1, wide ? 3 : 1);
    m_column += wide ? 2 : 1;
    if (m_column >= 2) {
        m_column = 0;
        ++m_row;
    }
    // Spare height goes below the last row, so the fields stay together when the
    // card has more room than they need (the offer before its lines show).
    for (int r = 0; r < m_grid->rowCount(); ++r)
        m_grid->setRowStretch(r, 0);
    m_grid->setRowStretch(m_row + 1, 1);
}
