// MoneyArea: the "Kasa" group's panels, its lists, search and carry-over record.
#include "mainwindow/screens/MoneyArea.h"

#include "data/DataModule.h"
#include "data/Dataset.h"
#include "finance/FinanceLists.h"
#include "finance/Kasa.h"
#include "finance/KasaArama.h"
#include "mainwindow/screens/ListSearchPanel.h"
#include "mainwindow/screens/NavigationBar.h"
#include "mainwindow/screens/PanelParts.h"
#include "mainwindow/screens/TfrmAnaForm.h"
#include "session/AyarDosyalari.h"
#include "session/ListeDosyasi.h"
#include "session/Oturum.h"
#include "ui/AppMessages.h"
#include "ui/DataGrid.h"
#include "ui/WindowPlacement.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The columns of the cash list, in the order the office reads them.
QStringList kasaKolonlari()
{
    // Split on single spaces, and the order here is the order of the visible columns.
    return QStringLiteral("id saat tarih isimsoy giris_tutari cikis_tutari kalan_tutari devir_miktar islem_tipi "
                          "islem_aciklamasi odeme_tipi satislar_id musid islem_konusu belge_no cek_tarih "
                          "cari_kodu SilindiMi Ekleyen_Kullanici OdemeTuru")
        .split(u' ');
}

} // namespace

// Re-queries the cash list; an error is shown, the list left as the query left it.
void MoneyArea::kasaListesi(const std::function<bool()> &sorgu)
{
    // Returns without querying while a cash row is being edited.
    Dataset *k = m_main.dataModule().ZQuery_Kasa;
    if (k->isEditing())
        return;
    k->close();
    // Closing and clearing parameters first means each query starts with no bindings left from the
    // previous list.
    k->clearParams();
    if (!sorgu())
        AppMessages::error(k->lastError(), QString(), &m_main);
}

QWidget *MoneyArea::kasaPaneli()
{
    auto *panel = new QWidget;
    auto *lay = new QVBoxLayout(panel);
    lay->addWidget(PanelParts::sectionTitle(u"Kasalar Takvimi"_s, panel));
    // A day clicked on the cash calendar lists that day's movements through kasaListesi.
    m_kasaTakvimi = PanelParts::addDayCalendar(lay, u"kasa_Takvim"_s, panel, [this](QDate gun) {
        kasaListesi([this, gun] { return openCashOfDay(m_main.dataModule(), gun); });
    });

    lay->addWidget(PanelParts::sectionTitle(u"Kasa Gösterimi"_s, panel));
    const QList<QPair<QString, CashView>> gosterim{
        {u"Bugünkü Kasa Hareketleri"_s, CashView::Bugun},
        {u"Tümü"_s, CashView::Tumu},
        {u"Bugünkü Nakit Hareketleri"_s, CashView::BugunNakit},
        {u"Bugünkü Kredi Kartı Hareketleri"_s, CashView::BugunKrediKarti},
        {u"Bugünkü Veresiye Hareketleri"_s, CashView::BugunVeresiye},
        {u"Silinen Kasa Hareketleri"_s, CashView::Silinen}};
    for (const auto &[caption, view] : gosterim) {
        connect(PanelParts::addViewButton(lay, caption, panel), &QPushButton::clicked, panel, [this, view] {
            // The date is read at click time, so a view button pressed after midnight uses the new
            // day.
            kasaListesi([this, view] { return openCashView(m_main.dataModule(), view, QDate::currentDate()); });
        });
    }
    lay->addWidget(PanelParts::sectionTitle(u"Arama"_s, panel));
    lay->addWidget(kasaAramasi(panel));
    lay->addStretch();
    // Adds the bar under the Kasa page. The navigation hook then recomputes the carry-over each
    // time the Kasa group is activated.
    kasaAltPaneli();
    m_main.addNavigationHook(TfrmAnaForm::Kasa, [this] { devriHesapla(); });
    if (DataGrid *g = m_main.grid(u"cxGridDBTableView6"_s)) {
        g->setVisibleFields(kasaKolonlari());
        for (const QString &f : {u"giris_tutari"_s, u"cikis_tutari"_s, u"kalan_tutari"_s}) {
            // Each of the three money columns gets a summed footer shown as "<sum> TL".
            g->setFooterSummary(f, DataGrid::SummaryKind::Sum);
            g->setFooterFormat(f, u"%1 TL"_s);
        }
        // under the names, where the count has room to be read
        g->setFooterSummary(u"isimsoy"_s, DataGrid::SummaryKind::Count);
        g->setFooterFormat(u"isimsoy"_s, u"Kayıt Sayısı: %1"_s);
        g->setFilterRowVisible(true);
    }
    return panel;
}

