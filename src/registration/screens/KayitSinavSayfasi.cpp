/*
 * Builds the exam and certificate tab: a grid with a header row and one row for each of five
 * exams, then three columns of forms for averages and attendance, certificate data, and course
 * completion and leaving. Every fee-related widget is gathered into m_ucret as it is created: the
 * fee header, the five exam fee editors, and the certificate fee and fee-date rows.
 */
#include "registration/screens/KayitSinavSayfasi.h"

#include "registration/KayitSecenekleri.h"
#include "registration/screens/KayitAlanlari.h"
#include "ui/DbComboBox.h"
#include "ui/DbDateEdit.h"
#include "ui/DbMemo.h"
#include "ui/DbMoneyEdit.h"
#include "ui/DbSpinBox.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

KayitSinavSayfasi::KayitSinavSayfasi(KayitAlanlari &a, QWidget *parent) : QWidget(parent)
{
    setObjectName(u"TabSinavlar_Sertifika"_s);
    auto *v = new QVBoxLayout(this);

    auto *sinav = new QGroupBox(u"Sınav Kimliği / Sonuç Bilgileri"_s);
    auto *g = new QGridLayout(sinav);
    // Header c goes to grid column c + 1 because column 0 holds the row captions. So c == 2 is
    // "Sınav Ücreti*" in column 3, the same column as each row's fee editor.
    const QStringList heads{u"Sınav Tarihi"_s, u"Düzenlendimi"_s, u"Sınav Ücreti*"_s, u"Kimliği Aldı mı?"_s,
                            u"Aldığı Tarih"_s, u"Yazılı"_s,       u"Uygulama"_s,      u"Sınav Sonucu"_s};
    for (int c = 0; c < heads.size(); ++c) {
        auto *h = new QLabel(heads[c]);
        h->setAlignment(Qt::AlignCenter);
        g->addWidget(h, 0, c + 1);
        if (c == 2)
            m_ucret << h;
    }
    // Shared item list for every yes/no choice on the tab, with an empty first entry.
    const QStringList yesNo{QString(), u"Evet"_s, u"Hayır"_s};
    // Each exam n binds fields named with n appended; for example, n = 3 binds
    // SinavUcretOdemeTarihi3, SinavUcreti3 and Yazili3.
    for (int n = 1; n <= 5; ++n) {
        const QString s = QString::number(n);
        g->addWidget(new QLabel(u"%1. Sınav"_s.arg(n)), n, 0);
        g->addWidget(a.date(u"SinavUcretOdemeTarihi"_s + s), n, 1);
        g->addWidget(a.choice(u"SinavKimligiDuzenlendiMi"_s + s, yesNo), n, 2);
        QWidget *fee = a.money(u"SinavUcreti"_s + s);
        m_ucret << fee;
        g->addWidget(fee, n, 3);
        g->addWidget(a.choice(u"SinavKimliginiAldiMi"_s + s, yesNo), n, 4);
        g->addWidget(a.date(u"SinavKimligiAldigiTarih"_s + s), n, 5);
        g->addWidget(a.number(u"Yazili"_s + s, 0, 100), n, 6);
        g->addWidget(a.number(u"Uygulama"_s + s, 0, 100), n, 7);
        g->addWidget(a.choice(u"SinavSonucu"_s + s, KayitSecenekleri::sinavSonuclari()), n, 8);
    }
    v->addWidget(sinav);

    auto *row = new QHBoxLayout;
    auto *col1 = new QVBoxLayout;
    QFormLayout *f = nullptr;
    col1->addWidget(KayitAlanlari::group(u"Ortalama Bilgileri"_s, &f));
    f->addRow(u"Ortalama"_s, a.number(u"Ortalama"_s, 0, 100));
    f->addRow(u"Derece"_s, a.choice(u"Derece"_s, {QString(), u"Orta"_s, u"İyi"_s, u"Pekiyi"_s}));
    f->addRow(u"Sertifika Notu"_s, a.number(u"SertifikaNotu"_s, 0, 100));
    col1->addWidget(KayitAlanlari::group(u"Kurs Devam Süresi"_s, &f));
    f->addRow(u"Devam Ettiği Saat"_s, a.digits(u"DevamEttigiSure_Saat"_s));
    f->addRow(u"Devam Ettiği Gün"_s, a.digits(u"DevamEttigiSure_Gun"_s));
    col1->addStretch(1);
    row->addLayout(col1, 1);

    QFormLayout *sf = nullptr;
    row->addWidget(KayitAlanlari::group(u"Sertifika Bilgileri"_s, &sf), 1);
    sf->addRow(u"Düzenlendimi"_s, a.choice(u"SertifikaDuzenlendiMi"_s, yesNo));
    sf->addRow(u"Sertifika No"_s, a.line(u"SertifikaNo"_s));
    sf->addRow(u"Tarihi"_s, a.date(u"SertifikaBelgeTarihi"_s));
    sf->addRow(u"Verildimi"_s, a.choice(u"SertifikaVerildiMi"_s, yesNo));
    sf->addRow(u"Veriliş Tarihi"_s, a.date(u"SertifikaVerilisTarihi"_s));
    // The fee and fee-date labels are created as QLabel objects, unlike the other rows, so they
    // can be added to m_ucret together with their editors.
    auto *ucretLabel = new QLabel(u"Ücreti"_s);
    QWidget *ucret = a.money(u"AlinanSertifikaUcreti"_s);
    sf->addRow(ucretLabel, ucret);
    auto *tarihLabel = new QLabel(u"Ücret Tarihi"_s);
    QWidget *tarih = a.date(u"AlinanSertifikaUcretiTarihi"_s);
    sf->addRow(tarihLabel, tarih);
    // m_ucret now holds ten widgets: one header, the five exam fees and these four.
    m_ucret << ucretLabel << ucret << tarihLabel << tarih;

    auto *col3 = new QVBoxLayout;
    col3->addWidget(KayitAlanlari::group(u"Kurs Bitirme Belgesi"_s, &f));
    f->addRow(u"Verildimi"_s, a.choice(u"KursBitirmeBelgesiVerildiMi"_s, yesNo));
    f->addRow(u"Belge No"_s, a.line(u"KursBitirmeBelgesiNo"_s));
    f->addRow(u"Tarihi"_s, a.date(u"KursBitirmeBelgesiVerilisTarihi"_s));
    col3->addWidget(KayitAlanlari::group(u"Kursu Bırakma Bilgileri"_s, &f));
    f->addRow(u"Bırakma Nedeni"_s, a.choice(u"BirakmaNedeni"_s, {QString(), u"Hiç Başlamadı"_s,
                                                                 u"Devamsızlıktan"_s, u"Mazeret"_s}));
    f->addRow(u"Bırakma Tarihi"_s, a.date(u"BirakmaTarihi"_s));
    f->addRow(u"Mazeret Dilekçesi"_s, a.choice(u"MazeretDilekcesi"_s, yesNo));
    f->addRow(u"Gelen Evrak No"_s, a.line(u"GelenEvrakDefterNo"_s));
    f->addRow(u"Bırakma Açıklaması"_s, a.memo(u"BirakmaNotuAciklama"_s, 2));
    row->addLayout(col3, 1);
    // The three columns get stretch 1 each, and the stretch below keeps the groups at the top of
    // the tab.
    v->addLayout(row);
    v->addStretch(1);
}
