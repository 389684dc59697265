/*
 * One detail tab of the trainee record, set up by Tur: the constructor picks the matching detail
 * dataset from the data module, builds a grid over it and fills a "Seçili Satır" box with editors
 * bound to the same dataset, then adds SMS buttons of the matching kind. yukle reloads the rows
 * for a trainee id; ekle, kaydet and sil act on the current row. On the book tab, choosing a
 * product or editing rate, quantity or price recomputes the line through BookLine. The editor
 * builders set the grid's columns, so they run after m_grid is made.
 */
#include "registration/screens/KayitDetaySayfasi.h"

#include "data/DataModule.h"
#include "registration/BookLine.h"
#include "registration/KayitListeleri.h"
#include "registration/screens/KayitAlanlari.h"
#include "registration/screens/KayitSmsDugmeleri.h"
#include "ui/AppMessages.h"
#include "ui/DataGrid.h"
#include "ui/DbComboBox.h"
#include "ui/DbDateEdit.h"
#include "ui/DbLineEdit.h"
#include "ui/DbLookupComboBox.h"
#include "ui/DbMoneyEdit.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

KayitDetaySayfasi::KayitDetaySayfasi(Tur tur, TDataModule1 &dm, QWidget *parent)
    : QWidget(parent), m_tur(tur), m_dm(dm)
{
    // m_dataset is set here before the grid or editors use it; each of the three Tur values has a
    // case, and the object name tells the tabs apart.
    switch (tur) {
    case Tur::Kitaplar:
        m_dataset = dm.ZQuery_Kursiyerler_VerilenKitaplar;
        setObjectName(u"TabVerilenKitaplar"_s);
        break;
    case Tur::SinavSonuclari:
        m_dataset = dm.ZQuery_kursiyerler_sinav_sonuclari;
        setObjectName(u"TabSinavSonuclari"_s);
        break;
    case Tur::GelmedigiGunler:
        m_dataset = dm.ZQuery_Kursiyerler_gelmedigi_gunler;
        setObjectName(u"TabGelmedigiGunler"_s);
        break;
    }
    auto *v = new QVBoxLayout(this);
    m_grid = new DataGrid;
    m_grid->setDataset(m_dataset);
    v->addWidget(m_grid, 1);

    auto *box = new QGroupBox(u"Seçili Satır"_s);
    // Parented to this page, so it lives as long as the editors whose edits it relays.
    auto *a = new KayitAlanlari(m_dataset, this);
    switch (tur) {
    case Tur::Kitaplar:
        kitapEditorleri(*a, box);
        break;
    case Tur::SinavSonuclari:
        sinavEditorleri(*a, box);
        break;
    case Tur::GelmedigiGunler:
        gunEditorleri(*a, box);
        break;
    }
    v->addWidget(box);
    // Books map to Book, exam results to ExamResult and any other kind to Absence.
    const RecordSms::Kind smsKind = tur == Tur::Kitaplar         ? RecordSms::Kind::Book
                                    : tur == Tur::SinavSonuclari ? RecordSms::Kind::ExamResult
                                                                 : RecordSms::Kind::Absence;
    v->addWidget(new KayitSmsDugmeleri(dm, m_grid, m_dataset, {smsKind}, this));
}

