/*
 * Builds the general trainee tab as two equal-width halves: the left holds identity, phone and
 * other data, the right the photo, group data, balance figures and state check boxes. Most editors
 * come from KayitAlanlari, and the page only arranges them into form layouts; a few widgets are
 * kept in members so outside code can reach them. The Geçici/Kesin radio buttons are wired both
 * ways: clicks write "0" or "1" into KursDurumuKesinGecici through kayitTipiSecildi, and row,
 * field and state changes of the registration dataset redraw them through kayitTipiniGoster.
 * Clicks on the balance buttons are passed on as the page's own signals.
 */
#include "registration/screens/KayitGenelSayfasi.h"

#include "data/DataModule.h"
#include "registration/KayitSecenekleri.h"
#include "registration/screens/KayitAlanlari.h"
#include "ui/DbCheckBox.h"
#include "ui/DbComboBox.h"
#include "ui/DbImage.h"
#include "ui/DbLineEdit.h"
#include "ui/DbMoneyEdit.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

KayitGenelSayfasi::KayitGenelSayfasi(KayitAlanlari &a, TDataModule1 &dm, QWidget *parent)
    : QWidget(parent), m_dm(dm)
{
    setObjectName(u"Tab_GenelKursiyerBilgileri"_s);
    auto *l = new QHBoxLayout(this);
    // Both halves get stretch 1, so they split the width equally whatever their contents.
    l->addWidget(solYari(a), 1);
    l->addWidget(sagYari(a, dm), 1);
}