// Under the list: the carry-over, its record, and the payment-record window.
void MoneyArea::kasaAltPaneli()
{
    // Without a "Kasa" page no bar is built, and m_devir and m_krediKarti stay null, so
    // devriHesapla does nothing.
    QWidget *page = m_main.page(u"Kasa"_s);
    if (!page)
        return;
    auto *alt = new QWidget(page);
    alt->setObjectName(u"KasaAltPanel"_s);
    auto *lay = new QHBoxLayout(alt);
    lay->setContentsMargins(6, 2, 6, 2);
    lay->addWidget(new QLabel(u"Devir Tutarı :"_s, alt));
    m_devir = new QLineEdit(alt);
    m_devir->setObjectName(u"cxCurrencyEditDevirTutari"_s);
    m_devir->setReadOnly(true);
    m_devir->setAlignment(Qt::AlignRight);
    m_devir->setMaximumWidth(160);
    lay->addWidget(m_devir);
    auto *devirEkle = new QPushButton(u"Devir Mutabakatı Ekle"_s, alt);
    devirEkle->setObjectName(u"DevirMutabakatiEkle"_s);
    lay->addWidget(devirEkle);
    m_krediKarti = new QCheckBox(u"Kredi Kartı Dahil"_s, alt);
    lay->addWidget(m_krediKarti);
    lay->addStretch();
    lay->addWidget(new QLabel(u"Kasa Kayıt Limiti"_s, alt));
    auto *bas = new QSpinBox(alt);
    bas->setObjectName(u"cxSpinEditKasaKayitLimitBaslangic"_s);
    auto *adet = new QSpinBox(alt);
    adet->setObjectName(u"cxSpinEditKasaKayitLimitBitis"_s);
    // The range is set before setValue(100) below, because the default maximum of 99 would clamp
    // it.
    for (QSpinBox *sp : {bas, adet}) {
        sp->setRange(0, 100000000);
        lay->addWidget(sp);
    }
    adet->setSingleStep(100);
    adet->setValue(100);
    page->layout()->addWidget(alt);

    // Toggling the credit-card box recomputes the carry-over at once.
    connect(m_krediKarti, &QCheckBox::toggled, alt, [this] { devriHesapla(); });
    connect(devirEkle, &QPushButton::clicked, alt, [this] { devirMutabakatiEkle(); });
    // they limit no list here: they are the trainee search's window of payment rows
    auto pencereYaz = [this, bas, adet] {
        Oturum &o = m_main.session();
        o.ODEME_KAYIT_BASLANGIC = bas->value();
        o.ODEME_KAYIT_BITIS = adet->value();
        AyarDosyalari::writeOdemeKayitLimitleri(o.ayarKlasoru(), bas->value(), adet->value());
    };
    connect(bas, &QSpinBox::valueChanged, alt, pencereYaz);
    connect(adet, &QSpinBox::valueChanged, alt, pencereYaz);
}

