/*
 * Builds the other-information tab of the registration form from editors made by a shared
 * KayitAlanlari: a general box and an invoice box side by side, and a payment area below them. The
 * invoice box holds the instalment count, the Taksitle button and the fee figures in two columns,
 * and clicks on its captions go to this page's slots. The payment area starts with a placeholder
 * label that setOdemePaneli later swaps for the real panel.
 */
#include "registration/screens/KayitDigerSayfasi.h"

#include "data/DataModule.h"
#include "registration/KayitSecenekleri.h"
#include "registration/screens/KayitAlanlari.h"
#include "ui/DbCheckBox.h"
#include "ui/DbComboBox.h"
#include "ui/DbLineEdit.h"
#include "ui/DbLookupComboBox.h"
#include "ui/DbMemo.h"
#include "ui/DbSpinBox.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

KayitDigerSayfasi::KayitDigerSayfasi(KayitAlanlari &a, TDataModule1 &dm, QWidget *parent) : QWidget(parent)
{
    setObjectName(u"Tab_DigerBilgiler"_s);
    auto *v = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;

    // group sets f to each new box's form, so f first holds the general box's rows and, once the
    // invoice group is made, that box's rows.
    QFormLayout *f = nullptr;
    top->addWidget(KayitAlanlari::group(u"Genel Bilgiler"_s, &f), 1);
    f->addRow(u"Ödeme Türü/TA"_s,
              KayitAlanlari::pair(a.choice(u"OdemeTuru"_s, KayitSecenekleri::odemeTurleri()),
                                  a.lookup(u"OdemeTuruDetay"_s, dm.ZQueryOdemeTurleri,
                                           u"Odeme_Turu_Aciklama"_s, u"Odeme_Turu_Aciklama"_s)));
    f->addRow(u"Veli Adı Soyadı"_s, a.line(u"VeliAdiSoyadi"_s));
    m_veliKimlikNo = a.digits(u"Veli_CuzdanTCKimlikNo"_s);
    m_lamba = new QLabel;
    m_lamba->setObjectName(u"Shape2"_s);
    m_lamba->setFixedSize(18, 18);
    // The first, empty item lets the notice address be left unset.
    DbComboBox *tebligat = a.choice(u"TebligatAdresi"_s, {QString(), u"Ev"_s, u"İş"_s});
    tebligat->setToolTip(u"Tebligat Adresi"_s);
    auto *tc = new QWidget;
    auto *tcl = new QHBoxLayout(tc);
    tcl->setContentsMargins(0, 0, 0, 0);
    tcl->addWidget(m_veliKimlikNo, 2);
    tcl->addWidget(m_lamba);
    tcl->addWidget(tebligat, 1);
    f->addRow(u"TC Kimlik No"_s, tc);
    f->addRow(u"Veli Cep - Kur Say."_s,
              KayitAlanlari::pair(a.digits(u"VeliCepTel1"_s), a.digits(u"KurSayisi"_s)));
    f->addRow(u"Kursiyer\nİş Adresi"_s, a.memo(u"IsAdresi"_s, 2));
    f->addRow(u"SMS Hitap Cümlesi"_s, a.choice(u"SMS_HitapCumlesi"_s, KayitSecenekleri::smsHitap(), true));
    f->addRow(u"Görüşme Notları"_s, a.memo(u"GorusmeNotlari"_s, 2));

    QGroupBox *fatura = KayitAlanlari::group(u"Fatura Bilgileri"_s, &f);
    m_ucret = fatura;
    m_ucret->setObjectName(u"FaturaBilgileriPaneli"_s);
    QPushButton *unvan = KayitAlanlari::tiklanirEtiket(u"Fatura Ünvanı"_s);
    connect(unvan, &QPushButton::clicked, this, &KayitDigerSayfasi::faturaUnvaniTiklandi);
    f->addRow(unvan, a.line(u"FaturaUnvani"_s));
    f->addRow(u"Vergi Dairesi"_s, a.line(u"FaturaVergiDairesi"_s));
    f->addRow(u"Fatura Adresi"_s, a.line(u"FaturaAdresi"_s));
    f->addRow(u"Vergi No"_s, a.line(u"FaturaVergiNo"_s));
    m_taksitle = new QPushButton(u"Taksitle"_s);
    m_taksitle->setEnabled(false); // the instalment dialog enables it when it is installed
    auto *taksit = new QWidget;
    auto *tl = new QHBoxLayout(taksit);
    tl->setContentsMargins(0, 0, 0, 0);
    // The instalment count is limited to 0 to 360.
    tl->addWidget(a.number(u"TaksitSayisi"_s, 0, 360), 1);
    tl->addWidget(m_taksitle);
    tl->addWidget(a.check(u"SaatlikMi"_s, u"Saatlik Mi"_s));
    f->addRow(u"Taksit Sayısı :"_s, taksit);
    f->addRow(u"Senet İçin Not"_s, a.line(u"SenetIcinNot"_s));
    // The figures in two columns leave the payment grid its room on a 768-pixel screen.
    auto *figures = new QWidget;
    auto *fh = new QHBoxLayout(figures);
    fh->setContentsMargins(0, 0, 0, 0);
    auto *left = new QFormLayout;
    auto *right = new QFormLayout;
    for (QFormLayout *form : {left, right}) {
        form->setContentsMargins(0, 0, 0, 0);
        form->setVerticalSpacing(4);
        form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
        fh->addLayout(form, 1);
    }
    f->addRow(figures);
    // The three first figures go into the left column and the remaining and urgent rows into the
    // right one.
    const auto [kalan, acil] = KayitAlanlari::bakiyeSatirlari(a, left, right);
    connect(kalan, &QPushButton::clicked, this, &KayitDigerSayfasi::kalanTiklandi);
    connect(acil, &QPushButton::clicked, this, &KayitDigerSayfasi::acilTiklandi);
    top->addWidget(fatura, 1);
    v->addLayout(top);

    m_odeme = new QGroupBox(u"Taksit / Ödeme Bilgileri"_s);
    m_odeme->setObjectName(u"OdemeAlani"_s);
    m_odemeLayout = new QVBoxLayout(m_odeme);
    m_odemeLayout->setContentsMargins(4, 4, 4, 4);
    m_odemeYer = new QLabel(u"Taksit ve ödeme bilgileri burada gösterilir."_s);
    m_odemeLayout->addWidget(m_odemeYer);
    // Hidden for a trainee not yet stored, it keeps its room: given to the boxes above,
    // it would stretch their rows away from their captions.
    QSizePolicy odemeYeri = m_odeme->sizePolicy();
    odemeYeri.setRetainSizeWhenHidden(true);
    m_odeme->setSizePolicy(odemeYeri);
    v->addWidget(m_odeme, 1);
}

void KayitDigerSayfasi::setOdemePaneli(QWidget *panel)
{
    if (!panel)
        return;
    // A null panel is ignored and the current widget stays; otherwise it is deleted and replaced,
    // and since m_odemeYer then points to the panel, a later call deletes that panel before adding
    // the new one.
    delete m_odemeYer;
    m_odemeYer = panel;
    m_odemeLayout->addWidget(panel);
}
