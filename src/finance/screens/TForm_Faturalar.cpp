/*
 * The invoice dialog binds header, totals and line widgets to two shared datasets of TDataModule1:
 * ZQuery_Fatura for the header and ZQuery_Fatura_Hareket for the lines. The constructor builds
 * three areas and wires dataset signals. These signals keep the unbound kind combo, discount box,
 * product-name combo and line list in step with the current rows. hazirla has to run before the
 * dialog is used; it picks the customer lookup by kind, fills the product list and opens the
 * lines. Saving, deleting and line computation are handed to FaturaKayit, and this class only
 * checks dataset state and shows the error text it returns. m_doldurma is set while the dialog
 * refills its own combos, and the handlers that write to the dataset ignore changes made
 * meanwhile.
 */
#include "finance/screens/TForm_Faturalar.h"
#include "ui/WindowPlacement.h"

#include "data/DataModule.h"
#include "finance/Fatura.h"
#include "finance/FaturaKayit.h"
#include "ui/DataGrid.h"
#include "ui/DbCheckBox.h"
#include "ui/DbComboBox.h"
#include "ui/DbDateEdit.h"
#include "ui/DbLineEdit.h"
#include "ui/DbLookupComboBox.h"
#include "ui/DbMoneyEdit.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

int gcOf(const Dataset &baslik)
{
    return int(Money::fromVariant(baslik.value(u"gc"_s)).wholeLira());
}

QLabel *etiket(const QString &text)
{
    auto *l = new QLabel(text);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// Used for computed amounts that the user must not type over: the totals and a line's net price
// and amount.
DbMoneyEdit *saltOkunurTutar(Dataset *d, const QString &alan)
{
    auto *e = new DbMoneyEdit(d, alan);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    return e;
}

} // namespace

TForm_Faturalar::TForm_Faturalar(TDataModule1 &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(u"TForm_Faturalar"_s);
    setWindowTitle(u"Fatura Kayıt"_s);

    auto *ust = new QHBoxLayout;
    ust->addWidget(baslikAlani(), 1);
    ust->addWidget(toplamAlani());
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(ust);
    lay->addWidget(satirAlani(), 1);
    resizeWithinScreen(this, {1100, 760});

    // the screen's caption follows the kind of the invoice it was opened on
    const int gc = m_dm.ZQuery_Fatura->isOpen() ? gcOf(*m_dm.ZQuery_Fatura) : 0;
    // A closed dataset or an undecided kind (0) keeps the generic caption set above; later row
    // changes do not retitle the dialog.
    if (gc == 1)
        setWindowTitle(u"Satış Faturası"_s);
    else if (gc == -1)
        setWindowTitle(u"Alış Faturası"_s);

    Dataset *f = m_dm.ZQuery_Fatura;
    // Moving to another header row refreshes the unbound kind and discount widgets and reopens the
    // lines for that invoice's number.
    connect(f, &Dataset::currentRowChanged, this, [this] {
        gcGoster();
        satirlariYenile();
    });
    connect(f, &Dataset::fieldChanged, this, [this](const QString &alan) {
        // the lines follow the number as it is typed
        if (alan.compare(u"fatura_belge_no"_s, Qt::CaseInsensitive) == 0)
            satirlariYenile();
        // C_Gc and E_Iskonto are not bound to the dataset, so they are rewritten whenever their
        // fields change from any source.
        if (alan.compare(u"gc"_s, Qt::CaseInsensitive) == 0 ||
            alan.compare(u"indirim_yuzde_orani"_s, Qt::CaseInsensitive) == 0)
            gcGoster();
    });
    connect(f, &Dataset::stateChanged, this, &TForm_Faturalar::gcGoster);
    Dataset *h = m_dm.ZQuery_Fatura_Hareket;
    // C_StokAdi is a plain combo, so it is resynced on line row changes, state changes and
    // stok_adi writes.
    connect(h, &Dataset::currentRowChanged, this, &TForm_Faturalar::stokAdiGoster);
    connect(h, &Dataset::stateChanged, this, &TForm_Faturalar::stokAdiGoster);
    connect(h, &Dataset::fieldChanged, this, [this](const QString &alan) {
        if (alan.compare(u"stok_adi"_s, Qt::CaseInsensitive) == 0)
            stokAdiGoster();
    });
}