void MoneyArea::devirMutabakatiEkle()
{
    if (!AppMessages::ask(u"Kasa Devri Kaydı eklenecektir, eminmisiniz?"_s, MessageSink::Icon::Question,
                          QString(), &m_main))
        return;
    QInputDialog sor(&m_main);
    sor.setObjectName(u"KasaDevirAciklama"_s);
    sor.setWindowTitle(u"Kasa Devir Açıklama"_s);
    sor.setLabelText(u"Açıklama:"_s);
    sor.setTextValue(u"DEVİR BİLGİSİ"_s);
    sor.setOkButtonText(u"Tamam"_s);
    sor.setCancelButtonText(u"İptal"_s);
    centreOverParent(&sor);
    // Cancelling the description dialog does not abort the record: it is still added with the
    // default text.
    const QString aciklama = sor.exec() == QDialog::Accepted ? sor.textValue() : u"DEVİR BİLGİSİ"_s;
    // the amount as shown, so the record agrees with what the user confirmed
    const auto devir = Money::parse(m_devir ? m_devir->text().remove(u" TL"_s) : QString());
    QString error;
    const auto id = Kasa::devirEkle(m_main.dataModule().database(), aciklama, devir.value_or(Money()),
                                    m_main.session().GirisAdi, &error);
    if (!id) {
        AppMessages::error(error, QString(), &m_main);
        return;
    }
    Dataset *k = m_main.dataModule().ZQuery_Kasa;
    // Only when the list is open and not mid-edit is it refreshed and moved onto the new record's
    // id.
    if (k->isOpen() && !k->isEditing()) {
        k->refresh();
        k->locate(u"id"_s, *id);
    }
}

// "Arama": a column, then a value (or two dates); deleted rows never come.
QWidget *MoneyArea::kasaAramasi(QWidget *parent)
{
    // The object names are passed in the order ListSearchPanel takes them.
    auto *arama = new ListSearchPanel(KasaArama::kolonlar(),
                                      {u"K_Kasa_Kolon"_s, u"K_Kasa_Alan"_s, u"R_Icinde_olan_Kasa"_s,
                                       u"R_ile_Baslayan_Kasa"_s, u"R_Aynen_Kasa"_s, u"K_KasaBas"_s, u"K_KasaBit"_s,
                                       u"cxCheckBox_ile_Kasa"_s, u"K_KasaAra"_s},
                                      u"Tarihler arasında"_s, parent);
    arama->setDateColumn(&KasaArama::tarihKolonu);
    arama->setChoices([this](const QString &kolon) {
        // A column that has a list file reads its choices from that file in the settings folder.
        // Otherwise it uses KasaArama's fixed values.
        const QString dosya = KasaArama::listeDosyasi(kolon);
        return dosya.isEmpty() ? KasaArama::hazirDegerler(kolon)
                               : ListeDosyasi::load(QDir(m_main.session().ayarKlasoru()).filePath(dosya));
    });
    connect(arama, &ListSearchPanel::searchRequested, arama, [this, arama] {
        Dataset *k = m_main.dataModule().ZQuery_Kasa;
        if (k->isEditing())
            return;
        // An error is shown only when the search fails and leaves a non-empty lastError, so a
        // failure with no text stays silent.
        if (!KasaArama::ara(*k, arama->column(), arama->value(), arama->match(), arama->from(),
                            arama->to()) &&
            !k->lastError().isEmpty())
            AppMessages::error(k->lastError(), QString(), &m_main);
    });
    return arama;
}

void MoneyArea::devriHesapla()
{
    // Does nothing until the bar under the Kasa page exists.
    if (!m_devir || !m_krediKarti)
        return;
    QString error;
    // The credit-card box decides whether card movements count toward the carry-over. On failure
    // the previous figure stays shown.
    const auto m =
        Kasa::DevirTutariniHesapla(m_main.dataModule().database(), m_krediKarti->isChecked(), &error);
    if (!m) {
        AppMessages::error(error);
        return;
    }
    // Formatted with two decimals plus " TL", the suffix that devirMutabakatiEkle removes before
    // parsing.
    m_devir->setText(m->toTurkish(2) + u" TL"_s);
}
