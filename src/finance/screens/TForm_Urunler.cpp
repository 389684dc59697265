/*
 * Product maintenance dialog that edits the shared product dataset in place through a toolbar, a
 * grid and a form of bound fields under it. The grid and the fields all follow the dataset's
 * current row, so choosing a grid row fills the form. The toolbar actions go straight to the
 * dataset: append a row, enter edit mode, check and post, or delete after a question. Percentage
 * and count fields use a local plain line edit that converts whole numbers to and from Money,
 * because the stored columns are decimal.
 */
#include "finance/screens/TForm_Urunler.h"

#include "data/DataModule.h"
#include "finance/UrunKontrol.h"
#include "ui/AppMessages.h"
#include "ui/DataGrid.h"
#include "ui/DbComboBox.h"
#include "ui/DbLineEdit.h"
#include "ui/DbMoneyEdit.h"

#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Percentages and counts are typed as whole numbers; the columns hold decimals,
// so the field is shown without its decimal places.
QLineEdit *rakamAlani(Dataset *d, const QString &alan, QWidget *parent)
{
    // Parented to the form and given the column name as object name, so the field can be found by
    // that name.
    auto *e = new QLineEdit(parent);
    e->setObjectName(alan);
    // Accepts only digits, at most nine, so `toLongLong` below always fits; an empty text is
    // allowed and means "no value".
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]{0,9}"_s), e));
    // Refresh from the dataset: with no current row and no edit in progress the field is blanked;
    // otherwise the stored decimal goes through Money and only `wholeLira()` is shown, so a stored
    // 18 appears as "18".
    auto goster = [d, alan, e] {
        const QVariant v = d->currentRow() >= 0 || d->isEditing() ? d->value(alan) : QVariant();
        const QString t = v.isNull() ? QString() : QString::number(Money::fromVariant(v).wholeLira());
        // Writing only when the text differs keeps the cursor where it is while the user types;
        // `setText` does not emit `textEdited`, so a refresh never writes back into the dataset.
        if (e->text() != t)
            e->setText(t);
    };
    // Row moves, state changes (edit, post, cancel) and reopening all refresh the shown value.
    QObject::connect(d, &Dataset::currentRowChanged, e, goster);
    QObject::connect(d, &Dataset::stateChanged, e, goster);
    QObject::connect(d, &Dataset::opened, e, goster);
    // Other columns' changes are ignored; the name match ignores case because the dataset may
    // report the column in another case.
    QObject::connect(d, &Dataset::fieldChanged, e, [goster, alan](const QString &f) {
        if (f.compare(alan, Qt::CaseInsensitive) == 0)
            goster();
    });
    // The user typed: the value goes into the dataset, and the dataset enters edit mode if it is
    // not in it already.
    QObject::connect(e, &QLineEdit::textEdited, e, [d, alan](const QString &t) {
        // With no row to write to, typing changes only the text.
        if (d->currentRow() < 0 && !d->isEditing())
            return;
        // If the dataset refuses edit mode, nothing is written.
        if (!d->isEditing() && !d->edit())
            return;
        // Empty text stores null; otherwise the number is stored as whole lira, so typing "18"
        // stores Money::fromLira(18).
        d->setValue(alan, t.isEmpty() ? QVariant() : QVariant::fromValue(Money::fromLira(t.toLongLong())));
    });
    // First fill, so the field already shows the current row when the form opens.
    goster();
    return e;
}

} // namespace