// autoDefault is off so that pressing Enter in an editor does not press the focused or first
// button of the dialog.
QPushButton *TForm_Faturalar::dugme(const QString &caption, const QString &icon, std::function<void()> f)
{
    auto *b = new QPushButton(QIcon::fromTheme(icon), caption);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [f = std::move(f)] { f(); });
    return b;
}

QWidget *TForm_Faturalar::baslikAlani()
{
    Dataset *f = m_dm.ZQuery_Fatura;
    auto *box = new QGroupBox(u"Fatura Bilgileri"_s);
    auto *g = new QGridLayout(box);

    E_FaturaNo = new DbLineEdit(f, u"fatura_belge_no"_s);
    E_FaturaNo->setObjectName(u"E_FaturaNo"_s);
    // The picker stores cari_kodu. Its lookup dataset is chosen later in hazirla according to
    // kind, and a user edit runs cariSecildi.
    C_Cari = new DbLookupComboBox;
    C_Cari->setObjectName(u"C_Cari"_s);
    C_Cari->bind(f, u"cari_kodu"_s);
    connect(C_Cari, &DbLookupComboBox::edited, this, &TForm_Faturalar::cariSecildi);
    // Code and name are read-only here; they are filled only through the picker and cariSecildi.
    E_CariKodu = new DbLineEdit(f, u"cari_kodu"_s);
    E_CariKodu->setReadOnly(true);
    E_CariAdi = new DbLineEdit(f, u"cari_adi"_s);
    E_CariAdi->setReadOnly(true);
    D_FaturaTarihi = new DbDateEdit(f, u"fatura_tarihi"_s);
    D_VadeTarihi = new DbDateEdit(f, u"vade_tarihi"_s);
    for (DbDateEdit *d : {D_FaturaTarihi, D_VadeTarihi})
        d->setMinimumWidth(150);
    E_IrsaliyeNo = new DbLineEdit(f, u"irsaliye_belge_no"_s);
    D_IrsaliyeTarihi = new DbDateEdit(f, u"irsaliye_tarihi"_s);
    D_IrsaliyeTarihi->setMinimumWidth(150);
    C_DepoAdi = new DbLookupComboBox;
    // tanim serves as both key and shown text, so the depot's name itself is what lands in
    // depo_adi.
    C_DepoAdi->setLookup(m_dm.ZQuery_Araclar, u"tanim"_s, u"tanim"_s);
    C_DepoAdi->bind(f, u"depo_adi"_s);
    E_Aciklama = new DbLineEdit(f, u"aciklama"_s);
    // The phone and city boxes write to aciklama1 and aciklama2; cariSecildi fills aciklama1 with
    // the customer's phone accordingly.
    E_Tel = new DbLineEdit(f, u"aciklama1"_s);
    E_Sehir = new DbLineEdit(f, u"aciklama2"_s);
    E_Adres = new DbLineEdit(f, u"fatura_adresi"_s);
    E_VergiDairesi = new DbLineEdit(f, u"vergi_dairesi"_s);
    E_VergiNo = new DbLineEdit(f, u"vergi_numarasi"_s);
    E_Iskonto = new QLineEdit;
    // The validator accepts digits only, at most three, and an empty box.
    E_Iskonto->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]{0,3}"_s), E_Iskonto));
    connect(E_Iskonto, &QLineEdit::textEdited, this, [this, f](const QString &t) {
        // With no current row and no edit there is no record to write to; otherwise the header is
        // put into edit mode first and stops if that fails.
        if (f->currentRow() < 0 && !f->isEditing())
            return;
        if (!f->isEditing() && !f->edit())
            return;
        // An emptied box stores NULL, and "15" stores the integer 15.
        f->setValue(u"indirim_yuzde_orani"_s, t.isEmpty() ? QVariant() : QVariant(t.toInt()));
    });
    C_Gc = new QComboBox;
    // Item data -1 and 1 are the same numbers gcOf returns, so gcGoster can find the item with
    // findData.
    C_Gc->addItem(QIcon::fromTheme(u"go-down"_s), u"Alış"_s, -1);
    C_Gc->addItem(QIcon::fromTheme(u"go-up"_s), u"Satış"_s, 1);
    connect(C_Gc, &QComboBox::activated, this, [this, f](int i) {
        // The guard skips writes while gcGoster is setting the index. The value is stored as Money
        // so gcOf reads it back unchanged, for example 1 becomes 1.0000.
        if (m_doldurma || (!f->isEditing() && !f->edit()))
            return;
        f->setValue(u"gc"_s, QVariant::fromValue(Money::fromLira(C_Gc->itemData(i).toInt())));
    });
    C_StokGiris = new DbComboBox;
    C_StokGiris->setEditable(false);
    // The combo is not editable, so the field can only receive one of these two words.
    C_StokGiris->setItems({u"Hayır"_s, u"Evet"_s});
    C_StokGiris->bind(f, u"stok_giris_islendi_mi"_s);
    K_KdvDahil = new DbCheckBox(u"&KDV Dahil"_s);
    K_KdvDahil->bind(f, u"kdv_dahil_mi"_s);

    auto *yeniKursiyer = new QPushButton(u"..."_s);
    yeniKursiyer->setAutoDefault(false);
    yeniKursiyer->setFixedWidth(32);
    connect(yeniKursiyer, &QPushButton::clicked, this, [this] {
        // Without a callback from setYeniKursiyer the button does nothing.
        if (m_yeniKursiyer)
            m_yeniKursiyer();
    });
    auto *cari = new QHBoxLayout;
    cari->addWidget(C_Cari, 1);
    cari->addWidget(yeniKursiyer);
    cari->addWidget(E_CariKodu);

    // r++ on the last widget of each row moves to the next grid row; column 4 carries the kind,
    // stock-entry and VAT-included controls on the first three rows.
    int r = 0;
    g->addWidget(etiket(u"Fatura No :"_s), r, 0);
    g->addWidget(E_FaturaNo, r, 1);
    g->addWidget(etiket(u"Fatura Tarihi :"_s), r, 2);
    g->addWidget(D_FaturaTarihi, r, 3);
    g->addWidget(C_Gc, r++, 4);
    g->addWidget(etiket(u"Cari Kodu :"_s), r, 0);
    g->addLayout(cari, r, 1);
    g->addWidget(etiket(u"Vade Tarihi :"_s), r, 2);
    g->addWidget(D_VadeTarihi, r, 3);
    g->addWidget(C_StokGiris, r++, 4);
    g->addWidget(etiket(u"Cari Adı :"_s), r, 0);
    g->addWidget(E_CariAdi, r, 1);
    g->addWidget(etiket(u"İrsaliye No :"_s), r, 2);
    g->addWidget(E_IrsaliyeNo, r, 3);
    g->addWidget(K_KdvDahil, r++, 4);
    g->addWidget(etiket(u"Adres :"_s), r, 0);
    g->addWidget(E_Adres, r, 1);
    g->addWidget(etiket(u"İrsaliye Tarihi :"_s), r, 2);
    g->addWidget(D_IrsaliyeTarihi, r++, 3);
    g->addWidget(etiket(u"Tel :"_s), r, 0);
    g->addWidget(E_Tel, r, 1);
    g->addWidget(etiket(u"Depo Adı :"_s), r, 2);
    g->addWidget(C_DepoAdi, r++, 3);
    g->addWidget(etiket(u"Şehir :"_s), r, 0);
    g->addWidget(E_Sehir, r, 1);
    g->addWidget(etiket(u"Açıklama :"_s), r, 2);
    g->addWidget(E_Aciklama, r++, 3);
    g->addWidget(etiket(u"Vergi D :"_s), r, 0);
    g->addWidget(E_VergiDairesi, r, 1);
    g->addWidget(etiket(u"Vergi No :"_s), r, 2);
    g->addWidget(E_VergiNo, r++, 3);
    g->addWidget(etiket(u"İskonto %:"_s), r, 0);
    g->addWidget(E_Iskonto, r++, 1);
    g->setColumnStretch(1, 2);
    g->setColumnStretch(3, 1);
    return box;
}

