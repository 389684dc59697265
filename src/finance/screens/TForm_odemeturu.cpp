/*
 * Maintenance dialog for the payment types dataset `ZQueryOdemeTurleri`: a grid with "Sıra No" and
 * description, the two bound fields under it, and toolbar actions that append, edit, check and
 * post, or delete rows directly on that shared dataset.
 */
#include "finance/screens/TForm_odemeturu.h"

#include "data/DataModule.h"
#include "ui/AppMessages.h"
#include "ui/DataGrid.h"
#include "ui/DbLineEdit.h"

#include <QFormLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Builds the widgets only; the dataset is neither opened nor fetched here.
TForm_odemeturu::TForm_odemeturu(TDataModule1 &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(u"TForm_odemeturu"_s);
    setWindowTitle(u"Ödeme Türleri"_s);
    Dataset *d = dm.ZQueryOdemeTurleri;

    auto *bar = new QToolBar;
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    B_Yeni = bar->addAction(QIcon::fromTheme(u"list-add"_s), u"Yeni"_s, this, &TForm_odemeturu::yeni);
    B_Kaydet =
        bar->addAction(QIcon::fromTheme(u"document-save"_s), u"Kaydet"_s, this, &TForm_odemeturu::kaydet);
    B_Duzenle =
        bar->addAction(QIcon::fromTheme(u"document-edit"_s), u"Düzenle"_s, this, &TForm_odemeturu::duzenle);
    B_Sil = bar->addAction(QIcon::fromTheme(u"list-remove"_s), u"Sil"_s, this, &TForm_odemeturu::sil);

    G_odemeturular = new DataGrid;
    G_odemeturular->setObjectName(u"G_odemeturular"_s);
    G_odemeturular->setDataset(d);
    G_odemeturular->setVisibleFields({u"id"_s, u"Odeme_Turu_Aciklama"_s});
    G_odemeturular->setColumnCaption(u"id"_s, u"Sıra No"_s);
    G_odemeturular->setColumnCaption(u"Odeme_Turu_Aciklama"_s, u"Ödeme Türü Detay"_s);
    G_odemeturular->setFilterRowVisible(false);

    E_SiraNo = new DbLineEdit(d, u"id"_s);
    E_OdemeTuruDetay = new DbLineEdit(d, u"Odeme_Turu_Aciklama"_s);
    auto *form = new QFormLayout;
    form->addRow(u"Sıra No"_s, E_SiraNo);
    form->addRow(u"Ödeme Türü Detay"_s, E_OdemeTuruDetay);

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(bar);
    lay->addWidget(G_odemeturular, 1);
    lay->addLayout(form);
    resize(460, 420);
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void TForm_odemeturu::yeni()
{
    // Focus goes to the description only when a new row was appended; the number field still has
    // to be filled.
    if (m_dm.ZQueryOdemeTurleri->append())
        E_OdemeTuruDetay->setFocus();
}

bool TForm_odemeturu::kaydet()
{
    Dataset *d = m_dm.ZQueryOdemeTurleri;
    // Starts edit mode if needed; a refused edit means nothing is saved.
    if (!d->isEditing() && !d->edit())
        return false;
    // the number is the table's key and is typed by the user
    if (d->text(u"id"_s).trimmed().isEmpty()) {
        // A number made only of spaces counts as empty; the row stays in edit mode.
        AppMessages::warning(u"\"Sıra No\" alanına bir değer girilmelidir."_s, QString(), this);
        return false;
    }
    return d->post();
}

void TForm_odemeturu::duzenle()
{
    // The result is not used; when edit mode is refused nothing changes.
    m_dm.ZQueryOdemeTurleri->edit();
}

void TForm_odemeturu::sil()
{
    Dataset *d = m_dm.ZQueryOdemeTurleri;
    // Nothing is asked when there is no current row.
    if (d->currentRow() < 0)
        return;
    if (!AppMessages::ask(u"Seçili olan kayıt silinsin mi?"_s, MessageSink::Icon::Question, QString(), this))
        return;
    // The message appears only when the dataset reports the row removed.
    if (d->remove())
        AppMessages::info(u"Kayıt başarıyla silindi"_s, QString(), this);
}