void KayitDetaySayfasi::kitapEditorleri(KayitAlanlari &a, QWidget *box)
{
    m_grid->setVisibleFields({u"stok_kodu"_s, u"stok_adi"_s, u"kdv"_s, u"miktar"_s, u"birimi"_s,
                              u"birim_fiyati"_s, u"kdvsiz_birim_fiyati"_s, u"tutari"_s, u"ucreti_odendi_mi"_s,
                              u"OSMS"_s, u"OSMS_ILETIM"_s});
    // Pairs of column name and caption kept as UTF-16 literals and turned into QString when
    // applied.
    const QList<std::pair<const char16_t *, const char16_t *>> captions{
        {u"stok_kodu", u"Stok Kodu"},
        {u"stok_adi", u"Stok Adı"},
        {u"kdv", u"Kdv"},
        {u"miktar", u"Miktar"},
        {u"birimi", u"Birimi"},
        {u"birim_fiyati", u"Fiyatı"},
        {u"kdvsiz_birim_fiyati", u"Kdvsiz Birim Fiyatı"},
        {u"tutari", u"Tutarı"},
        {u"ucreti_odendi_mi", u"Ücreti Ödendi Mi"},
        {u"OSMS", u"SMS"},
        {u"OSMS_ILETIM", u"SMS İletim"}};
    for (const auto &[f, c] : captions)
        m_grid->setColumnCaption(QString::fromUtf16(f), QString::fromUtf16(c));
    // Footer sums cover four columns, including kdv_tutari and indirimli_tutari, which are not
    // among the visible fields set above.
    for (const char *f : {"tutari", "kdv_tutari", "miktar", "indirimli_tutari"})
        m_grid->setFooterSummary(QString::fromLatin1(f), DataGrid::SummaryKind::Sum);

    auto *g = new QGridLayout(box);
    DbLineEdit *kod = a.line(u"stok_kodu"_s);
    DbLookupComboBox *ad = a.lookup(u"stok_adi"_s, m_dm.ZQuery_Urunler, u"stok_adi"_s, u"stok_adi"_s);
    // Choosing a product runs urunSecildi; the lookup lists ZQuery_Urunler, which yukle re-reads
    // for this tab.
    connect(ad, &DbLookupComboBox::edited, this, &KayitDetaySayfasi::urunSecildi);
    DbMoneyEdit *kdv = a.money(u"kdv"_s);
    DbMoneyEdit *miktar = a.money(u"miktar"_s);
    DbMoneyEdit *fiyat = a.money(u"birim_fiyati"_s);
    // An edit of rate, quantity or unit price recomputes the line; the net unit price and total
    // below are read-only because that computation fills them.
    for (DbMoneyEdit *m : {kdv, miktar, fiyat})
        connect(m, &DbMoneyEdit::edited, this, &KayitDetaySayfasi::satirHesapla);
    DbMoneyEdit *kdvsiz = a.money(u"kdvsiz_birim_fiyati"_s);
    DbMoneyEdit *tutar = a.money(u"tutari"_s);
    kdvsiz->setReadOnly(true);
    tutar->setReadOnly(true);
    const QList<std::pair<QString, QWidget *>> cells{
        {u"Stok Kodu"_s, kod},
        {u"Stok Adı"_s, ad},
        {u"Kdv"_s, kdv},
        {u"Miktar"_s, miktar},
        {u"Birimi"_s, a.line(u"birimi"_s)},
        {u"Fiyatı"_s, fiyat},
        {u"Kdvsiz Birim Fiyatı"_s, kdvsiz},
        {u"Tutarı"_s, tutar},
        {u"Ücreti Ödendi Mi"_s, a.choice(u"ucreti_odendi_mi"_s, KayitAlanlari::evetHayir())}};
    // Lays the nine cells out three per row, each as a caption column and an editor column: cell i
    // goes to row i/3 and columns (i%3)*2 and the next; for example cell 4, Birimi, lands on row
    // 1, columns 2 and 3. Editor columns 1, 3 and 5 take the stretch.
    for (int i = 0; i < cells.size(); ++i) {
        const int row = i / 3, col = (i % 3) * 2;
        g->addWidget(new QLabel(cells[i].first), row, col, Qt::AlignRight);
        g->addWidget(cells[i].second, row, col + 1);
        g->setColumnStretch(col + 1, 1);
    }
}

void KayitDetaySayfasi::sinavEditorleri(KayitAlanlari &a, QWidget *box)
{
    m_grid->setVisibleFields(
        {u"Sinav_Adi"_s, u"AldigiNot"_s, u"ToplamSoru"_s, u"DogruCevap"_s, u"OSMS"_s, u"OSMS_ILETIM"_s});
    m_grid->setColumnCaption(u"Sinav_Adi"_s, u"Sınav Adı"_s);
    m_grid->setColumnCaption(u"AldigiNot"_s, u"Aldığı Not"_s);
    m_grid->setColumnCaption(u"ToplamSoru"_s, u"Toplam Soru"_s);
    m_grid->setColumnCaption(u"DogruCevap"_s, u"Doğru Cevap"_s);
    m_grid->setColumnCaption(u"OSMS"_s, u"SMS"_s);
    m_grid->setColumnCaption(u"OSMS_ILETIM"_s, u"SMS İletim"_s);
    m_grid->setFooterSummary(u"AldigiNot"_s, DataGrid::SummaryKind::Count);

    auto *f = new QFormLayout(box);
    f->addRow(u"Sınav Adı"_s, a.lookup(u"Sinav_Adi"_s, m_dm.ZQuery_UniteSinavAdlari, u"unite_sinav_adi"_s,
                                       u"unite_sinav_adi"_s));
    // Each short field is paired with an empty widget taking two thirds of the width, so the
    // editor stays narrow.
    f->addRow(u"Aldığı Not"_s, KayitAlanlari::pair(a.line(u"AldigiNot"_s), new QWidget, 1, 2));
    f->addRow(u"Toplam Soru"_s, KayitAlanlari::pair(a.line(u"ToplamSoru"_s), new QWidget, 1, 2));
    f->addRow(u"Doğru Cevap"_s, KayitAlanlari::pair(a.line(u"DogruCevap"_s), new QWidget, 1, 2));
}