QWidget *TForm_Faturalar::toplamAlani()
{
    Dataset *f = m_dm.ZQuery_Fatura;
    auto *box = new QGroupBox(u"Toplamlar"_s);
    auto *v = new QVBoxLayout(box);
    auto *g = new QGridLayout;
    E_BrutToplam = saltOkunurTutar(f, u"brut_toplam"_s);
    E_ToplamIskonto = saltOkunurTutar(f, u"toplam_iskonto"_s);
    E_AraToplam = saltOkunurTutar(f, u"iskontolu_ara_toplam"_s);
    E_Kdv1 = saltOkunurTutar(f, u"kdv_toplami_1"_s);
    E_Kdv2 = saltOkunurTutar(f, u"kdv_toplami_2"_s);
    E_KdvToplami = saltOkunurTutar(f, u"kdv_toplami"_s);
    E_GenelToplam = saltOkunurTutar(f, u"genel_toplam"_s);
    E_GenelToplam->setObjectName(u"E_GenelToplam"_s);
    QFont kalin = E_GenelToplam->font();
    kalin.setBold(true);
    E_GenelToplam->setFont(kalin);
    // The caption starts without rates; hazirla sets it from the system variables.
    L_KdvOranlari = etiket(FaturaKayit::kdvBasligi(QString(), QString()));
    auto *kdvler = new QHBoxLayout;
    kdvler->addWidget(E_Kdv1);
    kdvler->addWidget(E_Kdv2);
    int r = 0;
    g->addWidget(etiket(u"İsk.Brut TOP :"_s), r, 0);
    g->addWidget(E_BrutToplam, r++, 1);
    g->addWidget(etiket(u"İskonto :"_s), r, 0);
    g->addWidget(E_ToplamIskonto, r++, 1);
    g->addWidget(etiket(u"Ara Toplam :"_s), r, 0);
    g->addWidget(E_AraToplam, r++, 1);
    g->addWidget(L_KdvOranlari, r, 0);
    g->addLayout(kdvler, r++, 1);
    g->addWidget(etiket(u"Top KDV :"_s), r, 0);
    g->addWidget(E_KdvToplami, r++, 1);
    g->addWidget(etiket(u"Genel Toplam :"_s), r, 0);
    g->addWidget(E_GenelToplam, r++, 1);
    v->addLayout(g);
    v->addStretch();

    auto *yazdirDugmesi = dugme(u"&Fatura Yazdır"_s, u"document-print"_s, [this] { yazdir(); });
    v->addWidget(yazdirDugmesi);
    auto *nav = new QGridLayout;
    // Nine buttons are listed here; simgeler pairs an icon with each one by index, so both lists
    // must keep the same length and order.
    const QList<QPair<QString, std::function<void()>>> dugmeler{
        {u"Fatura İlk Kayıt"_s, [f] { f->first(); }},     {u"Fatura Önceki Kayıt"_s, [f] { f->prior(); }},
        {u"Fatura Sonraki Kayıt"_s, [f] { f->next(); }},  {u"Fatura Son Kayıt"_s, [f] { f->last(); }},
        {u"Yeni Fatura"_s, [this] { yeniFatura(); }},     {u"Fatura Düzenle"_s, [this] { faturaDuzenle(); }},
        {u"Fatura Kaydet"_s, [this] { faturaKaydet(); }}, {u"İptal"_s, [this] { iptal(); }},
        {u"Fatura Yenile"_s, [this] { faturaYenile(); }},
    };
    const QStringList simgeler{u"go-first"_s,      u"go-previous"_s,   u"go-next"_s,
                               u"go-last"_s,       u"list-add"_s,      u"document-edit"_s,
                               u"document-save"_s, u"dialog-cancel"_s, u"view-refresh"_s};
    for (int i = 0; i < dugmeler.size(); ++i) {
        QPushButton *b = dugme(dugmeler[i].first, simgeler[i], dugmeler[i].second);
        b->setObjectName(dugmeler[i].first);
        // The buttons fill a three-column grid: index 5 ("Fatura Düzenle") goes to row 5/3 = 1,
        // column 5%3 = 2.
        nav->addWidget(b, i / 3, i % 3);
    }
    v->addLayout(nav);
    return box;
}