QWidget *KayitGenelSayfasi::solYari(KayitAlanlari &a)
{
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);

    // f starts null and is pointed at the new box's form by KayitAlanlari::group. The same
    // variable is reused for each later group, so addRow always targets the most recently created
    // box.
    QFormLayout *f = nullptr;
    v->addWidget(KayitAlanlari::group(u"Genel Bilgiler"_s, &f));
    DbLineEdit *id = a.line(u"id"_s);
    id->setObjectName(u"E_MusNo"_s);
    id->setReadOnly(true);
    DbLineEdit *user = a.line(u"Ekleyen_Kullanici"_s);
    user->setReadOnly(true);
    auto *ids = new QWidget;
    auto *idl = new QHBoxLayout(ids);
    idl->setContentsMargins(0, 0, 0, 0);
    // Stretch factors 1:2:1 give the user name twice the width of the id and of the sequence
    // number.
    idl->addWidget(id, 1);
    idl->addWidget(user, 2);
    idl->addWidget(a.number(u"SiraNo"_s), 1);
    f->addRow(u"ID / Kullanıcı"_s, ids);

    m_gecici = new QRadioButton(u"Geçici"_s);
    m_kesin = new QRadioButton(u"Kesin"_s);
    auto *tip = new QWidget;
    auto *tl = new QHBoxLayout(tip);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->addWidget(m_gecici);
    tl->addWidget(m_kesin);
    tl->addWidget(a.date(u"KayitTarihi"_s), 1);
    f->addRow(u"Kayıt Tipi - Tarihi"_s, tip);
    // clicked fires on user action but not on setChecked, so redrawing the buttons in
    // kayitTipiniGoster never writes back into the dataset. Geçici stores "0" and Kesin stores
    // "1".
    connect(m_gecici, &QRadioButton::clicked, this, [this] { kayitTipiSecildi(u"0"_s); });
    connect(m_kesin, &QRadioButton::clicked, this, [this] { kayitTipiSecildi(u"1"_s); });
    Dataset *k = a.dataset();
    // Three dataset signals redraw the buttons: a move to another row, a state change and a field
    // change. The field case is filtered to KursDurumuKesinGecici, compared case-insensitively, so
    // edits to other columns leave the buttons alone.
    connect(k, &Dataset::currentRowChanged, this, &KayitGenelSayfasi::kayitTipiniGoster);
    connect(k, &Dataset::fieldChanged, this, [this](const QString &field) {
        if (field.compare(u"KursDurumuKesinGecici"_s, Qt::CaseInsensitive) == 0)
            kayitTipiniGoster();
    });
    connect(k, &Dataset::stateChanged, this, &KayitGenelSayfasi::kayitTipiniGoster);

    m_ogrenciKayitNo = a.line(u"OgrenciKayitNo"_s);
    m_ogrenciKayitNo->setObjectName(u"text_OgrenciKayitNo"_s);
    f->addRow(u"Ögrenci Kayıt No"_s, m_ogrenciKayitNo);
    DbLineEdit *full = a.line(u"CuzdanAdiSoyadi"_s);
    full->setReadOnly(true);
    // An empty label puts the read-only full name under the registration number without a caption
    // of its own.
    f->addRow(QString(), full);

    m_kimlikNo = a.digits(u"CuzdanTCKimlikNo"_s);
    m_kimlikNo->setObjectName(u"cxDBMaskEdit_Kursiyer_TC"_s);
    m_lamba = new QLabel;
    m_lamba->setObjectName(u"Shape1"_s);
    // The fixed 18x18 size keeps the indicator label from stretching in the identity row.
    m_lamba->setFixedSize(18, 18);
    m_resimSay = new QPushButton(u"?"_s);
    // The fixed size policy keeps the "?" button at its hint width, while the identity editor
    // takes the remaining space with stretch 1.
    m_resimSay->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *tc = new QWidget;
    auto *tcl = new QHBoxLayout(tc);
    tcl->setContentsMargins(0, 0, 0, 0);
    tcl->addWidget(m_kimlikNo, 1);
    tcl->addWidget(m_lamba);
    tcl->addWidget(m_resimSay);
    f->addRow(u"TC Kimlik No"_s, tc);

    m_adi = a.line(u"CuzdanAdi"_s);
    m_adi->setObjectName(u"E_IsimSoy"_s);
    m_soyadi = a.line(u"CuzdanSoyadi"_s);
    f->addRow(u"Adı Soyadı"_s, KayitAlanlari::pair(m_adi, m_soyadi));
    f->addRow(u"Baba - Anne Adı"_s,
              KayitAlanlari::pair(a.line(u"CuzdanBabaAdi"_s), a.line(u"CuzdanAnaAdi"_s)));
    DbComboBox *dogumYeri = a.choice(u"CuzdanDogumYeri"_s, KayitSecenekleri::ilceler(), true);
    f->addRow(u"Doğumyeri - Tarihi"_s, KayitAlanlari::pair(dogumYeri, a.date(u"CuzdanDogumTarihi"_s)));
    f->addRow(u"Medeni Hali - Cins."_s,
              KayitAlanlari::pair(a.choice(u"CuzdanMedeniHali"_s, {QString(), u"Evli"_s, u"Bekar"_s}),
                                  a.choice(u"CuzdanCinsiyeti"_s, {QString(), u"Kadın"_s, u"Erkek"_s})));
    f->addRow(u" E-Posta"_s, a.line(u"EmailAdresi"_s));

    v->addWidget(KayitAlanlari::group(u"Telefon Bilgileri"_s, &f));
    f->addRow(u"Ev Telefonu 1-2"_s, KayitAlanlari::pair(a.digits(u"EvTel1"_s), a.digits(u"EvTel2"_s)));
    f->addRow(u"İş Telefonu 1-2"_s, KayitAlanlari::pair(a.digits(u"IsTel1"_s), a.digits(u"IsTel2"_s)));
    auto *cep = new QWidget;
    auto *cl = new QHBoxLayout(cep);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->addWidget(a.digits(u"CepTel1"_s), 1);
    cl->addWidget(a.digits(u"CepTel2"_s), 1);
    cl->addWidget(a.check(u"SMS_Cift"_s, u"2SMS"_s));
    f->addRow(u"Cep Telefonu 1-2"_s, cep);

    v->addWidget(KayitAlanlari::group(u"Diğer Bilgileri"_s, &f));
    f->addRow(u"Ev Adresi"_s, a.memo(u"EvAdresi"_s, 2));
    f->addRow(u"Bizi Nasıl Buldu"_s, a.choice(u"BiziNasilBuldu"_s, KayitSecenekleri::biziNasilBuldu(), true));
    f->addRow(u"Okuduğu Okul"_s, a.line(u"OkuduguOkul"_s));
    f->addRow(u"Seviyesi - Sınıfı"_s, a.line(u"OkuduguOkulSinifi"_s));
    v->addStretch(1);
    return w;
}