void KayitDetaySayfasi::gunEditorleri(KayitAlanlari &a, QWidget *box)
{
    m_grid->setVisibleFields({u"Gelmedigi_Tarih"_s, u"OSMS"_s, u"OSMS_ILETIM"_s});
    m_grid->setColumnCaption(u"Gelmedigi_Tarih"_s, u"Gelmediği Tarih"_s);
    m_grid->setColumnCaption(u"OSMS"_s, u"SMS"_s);
    m_grid->setColumnCaption(u"OSMS_ILETIM"_s, u"SMS İletim"_s);
    auto *f = new QFormLayout(box);
    f->addRow(u"Gelmediği Tarih"_s, KayitAlanlari::pair(a.date(u"Gelmedigi_Tarih"_s), new QWidget, 1, 2));
}

bool KayitDetaySayfasi::yukle(const QVariant &traineeId)
{
    // The product list is re-read on every load of the book tab, while the exam names are opened
    // only when not open yet.
    if (m_tur == Tur::Kitaplar) {
        m_dm.ZQuery_Urunler->close();
        m_dm.ZQuery_Urunler->open();
    }
    if (m_tur == Tur::SinavSonuclari && !m_dm.ZQuery_UniteSinavAdlari->isOpen())
        m_dm.ZQuery_UniteSinavAdlari->open();
    // The detail dataset is closed before the trainee's rows of this tab's kind are opened; the
    // result of that open is returned.
    m_dataset->close();
    const KursiyerDetayi detail = m_tur == Tur::Kitaplar         ? KursiyerDetayi::Kitaplar
                                  : m_tur == Tur::SinavSonuclari ? KursiyerDetayi::SinavSonuclari
                                                                 : KursiyerDetayi::GelmedigiGunler;
    return openTraineeDetails(*m_dataset, detail, traineeId);
}

bool KayitDetaySayfasi::ekle()
{
    if (!m_dataset->isOpen())
        return false;
    // A row being edited is posted first; if that post fails, false is returned and no row is
    // appended.
    if (m_dataset->isEditing() && !m_dataset->post())
        return false;
    return m_dataset->append();
}

bool KayitDetaySayfasi::kaydet()
{
    if (!m_dataset->isOpen() || m_dataset->currentRow() < 0)
        return false;
    // A row not being edited is put into edit so post has something to write; false comes back
    // early when the dataset is closed or has no current row.
    if (!m_dataset->isEditing())
        m_dataset->edit();
    return m_dataset->post();
}

bool KayitDetaySayfasi::sil()
{
    // Only the book tab deletes; the other tabs, a closed dataset or no current row return false
    // before any question is asked.
    if (m_tur != Tur::Kitaplar || !m_dataset->isOpen() || m_dataset->currentRow() < 0)
        return false;
    if (!AppMessages::ask(u"Verilen kitabı silmek istiyormusunuz ?"_s, MessageSink::Icon::Question,
                          u"Silme Onayı"_s, this))
        return false;
    // A row inserted but not yet stored is cancelled rather than removed, and still counts as
    // deleted.
    if (m_dataset->state() == Dataset::State::Insert) {
        m_dataset->cancel();
        return true;
    }
    return m_dataset->remove();
}

void KayitDetaySayfasi::urunSecildi()
{
    if (m_tur != Tur::Kitaplar)
        return;
    // The line is recalculated only when the product was found and the row then has a stock code.
    const bool found = BookLine::applyProduct(*m_dataset, m_dm.database());
    if (found && !m_dataset->text(u"stok_kodu"_s).isEmpty())
        BookLine::apply(*m_dataset);
}

void KayitDetaySayfasi::satirHesapla()
{
    QString hata;
    // Runs only on the book tab with a current row and a stock code; a warning is shown only when
    // apply fails and leaves a message, so a failure without a message shows nothing.
    if (m_tur == Tur::Kitaplar && m_dataset->currentRow() >= 0 && !m_dataset->text(u"stok_kodu"_s).isEmpty() &&
        !BookLine::apply(*m_dataset, &hata) && !hata.isEmpty())
        AppMessages::warning(hata, QString(), this);
}