QWidget *TForm_Faturalar::satirAlani()
{
    Dataset *h = m_dm.ZQuery_Fatura_Hareket;
    auto *box = new QGroupBox(u"Fatura Satırları"_s);
    auto *v = new QVBoxLayout(box);
    G_Satirlar = new DataGrid;
    G_Satirlar->setObjectName(u"G_Satirlar"_s);
    G_Satirlar->setDataset(h);
    G_Satirlar->setVisibleFields({u"stok_kodu"_s, u"stok_adi"_s, u"kdv"_s, u"miktar"_s, u"birimi"_s,
                                  u"birim_fiyati"_s, u"kdvsiz_birim_fiyati"_s, u"tutari"_s});
    const QList<QPair<QString, QString>> basliklar{{u"stok_kodu"_s, u"Stok Kodu"_s},
                                                   {u"stok_adi"_s, u"Stok Adı"_s},
                                                   {u"kdv"_s, u"KDV %"_s},
                                                   {u"miktar"_s, u"Miktar"_s},
                                                   {u"birimi"_s, u"Birimi"_s},
                                                   {u"birim_fiyati"_s, u"Fiyatı"_s},
                                                   {u"kdvsiz_birim_fiyati"_s, u"KDV'siz Fiyatı"_s},
                                                   {u"tutari"_s, u"Tutarı"_s}};
    for (const auto &[alan, baslik] : basliklar)
        G_Satirlar->setColumnCaption(alan, baslik);
    G_Satirlar->setFilterRowVisible(false);
    for (const QString &alan : {u"tutari"_s, u"kdv_tutari"_s, u"miktar"_s, u"indirimli_tutari"_s})
        G_Satirlar->setFooterSummary(alan, DataGrid::SummaryKind::Sum);
    v->addWidget(G_Satirlar, 1);

    E_StokKodu = new DbLineEdit(h, u"stok_kodu"_s);
    E_StokKodu->setObjectName(u"E_StokKodu"_s);
    // Each edit raises the modified flag that stokKoduYazildi checks and clears, so leaving the
    // box without typing triggers no lookup.
    connect(E_StokKodu, &DbLineEdit::edited, this, [this] { E_StokKodu->setModified(true); });
    connect(E_StokKodu, &QLineEdit::editingFinished, this, &TForm_Faturalar::stokKoduYazildi);
    C_StokAdi = new QComboBox;
    C_StokAdi->setObjectName(u"C_StokAdi"_s);
    C_StokAdi->setEditable(true);
    // NoInsert keeps typed names out of the list, which stays the product table's names as loaded
    // by urunleriDoldur.
    C_StokAdi->setInsertPolicy(QComboBox::NoInsert);
    C_StokAdi->setMinimumContentsLength(24);
    // textActivated fires for a pick from the list or for Enter on typed text.
    connect(C_StokAdi, &QComboBox::textActivated, this, &TForm_Faturalar::urunAdiSecildi);
    // A name typed and left with Tab is kept as well, not only one taken with Enter:
    // a product not (yet) defined stays on the line under the typed name.
    connect(C_StokAdi->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        const QString ad = C_StokAdi->currentText().trimmed();
        const Dataset *h = m_dm.ZQuery_Fatura_Hareket;
        // The comparison with the stored name stops a second run. For example, Tab after a name
        // taken with Enter finds stok_adi already equal and does nothing.
        if (!ad.isEmpty() && h->isOpen() && h->currentRow() >= 0 && h->text(u"stok_adi"_s) != ad)
            urunAdiSecildi(ad);
    });
    E_Kdv = new DbMoneyEdit(h, u"kdv"_s);
    E_Miktar = new DbMoneyEdit(h, u"miktar"_s);
    E_Miktar->setObjectName(u"E_Miktar"_s);
    E_Birimi = new DbLineEdit(h, u"birimi"_s);
    E_Fiyati = new DbMoneyEdit(h, u"birim_fiyati"_s);
    E_Fiyati->setObjectName(u"E_Fiyati"_s);
    E_KdvsizFiyati = saltOkunurTutar(h, u"kdvsiz_birim_fiyati"_s);
    E_Tutari = saltOkunurTutar(h, u"tutari"_s);

    auto *g = new QGridLayout;
    const QList<QPair<QString, QWidget *>> alanlar{{u"Stok Kodu"_s, E_StokKodu},
                                                   {u"Stok Adı"_s, C_StokAdi},
                                                   {u"KDV %"_s, E_Kdv},
                                                   {u"Miktar"_s, E_Miktar},
                                                   {u"Birimi"_s, E_Birimi},
                                                   {u"Fiyatı"_s, E_Fiyati},
                                                   {u"KDV'siz Fiyatı"_s, E_KdvsizFiyati},
                                                   {u"Tutarı"_s, E_Tutari}};
    for (int i = 0; i < alanlar.size(); ++i) {
        // Captions go on grid row 0 and their editors directly below on row 1, one column per
        // field.
        g->addWidget(new QLabel(alanlar[i].first), 0, i);
        g->addWidget(alanlar[i].second, 1, i);
    }
    g->setColumnStretch(1, 3);
    v->addLayout(g);

    auto *nav = new QHBoxLayout;
    nav->addWidget(dugme(u"Yeni Satır"_s, u"list-add"_s, [this] { yeniSatir(); }));
    nav->addWidget(dugme(u"Satır Sil"_s, u"list-remove"_s, [this] { satirSil(); }));
    nav->addWidget(dugme(u"Satır Düzenle"_s, u"document-edit"_s, [this] { satirDuzenle(); }));
    nav->addWidget(dugme(u"Kaydet"_s, u"document-save"_s, [this] { satirKaydet(); }));
    nav->addWidget(dugme(u"İptal"_s, u"dialog-cancel"_s, [this] { satirIptal(); }));
    nav->addStretch();
    v->addLayout(nav);
    return box;
}