// Builds the toolbar, grid and form over `ZQuery_Urunler`; nothing is opened or fetched here, so
// the dataset's open state is kept as it is.
TForm_Urunler::TForm_Urunler(TDataModule1 &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(u"TForm_Urunler"_s);
    setWindowTitle(u"Fatura İçeriği (Stoklar)"_s);
    Dataset *u = dm.ZQuery_Urunler;

    auto *bar = new QToolBar;
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    B_YeniKayit =
        bar->addAction(QIcon::fromTheme(u"list-add"_s), u"Yeni Kayıt"_s, this, &TForm_Urunler::yeniKayit);
    B_Kaydet =
        bar->addAction(QIcon::fromTheme(u"document-save"_s), u"Kaydet"_s, this, &TForm_Urunler::kaydet);
    B_Duzenle =
        bar->addAction(QIcon::fromTheme(u"document-edit"_s), u"Düzenle"_s, this, &TForm_Urunler::duzenle);
    B_Sil = bar->addAction(QIcon::fromTheme(u"list-remove"_s), u"Sil"_s, this, &TForm_Urunler::sil);

    G_Urunler = new DataGrid;
    G_Urunler->setObjectName(u"G_Urunler"_s);
    G_Urunler->setDataset(u);
    // The grid shows seven columns; `min_stok` is edited in the form only.
    G_Urunler->setVisibleFields({u"stok_kodu"_s, u"stok_adi"_s, u"birimi"_s, u"alis_fiyati"_s,
                                 u"satis_fiyati"_s, u"kdv"_s, u"indirim_yuzdesi"_s});
    G_Urunler->setFilterRowVisible(false);

    E_StokKodu = new DbLineEdit(u, u"stok_kodu"_s);
    E_UrunAdi = new DbLineEdit(u, u"stok_adi"_s);
    E_UrunAdi->setObjectName(u"E_UrunAdi"_s);
    E_AlisFiyati = new DbMoneyEdit(u, u"alis_fiyati"_s);
    E_SatisFiyati = new DbMoneyEdit(u, u"satis_fiyati"_s);
    E_Kdv = rakamAlani(u, u"kdv"_s, this);
    C_Birim = new DbComboBox;
    C_Birim->setEditable(false);
    // The unit list comes from `UrunKontrol::birimler()` and is not editable, so only those units
    // can be chosen.
    C_Birim->setItems(UrunKontrol::birimler());
    C_Birim->bind(u, u"birimi"_s);
    E_MinStok = rakamAlani(u, u"min_stok"_s, this);
    E_Iskonto = rakamAlani(u, u"indirim_yuzdesi"_s, this);

    auto *form = new QFormLayout;
    form->addRow(u"Stok Kodu*"_s, E_StokKodu);
    form->addRow(u"Stok Adı"_s, E_UrunAdi);
    form->addRow(u"Alış Fiyatı"_s, E_AlisFiyati);
    form->addRow(u"Satış Fiyatı"_s, E_SatisFiyati);
    auto *not1 = new QLabel(u"! Satış fiyatına K.D.V dahildir."_s);
    not1->setStyleSheet(u"color: #b00000;"_s);
    form->addRow(QString(), not1);
    form->addRow(u"K.D.V"_s, E_Kdv);
    form->addRow(u"Birim"_s, C_Birim);
    form->addRow(u"Min.Stok"_s, E_MinStok);
    form->addRow(u"İskonto"_s, E_Iskonto);

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(bar);
    lay->addWidget(G_Urunler, 1);
    lay->addLayout(form);
    // Explains the asterisk on "Stok Kodu*".
    lay->addWidget(new QLabel(u"* Doldurulması zorunlu alan"_s));
    // Resized first so that `rect()` below has the final size; the dialog is then centred on the
    // primary screen's free area, and keeps its default position when there is no primary screen.
    resize(760, 600);
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void TForm_Urunler::yeniKayit()
{
    // Focus moves to the product name only when the dataset accepted the new row.
    if (m_dm.ZQuery_Urunler->append())
        E_UrunAdi->setFocus();
}

// Gets the row into edit mode, asks `UrunKontrol::kayitHatasi` for a problem text, and posts only
// when that text is empty.
bool TForm_Urunler::kaydet()
{
    Dataset *u = m_dm.ZQuery_Urunler;
    // When no edit is in progress it tries to start one; if the dataset refuses, there is nothing
    // to save.
    if (!u->isEditing() && !u->edit())
        return false;
    const QString hata = UrunKontrol::kayitHatasi(*u);
    if (!hata.isEmpty()) {
        // The refused row stays in edit mode, so the user can correct it and save again.
        AppMessages::warning(hata, QString(), this);
        return false;
    }
    return u->post();
}

void TForm_Urunler::duzenle()
{
    // The result is not used; when edit mode is refused the form stays read-only.
    m_dm.ZQuery_Urunler->edit();
}

void TForm_Urunler::sil()
{
    Dataset *u = m_dm.ZQuery_Urunler;
    // With no current row there is nothing to delete, so no question is shown.
    if (u->currentRow() < 0)
        return;
    if (!AppMessages::ask(u"Seçili olan kayıt silinsin mi?"_s, MessageSink::Icon::Question, QString(), this))
        return;
    // The success message appears only when the dataset reports the row removed.
    if (u->remove())
        AppMessages::info(u"Kayıt başarıyla silindi"_s, QString(), this);
}
