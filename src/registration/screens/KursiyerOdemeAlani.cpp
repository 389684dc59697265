#include "registration/screens/KursiyerOdemeAlani.h"

#include "data/DataModule.h"
#include "finance/screens/TForm_kasa.h"
#include "registration/screens/TaksitOdemePaneli.h"
#include "session/Oturum.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

KursiyerOdemeAlani::KursiyerOdemeAlani(TDataModule1 &dm, ReportComponent &report, QWidget *parent)
    : QWidget(parent), m_dm(dm), m_report(report), m_layout(new QVBoxLayout(this)),
      m_not(new QLabel(u"Taksit ve ödeme bilgileri kursiyer kaydedildikten sonra girilir."_s))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    // room for a year of monthly instalments and the row editors below them; the
    // page scrolls on a small screen
    setMinimumHeight(520);
    m_not->setAlignment(Qt::AlignCenter);
    m_layout->addWidget(m_not);
    Dataset *k = m_dm.ZQuery_Kursiyerler;
    connect(k, &Dataset::currentRowChanged, this, &KursiyerOdemeAlani::kursiyerDegisti);
    connect(k, &Dataset::stateChanged, this, &KursiyerOdemeAlani::kursiyerDegisti);
    connect(k, &Dataset::posted, this, &KursiyerOdemeAlani::kursiyerDegisti);
    connect(k, &Dataset::opened, this, &KursiyerOdemeAlani::kursiyerDegisti);
    kursiyerDegisti();
}

TaksitOdemePaneli *KursiyerOdemeAlani::panel() const
{
    return m_panel;
}

void KursiyerOdemeAlani::kursiyerDegisti()
{
    Dataset *k = m_dm.ZQuery_Kursiyerler;
    bool ok = false;
    const int id = k->isOpen() && k->currentRow() >= 0 && k->state() != Dataset::State::Insert
                       ? k->value(u"id"_s).toInt(&ok)
                       : -1;
    const int yeni = ok ? id : -1;
    if (yeni == m_kursiyerId && (m_panel || yeni < 0))
        return;
    m_kursiyerId = yeni;
    delete m_panel;
    m_not->setVisible(yeni < 0);
    if (yeni >= 0) {
        m_panel = new TaksitOdemePaneli(m_dm, m_report, yeni, this);
        m_layout->addWidget(m_panel);
        connect(m_panel, &TaksitOdemePaneli::kasaHareketiIstendi, this, [this](int kasaId) {
            TForm_kasa::hareketiGoster(m_dm, kasaId, oturum().ayarKlasoru(), this);
        });
    }
}