void TForm_Faturalar::hazirla()
{
    Dataset *f = m_dm.ZQuery_Fatura;
    // course fees are sold at prices with VAT; a new invoice says so from the start
    if (f->state() == Dataset::State::Insert && f->isNull(u"kdv_dahil_mi"_s))
        f->setValue(u"kdv_dahil_mi"_s, u"Evet"_s);
    // A new header with no date gets today at midnight, with no time part.
    if (f->state() == Dataset::State::Insert && f->isNull(u"fatura_tarihi"_s))
        f->setValue(u"fatura_tarihi"_s, QDateTime(QDate::currentDate(), QTime(0, 0)));
    const int gc = gcOf(*f);
    // Purchase invoices pick from companies by firma_adi. Sales and undecided kinds pick from
    // trainees, so a header whose kind is not yet set shows trainees.
    if (gc == -1) {
        if (!m_dm.ZQuery_firmalar->isOpen())
            m_dm.ZQuery_firmalar->open();
        C_Cari->setLookup(m_dm.ZQuery_firmalar, u"id"_s, u"firma_adi"_s);
    } else {
        if (!m_dm.ZQuery_Kursiyerler->isOpen())
            m_dm.ZQuery_Kursiyerler->open();
        C_Cari->setLookup(m_dm.ZQuery_Kursiyerler, u"id"_s, u"CuzdanAdiSoyadi"_s);
    }
    if (!m_dm.ZQuery_Araclar->isOpen())
        m_dm.ZQuery_Araclar->open();
    urunleriDoldur();
    satirlariYenile();
    // The two rates come from the system variables, are formatted with no decimals, and are put
    // into the caption beside the two VAT totals.
    L_KdvOranlari->setText(
        FaturaKayit::kdvBasligi(Money::fromVariant(m_dm.sysVar(u"TANIM_KDV_1"_s)).toTurkish(0),
                                Money::fromVariant(m_dm.sysVar(u"TANIM_KDV_2"_s)).toTurkish(0)));
    gcGoster();
}

