/*
 * Builds the identity tab: on the left a form of identity-card fields, on the right ten yes/no
 * document rows and three free-text extra fields. The document and extra-field editors are kept in
 * m_evrak and m_ek, in number order, beside the forms that hold them. That lets
 * kurumAdlariniUygula later recaption or hide each row from an institution record. The remaining
 * methods read that state back by 1-based number.
 */
#include "registration/screens/KayitKimlikSayfasi.h"

#include "data/Dataset.h"
#include "registration/KayitSecenekleri.h"
#include "registration/screens/KayitAlanlari.h"
#include "ui/DbComboBox.h"
#include "ui/DbLineEdit.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

KayitKimlikSayfasi::KayitKimlikSayfasi(KayitAlanlari &a, QWidget *parent) : QWidget(parent)
{
    setObjectName(u"Tab_EkKimlikBilgileri"_s);
    auto *l = new QHBoxLayout(this);

    QFormLayout *f = nullptr;
    QGroupBox *kimlik = KayitAlanlari::group(u"Kimlik Cüzdanı Bilgileri"_s, &f);
    f->addRow(u"TC Kimlik No"_s, a.digits(u"CuzdanTCKimlikNo"_s));
    f->addRow(u"Adı Soyadı"_s, a.line(u"CuzdanAdiSoyadi"_s));
    f->addRow(u"Seri No"_s, a.line(u"CuzdanSeriNo"_s));
    f->addRow(u"Veriliş Nedeni"_s,
              a.choice(u"CuzdanVerilisNedeni"_s,
                       {QString(), u"Doğumdan"_s, u"Yenileme"_s, u"Kayıptan"_s, u"Diğer"_s}));
    f->addRow(u"Dini"_s,
              a.choice(u"CuzdanDini"_s, {QString(), u"İslam"_s, u"Hristiyan"_s, u"Yahudi"_s, u"Diğer"_s}));
    f->addRow(u"Kan Grubu"_s,
              a.choice(u"CuzdanKanGrubu"_s, {QString(), u"A RH +"_s, u"A RH -"_s, u"B RH +"_s, u"B RH -"_s,
                                             u"0 RH +"_s, u"0 RH -"_s, u"AB RH +"_s, u"AB RH -"_s}));
    f->addRow(u"Kayıtlı Olduğu İl"_s, a.choice(u"CuzdanKayitliOlduguIl"_s, KayitSecenekleri::iller(), true));
    f->addRow(u"Kayıtlı Olduğu İlçe"_s,
              a.choice(u"CuzdanKayitliOlduguIlce"_s, KayitSecenekleri::ilceler(), true));
    f->addRow(u"Kayıtlı Old. Mah."_s, a.line(u"CuzdanKayitliOlduguMahalle"_s));
    f->addRow(u"Kayıtlı Olduğu Köy"_s,
              a.choice(u"CuzdanKayitliOlduguKoy"_s, KayitSecenekleri::ilceler(), true));
    auto *nos = new QWidget;
    auto *nl = new QHBoxLayout(nos);
    nl->setContentsMargins(0, 0, 0, 0);
    nl->addWidget(a.digits(u"CuzdanKayitliOlduguCiltNo"_s));
    nl->addWidget(new QLabel(u"Aile Sıra"_s));
    nl->addWidget(a.digits(u"CuzdanKayitliOlduguAileSira"_s));
    nl->addWidget(new QLabel(u"Sıra No"_s));
    nl->addWidget(a.digits(u"CuzdanKayitliOlduguSiraNo"_s));
    f->addRow(u"Cilt No"_s, nos);
    f->addRow(u"Verildiği Yer"_s, a.choice(u"CuzdanVerildigiYer"_s, KayitSecenekleri::ilceler(), true));
    f->addRow(u"Veriliş Tarihi"_s, a.date(u"CuzdanVerilisTarihi"_s));
    // The identity form gets stretch 3 and the right column stretch 2, a 3:2 width split.
    l->addWidget(kimlik, 3);

    auto *right = new QVBoxLayout;
    // group sets m_evrakForm to the box's form. The loop fills m_evrak in step, so m_evrak[n - 1]
    // is the field of the row captioned "Evrak n".
    QGroupBox *evrak = KayitAlanlari::group(u"Getirdiği Evrak Bilgileri"_s, &m_evrakForm);
    for (int n = 1; n <= 10; ++n) {
        QWidget *e = a.choice(u"Evrak%1"_s.arg(n), {QString(), u"Evet"_s, u"Hayır"_s});
        m_evrak << e;
        m_evrakForm->addRow(u"Evrak %1"_s.arg(n), e);
    }
    right->addWidget(evrak);
    QGroupBox *ek = KayitAlanlari::group(u"Ek Tanımlar"_s, &m_ekForm);
    for (int n = 1; n <= 3; ++n) {
        QWidget *e = a.line(u"EkTanim%1"_s.arg(n));
        m_ek << e;
        m_ekForm->addRow(u"Ek Tanım %1"_s.arg(n), e);
    }
    right->addWidget(ek);
    right->addStretch(1);
    l->addLayout(right, 2);
}

void KayitKimlikSayfasi::kurumAdlariniUygula(const Dataset &kurum)
{
    // Without an open dataset positioned on a row, every name is empty and all thirteen rows are
    // hidden.
    const bool row = kurum.isOpen() && kurum.currentRow() >= 0;
    for (int n = 1; n <= 10; ++n) {
        // For example, an EvrakAdi4 of "  Fotoğraf " trims to "Fotoğraf", so row 4 is shown with
        // that caption. A blank or whitespace-only name hides the row and empties its label.
        const QString name = row ? kurum.text(u"EvrakAdi%1"_s.arg(n)).trimmed() : QString();
        m_evrakForm->setRowVisible(m_evrak[n - 1], !name.isEmpty());
        // The label is found through the layout, and the qobject_cast skips a row whose label is
        // not a QLabel.
        if (auto *label = qobject_cast<QLabel *>(m_evrakForm->labelForField(m_evrak[n - 1])))
            label->setText(name);
    }
    for (int n = 1; n <= 3; ++n) {
        const QString name = row ? kurum.text(u"EkTanim%1"_s.arg(n)).trimmed() : QString();
        m_ekForm->setRowVisible(m_ek[n - 1], !name.isEmpty());
        if (auto *label = qobject_cast<QLabel *>(m_ekForm->labelForField(m_ek[n - 1])))
            label->setText(name);
    }
}

bool KayitKimlikSayfasi::evrakSatiriGorunur(int n) const
{
    // isHidden reflects the explicit hide done by setRowVisible, so the answer holds even while
    // the tab is off screen, where isVisible would be false. n must be 1..10; it is not
    // range-checked.
    return !m_evrak[n - 1]->isHidden();
}

QString KayitKimlikSayfasi::evrakBasligi(int n) const
{
    // Returns the current caption: "Evrak n" until kurumAdlariniUygula has run, and afterwards the
    // institution's name, which may be empty.
    auto *label = qobject_cast<QLabel *>(m_evrakForm->labelForField(m_evrak[n - 1]));
    return label ? label->text() : QString();
}

QString KayitKimlikSayfasi::ekTanimBasligi(int n) const
{
    // Same lookup for the extra fields, with n = 1..3 indexing m_ek.
    auto *label = qobject_cast<QLabel *>(m_ekForm->labelForField(m_ek[n - 1]));
    return label ? label->text() : QString();
}