QWidget *KayitGenelSayfasi::sagYari(KayitAlanlari &a, TDataModule1 &dm)
{
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);

    auto *foto = new QGroupBox(u"Fotoğraf Ekleme"_s);
    auto *fl = new QHBoxLayout(foto);
    fl->setContentsMargins(8, 6, 8, 6);
    // The photo is bound to column Resim1 of dm.ZQuery_kursiyerler_resimler rather than created
    // through KayitAlanlari. It is read-only here and fixed at 96x120 pixels.
    m_resim = new DbImage;
    m_resim->setReadOnly(true);
    m_resim->bind(dm.ZQuery_kursiyerler_resimler, u"Resim1"_s);
    m_resim->setFixedSize(96, 120);
    fl->addWidget(m_resim);
    auto *buttons = new QVBoxLayout;
    buttons->setSpacing(4);
    m_resimEkle = new QPushButton(u"&Resim Ekle"_s);
    m_resmiKaldir = new QPushButton(u"Resmi &Kaldır"_s);
    m_resimBoyutunda = new QPushButton(u"Resmi &Boyutunda Göster"_s);
    m_resimCek = new QPushButton(u"Resim &Çek"_s);
    for (QPushButton *b : {m_resimEkle, m_resmiKaldir, m_resimBoyutunda, m_resimCek})
        buttons->addWidget(b);
    // The stretch pushes the four buttons to the top of the column beside the picture.
    buttons->addStretch(1);
    fl->addLayout(buttons, 1);
    v->addWidget(foto);

    QFormLayout *f = nullptr;
    v->addWidget(KayitAlanlari::group(u"Grup Bilgileri"_s, &f));
    f->addRow(u"Resim Yolu"_s, a.line(u"ResimYolu"_s));
    f->addRow(u"Kurs Durumu"_s, a.choice(u"KursDurumu"_s, KayitSecenekleri::kursDurumlari()));
    f->addRow(u"Kurs Türü"_s, a.choice(u"KKayitDurumu"_s, KayitSecenekleri::kursTurleri(), true));
    f->addRow(u"Programı"_s, a.lookup(u"KursiyerGrupProgrami"_s, dm.ZQuery_Grpprog, u"GrupProgramiKNo"_s,
                                      u"GrupProgrami"_s));
    f->addRow(u"Devresi"_s, a.lookup(u"KursiyerGrupDevresi"_s, dm.ZQuery_GrpDevre, u"GrupDevresiKno"_s,
                                     u"GrupKisaAdDevresi"_s));
    f->addRow(u"Başlama - Bitiş"_s,
              KayitAlanlari::pair(a.date(u"Kurs_Baslama_Tarihi"_s), a.date(u"Kurs_Bitis_Tarihi"_s)));
    f->addRow(u"Notlar"_s, a.memo(u"Notlar"_s, 2));
    f->addRow(u"Öğrenimi"_s, a.choice(u"Mezuniyeti"_s, KayitSecenekleri::ogrenim()));

    // Two columns of figures, so the whole tab fits the form's normal size.
    m_bakiye = new QGroupBox(u"Bakiye  Bilgileri"_s);
    m_bakiye->setObjectName(u"BakiyeBilgileri"_s);
    auto *bh = new QHBoxLayout(m_bakiye);
    bh->setContentsMargins(8, 6, 8, 6);
    auto *f2 = new QFormLayout;
    // f is reassigned here and from now on means the left column of the balance box, so the Grup
    // Bilgileri form gets no more rows.
    f = new QFormLayout;
    // Both columns get the same growth policy, right-aligned labels, 4-pixel spacing and equal
    // stretch inside the box.
    for (QFormLayout *form : {f, f2}) {
        form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
        form->setVerticalSpacing(4);
        bh->addLayout(form, 1);
    }
    // bakiyeSatirlari fills the two columns and returns two buttons. Their clicks are re-emitted
    // unchanged as kalanTiklandi and acilTiklandi, so listeners connect to the page instead of to
    // those buttons.
    const auto [kalan, acil] = KayitAlanlari::bakiyeSatirlari(a, f, f2);
    connect(kalan, &QPushButton::clicked, this, &KayitGenelSayfasi::kalanTiklandi);
    connect(acil, &QPushButton::clicked, this, &KayitGenelSayfasi::acilTiklandi);
    v->addWidget(m_bakiye);

    auto *durum = new QGroupBox(u"Durum Güncelleme"_s);
    // The check boxes sit in a 2x3 grid: row 0 holds working state, SMS and list visibility, and
    // row 1 holds the deleted, all-done and legal-follow-up flags.
    auto *g = new QGridLayout(durum);
    g->setContentsMargins(8, 6, 8, 6);
    g->setVerticalSpacing(4);
    DbCheckBox *calisma = a.check(u"CalismaDurumu"_s, u"Çalışıyor"_s);
    calisma->setValues(u"Çalışıyor"_s, u"Çalışmıyor"_s);
    DbCheckBox *listeler = a.check(u"SertifikaAlabilir"_s, u"&Listelerde Görünsün"_s);
    listeler->setToolTip(u"Borçlular, Alacaklılar, Bakiyesizler, Tümü A-Z Listelerinde Görünmesini Sağlar"_s);
    g->addWidget(calisma, 0, 0);
    g->addWidget(a.check(u"SmsGonderilsin"_s, u"Sms &Gönderilsin"_s), 0, 1);
    g->addWidget(listeler, 0, 2);
    g->addWidget(a.check(u"KaydiSilindi"_s, u"&Kaydı Silindi"_s), 1, 0);
    g->addWidget(a.check(u"TumIslemleriBitti"_s, u"&Tüm İşlemleri Bitti"_s), 1, 1);
    g->addWidget(a.check(u"YasalTakipteMi"_s, u"&Yasal Takipte Mi"_s), 1, 2);
    v->addWidget(durum);
    v->addStretch(1);
    return w;
}