void TForm_Faturalar::urunleriDoldur()
{
    Dataset *u = m_dm.ZQuery_Urunler;
    if (!u->isOpen())
        u->open();
    // The rollback restores m_doldurma on every exit, so urunAdiSecildi ignores anything the clear
    // and refill would otherwise trigger.
    const QScopedValueRollback guard(m_doldurma, true);
    C_StokAdi->clear();
    // One item per product row, in the dataset's order; afterwards the line's own name is put back
    // because clear() emptied the edit text.
    for (int r = 0; r < u->recordCount(); ++r)
        C_StokAdi->addItem(u->value(r, u"stok_adi"_s).toString());
    stokAdiGoster();
}

void TForm_Faturalar::stokAdiGoster()
{
    Dataset *h = m_dm.ZQuery_Fatura_Hareket;
    // A name is shown only for a current row or a row being inserted; with no row the box is
    // blanked.
    const QString ad =
        h->isOpen() && (h->currentRow() >= 0 || h->isEditing()) ? h->text(u"stok_adi"_s) : QString();
    if (C_StokAdi->currentText() != ad)
        C_StokAdi->setEditText(ad);
}

void TForm_Faturalar::gcGoster()
{
    Dataset *f = m_dm.ZQuery_Fatura;
    const QScopedValueRollback guard(m_doldurma, true);
    const bool satir = f->isOpen() && (f->currentRow() >= 0 || f->isEditing());
    // findData returns -1 for an undecided kind, and index -1 shows an empty combo rather than a
    // wrong kind.
    C_Gc->setCurrentIndex(satir ? C_Gc->findData(gcOf(*f)) : -1);
    const QString iskonto = satir ? f->text(u"indirim_yuzde_orani"_s) : QString();
    // setText moves the cursor to the end. While the user types, textEdited writes the field,
    // fieldChanged calls back here, and the equal text is left alone so typing is not disturbed.
    if (E_Iskonto->text() != iskonto)
        E_Iskonto->setText(iskonto);
}

void TForm_Faturalar::satirlariYenile()
{
    Dataset *f = m_dm.ZQuery_Fatura;
    const QString no =
        f->isOpen() && (f->currentRow() >= 0 || f->isEditing()) ? f->text(u"fatura_belge_no"_s) : QString();
    Dataset *h = m_dm.ZQuery_Fatura_Hareket;
    // a number being typed must not throw away a line in progress
    if (h->isEditing())
        return;
    // The reopen is skipped when the lines are already open for the same trimmed number, compared
    // with the bound "no" parameter. An empty number is always reopened, so a blank header never
    // keeps another invoice's lines.
    if (h->isOpen() && h->param(u"no"_s).toString() == no.trimmed() && !no.trimmed().isEmpty())
        return;
    FaturaKayit::satirlariAc(*h, no);
}

void TForm_Faturalar::uyar(const QString &text, const QString &caption)
{
    // Without a message sink the warning is dropped silently.
    if (MessageSink *s = m_dm.messageSink())
        s->message(text, caption, MessageSink::Icon::Warning);
}

void TForm_Faturalar::yeniFatura()
{
    Dataset *f = m_dm.ZQuery_Fatura;
    // When append fails, nothing else changes. Unlike hazirla, VAT-included is set here without
    // checking for an existing value.
    if (!f->append())
        return;
    f->setValue(u"kdv_dahil_mi"_s, u"Evet"_s);
    E_FaturaNo->setFocus();
}

void TForm_Faturalar::faturaDuzenle()
{
    m_dm.ZQuery_Fatura->edit();
}

bool TForm_Faturalar::faturaKaydet()
{
    Dataset *f = m_dm.ZQuery_Fatura;
    // A header not in edit mode has nothing to save and counts as success, so yeniSatir carries
    // on.
    if (!f->isEditing())
        return true;
    QString hata;
    if (!FaturaKayit::baslikKaydet(*f, m_dm.database(), &hata)) {
        // An empty error text still means failure, only without a message.
        if (!hata.isEmpty())
            uyar(hata);
        return false;
    }
    // Saving may have set or changed the number, so the lines follow it.
    satirlariYenile();
    return true;
}

void TForm_Faturalar::iptal()
{
    m_dm.ZQuery_Fatura->cancel();
    // The cancel restores the stored number, so the lines are reopened for it.
    satirlariYenile();
}

void TForm_Faturalar::faturaYenile()
{
    m_dm.ZQuery_Fatura->refresh();
    // Lines are reopened unconditionally here, bypassing satirlariYenile's same-number and in-edit
    // checks.
    FaturaKayit::satirlariAc(*m_dm.ZQuery_Fatura_Hareket, m_dm.ZQuery_Fatura->text(u"fatura_belge_no"_s));
}

bool TForm_Faturalar::yeniSatir()
{
    Dataset *f = m_dm.ZQuery_Fatura;
    // a new sales invoice gets its number when it is first stored
    if (f->state() == Dataset::State::Insert && gcOf(*f) == 1 &&
        f->text(u"fatura_belge_no"_s).trimmed().isEmpty() && !faturaKaydet())
        return false;
    // Still no number after the save attempt (for example a purchase invoice left blank): a line
    // would have nothing to belong to.
    if (f->text(u"fatura_belge_no"_s).trimmed().isEmpty()) {
        uyar(FaturaKayit::numarasizFaturaMesaji());
        return false;
    }
    Dataset *h = m_dm.ZQuery_Fatura_Hareket;
    // A line in progress is saved first, and if it fails no new line is started.
    if (h->isEditing() && !satirKaydet())
        return false;
    // The lines may still be closed when the header number was typed before any reload ran.
    if (!h->isOpen())
        FaturaKayit::satirlariAc(*h, f->text(u"fatura_belge_no"_s));
    if (!h->append())
        return false;
    E_StokKodu->setFocus();
    return true;
}