void KayitGenelSayfasi::kayitTipiniGoster()
{
    const Dataset *k = m_dm.ZQuery_Kursiyerler;
    // With no current row (currentRow below 0) the value is empty, which leaves both buttons
    // unchecked.
    const QString v = k->currentRow() >= 0 ? k->text(u"KursDurumuKesinGecici"_s) : QString();
    // Blocks the buttons' signals so that the programmatic changes below reach no connected slot.
    const QSignalBlocker b1(m_gecici), b2(m_kesin);
    // Auto-exclusive radio buttons cannot all be unchecked, so exclusivity is switched off first
    // to let both be cleared. For example, "1" leaves Geçici off and Kesin on, while an empty
    // value or any other value such as "2" leaves both off. Exclusivity is restored afterwards so
    // that user clicks stay mutually exclusive.
    m_gecici->setAutoExclusive(false);
    m_kesin->setAutoExclusive(false);
    m_gecici->setChecked(v == u"0"_s);
    m_kesin->setChecked(v == u"1"_s);
    m_gecici->setAutoExclusive(true);
    m_kesin->setAutoExclusive(true);
}

void KayitGenelSayfasi::kayitTipiSecildi(const QString &value)
{
    Dataset *k = m_dm.ZQuery_Kursiyerler;
    // The value is written only when a row is current. The signal below is emitted either way, so
    // listeners also hear clicks made with no row.
    if (k->currentRow() >= 0)
        k->setValue(u"KursDurumuKesinGecici"_s, value);
    Q_EMIT kayitTipiTiklandi();
}