void TForm_Faturalar::satirSil()
{
    Dataset *h = m_dm.ZQuery_Fatura_Hareket;
    // While a line is being edited, the delete button discards that edit and deletes nothing.
    if (h->isEditing()) {
        h->cancel();
        return;
    }
    QString hata;
    // A failure is reported only when FaturaKayit supplied a text.
    if (!FaturaKayit::satirSil(*m_dm.ZQuery_Fatura, *h, m_dm.database(), &hata) && !hata.isEmpty())
        uyar(hata);
}

void TForm_Faturalar::satirDuzenle()
{
    m_dm.ZQuery_Fatura_Hareket->edit();
}

bool TForm_Faturalar::satirKaydet()
{
    QString hata;
    // FaturaKayit gets the header too, since saving a line also updates the header totals.
    if (FaturaKayit::satirKaydet(*m_dm.ZQuery_Fatura, *m_dm.ZQuery_Fatura_Hareket, m_dm.database(), &hata))
        return true;
    if (!hata.isEmpty())
        uyar(hata);
    return false;
}

void TForm_Faturalar::satirIptal()
{
    m_dm.ZQuery_Fatura_Hareket->cancel();
}

void TForm_Faturalar::urunAdiSecildi(const QString &ad)
{
    // This covers combo refills by urunleriDoldur and gcGoster, which must not write a name into
    // the line.
    if (m_doldurma)
        return;
    Dataset *h = m_dm.ZQuery_Fatura_Hareket;
    // A name needs a current or new line to go on; otherwise the choice is ignored.
    if (!h->isOpen() || (h->currentRow() < 0 && !h->isEditing()))
        return;
    FaturaKayit::urunAdiSecildi(*h, m_dm.database(), ad.trimmed());
    // Only the product dataset is refreshed here; the combo's item list is rebuilt only in
    // urunleriDoldur.
    m_dm.ZQuery_Urunler->refresh();
    // Focus moves on to quantity only when the choice left a stock code on the line; a name not
    // found leaves focus where it is.
    if (!h->text(u"stok_kodu"_s).isEmpty())
        E_Miktar->setFocus();
}

void TForm_Faturalar::stokKoduYazildi()
{
    if (!E_StokKodu->isModified())
        return;
    // The flag is cleared before the lookup, because QLineEdit emits editingFinished for both
    // Return and focus loss and the second signal must not repeat the work.
    E_StokKodu->setModified(false);
    Dataset *h = m_dm.ZQuery_Fatura_Hareket;
    const QString kod = h->text(u"stok_kodu"_s).trimmed();
    // A blank code, or no line to write to, leaves the line untouched.
    if (kod.isEmpty() || (!h->isEditing() && h->currentRow() < 0))
        return;
    QString hata;
    if (!FaturaKayit::stokKoduYazildi(*h, m_dm.database(), kod, &hata))
        uyar(hata);
}

void TForm_Faturalar::cariSecildi()
{
    Dataset *f = m_dm.ZQuery_Fatura;
    const int gc = gcOf(*f);
    // Which table the code belongs to depends on kind, so an undecided kind fills nothing.
    if (gc != 1 && gc != -1)
        return;
    if (!f->isEditing() && !f->edit())
        return;
    // The name is taken from the picker's shown text. The remaining fields are filled only when
    // Fatura::cari finds the code for this kind, and otherwise they keep their values.
    f->setValue(u"cari_adi"_s, C_Cari->currentText());
    if (const auto c = Fatura::cari(m_dm.database(), gc, f->text(u"cari_kodu"_s))) {
        f->setValue(u"fatura_adresi"_s, c->adres);
        f->setValue(u"vergi_dairesi"_s, c->vergiDairesi);
        f->setValue(u"vergi_numarasi"_s, c->vergiNo);
        f->setValue(u"aciklama1"_s, c->telefon);
    }
}

void TForm_Faturalar::yazdir()
{
    // Printing is done by the callback from setYazdir; without one the button does nothing.
    if (m_yazdir)
        m_yazdir();
}

void TForm_Faturalar::closeEvent(QCloseEvent *e)
{
    // closing throws away what was not saved of the header
    m_dm.ZQuery_Fatura->cancel();
    // Only the header dataset is cancelled here; the lines dataset is not touched.
    QDialog::closeEvent(e);
}
